// GIF: files from netpbm and ImageMagick decode to giftopnm's pixels frame by
// frame; our own files (palette pictures, true-colour cells, animations) read
// back exactly in giftopnm; hand-made LZW streams cover the decoder's bounds.
#include "ReferencePicture.h"

#include "MemStream.h"
#include "RasterGIF.h"
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using imagetest::ExpectSamePixels;
using imagetest::FixtureCase;
using imagetest::FixturePath;
using imagetest::Reference;

// Frames count from zero here and from one in giftopnm, so frame 0 asks for --image=1. The quotes
// keep a path with spaces as one shell word, and giftopnm's warnings are dropped so that they do
// not clutter the test output.
std::string Giftopnm(const std::string& path, long frame) {
  return "giftopnm --image=" + std::to_string(frame + 1) + " '" + path + "' 2>/dev/null";
}

class GifFromOtherEncoders : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(GifFromOtherEncoders, DecodesLikeGiftopnm) {
  imagetest::ExpectDecodesLike(GetParam(), RASTER_FORMAT_GIF, "giftopnm", false);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GifFromOtherEncoders,
                         ::testing::Values(FixtureCase{"pbm-87a.gif", 8, false},
                                           FixtureCase{"pbm-interlaced.gif", 8, false},
                                           FixtureCase{"pbm-mono.gif", 1, false},
                                           FixtureCase{"pbm-pal16-comment.gif", 4, false},
                                           FixtureCase{"im-interlaced.gif", 8, false}));

TEST(GifDecode, EveryFrameOfAnAnimationDecodesLikeGiftopnm) {
  std::string path = FixturePath("im-animated.gif").string();
  // Each frame has its own size, so a decoder that reported one common size for the animation
  // would fail on two of the three.
  const long sizes[3][2] = {{70, 46}, {40, 30}, {50, 20}};
  for (long frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    CRasterImage image(RASTER_FORMAT_GIF);
    // The frame number has to be set before Load, which decodes that one frame. A new image for
    // each round keeps state of the previous frame out of the next.
    image.SetFrame(frame);
    ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_GIF)) << image.GetLastError();
    EXPECT_EQ(image.GetNumFrames(), 3);
    EXPECT_EQ(image.GetWidth(), sizes[frame][0]);
    EXPECT_EQ(image.GetHeight(), sizes[frame][1]);
    EXPECT_EQ(image.GetFrameDelay(), 20u);
    ExpectSamePixels(image, Reference(Giftopnm(path, frame)), false);
  }
  CRasterImage third(RASTER_FORMAT_GIF);
  third.SetFrame(2);
  third.Load(path.c_str(), RASTER_FORMAT_GIF);
  long x = 0, y = 0;
  third.GetOffset(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 20);
}

TEST(GifDecode, InterlacedFileReadsAsItsTwin) {
  CRasterImage plain(FixturePath("pbm-87a.gif").c_str(), RASTER_FORMAT_GIF);
  CRasterImage interlaced(FixturePath("pbm-interlaced.gif").c_str(), RASTER_FORMAT_GIF);
  ASSERT_TRUE(plain.IsValid() && interlaced.IsValid());
  // memcmp below takes its length from the plain picture alone, so equal sizes are asserted first;
  // otherwise it could read past the interlaced picture's bits.
  ASSERT_EQ(plain.GetSize(), interlaced.GetSize());
  EXPECT_EQ(std::memcmp(plain.GetBits(), interlaced.GetBits(), plain.GetHeader().sizeImage), 0);
}

TEST(GifDecode, FrameOutsideTheFileFailsAndReportsTheCount) {
  CRasterImage image(RASTER_FORMAT_GIF);
  // Frames count from zero, so 3 is the first number past the end of this three-frame file. The
  // failed load must still leave the count behind, so that a caller can learn the valid range from
  // it.
  image.SetFrame(3);
  EXPECT_FALSE(image.Load(FixturePath("im-animated.gif").c_str(), RASTER_FORMAT_GIF));
  EXPECT_EQ(image.GetNumFrames(), 3);
  EXPECT_FALSE(image.IsValid());
}

