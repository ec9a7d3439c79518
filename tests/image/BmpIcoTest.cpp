// BMP and ICO: files written by ImageMagick, netpbm and icotool decode to the
// pixels their own tools decode; hand-made files cover the corners (top-down
// rows, run-length escapes, oversized counts, broken headers); our own output
// reads back in netpbm.
#include "ReferencePicture.h"

#include "MemStream.h"
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using imagetest::ExpectSamePixels;
using imagetest::FixturePath;
using imagetest::Reference;

using imagetest::FixtureCase;

// Holds no state; it only gives the parameterised test below a suite name to which the fixture
// table is bound.
class BmpFromOtherEncoders : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(BmpFromOtherEncoders, DecodesLikeBmptopnm) {
  imagetest::ExpectDecodesLike(GetParam(), RASTER_FORMAT_BMP, "bmptopnm", false);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFromOtherEncoders,
                         ::testing::Values(FixtureCase{"im-v5-24.bmp", 24, false}, FixtureCase{"im-core-24.bmp", 24, false},
                                           FixtureCase{"im-v3-24.bmp", 24, false}, FixtureCase{"im-v5-pal4.bmp", 4, false},
                                           FixtureCase{"im-rle8.bmp", 8, false}, FixtureCase{"im-pal8.bmp", 8, false},
                                           FixtureCase{"im-rgb565.bmp", 24, false}, FixtureCase{"im-argb32.bmp", 24, false},
                                           FixtureCase{"pbm-24.bmp", 24, false}, FixtureCase{"pbm-pal8.bmp", 8, false},
                                           FixtureCase{"pbm-mono.bmp", 1, false}, FixtureCase{"pbm-os2-24.bmp", 24, false}));

// ImageMagick runs every RLE8 row on into its padding; those extra pixels are
// cut at the row's end instead of spilling into the next row.
TEST(BmpDecode, OverlongRunLengthRowsAreCutAtTheEdge) {
  // Both files must load, but only the run-length one is compared; the plain one is decoded just
  // to show that it is usable.
  CRasterImage rle(FixturePath("im-rle8-overlong.bmp").c_str(), RASTER_FORMAT_BMP);
  CRasterImage plain(FixturePath("im-pal8.bmp").c_str(), RASTER_FORMAT_BMP);
  ASSERT_TRUE(rle.IsValid() && plain.IsValid());
  // The reference comes from the plain file, not from the overlong one: once the rows are cut,
  // both hold the same picture.
  ExpectSamePixels(rle, Reference("bmptopnm -quiet '" + FixturePath("im-pal8.bmp").string() + "'"), false);
}

// --- hand-made files ---

std::vector<std::uint8_t> MakeBmp(BitmapInfoHeader header, const std::vector<std::uint8_t>& afterHeader,
                                  const std::vector<std::uint8_t>& pixels, std::uint32_t headerSize = 40) {
  // The first 14 bytes stay blank until the palette length is known, as the file header needs the
  // offset of the pixels.
  std::vector<std::uint8_t> file(14 + headerSize, 0);
  header.size = headerSize;
  // Copies no more than either side holds. A header size above the structure's leaves zeros in the
  // rest, and a smaller one cuts the structure short.
  std::memcpy(file.data() + 14, &header, std::min<std::size_t>(headerSize, sizeof(header)));
  file.insert(file.end(), afterHeader.begin(), afterHeader.end());
  // file.size() is the pixel offset at this point, because the pixels are appended later. For a
  // 2x2 picture of 24 bits that is 14 + 40 = 54, with a total of 54 + 16 = 70. The signature
  // 0x4D42 lands in the file as the letters BM on a little-endian machine.
  BitmapFileHeader fileHeader{0x4D42, static_cast<std::uint32_t>(file.size() + pixels.size()), 0, 0,
                              static_cast<std::uint32_t>(file.size())};
  std::memcpy(file.data(), &fileHeader, sizeof(fileHeader));
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Fields not set here stay zero. A negative height marks rows stored top first, and a colour count
// of 0 stands for the full palette of the depth. MakeBmp fills in the size.
BitmapInfoHeader Header(std::int32_t width, std::int32_t height, std::uint16_t bpp,
                        std::uint32_t compression = kBitmapRgb, std::uint32_t colors = 0) {
  BitmapInfoHeader h{};
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bitCount = bpp;
  h.compression = compression;
  h.clrUsed = colors;
  return h;
}

// Spreads the levels from 0 to 255: with 16 entries index 1 is 17 and index 15 is 255, with 256
// each level equals its index. At least two entries are needed, or the division is by zero.
std::vector<std::uint8_t> GreyPalette(int entries) {
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < entries; ++i) {
    auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
    palette.insert(palette.end(), {level, level, level, 0});
  }
  return palette;
}

