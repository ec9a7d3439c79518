// Windows icon files (format code 4), read and written by our own code. A frame
// stored as PNG (as in 256-pixel icons) is decoded by the PNG codec.
#pragma once

#include "RasterImage.h"

class CRasterICO : public CRasterImage {
 public:
  CRasterICO() : CRasterImage(RASTER_FORMAT_ICO) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