TEST(GifDecode, CommentTransparencyAndLoopsAreRead) {
  std::vector<std::uint8_t> bytes = imagetest::ReadFileBytes(FixturePath("pbm-pal16-comment.gif"));
  CMemStream stream(bytes.data(), static_cast<long>(bytes.size()));
  CRasterGIF gif;
  ASSERT_TRUE(gif.Decode(&stream)) << gif.GetLastError();
  EXPECT_STREQ(gif.GetComment(), "made by pamtogif");
  // pamtogif -transparent=black makes the palette's darkest colour transparent.
  ASSERT_TRUE(gif.IsTransparent());
  RgbQuad key = gif.GetTransColor();
  // A result of zero or less means the key does not sort after the entry. Equality has to pass,
  // because the loop also compares the key with its own palette entry.
  for (unsigned long i = 0; i < gif.GetNumColors(); ++i) {
    EXPECT_LE(CRasterImage::CompareColors(key, gif.GetPaletteColor(static_cast<long>(i))), 0) << i;
  }

  bytes = imagetest::ReadFileBytes(FixturePath("im-animated.gif"));
  CMemStream animation(bytes.data(), static_cast<long>(bytes.size()));
  CRasterGIF animated;
  ASSERT_TRUE(animated.Decode(&animation));
  EXPECT_EQ(animated.GetLoops(), 2);  // ImageMagick writes -loop 3 as two repeats
}

// A hand-made GIF of one frame around the given LZW data.
std::vector<std::uint8_t> HandMadeGif(long width, long height, unsigned tableEntries, int minCodeSize,
                                      const std::vector<std::uint8_t>& lzw) {
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  // GIF stores 16-bit numbers low byte first: 300 becomes 0x2C, 0x01. Values must lie in 0..65535,
  // as higher bits are lost in the cast.
  auto word = [&gif](long value) {
    gif.push_back(static_cast<std::uint8_t>(value & 0xFF));
    gif.push_back(static_cast<std::uint8_t>(value >> 8));
  };
  word(width);
  word(height);
  // Finds the smallest n for which 2 << n holds the entries, since a GIF table has a power of two
  // of them: 2 entries give 0, 3 or 4 give 1. The decoder reads the table's length from this
  // number, so the loop below writes 2 << n entries, not tableEntries.
  int sizeBits = 0;
  while ((2u << sizeBits) < tableEntries) ++sizeBits;
  // The high bit announces a global colour table and the low three bits give its size, so four
  // entries make 0x81. The two zeros after it are the background index and the aspect ratio.
  gif.push_back(static_cast<std::uint8_t>(0x80 | sizeBits));
  gif.push_back(0);
  gif.push_back(0);
  for (unsigned i = 0; i < (2u << sizeBits); ++i) {
    std::uint8_t level = i == 0 ? 0 : 255;
    gif.insert(gif.end(), {level, level, level});
  }
  // The image descriptor: a frame at offset 0,0 that covers the whole screen. Its zero flag byte
  // means no local colour table and no interlacing, so the rows follow from top to bottom.
  gif.push_back(0x2C);
  word(0);
  word(0);
  word(width);
  word(height);
  gif.push_back(0);
  // Written unchecked, so that a test can ask for a code size that GIF does not allow.
  gif.push_back(static_cast<std::uint8_t>(minCodeSize));
  // A sub-block's length is a single byte, so longer data is split: 600 bytes become blocks of
  // 255, 255 and 90. Empty data writes no block, just the terminator below.
  for (std::size_t at = 0; at < lzw.size(); at += 255) {
    std::size_t size = std::min<std::size_t>(255, lzw.size() - at);
    gif.push_back(static_cast<std::uint8_t>(size));
    gif.insert(gif.end(), lzw.begin() + static_cast<long>(at), lzw.begin() + static_cast<long>(at + size));
  }
  // A block of length zero ends the pixel data, then 0x3B ends the file.
  gif.push_back(0);
  gif.push_back(0x3B);
  return gif;
}

// Packs codes of the given widths, low bits first.
std::vector<std::uint8_t> PackCodes(const std::vector<std::pair<int, int>>& codes) {
  std::vector<std::uint8_t> out;
  // Fewer than 8 bits wait here between two codes. For {4,3}, {1,3}, {7,3} the value grows from 4
  // to 12 to 460 (0x1CC); at 9 bits the byte 0xCC goes out and one bit stays. A code must fit its
  // width, or its upper bits would run into the next code.
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (auto [code, width] : codes) {
    accumulator |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
      accumulator >>= 8;
      bits -= 8;
    }
  }
  // The leftover bits fill the low end of a last byte whose upper bits are zero.
  if (bits > 0) out.push_back(static_cast<std::uint8_t>(accumulator));
  return out;
}