// The result of Decode is dropped, so callers have to ask IsValid before they read pixels; the
// error text travels with the returned image.
CRasterImage DecodeBytes(const std::vector<std::uint8_t>& bytes, unsigned long type = RASTER_FORMAT_BMP) {
  CRasterImage image;
  image.Decode(bytes.data(), bytes.size(), type);
  return image;
}

TEST(BmpDecode, TopDownRowsLoadTheRightWayUp) {
  // Two rows of 24 bits, top row red, bottom row blue, stored top row first.
  std::vector<std::uint8_t> rows = {0, 0, 255, 0,   // red, padded to 4 bytes
                                    255, 0, 0, 0};  // blue
  // The sign of the height gives only the row order, so -2 must come back as a height of 2. Each
  // pixel is stored blue, green, red, which makes 0, 0, 255 red.
  CRasterImage image = DecodeBytes(MakeBmp(Header(1, -2, 24), {}, rows));
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetPixelColor(0, 1).red, 255);  // row 1 is the top
  EXPECT_EQ(image.GetPixelColor(0, 0).blue, 255);
}

TEST(BmpDecode, CoreHeaderReadsThreeBytePaletteEntries) {
  std::vector<std::uint8_t> file(14 + 12);
  std::uint8_t core[12] = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};  // 2x1, 1 plane, 1 bit
  std::memcpy(file.data() + 14, core, sizeof(core));
  // 0x40 is 01000000 in binary, and the highest bit is the leftmost pixel: pixel 0 has index 0,
  // pixel 1 has index 1. If entries were read as four bytes, the second would start at 50 instead
  // of 40.
  std::vector<std::uint8_t> rest = {10, 20, 30, 40, 50, 60,  // two entries, blue-green-red
                                    0x40, 0, 0, 0};          // pixel 1 is index 1
  file.insert(file.end(), rest.begin(), rest.end());
  // The pixels start at 14 + 12 + 6 = 32, right after two entries of three bytes.
  BitmapFileHeader fh{0x4D42, static_cast<std::uint32_t>(file.size()), 0, 0, 14 + 12 + 6};
  std::memcpy(file.data(), &fh, sizeof(fh));
  CRasterImage image = DecodeBytes(file);
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  RgbQuad second = image.GetPixelColor(1, 0);
  EXPECT_EQ(second.blue, 40);
  EXPECT_EQ(second.green, 50);
  EXPECT_EQ(second.red, 60);
  EXPECT_EQ(image.GetPixelColor(0, 0).red, 30);
}

