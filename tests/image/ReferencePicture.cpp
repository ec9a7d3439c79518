/*
 * Checks decoded images pixel by pixel against pictures made by external command-line tools.
 * RunTool captures what a command prints, and ParseNetpbm turns netpbm bytes into plain samples
 * with the top row first. ExpectDecodesLike loads a fixture, checks its depth and alpha, and hands
 * it to ExpectSamePixels with the tool's picture. CRasterImage counts rows from the bottom, so
 * ShownColor and ShownAlpha turn the row round before reading. Problems are reported as test
 * failures, not exceptions.
 */
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace imagetest {

std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(VELA_TEST_SOURCE_DIR) / "fixtures" / name;
}

// Only standard output is captured. A failing command adds a test failure, yet whatever it printed
// is still returned.
std::string RunTool(const std::string& command) {
  std::string output;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, read);
  // The pipe is read to its end first, as closing it early could kill a tool that is still
  // writing. The result is a wait status, so the exit code counts only after WIFEXITED.
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " failed";
  return output;
}

namespace {

// Reads the next header number of a P1-P6 file, skipping blanks and comments.
long HeaderNumber(const std::string& bytes, std::size_t* at) {
  while (*at < bytes.size()) {
    char c = bytes[*at];
    // The comment is skipped up to its newline, which the next round then takes as a blank.
    if (c == '#') {
      while (*at < bytes.size() && bytes[*at] != '\n') ++*at;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++*at;
    } else {
      break;
    }
  }
  // Reading stops on the first character that is not a digit and leaves the position there; if
  // there is no digit the result is 0.
  long value = 0;
  while (*at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[*at]))) {
    value = value * 10 + (bytes[(*at)++] - '0');
  }
  return value;
}

}  // namespace

// Samples are stored pixel by pixel with the channels side by side, width * height * depth in all.
ReferencePicture ParseNetpbm(const std::string& bytes) {
  ReferencePicture picture;
  if (bytes.size() < 2 || bytes[0] != 'P') {
    ADD_FAILURE() << "not a netpbm picture";
    return picture;
  }
  char kind = bytes[1];
  std::size_t at = 2;
  if (kind == '7') {
    std::size_t end = bytes.find("ENDHDR\n");
    std::istringstream header(bytes.substr(3, end - 3));
    std::string key;
    // Header lines come as a key and a value in any order. For an unknown key such as TUPLTYPE the
    // rest of the line is dropped, so its value is not taken for a key.
    while (header >> key) {
      if (key == "WIDTH") header >> picture.width;
      else if (key == "HEIGHT") header >> picture.height;
      else if (key == "DEPTH") header >> picture.depth;
      else if (key == "MAXVAL") header >> picture.maxval;
      else std::getline(header, key);
    }
    // The raster starts right after "ENDHDR\n", which is 7 characters long.
    at = end + 7;
  } else {
    picture.width = HeaderNumber(bytes, &at);
    picture.height = HeaderNumber(bytes, &at);
    // A P4 header has no maximum value; looking for one would eat into the raster.
    picture.maxval = kind == '4' ? 1 : static_cast<unsigned>(HeaderNumber(bytes, &at));
    picture.depth = kind == '6' ? 3 : 1;
    // Exactly one character is passed over, because a raster byte can itself have the value of a
    // blank or '#'.
    ++at;  // the one blank before the raster
  }
  std::size_t count = static_cast<std::size_t>(picture.width) * picture.height * picture.depth;
  picture.samples.resize(count);
  const auto* raster = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  std::size_t available = bytes.size() - at;
  if (kind == '4') {
    // PBM: 1 is black; rows padded to whole bytes.
    std::size_t rowBytes = (picture.width + 7) / 8;
    picture.maxval = 1;
    for (long y = 0; y < picture.height; ++y) {
      for (long x = 0; x < picture.width; ++x) {
        // The leftmost pixel is the top bit. At width 10 a row takes 2 bytes, and pixel 9 is bit 6
        // of the second. Black is stored as 0, so that the highest sample is the brightest here as
        // in the other kinds.
        std::size_t byte = y * rowBytes + x / 8;
        bool black = byte < available && ((raster[byte] >> (7 - x % 8)) & 1);
        picture.samples[y * picture.width + x] = black ? 0 : 1;
      }
    }
    return picture;
  }
  // Above 255 each sample takes two bytes, the high one first.
  std::size_t sampleBytes = picture.maxval > 255 ? 2 : 1;
  if (available < count * sampleBytes) {
    ADD_FAILURE() << "netpbm raster is short";
    return picture;
  }
  for (std::size_t i = 0; i < count; ++i) {
    picture.samples[i] = sampleBytes == 2 ? (raster[2 * i] << 8) | raster[2 * i + 1] : raster[i];
  }
  return picture;
}