TEST(GifDecode, LzwBoundsOfTheDecoder) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> gif;
    bool decodes;
    std::vector<std::uint8_t> firstRow;  // expected indexes of the top row
  };
  // With minimum code size 2 the clear code is 4, the end code 5 and the first free code 6, and
  // codes start 3 bits wide. The streams must widen when the decoder does: once 6 and 7 are taken
  // the next code has 4 bits, which is why some cases end in {5, 4}.
  std::vector<Case> cases;
  // A two-colour picture whose data uses 8-bit codes: the values are cut to
  // the picture's one bit (255 -> 1, 254 -> 0).
  cases.push_back({"values masked to the palette",
                   HandMadeGif(4, 1, 2, 8, PackCodes({{256, 9}, {255, 9}, {254, 9}, {1, 9}, {0, 9}, {257, 9}})),
                   true, {1, 0, 1, 0}});
  // Code size 9 would make codes the pixels cannot hold: refused.
  cases.push_back({"code size above 8", HandMadeGif(4, 1, 2, 9, PackCodes({{512, 10}, {1, 10}, {513, 10}})),
                   false, {}});
  // GIF's smallest code size is 2, even for a picture of two colours.
  cases.push_back({"code size below 2", HandMadeGif(4, 1, 2, 1, PackCodes({{2, 2}, {1, 2}, {3, 2}})), false, {}});
  // A code far beyond the next free one reads as pixel 0 and decoding goes on.
  cases.push_back({"bad code", HandMadeGif(3, 1, 4, 2, PackCodes({{4, 3}, {1, 3}, {7, 3}, {1, 3}, {5, 4}})),
                   true, {1, 0, 1}});
  // More data than the picture holds: the extra pixels go nowhere.
  std::vector<std::pair<int, int>> longRun = {{4, 3}};
  // A clear code before each pixel empties the string table, so the codes stay 3 bits wide however
  // long the run gets. The 4001 codes pack into 1501 bytes, which also makes the data span six
  // sub-blocks, all for a picture of two pixels.
  for (int i = 0; i < 2000; ++i) longRun.push_back({4, 3}), longRun.push_back({1, 3});
  cases.push_back({"data past the last row", HandMadeGif(2, 1, 4, 2, PackCodes(longRun)), true, {1, 1}});
  // Data that ends before the picture is full leaves black rows.
  cases.push_back({"data ends early", HandMadeGif(3, 2, 4, 2, PackCodes({{4, 3}, {1, 3}})), true, {1, 0, 0}});
  // The KwKwK case: code == next free code repeats the previous string plus its first pixel.
  cases.push_back({"code equal to the next free one",
                   HandMadeGif(5, 1, 4, 2, PackCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 4}})), true,
                   {1, 1, 1, 1, 1}});
  // In the last case 1 gives one pixel, the first 6 is not yet in the table and gives 1 1, and the
  // second 6 is found there and gives 1 1 again: five pixels in all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    bool decoded = image.Decode(c.gif.data(), c.gif.size(), RASTER_FORMAT_GIF);
    ASSERT_EQ(decoded, c.decodes) << image.GetLastError();
    if (!decoded) {
      // The cases that must fail all do so on the code size, so one message serves for them.
      EXPECT_STREQ(image.GetLastError(), "Bad GIF code size");
      continue;
    }
    for (std::size_t x = 0; x < c.firstRow.size(); ++x) {
      // Rows count from the bottom in the image, so the first row of the file is at height - 1.
      EXPECT_EQ(image.GetPixelIndex(static_cast<long>(x), image.GetHeight() - 1), c.firstRow[x]) << x;
    }
  }
}

TEST(GifDecode, BrokenHeadersFail) {
  // In turn: a file that ends inside the signature, a full-length header with a wrong signature,
  // and a header whose 0x80 promises a table of two entries (6 bytes) when a single byte follows.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {'G', 'I', 'F'}, {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1}};
  for (const auto& bytes : broken) {
    CRasterImage image;
    EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), RASTER_FORMAT_GIF));
    EXPECT_STRNE(image.GetLastError(), "");
  }
}

// An indexed picture of random pixels: long enough that the encoder's string
// table fills and starts again with a clear code.
CRasterImage RandomPicture(long width, long height, long bpp, unsigned seed) {
  // Indexes are bytes, so bpp must not exceed 8. The generator is seeded by the caller, which
  // gives the same picture in each run and makes a failure repeatable.
  CRasterImage image(width, height, bpp, RASTER_FORMAT_GIF);
  image.SetStdPalette();
  if (bpp == 1) image.SetGrayPalette();
  std::mt19937 random(seed);
  unsigned colors = 1u << bpp;
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) image.SetPixelIndex(x, y, static_cast<std::uint8_t>(random() % colors));
  return image;
}