TEST(BmpDecode, RunLengthEscapesAndBoundsChecks) {
  struct Case {
    const char* what;
    std::uint16_t bpp;
    std::uint32_t compression;
    std::vector<std::uint8_t> data;
    std::vector<int> expected;  // 4x3 indexes, bottom row first
  };
  // In the move case, 1, 5 writes one pixel and leaves x at 1; 0, 2, 2, 1 goes two right and one
  // row up to (3, 1), where 1, 6 writes the 6 that is listed at position 7. In the RLE4 case, 3,
  // 0x12 gives 1, 2, 1, and the absolute run of four gives 3, 4, 5, 6.
  const std::vector<Case> cases = {
      {"runs and end of line", 8, kBitmapRle8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 1},
       {1, 1, 1, 1, 2, 2, 3, 3, 0, 0, 0, 0}},
      {"a move leaves skipped pixels at 0", 8, kBitmapRle8, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},
       {5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0}},
      {"absolute run padded to 16 bits", 8, kBitmapRle8, {0, 3, 7, 8, 9, 0, 1, 4, 0, 1},
       {7, 8, 9, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a run past the row end is cut", 8, kBitmapRle8, {200, 3, 0, 0, 1, 4, 0, 1},
       {3, 3, 3, 3, 4, 0, 0, 0, 0, 0, 0, 0}},
      {"moves and lines past the last row stop", 8, kBitmapRle8, {0, 2, 250, 250, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"absolute run that claims more than the file has", 8, kBitmapRle8, {0, 255, 1, 2},
       {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"RLE4 alternates the two nibbles", 4, kBitmapRle4, {3, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1},
       {1, 2, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header built here names no colour count, so the palette must have all the entries of its
    // depth; with fewer, run data would be taken for palette.
    int colours = c.bpp == 8 ? 256 : 16;
    CRasterImage image = DecodeBytes(MakeBmp(Header(4, 3, c.bpp, c.compression), GreyPalette(colours), c.data));
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    for (int i = 0; i < 12; ++i) {
      // Position i is column i % 4 of row i / 4, counted from the bottom: position 7 is (3, 1).
      EXPECT_EQ(image.GetPixelIndex(i % 4, i / 4), c.expected[i]) << "pixel " << i;
    }
  }
}

TEST(BmpDecode, ColoursUsedIsCappedToTheDepth) {
  // A count far beyond 16 must not read the pixels as palette (or run past it).
  std::vector<std::uint8_t> palette = GreyPalette(16);
  // Four bytes for each of 0xFFFFFFF0 entries would wrap to 0xFFFFFFC0 in 32 bits, so the count
  // has to be capped before it is multiplied. The byte 0xF0 holds index 15, white, and then index
  // 0, black.
  CRasterImage image = DecodeBytes(MakeBmp(Header(2, 1, 4, kBitmapRgb, 0xFFFFFFF0u), palette, {0xF0, 0, 0, 0}));
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  EXPECT_EQ(image.GetNumColors(), 16u);
  EXPECT_EQ(image.GetPixelColor(0, 0).red, 255);
  EXPECT_EQ(image.GetPixelColor(1, 0).red, 0);
}

TEST(BmpDecode, BitFieldsAfterA40ByteHeader) {
  // 5-6-5: pure red, pure green, pure blue, white.
  std::vector<std::uint8_t> masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
  std::vector<std::uint8_t> pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
  CRasterImage image = DecodeBytes(MakeBmp(Header(4, 1, 16, kBitmapBitFields), masks, pixels));
  ASSERT_TRUE(image.IsValid()) << image.GetLastError();
  ASSERT_EQ(image.GetBpp(), 24u);
  // Full channels must reach 255. Shifting alone would give 248 for the five-bit value 31 and 252
  // for the six-bit value 63.
  const std::uint8_t expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int x = 0; x < 4; ++x) {
    RgbQuad c = image.GetPixelColor(x, 0);
    EXPECT_EQ(c.red, expected[x][0]) << x;
    EXPECT_EQ(c.green, expected[x][1]) << x;
    EXPECT_EQ(c.blue, expected[x][2]) << x;
  }
}

TEST(BmpDecode, BrokenFilesGiveTheirErrorText) {
  std::vector<std::uint8_t> good = MakeBmp(Header(2, 2, 24), {}, std::vector<std::uint8_t>(16, 9));
  // Patches a copy, so the cases don't affect each other. It always writes four bytes: at offset
  // 28 the bit count takes two of them, and the other two put zeros over the low half of the
  // compression field, which was zero already.
  auto with = [&good](std::size_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // The offsets count from the start of the file: 14 is the header size, 18 the width, 22 the
  // height, 28 the bit count and 30 the compression. Each case breaks one thing in a file that is
  // otherwise good, so the text shows which check refused it.
  const std::vector<Case> cases = {
      {"empty", {}, "Not a BMP"},
      {"wrong signature", with(0, 0x4D43), "Not a BMP"},
      {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), "Error reading BMP info"},
      {"width 0", with(18, 0), "Error reading BMP info"},
      {"height 0", with(22, 0), "Error reading BMP info"},
      {"negative width", with(18, 0xFFFFFFFF), "Error reading BMP info"},
      {"header size below 16", with(14, 8), "Error reading BMP info"},
      {"bit count 7", with(28, 7), "Error reading BMP info"},
      {"24 bits run-length", with(30, kBitmapRle8), "unknown compression"},
      {"pixel count past the cap", with(18, 0x7FFFFFFF), "Picture too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size(), RASTER_FORMAT_BMP));
    EXPECT_STREQ(image.GetLastError(), c.error);
    EXPECT_FALSE(image.IsValid());
  }
  // Run-length data at a palette depth, but of the kind for 4 bits. It is refused with a different
  // text from run-length data at 24 bits.
  std::vector<std::uint8_t> rle4On8 = MakeBmp(Header(2, 2, 8, kBitmapRle4), GreyPalette(256), {0, 1});
  CRasterImage image;
  EXPECT_FALSE(image.Decode(rle4On8.data(), rle4On8.size(), RASTER_FORMAT_BMP));
  EXPECT_STREQ(image.GetLastError(), "compression type not supported");
}

TEST(BmpDecode, PixelsMissingAtTheEndStayBlack) {
  std::vector<std::uint8_t> bytes = MakeBmp(Header(1, 2, 24), {}, {1, 2, 3, 0, 4, 5, 6, 0});
  // Rows are stored bottom first, so the four bytes removed are the whole top row. The file header
  // still gives the old size, and the picture must load all the same.
  bytes.resize(bytes.size() - 4);
  CRasterImage image = DecodeBytes(bytes);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetPixelColor(0, 0).red, 3);
  EXPECT_EQ(image.GetPixelColor(0, 1).red, 0);
}

TEST(BmpEncode, EveryDepthReadsBackInNetpbm) {
  imagetest::ScratchDir dir;
  for (long bpp : {1L, 4L, 8L, 24L}) {
    SCOPED_TRACE(bpp);
    // A width of 37 needs row padding at every depth: 5 bytes become 8 at 1 bit, 19 become 20 at
    // 4, 37 become 40 at 8, and 111 become 112 at 24.
    CRasterImage image(37, 11, bpp);
    if (bpp == 8) image.SetStdPalette();
    if (bpp == 4) image.SetStdPalette();
    if (bpp == 1) image.SetGrayPalette();
    for (long y = 0; y < 11; ++y) {
      for (long x = 0; x < 37; ++x) {
        // Red reaches 252 and green 230, while x * y goes up to 360 and wraps, so blue doesn't
        // simply rise across the picture.
        image.SetPixelColor(x, y, MakeColorRef(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 23),
                                               static_cast<std::uint8_t>((x * y) & 255)));
      }
    }
    std::string path = (dir / ("out" + std::to_string(bpp) + ".bmp")).string();
    ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
    // Compared with what the image holds, not with the formula above, so colours changed by a
    // small palette don't count as errors.
    ExpectSamePixels(image, Reference("bmptopnm -quiet '" + path + "'"), false);
    CRasterImage back(path.c_str(), RASTER_FORMAT_BMP);
    // The pixels alone wouldn't show a file written at another depth, so the depth is checked by
    // loading it again.
    EXPECT_EQ(back.GetBpp(), image.GetBpp());
  }
}

// --- icons ---

TEST(IcoDecode, EveryFrameOfAnIcotoolFileDecodesLikeWinicontopam) {
  std::string path = FixturePath("icotool-3.ico").string();
  const unsigned depths[3] = {4, 8, 24};
  for (long frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    CRasterImage image(RASTER_FORMAT_ICO);
    // The frame is chosen before Load, because Load decodes only that one while still counting all
    // three.
    image.SetFrame(frame);
    ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_ICO)) << image.GetLastError();
    EXPECT_EQ(image.GetNumFrames(), 3);
    EXPECT_EQ(image.GetBpp(), depths[frame]);
    ExpectSamePixels(image, Reference("winicontopam -quiet -image=" + std::to_string(frame) + " '" + path + "'"),
                     true);
  }
}

