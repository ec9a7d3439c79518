// Targa files (format code 6), read and written by our own code: colour-mapped,
// true-colour and grey pictures, plain or run-length compressed.
#pragma once

#include "RasterImage.h"

class CRasterTGA : public CRasterImage {
 public:
  CRasterTGA() : CRasterImage(RASTER_FORMAT_TGA) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
