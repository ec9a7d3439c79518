// Pictures decoded by other programs (netpbm, libjpeg-turbo's djpeg), to hold
// our decoders against: runs a tool, reads the PBM/PGM/PPM/PAM it prints, and
// compares it with a CRasterImage sample by sample.
#pragma once

#include "RasterImage.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace imagetest {

struct ReferencePicture {
  long width = 0;
  long height = 0;
  int depth = 0;           // samples per pixel: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
  unsigned maxval = 0;
  std::vector<unsigned> samples;  // top row first
  unsigned Sample(long x, long y, int channel) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * depth + channel];
  }
};

std::filesystem::path FixturePath(const std::string& name);

// Output of a shell command (stdout only); fails the test when it exits non-zero.
std::string RunTool(const std::string& command);

// Parses P4, P5, P6 and P7 output.
ReferencePicture ParseNetpbm(const std::string& bytes);

inline ReferencePicture Reference(const std::string& command) {
  return ParseNetpbm(RunTool(command));
}

// The colour and opacity that the image shows at (x, y) counted from the top
// row, whichever way it keeps them (palette, alpha plane, alpha palette).
RgbQuad ShownColor(const CRasterImage& image, long x, long yFromTop);
std::uint8_t ShownAlpha(const CRasterImage& image, long x, long yFromTop);

// Adds a test failure naming the first pixel that differs. A reference with
// fewer significant bits than 8 (maxval 31 from a 5-bit file) is compared with
// our samples cut to its bits, one of 16 bits with ours scaled to 16.
void ExpectSamePixels(const CRasterImage& image, const ReferencePicture& reference, bool compareAlpha);

// A fixture file, and what the image should hold after loading it.
struct FixtureCase {
  const char* file;
  unsigned bpp;
  bool alpha;  // an alpha plane
};

// Loads the fixture as `type` and holds it against what the reference tool
// (a command line to which the file's path is added) prints for it.
void ExpectDecodesLike(const FixtureCase& fixture, unsigned long type, const std::string& tool, bool compareAlpha);

// A folder of its own for files that a test writes; removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace imagetest
