// The one reader of the little-endian fields in the codecs' bytes (bitmap and icon
// headers, GIF blocks, TGA colours, metafile records): these formats store every
// field low byte first, whatever the machine reading them.
#pragma once

#include <cstdint>

namespace raster {

inline std::uint16_t ReadLe16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadLe32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(ReadLe16(bytes)) | (static_cast<std::uint32_t>(ReadLe16(bytes + 2)) << 16);
}

}  // namespace raster
