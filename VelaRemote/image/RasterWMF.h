// Windows metafiles (format code 9, read only). The metafile is played by
// libwmf into a true-colour picture of its own size; a metafile that libwmf
// cannot play (an enhanced metafile among them) is refused as corrupted, and
// one whose picture or drawing would take more than about a second to make
// as too large or too complex.
#pragma once

#include "RasterImage.h"

class CRasterWMF : public CRasterImage {
 public:
  CRasterWMF() : CRasterImage(RASTER_FORMAT_WMF) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
};