TEST(IcoDecode, FrameNumberOutsideTheFileFailsAndReportsTheCount) {
  CRasterImage image(RASTER_FORMAT_ICO);
  // Frames count from 0, so 3 is the first number outside a file of three.
  image.SetFrame(3);
  EXPECT_FALSE(image.Load(FixturePath("icotool-3.ico").c_str(), RASTER_FORMAT_ICO));
  // The count must be set even though Load failed, so that a caller can choose a valid frame next.
  EXPECT_EQ(image.GetNumFrames(), 3);
  image.SetFrame(-1);
  EXPECT_FALSE(image.Load(FixturePath("icotool-3.ico").c_str(), RASTER_FORMAT_ICO));
}

TEST(IcoDecode, A256PixelFrameStoredAsPngDecodesThroughThePngCodec) {
  std::string path = FixturePath("icotool-png256.ico").string();
  CRasterImage image(RASTER_FORMAT_ICO);
  image.SetFrame(1);
  ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_ICO)) << image.GetLastError();
  // The directory keeps a width in one byte, which can't hold 256, so a 0 there has to be
  // understood as 256.
  EXPECT_EQ(image.GetWidth(), 256);
  // The type stays that of the container, although the frame's pixels came from a PNG.
  EXPECT_EQ(image.GetType(), RASTER_FORMAT_ICO);
  EXPECT_TRUE(image.HasAlpha());
  ExpectSamePixels(image, Reference("winicontopam -quiet -image=1 '" + path + "' 2>/dev/null"), true);
}

