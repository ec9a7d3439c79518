#include "ImageFuzz.h"

// The first byte picks the frame, so frames past the first are reached too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  return FuzzDecodeThenEncode(data + 1, size - 1, RASTER_FORMAT_TIF, data[0] % 4);
}
