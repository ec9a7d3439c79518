/*
 * Gives the whole input to the shared decode-then-encode body as TGA.
 */
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDecodeThenEncode(data, size, RASTER_FORMAT_TGA);
}
