// JPEG files (format code 2) through libjpeg(-turbo): a source and a
// destination manager over a CByteStream, an error handler that turns
// libjpeg's fatal errors into a failed load or save with libjpeg's message.
#pragma once

#include "RasterImage.h"

class CRasterJPG : public CRasterImage {
 public:
  CRasterJPG() : CRasterImage(RASTER_FORMAT_JPG) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