TEST(IcoDecode, AnEmbeddedPngThatIsBrokenFailsCleanly) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("icotool-png256.ico"));
  bytes.resize(bytes.size() - 300);  // cut inside the PNG's data
  CRasterImage image(RASTER_FORMAT_ICO);
  image.SetFrame(1);
  EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_ICO));
  // The failure inside the embedded picture has to show up on the icon image, since that is where
  // a caller asks for the text.
  EXPECT_STREQ(image.GetLastError(), "Read Error");
}

TEST(IcoDecode, AndMaskGivesAlphaOnlyWhenItMasksSomething) {
  // One 4-bit 8x2 frame; the AND mask rows are 4 bytes each.
  auto icon = [](std::uint8_t maskByte) {
    // The directory takes 6 bytes and its single entry 16, so the frame starts at 22, the offset
    // that ends the entry. The entry's data length is left at 0, and the frame must decode even
    // so.
    std::vector<std::uint8_t> bytes = {0, 0, 1, 0, 1, 0,                   // directory
                                       8, 2, 16, 0, 0, 0, 4, 0, 0, 0, 0, 0, 22, 0, 0, 0};
    // An icon's bitmap header counts colour rows and mask rows together, so two visible rows are
    // given as a height of 4.
    BitmapInfoHeader h = Header(8, 4, 4);
    h.size = 40;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&h);
    bytes.insert(bytes.end(), raw, raw + 40);
    std::vector<std::uint8_t> palette = GreyPalette(16);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    // Eight pixels of 4 bits fill exactly four bytes, so there is no padding; the indexes run from
    // 1 to 8, which puts 4 at x = 3.
    for (int row = 0; row < 2; ++row) bytes.insert(bytes.end(), {0x12, 0x34, 0x56, 0x78});
    // The mask has one bit per pixel: one byte covers the row and three bytes pad it to four.
    for (int row = 0; row < 2; ++row) bytes.insert(bytes.end(), {maskByte, 0, 0, 0});
    return bytes;
  };
  CRasterImage opaque = DecodeBytes(icon(0x00), RASTER_FORMAT_ICO);
  ASSERT_TRUE(opaque.IsValid()) << opaque.GetLastError();
  // A mask of zeros hides nothing, so no alpha plane may be made for it.
  EXPECT_FALSE(opaque.HasAlpha());
  EXPECT_EQ(opaque.GetPixelIndex(3, 0), 4);

  // 0x81 sets the first and last bits, so columns 0 and 7 become transparent in both rows and the
  // columns between stay at 255.
  CRasterImage masked = DecodeBytes(icon(0x81), RASTER_FORMAT_ICO);
  ASSERT_TRUE(masked.HasAlpha());
  EXPECT_EQ(masked.AlphaGet(0, 0), 0);
  EXPECT_EQ(masked.AlphaGet(7, 1), 0);
  EXPECT_EQ(masked.AlphaGet(3, 1), 255);
}