TEST(GifEncode, OurGifReadsBackExactlyInGiftopnm) {
  imagetest::ScratchDir dir;
  struct Case {
    const char* what;
    CRasterImage image;
  };
  std::vector<Case> cases;
  cases.push_back({"1 bit", CRasterImage(FixturePath("pbm-mono.bmp").c_str(), RASTER_FORMAT_BMP)});
  cases.push_back({"4 bits", CRasterImage(FixturePath("im-v5-pal4.bmp").c_str(), RASTER_FORMAT_BMP)});
  cases.push_back({"8 bits", CRasterImage(FixturePath("im-pal8.bmp").c_str(), RASTER_FORMAT_BMP)});
  // Noise rarely repeats, so nearly each code written adds a string; 60000 pixels use up the 4096
  // codes of GIF many times over. The 4-bit picture after it has an odd width, so its rows end in
  // the middle of a byte, and 257 needs both bytes of the width field.
  cases.push_back({"8-bit noise, table refilled", RandomPicture(300, 200, 8, 7)});
  cases.push_back({"4-bit noise", RandomPicture(257, 3, 4, 8)});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (dir / "out.gif").string();
    ASSERT_TRUE(c.image.Save(path.c_str(), RASTER_FORMAT_GIF)) << c.image.GetLastError();
    ExpectSamePixels(c.image, Reference(Giftopnm(path, 0)), false);
    CRasterImage back(path.c_str(), RASTER_FORMAT_GIF);
    EXPECT_EQ(back.GetBpp(), c.image.GetBpp());
    // Our own reader is held to the same reference, so writer and reader cannot share a mistake
    // unnoticed.
    ExpectSamePixels(back, Reference(Giftopnm(path, 0)), false);
  }
}

TEST(GifEncode, HeaderOfATwoColourPicture) {
  CRasterImage image(FixturePath("pbm-mono.bmp").c_str(), RASTER_FORMAT_BMP);
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_GIF));
  // Encode hands over a buffer that the caller releases with free. Copying it first lets it go
  // before the checks.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  EXPECT_EQ(bytes[10], 0x80);  // a global table of two entries
  // header 13 + table 6 + control extension 8 + descriptor 10, then the code size
  EXPECT_EQ(bytes[13 + 6], 0x21);
  EXPECT_EQ(bytes[13 + 6 + 8], 0x2C);
  // Offset 37 holds the minimum code size: 2 although the pixels have one bit, the same lower
  // bound the decoder insists on.
  EXPECT_EQ(bytes[13 + 6 + 8 + 10], 2);
  EXPECT_EQ(bytes.back(), 0x3B);
}

// A cell of 17 x 15 has 255 pixels and so at most 255 colours, which fit a GIF palette of 256
// without loss and leave one entry over.
TEST(GifEncode, TrueColourIsWrittenAsCellsOfAtMost255Pixels) {
  imagetest::ScratchDir dir;
  CRasterImage picture(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);
  std::string path = (dir / "cells.gif").string();
  ASSERT_TRUE(picture.Save(path.c_str(), RASTER_FORMAT_GIF)) << picture.GetLastError();
  // 70 x 46: 5 columns of cells (17 wide, the last 2) and 4 rows (15 high, the last 1).
  CRasterImage first(RASTER_FORMAT_GIF);
  ASSERT_TRUE(first.Load(path.c_str(), RASTER_FORMAT_GIF));
  EXPECT_EQ(first.GetNumFrames(), 20);
  for (long cell = 0; cell < 20; ++cell) {
    SCOPED_TRACE(cell);
    // Cells run row by row: cell 7 is column 2 of row 1, at 34,15. The last, cell 19, starts at
    // 68,45 and is cut to 2 x 1.
    long left = (cell % 5) * 17, top = (cell / 5) * 15;
    long width = std::min(17L, 70 - left), height = std::min(15L, 46 - top);
    CRasterImage expected(width, height, 24);
    // Here y counts from the top while both images count from the bottom, so both rows are turned
    // over: for cell 0, y = 0 copies row 45 of the picture to row 14 of the cell.
    for (long y = 0; y < height; ++y)
      for (long x = 0; x < width; ++x)
        expected.SetPixelColor(x, height - 1 - y, picture.GetPixelColor(left + x, 46 - 1 - (top + y)));
    ExpectSamePixels(expected, Reference(Giftopnm(path, cell)), false);
    CRasterImage back(RASTER_FORMAT_GIF);
    back.SetFrame(cell);
    ASSERT_TRUE(back.Load(path.c_str(), RASTER_FORMAT_GIF));
    // Starting from -1 shows that GetOffset really writes the zeros of the first cell.
    long x = -1, y = -1;
    back.GetOffset(&x, &y);
    EXPECT_EQ(x, left);
    EXPECT_EQ(y, top);
  }
}

