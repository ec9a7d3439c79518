// JPEG files (format code 2) through libjpeg(-turbo): a source and a
// destination manager over a CByteStream, an error handler that turns
// libjpeg's fatal errors into a failed load or save with libjpeg's message.
#pragma once

#include "RasterImage.h"

class CRasterJPG : public CRasterImage {
 public:
  CRasterJPG() : CRasterImage(RASTER_FORMAT_JPG) {}
  bool Decode(CByteStream* stream);
  // Whether Decode takes the stream (under that pixel limit), learnt without
  // the picture: for files that are only checked (a log-in checks hundreds),
  // most are read through at an eighth of their size into one row.
  static bool Decodes(CByteStream* stream, std::uint64_t pixelLimit, bool* refusedForSize);
  bool Encode(CByteStream* stream);

 private:
  // Into the picture, or with `keep` false only read through (at an eighth
  // of the size into one row where the sampling allows).
  bool Read(CByteStream* stream, bool keep);
};
