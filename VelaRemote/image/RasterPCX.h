// PCX files (format code 7), read and written by our own code: run-length
// rows of one to four planes.
#pragma once

#include "RasterImage.h"

class CRasterPCX : public CRasterImage {
 public:
  CRasterPCX() : CRasterImage(RASTER_FORMAT_PCX) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
