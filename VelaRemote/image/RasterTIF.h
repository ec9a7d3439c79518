// TIFF files (format code 5) through libtiff, which reads and writes through
// the image's byte stream. Reading delivers one page (the image's frame
// number) and counts the pages; writing makes one-page or multipage files.
#pragma once

#include "RasterImage.h"

class CRasterTIF : public CRasterImage {
 public:
  CRasterTIF() : CRasterImage(RASTER_FORMAT_TIF) {}
  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
  // The images in order as the pages of one file.
  bool Encode(CByteStream* stream, CRasterImage** images, long count);

 private:
  bool DecodeIndexed(struct tiff* tiff, unsigned bits, unsigned photometric);
  bool DecodeRgba(struct tiff* tiff, bool alpha);
  bool WritePages(CByteStream* stream, CRasterImage** images, long count, bool multipage);
  bool WritePage(struct tiff* tiff, const CRasterImage& image, long page, long pages);
};