TEST(GifEncode, AnimationCommentAndLoopsReadBack) {
  imagetest::ScratchDir dir;
  CRasterImage first(FixturePath("im-pal8.bmp").c_str(), RASTER_FORMAT_BMP);
  first.SetFrameDelay(15);
  CRasterImage second = RandomPicture(20, 10, 4, 3);
  second.SetOffset(7, 9);
  second.SetTransIndex(2);
  CRasterImage third(FixturePath("im-v3-24.bmp").c_str(), RASTER_FORMAT_BMP);  // true colour: cells
  CRasterImage* frames[3] = {&first, &second, &third};

  CMemStream stream;
  ASSERT_TRUE(stream.Open());
  CRasterGIF writer;
  writer.Ghost(&first);
  writer.SetLoops(5);
  // Longer than one sub-block can hold: the comment comes back cut to 255 characters.
  writer.SetComment(std::string(300, 'c').c_str());
  ASSERT_TRUE(writer.Encode(&stream, frames, 3)) << writer.GetLastError();
  long size = stream.Size();
  std::uint8_t* bytes = stream.GetBuffer();
  std::string path = (dir / "anim.gif").string();
  imagetest::WriteFileBytes(path, std::vector<std::uint8_t>(bytes, bytes + size));
  std::free(bytes);

  ExpectSamePixels(first, Reference(Giftopnm(path, 0)), false);
  ExpectSamePixels(second, Reference(Giftopnm(path, 1)), false);
  std::vector<std::uint8_t> file = imagetest::ReadFileBytes(path);
  CMemStream in(file.data(), static_cast<long>(file.size()));
  CRasterGIF reader;
  reader.SetFrame(1);
  ASSERT_TRUE(reader.Decode(&in)) << reader.GetLastError();
  // The two indexed pictures take one frame each and the 70 x 46 true-colour one takes 20 cells.
  EXPECT_EQ(reader.GetNumFrames(), 2 + 20);
  EXPECT_EQ(reader.GetLoops(), 5);
  EXPECT_EQ(std::string(reader.GetComment()), std::string(255, 'c'));
  EXPECT_EQ(reader.GetTransIndex(), 2);
  long x = 0, y = 0;
  reader.GetOffset(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);

  CRasterImage image;
  // A null first pointer counts as having no images, while a null after a good image is reported
  // as a bad pointer.
  CRasterImage* none[1] = {nullptr};
  EXPECT_FALSE(image.Encode(&stream, none, 1, RASTER_FORMAT_GIF));
  EXPECT_STREQ(image.GetLastError(), "multipage GIF, no images!");
  CRasterImage* gap[2] = {&first, nullptr};
  CMemStream other;
  ASSERT_TRUE(other.Open());
  EXPECT_FALSE(first.Encode(&other, gap, 2, RASTER_FORMAT_GIF));
  EXPECT_STREQ(first.GetLastError(), "Bad image pointer");
}

TEST(GifEncode, TransparentColourOfATrueColourPictureIsIndexZeroOfEachCell) {
  CRasterImage image(20, 3, 24);
  image.SetPixelColor(0, 0, MakeColorRef(9, 8, 7));
  image.SetPixelColor(1, 0, MakeColorRef(200, 100, 50));
  image.SetTransIndex(0);
  image.SetTransColor(CRasterImage::RGBtoRGBQUAD(MakeColorRef(9, 8, 7)));
  std::uint8_t* buffer = nullptr;
  long size = 0;
  ASSERT_TRUE(image.Encode(&buffer, &size, RASTER_FORMAT_GIF));
  // At 20 pixels wide the picture is split into cells of 17 and 3. The pixels checked below lie in
  // columns 0 and 1, inside the first cell.
  CRasterImage back(buffer, static_cast<std::size_t>(size), RASTER_FORMAT_GIF);
  std::free(buffer);
  ASSERT_TRUE(back.IsValid());
  EXPECT_EQ(back.GetTransIndex(), 0);
  EXPECT_EQ(back.GetPixelIndex(0, 0), 0);
  EXPECT_EQ(CRasterImage::RGBQUADtoRGB(back.GetPixelColor(1, 0)), MakeColorRef(200, 100, 50));
}

}  // namespace
