// GIF files (format code 1), read and written by our own code: block parsing,
// an LZW decoder and an LZW encoder. Reading delivers one frame (the image's
// frame number) of a possibly animated file and counts its frames; writing
// makes GIF89a files of one palette picture, of a true-colour picture cut into
// cells of at most 255 pixels with a palette each, or of several frames.
#pragma once

#include "RasterImage.h"

#include <cstdint>
#include <vector>

namespace raster {
class GifWriter;
}

class CRasterGIF : public CRasterImage {
 public:
  CRasterGIF() : CRasterImage(RASTER_FORMAT_GIF) {}

  bool Decode(CByteStream* stream);
  bool Encode(CByteStream* stream);
  // The images in order as the frames of one animated file.
  bool Encode(CByteStream* stream, CRasterImage** images, long count);

  // The comment extension: at most 255 bytes are kept and written.
  void SetComment(const char* text);
  const char* GetComment() const { return comment_; }
  // Repeats of an animation (0 = for ever), written in its application extension.
  void SetLoops(std::uint16_t loops) { loops_ = loops; }
  std::uint16_t GetLoops() const { return loops_; }
  // What a viewer does with a frame before the next one (0-3).
  void SetDisposalMethod(std::uint8_t method) { disposal_ = method & 7; }
  std::uint8_t GetDisposalMethod() const { return disposal_; }

 private:
  bool WriteEnd(raster::GifWriter& out);
  void WriteFrame(raster::GifWriter& out, const CRasterImage& image, std::uint8_t disposal, bool globalTable);
  void WriteCells(raster::GifWriter& out, const CRasterImage& image, std::uint8_t disposal);
  bool DecodeFrame(CByteStream* stream, const std::uint8_t* descriptor, const std::vector<RgbQuad>& palette,
                   long transIndex);

  char comment_[256] = {};
  std::uint16_t loops_ = 0;
  std::uint8_t disposal_ = 0;
};
