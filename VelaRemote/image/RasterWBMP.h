// Wireless bitmaps (format code 8): one bit per pixel, 1 white, top row first,
// read and written by our own code.
#pragma once

#include "RasterImage.h"

class CRasterWBMP : public CRasterImage {
 public:
  CRasterWBMP() : CRasterImage(RASTER_FORMAT_WBMP) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
