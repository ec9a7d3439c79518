// Shared body of the image decoder fuzz targets: decode the input as one
// format and, when that works, encode the picture again into memory, so the
// encoder meets every shape of picture the decoder can make.
#pragma once

#include "RasterImage.h"

#include <cstdint>
#include <cstdlib>

inline int FuzzDecodeThenEncode(const std::uint8_t* data, std::size_t size, unsigned long type, long frame = 0) {
  CRasterImage image(type);
  image.SetFrame(frame);
  // The program decodes what the controller sends under a limit like this; in
  // the sanitized build that replays the seeds, a seed of 16384 x 16384
  // pixels is then refused from its header instead of made whole. (Fuzzing
  // builds cap every picture lower still.)
  image.SetPixelLimit(std::uint64_t{1} << 24);
  if (!image.Decode(data, size, type)) return 0;
  // Encoding a picture of hundreds of megabytes again finds nothing new and
  // only slows the search down.
  if (static_cast<std::uint64_t>(image.GetWidth()) * image.GetHeight() > (1u << 22)) return 0;
  std::uint8_t* encoded = nullptr;
  long encodedSize = 0;
  if (image.Encode(&encoded, &encodedSize, type)) {
    CRasterImage again(encoded, static_cast<std::size_t>(encodedSize), type);
    std::free(encoded);
  }
  return 0;
}
