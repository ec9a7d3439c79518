// libtiff on a CByteStream: its client-open hooks read, write, seek and size
// through the stream (no memory mapping), under the client name "TIFF IMAGE".
// libtiff's own messages are kept from the terminal: the last error text is
// handed to the caller instead. libtiff allocates no single block larger than
// kMaxTiffAllocation, so a damaged header cannot make it ask for gigabytes.
#pragma once

#include "ByteStream.h"

#include <tiffio.h>

#include <cstdint>
#include <string>

namespace raster {

inline constexpr std::int64_t kMaxTiffAllocation = std::int64_t{512} << 20;

// What libtiff last reported while a handle of ours was open.
struct TiffMessages {
  std::string lastError;
};

// mode as for TIFFOpen ("r", "w"); null when libtiff refuses.
TIFF* OpenTiffStream(CByteStream* stream, const char* mode, TiffMessages* messages);

}  // namespace raster
