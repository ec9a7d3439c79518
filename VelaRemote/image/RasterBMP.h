// Windows bitmap files (format code 0), read and written by our own code.
#pragma once

#include "RasterImage.h"

class CRasterBMP : public CRasterImage {
 public:
  CRasterBMP() : CRasterImage(RASTER_FORMAT_BMP) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);

 private:
  bool DecodeRle(CByteStream* stream, bool fourBits, bool topDown);
};
