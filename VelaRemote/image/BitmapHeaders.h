// Reading the information header of a bitmap and converting its bit-field
// pixels, shared by the BMP and ICO codecs and by packed-bitmap import.
#pragma once

#include "ByteStream.h"
#include "RasterTypes.h"

#include <bit>
#include <cstdint>

namespace raster {

struct BitmapHeaderInfo {
  BitmapInfoHeader header;   // in the 40-byte form whatever the file had
  std::uint32_t storedSize;  // the header's size in the file (12, 40, 108, 124...)
  bool core;                 // 12-byte header: 3-byte palette entries
  bool hasMasks;             // masks[] came with the header (V2 and later)
  std::uint32_t masks[4];    // red, green, blue, alpha
};

// Reads an information header at the stream's position and leaves the stream
// just after it. An image size of 0 is computed; colours-used becomes 2^bpp
// when 0 or larger than that for up to 8 bits per pixel, and 0 above.
bool ReadBitmapHeader(CByteStream* stream, BitmapHeaderInfo* info);

// Padded bytes of one row.
inline std::uint64_t BitmapRowBytes(std::uint64_t width, unsigned bpp) {
  return ((width * bpp + 31) / 32) * 4;
}

// One channel cut out of a pixel with its mask and scaled to 8 bits, so that
// the largest value of the channel is 255.
class ChannelMask {
 public:
  explicit ChannelMask(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), bits_(std::popcount(mask)) {}
  std::uint8_t operator()(std::uint32_t pixel) const {
    std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ == 0) return 0;
    if (bits_ >= 8) return static_cast<std::uint8_t>(value >> (bits_ - 8));
    std::uint32_t maximum = (1u << bits_) - 1;
    return static_cast<std::uint8_t>(value * 255 / maximum);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

// Converts one row of 16- or 32-bit pixels to blue, green, red.
void ConvertMaskedRow(const std::uint8_t* in, std::uint8_t* out, long width, unsigned bpp,
                      const std::uint32_t masks[3]);

}  // namespace raster