TEST(IcoDecode, BrokenIconsFail) {
  std::vector<std::uint8_t> good = imagetest::ReadFileBytes(FixturePath("icotool-3.ico"));
  // Writes over existing bytes and never lengthens the copy, so offset plus value must lie within
  // the file.
  auto patched = [&good](std::size_t offset, std::vector<std::uint8_t> value) {
    std::vector<std::uint8_t> bytes = good;
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
  };
  // Offset 2 is the file type, 4 the image count, and 18 the data offset in the first entry, 6 +
  // 12. Twenty bytes end inside that entry, which needs 22.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      patched(2, {2, 0}),                      // a cursor
      patched(4, {0, 0}),                      // no images
      std::vector<std::uint8_t>(good.begin(), good.begin() + 20),  // directory cut short
      patched(18, {0xFF, 0xFF, 0xFF, 0x7F}),   // frame offset beyond the file
  };
  for (std::size_t i = 0; i < broken.size(); ++i) {
    CRasterImage image(RASTER_FORMAT_ICO);
    EXPECT_FALSE(image.Decode(broken[i].data(), broken[i].size(), RASTER_FORMAT_ICO)) << i;
    // Only the presence of an error text is required here, so its wording may change.
    EXPECT_STRNE(image.GetLastError(), "") << i;
  }
}

TEST(IcoEncode, IconsReadBackInNetpbmWithTheirTransparency) {
  imagetest::ScratchDir dir;
  // 32-bit with an alpha plane.
  CRasterImage rgba(20, 12, 24);
  // The plane has to exist before AlphaSet writes to it. The values rise from 0 to 247 across the
  // row, so the file must keep partial transparency and not just on and off.
  rgba.AlphaCreate();
  for (long y = 0; y < 12; ++y) {
    for (long x = 0; x < 20; ++x) {
      rgba.SetPixelColor(x, y, MakeColorRef(static_cast<std::uint8_t>(x * 12), 90, static_cast<std::uint8_t>(y * 20)));
      rgba.AlphaSet(x, y, static_cast<std::uint8_t>(x * 13));
    }
  }
  // 8-bit with a transparent index.
  CRasterImage indexed(9, 7, 8);
  indexed.SetStdPalette();
  for (long y = 0; y < 7; ++y)
    for (long x = 0; x < 9; ++x) indexed.SetPixelIndex(x, y, static_cast<std::uint8_t>(x + y * 9));
  // The 63 pixels have indexes 0 to 62, each used once, so exactly one pixel is transparent: (3,
  // 1), as 3 + 1 * 9 = 12.
  indexed.SetTransIndex(12);

  for (CRasterImage* image : {&rgba, &indexed}) {
    std::string path = (dir / (image == &rgba ? "rgba.ico" : "indexed.ico")).string();
    ASSERT_TRUE(image->Save(path.c_str(), RASTER_FORMAT_ICO)) << image->GetLastError();
    ExpectSamePixels(*image, Reference("winicontopam -quiet '" + path + "'"), true);
  }
}

TEST(IcoEncode, SizeLimitIs255) {
  // 255 is the largest size a one-byte directory field can hold. The second image is only one row
  // high, so its width alone must cause the refusal.
  CRasterImage fits(255, 255, 24), tooWide(256, 1, 24);
  std::uint8_t* buffer = nullptr;
  long size = 0;
  EXPECT_TRUE(fits.Encode(&buffer, &size, RASTER_FORMAT_ICO));
  // Encode allocates the buffer and the caller owns it, to be released with std::free.
  std::free(buffer);
  // Set back to null so that the last check can show that a refused Encode leaves no buffer
  // behind.
  buffer = nullptr;
  EXPECT_FALSE(tooWide.Encode(&buffer, &size, RASTER_FORMAT_ICO));
  EXPECT_STREQ(tooWide.GetLastError(), "Can't save this image as ico");
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace
