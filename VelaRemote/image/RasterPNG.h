// PNG files (format code 3) through libpng: read, write and flush callbacks
// over a CByteStream and an error callback that ends the load or save with
// libpng's message as the last-error text.
#pragma once

#include "RasterImage.h"

class CRasterPNG : public CRasterImage {
 public:
  CRasterPNG() : CRasterImage(RASTER_FORMAT_PNG) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