RgbQuad ShownColor(const CRasterImage& image, long x, long yFromTop) {
  // With height 4, row 0 from the top is the image's row 3.
  RgbQuad color = image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
  // For a palette colour this byte can hold alpha, which ShownAlpha reports on its own.
  color.reserved = 0;
  return color;
}

// The first source of transparency that applies decides: the alpha plane, then the palette's
// alpha, then the transparent index or colour. An image with none of them is opaque.
std::uint8_t ShownAlpha(const CRasterImage& image, long x, long yFromTop) {
  long y = image.GetHeight() - 1 - yFromTop;
  if (image.HasAlpha()) return image.AlphaGet(x, y);
  if (image.IsIndexed() && image.IsAlphaPaletteEnabled()) return image.GetPixelColor(x, y).reserved;
  if (image.IsTransparent()) {
    RgbQuad pixel = image.GetPixelColor(x, y);
    RgbQuad key = image.GetTransColor();
    // Indexed images compare the index and not the colour, since two entries may look the same
    // while only one is transparent.
    if (image.IsIndexed()) return image.GetPixelIndex(x, y) == image.GetTransIndex() ? 0 : 255;
    return pixel.red == key.red && pixel.green == key.green && pixel.blue == key.blue ? 0 : 255;
  }
  return 255;
}

namespace {

// Our 8-bit sample in the reference's scale.
unsigned InReferenceScale(unsigned ours, unsigned maxval) {
  if (maxval == 255) return ours;
  if (maxval == 65535) return ours * 257;
  if (maxval == 1) return ours >= 128 ? 1 : 0;
  // Finds the bit depth of the reference and keeps that many top bits: a maximum of 15 gives 4
  // bits, so 170 becomes 170 >> 4 = 10.
  int bits = 0;
  while ((1u << bits) - 1 < maxval) ++bits;
  return ours >> (8 - bits);
}

unsigned ReferenceIn8Bits(unsigned sample, unsigned maxval) {
  // Adding 32767, half the divisor, rounds to the nearest value.
  return maxval == 65535 ? (sample * 255 + 32767) / 65535 : sample;
}

}  // namespace

// Stops at the first difference, so a wrong decode gives one message instead of one for every
// pixel.
void ExpectSamePixels(const CRasterImage& image, const ReferencePicture& reference, bool compareAlpha) {
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  ASSERT_EQ(image.GetWidth(), reference.width);
  ASSERT_EQ(image.GetHeight(), reference.height);
  bool colour = reference.depth >= 3;
  bool referenceAlpha = reference.depth == 2 || reference.depth == 4;
  for (long y = 0; y < reference.height; ++y) {
    for (long x = 0; x < reference.width; ++x) {
      RgbQuad shown = ShownColor(image, x, y);
      unsigned ours[4] = {shown.red, shown.green, shown.blue, ShownAlpha(image, x, y)};
      // Only red is compared with a grey reference, so unequal channels have to be caught here.
      if (!colour && (shown.red != shown.green || shown.green != shown.blue)) {
        ADD_FAILURE() << "grey reference, colour pixel at (" << x << ", " << y << ")";
        return;
      }
      int channels = colour ? 3 : 1;
      // The extra pass compares alpha, the last reference channel: index 1 at depth 2 and index 3
      // at depth 4, both against ours[3].
      for (int c = 0; c < channels + (referenceAlpha && compareAlpha ? 1 : 0); ++c) {
        int referenceChannel = c < channels ? c : reference.depth - 1;
        unsigned want = reference.Sample(x, y, referenceChannel);
        unsigned got = c < channels ? ours[c] : ours[3];
        // A 16-bit reference is compared in 8 bits, ours being scaled down once.
        unsigned mine = reference.maxval == 65535 ? got : InReferenceScale(got, reference.maxval);
        // Scaling our value up by 257 instead would match only samples whose two bytes are equal.
        unsigned theirs = reference.maxval == 65535 ? ReferenceIn8Bits(want, reference.maxval) : want;
        if (mine != theirs) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": ours " << got
                        << ", reference " << want << " of " << reference.maxval;
          return;
        }
      }
    }
  }
}

void ExpectDecodesLike(const FixtureCase& fixture, unsigned long type, const std::string& tool, bool compareAlpha) {
  std::string path = FixturePath(fixture.file).string();
  CRasterImage image(path.c_str(), type);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  EXPECT_EQ(image.GetBpp(), fixture.bpp);
  EXPECT_EQ(image.HasAlpha(), fixture.alpha);
  // The quotes keep a path with spaces as one shell argument, and the tool's own warnings are
  // discarded.
  ExpectSamePixels(image, Reference(tool + " '" + path + "' 2>/dev/null"), compareAlpha);
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vela-image-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and path_ is
  // taken from it only afterwards.
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error code remove_all reports a failed deletion there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps the bytes as they are on every platform, and a file already there is
  // replaced.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace imagetest
