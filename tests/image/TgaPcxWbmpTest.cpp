// TGA, PCX and WBMP: files from netpbm decode to the pixels of tgatoppm,
// pcxtoppm and wbmptopbm; our own files read back exactly in those tools;
// hand-made files cover run-length packets across rows, colour maps of other
// entry sizes, plane lines shorter than the picture and broken headers.
#include "ReferencePicture.h"

#include "MemStream.h"
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using imagetest::ExpectSamePixels;
using imagetest::FixtureCase;
using imagetest::FixturePath;
using imagetest::Reference;

// One fixture, the format constant it is loaded as, and the command that prints the reference
// picture for it. ExpectDecodesLike adds the file's path to the command, so tool holds the program
// and its options without a file name.
struct FormatCase {
  FixtureCase fixture;
  unsigned long type;
  const char* tool;
};

// Carries no state of its own. Each FormatCase becomes a separate test, so one fixture that fails
// does not hide the results of the others.
class FromNetpbm : public ::testing::TestWithParam<FormatCase> {};

// Alpha is left out of the comparison, in step with the table below, where no fixture expects an
// alpha plane.
TEST_P(FromNetpbm, DecodesLikeNetpbm) {
  imagetest::ExpectDecodesLike(GetParam().fixture, GetParam().type, GetParam().tool, false);
}

// The number after the file name is the depth the image must have once loaded. ExpectSamePixels
// looks at shown colours, so a palette picture that was widened to 24 bits could still match
// there; the depth is what tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FromNetpbm,
    ::testing::Values(FormatCase{{"pbm-rle24.tga", 24, false}, RASTER_FORMAT_TGA, "tgatoppm"},
                      FormatCase{{"pbm-raw24.tga", 24, false}, RASTER_FORMAT_TGA, "tgatoppm"},
                      FormatCase{{"pbm-cmap.tga", 8, false}, RASTER_FORMAT_TGA, "tgatoppm"},
                      FormatCase{{"pbm-mono.tga", 8, false}, RASTER_FORMAT_TGA, "tgatoppm"},
                      FormatCase{{"pbm-24.pcx", 24, false}, RASTER_FORMAT_PCX, "pcxtoppm"},
                      FormatCase{{"pbm-pal8.pcx", 8, false}, RASTER_FORMAT_PCX, "pcxtoppm"},
                      FormatCase{{"pbm-planes4.pcx", 4, false}, RASTER_FORMAT_PCX, "pcxtoppm"},
                      FormatCase{{"pbm-mono.pcx", 1, false}, RASTER_FORMAT_PCX, "pcxtoppm"},
                      FormatCase{{"pbm-200x10.wbmp", 1, false}, RASTER_FORMAT_WBMP, "wbmptopbm"},
                      FormatCase{{"pbm-37x9.wbmp", 1, false}, RASTER_FORMAT_WBMP, "wbmptopbm"}));

// Gives the netpbm reader for a format constant. Anything that is not TGA or PCX falls through to
// the WBMP reader, so a further format in the encode test needs a case of its own here.
std::string Tool(unsigned long type) {
  switch (type) {
    case RASTER_FORMAT_TGA: return "tgatoppm";
    case RASTER_FORMAT_PCX: return "pcxtoppm";
    default: return "wbmptopbm";
  }
}

// Each saved file is checked twice against the same tool. Comparing the source image with the
// tool's output tests our encoder without our decoder; comparing the reloaded image tests the
// decoder. A round trip through our own code alone would miss an error that both halves share.
TEST(SmallCodecsEncode, OurFilesReadBackExactlyInNetpbm) {
  imagetest::ScratchDir dir;
  struct Case {
    const char* what;
    unsigned long type;
    const char* source;
  };
  // PCX appears at four depths and TGA at two, because the depth decides how the pixels are laid
  // out in the file.
  const Case cases[] = {
      {"TGA 8-bit", RASTER_FORMAT_TGA, "im-pal8.bmp"},      {"TGA 24-bit", RASTER_FORMAT_TGA, "im-v3-24.bmp"},
      {"PCX 1-bit", RASTER_FORMAT_PCX, "pbm-mono.bmp"},     {"PCX 4-bit", RASTER_FORMAT_PCX, "im-v5-pal4.bmp"},
      {"PCX 8-bit", RASTER_FORMAT_PCX, "im-pal8.bmp"},      {"PCX 24-bit", RASTER_FORMAT_PCX, "im-v3-24.bmp"},
      {"WBMP", RASTER_FORMAT_WBMP, "pbm-mono.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image(FixturePath(c.source).c_str(), RASTER_FORMAT_BMP);
    // Each turn overwrites the same file. It has no extension, which works because Save and the
    // loading constructor are both told the type.
    std::string path = (dir / "out").string();
    ASSERT_TRUE(image.Save(path.c_str(), c.type)) << image.GetLastError();
    // RunTool takes stdout and judges by the exit status, so dropping stderr loses nothing that
    // the comparison needs.
    ExpectSamePixels(image, Reference(Tool(c.type) + " '" + path + "' 2>/dev/null"), false);
    CRasterImage back(path.c_str(), c.type);
    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
    // Equal colours do not prove equal storage, so the depth is compared separately.
    EXPECT_EQ(back.GetBpp(), image.GetBpp());
    ExpectSamePixels(back, Reference(Tool(c.type) + " '" + path + "' 2>/dev/null"), false);
  }
}

// Both formats must bring colours and alpha back bit for bit, so the checks allow no tolerance.
TEST(SmallCodecsEncode, AlphaTravelsThroughTgaAndPcx) {
  CRasterImage image(FixturePath("im-png32.png").c_str(), RASTER_FORMAT_PNG);
  ASSERT_TRUE(image.HasAlpha());
  for (unsigned long type : {RASTER_FORMAT_TGA, RASTER_FORMAT_PCX}) {
    SCOPED_TRACE(type);
    // Encode hands over a block that the caller releases with std::free. The picture decoded from
    // it is still used after the free, so it must not depend on the buffer.
    std::uint8_t* buffer = nullptr;
    long size = 0;
    ASSERT_TRUE(image.Encode(&buffer, &size, type)) << image.GetLastError();
    CRasterImage back(buffer, static_cast<std::size_t>(size), type);
    std::free(buffer);
    ASSERT_TRUE(back.HasAlpha()) << back.GetLastError();
    for (long y = 0; y < image.GetHeight(); ++y)
      for (long x = 0; x < image.GetWidth(); ++x) ASSERT_EQ(back.AlphaGet(x, y), image.AlphaGet(x, y));
    // Compares the stored bytes directly, including any that pad the rows, which is stricter than
    // comparing pixel by pixel.
    ASSERT_EQ(std::memcmp(back.GetBits(), image.GetBits(), image.GetHeader().sizeImage), 0);
  }
  // TGA scales its alpha by the image's maximum.
  image.AlphaSetMax(128);
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_TGA));
  CRasterImage half(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_TGA);
  std::free(buffer);
  // The expected value uses the same truncating integer division: a stored alpha of 255 becomes
  // 128, and 200 becomes 25600 / 255 = 100. AlphaGet on the source still gives the unscaled value,
  // so the maximum is applied during encoding.
  EXPECT_EQ(half.AlphaGet(0, 0), image.AlphaGet(0, 0) * 128 / 255);
}

// A refusal has three parts: Encode returns false, the image carries the exact error text, and the
// buffer pointer stays null, so the caller has nothing to free.
TEST(SmallCodecsEncode, WhatEachFormatRefuses) {
  struct Case {
    const char* what;
    CRasterImage image;
    unsigned long type;
    const char* error;
  };
  std::vector<Case> cases;
  // The TGA writer does not widen smaller depths by itself; a caller with a 1-bit or 4-bit picture
  // has to convert it first.
  cases.push_back({"TGA of 4 bits", CRasterImage(4, 4, 4), RASTER_FORMAT_TGA, "Bit depth must be 8 or 24"});
  cases.push_back({"TGA of 1 bit", CRasterImage(4, 4, 1), RASTER_FORMAT_TGA, "Bit depth must be 8 or 24"});
  cases.push_back({"WBMP of 8 bits", CRasterImage(4, 4, 8), RASTER_FORMAT_WBMP, "Can't save this image as WBMP"});
  // 255 is the largest side the writer takes, so 256 is the first size past the limit. Width and
  // height are tried separately because either one alone must cause the refusal.
  cases.push_back({"WBMP 256 wide", CRasterImage(256, 4, 1), RASTER_FORMAT_WBMP, "Can't save this image as WBMP"});
  cases.push_back({"WBMP 256 high", CRasterImage(4, 256, 1), RASTER_FORMAT_WBMP, "Can't save this image as WBMP"});
  cases.push_back({"WMF", CRasterImage(4, 4, 24), RASTER_FORMAT_WMF, "Save WMF not supported"});
  // Sizes are 16-bit numbers in these files.
  cases.push_back({"TGA 70000 wide", CRasterImage(70000, 1, 8), RASTER_FORMAT_TGA, "Can't write TGA"});
  // PCX stores the last column, here 69999. Cut to 16 bits that would be 4463, a header that looks
  // valid but describes another picture, so the size has to be refused before it is written.
  cases.push_back({"PCX 70000 wide", CRasterImage(70000, 1, 1), RASTER_FORMAT_PCX, "cannot write PCX header"});
  cases.push_back({"GIF 70000 wide", CRasterImage(70000, 1, 8), RASTER_FORMAT_GIF, "Can't write GIF"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t* buffer = nullptr;
    long size = 0;
    EXPECT_FALSE(c.image.Encode(&buffer, &size, c.type));
    EXPECT_STREQ(c.image.GetLastError(), c.error);
    EXPECT_EQ(buffer, nullptr);
  }
}

TEST(WbmpEncode, SidesUpTo255UseTheMultiByteIntegers) {
  CRasterImage image(200, 10, 1);
  image.SetGrayPalette();
  // Rows count from the bottom, so this is the last pixel of the top row. It lands in the final
  // bit of the first row in the file and would move if the row order or the bit order were wrong.
  image.SetPixelIndex(199, 9, 1);
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_WBMP));
  // 200 = 1 x 128 + 72: 0x81 0x48; 10 in one byte.
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), (std::vector<std::uint8_t>{0, 0, 0x81, 0x48, 10}));
  // Five header bytes, then 200 / 8 = 25 bytes for each of the 10 rows: 255 in all.
  EXPECT_EQ(size, 5 + 25 * 10);
  CRasterImage back(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_WBMP);
  std::free(buffer);
  EXPECT_EQ(back.GetWidth(), 200);
  EXPECT_EQ(back.GetHeight(), 10);
  EXPECT_EQ(back.GetPixelIndex(199, 9), 1);

  // Index 0 white: written inverted, so that it shows the same.
  CRasterImage inverted(9, 1, 1);
  // The palette is the reverse of the grey one above: index 0 is white and index 1 is black.
  inverted.SetPaletteIndex(0, 255, 255, 255);
  inverted.SetPaletteIndex(1, 0, 0, 0);
  inverted.SetPixelIndex(3, 0, 1);
  // The pointer still holds the address freed above, so it is cleared before it is used again.
  buffer = nullptr;
  ASSERT_TRUE(inverted.Encode(&buffer, &size, RASTER_FORMAT_WBMP));
  // Both sides are below 128 and take one byte each, so the header is 4 bytes long and byte 4
  // starts the row. Index 1 at x = 3 gives the bits 0001 0000, or 0x10; inverted, that is 0xEF.
  EXPECT_EQ(buffer[4], 0xEF);
  std::free(buffer);
}

TEST(WbmpDecode, HeadersThatAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // Each integer byte carries 7 bits, and its top bit says that another follows. 0x82 0x00 is
  // therefore 2 x 128 + 0 = 256, one past the limit, while five bytes of 0x81 would already make
  // 35 bits. The "short" case stops before its height.
  const Case cases[] = {
      {"short", {0, 0, 4}, "Not a WBMP"},
      {"type 1", {1, 0, 4, 4, 0, 0, 0, 0}, "Unsupported WBMP type"},
      {"width 0", {0, 0, 0, 4, 0}, "Corrupted WBMP"},
      {"width 256 (0x82 0x00)", {0, 0, 0x82, 0x00, 1, 0, 0, 0, 0}, "Corrupted WBMP"},
      {"an integer that never ends", {0, 0, 0x81, 0x81, 0x81, 0x81, 0x81, 1}, "Not a WBMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_WBMP));
    EXPECT_STREQ(image.GetLastError(), c.error);
  }
  // Rows missing at the end stay black.
  const std::uint8_t cut[] = {0, 0, 8, 3, 0xFF};
  // The header asks for 8 x 3 pixels, one byte a row, but a single row follows. It is the top row,
  // so it appears at y = 2, and the picture still counts as valid without the other two.
  CRasterImage image(cut, sizeof(cut), RASTER_FORMAT_WBMP);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetPixelIndex(0, 2), 1);
  EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
}

// An 18-byte TGA header.
std::vector<std::uint8_t> TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                                    std::uint8_t descriptor, std::uint8_t mapType = 0, std::uint16_t mapLength = 0,
                                    std::uint8_t mapBits = 0, std::uint8_t idLength = 0) {
  // Two-byte fields go low byte first: a map length of 300 is stored as 0x2C 0x01. The index of
  // the first map entry and the picture's origin stay 0.
  return {idLength, mapType, type, 0, 0,
          static_cast<std::uint8_t>(mapLength & 0xFF), static_cast<std::uint8_t>(mapLength >> 8), mapBits,
          0, 0, 0, 0,
          static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8), depth, descriptor};
}

// Takes the first part by value, so the caller's vector is left unchanged and calls can be nested
// to put header, identification field, colour map and pixels in file order.
std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TgaDecode, RunsAcrossRowsOrientationAndColourMaps) {
  // 3 x 2 grey, top row first: a run of 4 crosses from the top row into the
  // bottom one, then 2 literal pixels.
  auto rle = Join(TgaHeader(11, 3, 2, 8, 0x20), {0x83, 50, 0x01, 7, 9});
  CRasterImage image(rle.data(), rle.size(), RASTER_FORMAT_TGA);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  // 0x83 is a run of 3 + 1 = 4 pixels, and 0x01 announces 1 + 1 = 2 literal ones. In file order
  // that gives 50 50 50, then 50 7 9. Descriptor bit 0x20 says the top row comes first, so the
  // first three belong at y = 1.
  const std::uint8_t top[3] = {50, 50, 50}, bottom[3] = {50, 7, 9};
  for (long x = 0; x < 3; ++x) {
    EXPECT_EQ(image.GetPixelIndex(x, 1), top[x]);
    EXPECT_EQ(image.GetPixelIndex(x, 0), bottom[x]);
  }
  // The same pixels bottom row first.
  auto bottomUp = Join(TgaHeader(3, 3, 2, 8, 0x00), {50, 7, 9, 1, 2, 3});
  CRasterImage flipped(bottomUp.data(), bottomUp.size(), RASTER_FORMAT_TGA);
  // With descriptor bit 0x20 clear, the first stored row is y = 0. The middle column therefore
  // holds 7 at the bottom and 2 above it.
  EXPECT_EQ(flipped.GetPixelIndex(1, 0), 7);
  EXPECT_EQ(flipped.GetPixelIndex(1, 1), 2);

  // An identification field, then a colour map of 300 16-bit entries: the
  // entries past 256 are dropped but still read over to find the pixels.
  std::vector<std::uint8_t> map;
  for (int i = 0; i < 300; ++i) {
    // An entry has 5 bits a colour, with red in bits 10 to 14 and blue in bits 0 to 4. Full
    // strength is 31, which must widen to 255 in the checks below.
    std::uint16_t entry = i == 1 ? 0x7C00 : 0x001F;  // entry 1 red, the rest blue
    map.push_back(static_cast<std::uint8_t>(entry & 0xFF));
    map.push_back(static_cast<std::uint8_t>(entry >> 8));
  }
  // The pixels are index 1, then index 0. If reading stopped after 256 entries, the next bytes
  // would be 0x1F 0x00 from the map, and the first pixel would come out blue instead of red.
  auto mapped = Join(Join(Join(TgaHeader(1, 2, 1, 8, 0, 1, 300, 16, 3), {'a', 'b', 'c'}), map), {1, 0});
  CRasterImage colours(mapped.data(), mapped.size(), RASTER_FORMAT_TGA);
  ASSERT_TRUE(colours.IsValid()) << colours.GetLastError();
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(colours.GetPixelColor(0, 0)), MakeColorRef(255, 0, 0));
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(colours.GetPixelColor(1, 0)), MakeColorRef(0, 0, 255));

  // A true-colour picture with a colour map of 32-bit entries it does not use.
  auto ignored = Join(Join(TgaHeader(2, 1, 1, 24, 0, 1, 2, 32), {1, 2, 3, 4, 5, 6, 7, 8}), {10, 20, 30});
  CRasterImage rgb(ignored.data(), ignored.size(), RASTER_FORMAT_TGA);
  // Pixels are stored blue first, so 10, 20, 30 reads as red 30, green 20, blue 10. The map's 2 x
  // 4 bytes have to be skipped first, or the colour would be built from 1, 2, 3.
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(rgb.GetPixelColor(0, 0)), MakeColorRef(30, 20, 10));

  // 16 bits: the top bit is alpha only when the descriptor announces alpha bits.
  auto plain16 = Join(TgaHeader(2, 1, 1, 16, 0x00), {0x1F, 0x00});
  auto alpha16 = Join(TgaHeader(2, 1, 1, 16, 0x01), {0x1F, 0x80});
  CRasterImage noAlpha(plain16.data(), plain16.size(), RASTER_FORMAT_TGA);
  CRasterImage withAlpha(alpha16.data(), alpha16.size(), RASTER_FORMAT_TGA);
  EXPECT_FALSE(noAlpha.HasAlpha());
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(noAlpha.GetPixelColor(0, 0)), MakeColorRef(0, 0, 255));
  ASSERT_TRUE(withAlpha.HasAlpha());
  // The pixel is 0x801F, blue with the top bit set. A single alpha bit widens to full opacity,
  // 255.
  EXPECT_EQ(withAlpha.AlphaGet(0, 0), 255);
}

TEST(TgaDecode, BrokenFilesFail) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // The cases fail at different stages. A 2 x 2 picture of 24 bits needs 12 bytes and gets 3; the
  // packet 0x81 covers 2 of 4 pixels; a map of 100 entries of 3 bytes needs 300 and gets 3. A zero
  // width is refused when the picture is created.
  const Case cases[] = {
      {"short header", {0, 0, 2, 0}, "Not a TGA"},
      {"type 4", TgaHeader(4, 1, 1, 24, 0), "Unknown TGA image type"},
      {"depth 7", TgaHeader(2, 1, 1, 7, 0), "Unknown TGA image type"},
      {"pixels missing", Join(TgaHeader(2, 2, 2, 24, 0), {1, 2, 3}), "corrupted TGA"},
      {"run-length data ends", Join(TgaHeader(10, 4, 1, 24, 0), {0x81, 1, 2, 3}), "corrupted TGA"},
      {"colour map cut", Join(TgaHeader(1, 1, 1, 8, 0, 1, 100, 24), {1, 2, 3}), "corrupted TGA"},
      {"colour map entry of 12 bits", Join(TgaHeader(1, 1, 1, 8, 0, 1, 2, 12), {1, 2, 3, 4, 0}), "corrupted TGA"},
      {"no size", TgaHeader(2, 0, 5, 24, 0), "TGA Create failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_TGA));
    EXPECT_STREQ(image.GetLastError(), c.error);
  }
}

// A 128-byte PCX header.
std::vector<std::uint8_t> PcxHeader(std::uint8_t bits, std::uint8_t planes, std::uint16_t width, std::uint16_t height,
                                    std::uint16_t bytesPerLine) {
  // Bytes not set below stay 0, which places the left and top edges at 0.
  std::vector<std::uint8_t> header(128, 0);
  header[0] = 10;
  header[1] = 5;
  header[2] = 1;
  header[3] = bits;
  // The file keeps the last column and row instead of a count, so a width of 24 is stored as 23. A
  // size of 0 would wrap to 65535; callers must pass at least 1.
  header[8] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  header[9] = static_cast<std::uint8_t>((width - 1) >> 8);
  header[10] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  header[11] = static_cast<std::uint8_t>((height - 1) >> 8);
  header[16 + 3] = header[16 + 4] = header[16 + 5] = 255;  // palette entry 1 white
  header[65] = planes;
  // The line length belongs to one plane and is independent of the width, so a test can ask for
  // padding or for a line that is too short.
  header[66] = static_cast<std::uint8_t>(bytesPerLine & 0xFF);
  header[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
  return header;
}

TEST(PcxDecode, RunsPlanesAndLineLengths) {
  // 0xC1 0xC5 is one byte 0xC5; a run of 3 crosses into the second line.
  std::vector<std::uint8_t> palette(769, 0);
  // The trailing palette is a marker byte of 12 followed by 256 entries of 3 bytes, 769 in all.
  // The red of entry n is at 1 + 3 * n.
  palette[0] = 12;
  palette[1 + 3 * 0xC5] = 200;
  auto runs = Join(Join(PcxHeader(8, 1, 2, 2, 2), {0xC1, 0xC5, 0xC3, 0x07}), palette);
  CRasterImage image(runs.data(), runs.size(), RASTER_FORMAT_PCX);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  // A byte with both top bits set is a run count in its low 6 bits, so the value 0xC5 has to
  // travel as a run of 1. The run of 3 then finishes the first line, y = 1, and fills both pixels
  // of the second.
  EXPECT_EQ(image.GetPixelIndex(0, 1), 0xC5);
  EXPECT_EQ(image.GetPixelIndex(1, 1), 0x07);
  EXPECT_EQ(image.GetPixelIndex(1, 0), 0x07);
  EXPECT_EQ(image.GetPaletteColor(0xC5).red, 200);

  // Four 8-bit planes: red, green, blue and alpha.
  auto rgba = Join(PcxHeader(8, 4, 1, 1, 2), {10, 0, 20, 0, 30, 0, 40, 0});
  // Lines are 2 bytes long for a single pixel, so a padding byte follows each plane's sample. A
  // reader that ignored the line length would take green from the padding and get 0.
  CRasterImage four(rgba.data(), rgba.size(), RASTER_FORMAT_PCX);
  ASSERT_TRUE(four.HasAlpha()) << four.GetLastError();
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(four.GetPixelColor(0, 0)), MakeColorRef(10, 20, 30));
  EXPECT_EQ(four.AlphaGet(0, 0), 40);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // A valid header that the next two copies spoil in one byte each, so each refusal can be traced
  // to that byte.
  auto header = PcxHeader(8, 1, 4, 1, 4);
  auto notPcx = header;
  notPcx[0] = 11;
  auto encoding = header;
  encoding[2] = 0;
  // 0xC4 fills the first of two 4-byte lines and leaves the second without data. 0xC5 asks for 5
  // bytes where the whole picture has 4; a run may cross into a next line, but not pass the last
  // one. The palette case has all its pixels and 769 zeros, so the missing marker 12 is what
  // fails.
  const Case cases[] = {
      {"short header", std::vector<std::uint8_t>(header.begin(), header.begin() + 100), "Can't read PCX image"},
      {"manufacturer", notPcx, "Error: Not a PCX file"},
      {"encoding", encoding, "PCX file has unknown encoding scheme"},
      {"five planes", PcxHeader(1, 5, 4, 1, 2), "Can't handle image with more than 4 planes"},
      {"packed pixels in planes", PcxHeader(4, 2, 4, 1, 2), "Can't handle packed pixels with more than 1 plane."},
      // A line of 2 bytes cannot hold 24 pixels of 8 bits.
      {"line shorter than the width", Join(PcxHeader(8, 1, 24, 1, 2), {0xC2, 1}), "corrupted PCX"},
      {"data ends early", Join(PcxHeader(8, 1, 4, 2, 4), {0xC4, 1}), "corrupted PCX"},
      {"run past the end", Join(PcxHeader(8, 1, 4, 1, 4), {0xC5, 1}), "repeat count spans end of image"},
      {"palette marker", Join(Join(PcxHeader(8, 1, 2, 1, 2), {1, 2}), std::vector<std::uint8_t>(769, 0)),
       "bad color map signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage broken;
    EXPECT_FALSE(broken.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_PCX));
    EXPECT_STREQ(broken.GetLastError(), c.error);
  }
}

TEST(PcxEncode, RunsOfHighBytesAndLongRuns) {
  // One row: 70 bytes of 0xC8 then a single 0xD0 then a single 0x10.
  CRasterImage image(72, 1, 8);
  image.SetGrayPalette();
  for (long x = 0; x < 70; ++x) image.SetPixelIndex(x, 0, 0xC8);
  image.SetPixelIndex(70, 0, 0xD0);
  image.SetPixelIndex(71, 0, 0x10);
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_PCX));
  // Cuts off the 128-byte header and the 769-byte palette, leaving the encoded row. The copy lets
  // the buffer be freed before the comparison.
  std::vector<std::uint8_t> data(buffer + 128, buffer + size - 769);
  std::free(buffer);
  // 63 + 7 of 0xC8, 0xD0 as a run of 1, 0x10 as it is.
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0xFF, 0xC8, 0xC7, 0xC8, 0xC1, 0xD0, 0x10}));
}

}  // namespace
