// The image object: creation, copying, ownership of its buffers and packed
// bitmaps.
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TEST(RasterImage, CreateRoundsTheDepthAndPadsRows) {
  struct Case {
    long width, bpp;
    unsigned bits;
    unsigned long colours, effWidth;
  } cases[] = {
      {33, 1, 1, 2, 8},   {10, 0, 1, 2, 4},  {10, 2, 4, 16, 8},   {10, 3, 4, 16, 8},
      {10, 5, 8, 256, 12}, {10, 16, 24, 0, 32}, {10, 32, 24, 0, 32}, {1, 24, 24, 0, 4},
  };
  // Depths become 1, 4, 8 or 24 bits, with 0 taken as 1 and 32 reduced to 24. Rows are padded to 4
  // bytes: 33 pixels of 1 bit need 5 bytes and take 8, and 10 pixels of 24 bits need 30 and take
  // 32.
  for (const Case& c : cases) {
    CRasterImage image(c.width, 3, c.bpp);
    ASSERT_TRUE(image.IsValid()) << c.bpp;
    EXPECT_EQ(image.GetBpp(), c.bits) << c.bpp;
    EXPECT_EQ(image.GetNumColors(), c.colours) << c.bpp;
    EXPECT_EQ(image.GetEffWidth(), c.effWidth) << c.width << "x" << c.bpp;
    // The block is a 40-byte header, 4 bytes for each palette entry and three padded rows. For
    // width 10 at depth 5 that is 40 + 1024 + 36 = 1100.
    EXPECT_EQ(image.GetSize(), 40 + 4 * c.colours + c.effWidth * 3);
    // The header at the front of the block is the image's own.
    BitmapInfoHeader front;
    // The packed copy belongs to the caller, who releases it with free.
    void* packed = image.CopyToHandle();
    std::memcpy(&front, packed, sizeof(front));
    std::free(packed);
    EXPECT_EQ(front.bitCount, c.bits);
    EXPECT_EQ(front.clrUsed, c.colours);
  }
}

TEST(RasterImage, NewImagesHaveTheDefaultsAndZeroedPixels) {
  CRasterImage image(17, 5, 24, RASTER_FORMAT_PNG);
  EXPECT_EQ(image.GetXDPI(), 72);
  // The header stores pixels per metre: 72 / 0.0254 is 2834.6, rounded to 2835, and 300 dpi gives
  // 11811.
  EXPECT_EQ(image.GetHeader().xPelsPerMeter, 2835);
  EXPECT_EQ(image.GetJpegQuality(), 75);
  EXPECT_EQ(image.GetTransIndex(), -1);
  EXPECT_EQ(image.AlphaGetMax(), 255);
  EXPECT_TRUE(image.IsEnabled());
  EXPECT_EQ(image.GetType(), RASTER_FORMAT_PNG);
  EXPECT_STREQ(CRasterImage::GetVersion(), "CRasterImage 5.00");
  const std::uint8_t* bits = image.GetBits();
  // The loop includes the padding: a row of 17 pixels uses 51 bytes of 52, and the spare byte must
  // be zero too.
  for (unsigned long i = 0; i < image.GetEffWidth() * 5; ++i) ASSERT_EQ(bits[i], 0) << i;
  image.SetXDPI(300);
  EXPECT_EQ(image.GetHeader().xPelsPerMeter, 11811);
}

TEST(RasterImage, SizesThatCannotBeHeldLeaveAnEmptyImage) {
  struct Case {
    long width, height;
  } cases[] = {{0, 10}, {10, 0}, {-5, 10}, {1 << 15, 1 << 14}, {1L << 31, 1}, {1L << 40, 1L << 40}};
  for (const Case& c : cases) {
    // Starting from a valid image shows that a failed Create also gives up the old picture instead
    // of leaving it half replaced.
    CRasterImage image(4, 4, 8);
    // For the last case the product is 2^80, which wraps to 0 in 64 bits, so the size has to be
    // checked before it is multiplied out.
    EXPECT_EQ(image.Create(c.width, c.height, 24, 0), nullptr) << c.width << "x" << c.height;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetBits(), nullptr);
  }
  CRasterImage atTheCap;
  // 2^28 pixels at 1 bit take 2048 bytes in each of 16384 rows, 32 MiB in all, and must be
  // accepted.
  EXPECT_NE(atTheCap.Create(1 << 14, 1 << 14, 1, 0), nullptr);
}

// Each pixel holds x * 10 + y, so a value names its own position: 53 can only come from (5, 3).
// The plane, selection and settings get values unlike the defaults, so a copy that misses one is
// noticed.
CRasterImage Patterned() {
  CRasterImage image(6, 4, 8, RASTER_FORMAT_BMP);
  image.SetGrayPalette();
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 6; ++x) image.SetPixelIndex(x, y, static_cast<std::uint8_t>(x * 10 + y));
  image.AlphaCreate();
  image.AlphaSet(2, 3, 77);
  // This selects x 1 to 3 and y 1 to 2, which includes the (2, 2) tested later.
  image.SelectionAddRect(ImageRect{1, 3, 4, 1});
  image.SetJpegQuality(33);
  image.SetTransIndex(5);
  return image;
}

TEST(RasterImage, CopyTakesWhatItIsAskedFor) {
  CRasterImage source = Patterned();
  CRasterImage full(source);
  EXPECT_EQ(full.GetPixelIndex(5, 3), 53);
  EXPECT_EQ(full.AlphaGet(2, 3), 77);
  EXPECT_TRUE(full.IsInsideSelection(2, 2));
  EXPECT_EQ(full.GetJpegQuality(), 33);
  // The copy needs pixels of its own, as both objects free their buffers when destroyed.
  EXPECT_NE(full.GetBits(), source.GetBits());

  CRasterImage shape(source, false, false, false);
  EXPECT_EQ(shape.GetWidth(), 6);
  EXPECT_EQ(shape.GetPaletteColor(200).red, 200);  // the palette travels
  EXPECT_FALSE(shape.HasAlpha());
  EXPECT_FALSE(shape.HasSelection());

  CRasterImage assigned;
  assigned = source;
  // Self-assignment must not release the buffers before reading from them.
  assigned = assigned;
  EXPECT_EQ(assigned.GetPixelIndex(1, 1), 11);
}

TEST(RasterImage, TransferMovesTheBuffersAndEmptiesTheSource) {
  CRasterImage source = Patterned();
  const std::uint8_t* bits = source.GetBits();
  CRasterImage target(2, 2, 24);
  target.Transfer(source);
  // The same address shows that the buffer changed hands and was not copied.
  EXPECT_EQ(target.GetBits(), bits);
  EXPECT_EQ(target.AlphaGet(2, 3), 77);
  EXPECT_FALSE(source.IsValid());
  EXPECT_FALSE(source.HasAlpha());
  // Destroying the emptied source frees nothing of the target's (ASan would tell).
  source.Destroy();
  EXPECT_EQ(target.GetPixelIndex(5, 3), 53);
}

TEST(RasterImage, AGhostSharesAndNeverFrees) {
  CRasterImage owner = Patterned();
  {
    CRasterImage ghost;
    ghost.Ghost(&owner);
    EXPECT_EQ(ghost.GetBits(), owner.GetBits());
    EXPECT_EQ(ghost.AlphaGet(2, 3), 77);
    // Destroy runs here and the destructor at the end of the scope; neither may free what the
    // owner still holds.
    ghost.Destroy();
  }
  EXPECT_EQ(owner.GetPixelIndex(5, 3), 53);
  EXPECT_EQ(owner.AlphaGet(2, 3), 77);
}

TEST(RasterImage, PackedBitmapsComeBackWhole) {
  CRasterImage source = Patterned();
  std::size_t size = 0;
  void* packed = source.CopyToHandle(&size);
  ASSERT_NE(packed, nullptr);
  // For this image the size is 40 + 1024 + 32 = 1096 bytes, which leaves no room for the alpha or
  // selection plane.
  EXPECT_EQ(size, source.GetSize());
  CRasterImage copy;
  ASSERT_TRUE(copy.CreateFromHANDLE(packed, size));
  std::free(packed);
  EXPECT_EQ(copy.GetPixelIndex(4, 2), 42);
  EXPECT_EQ(copy.GetPaletteColor(9).green, 9);

  CRasterImage empty;
  EXPECT_EQ(empty.CopyToHandle(), nullptr);
  EXPECT_FALSE(copy.CreateFromHANDLE(nullptr, 0));
}

TEST(RasterImage, PackedBitmapsOfSixteenAndThirtyTwoBitsBecomeTrueColour) {
  auto packed = [](std::uint16_t bpp, std::uint32_t compression, std::vector<std::uint8_t> tail) {
    // A negative height means rows stored from the top; with a single row the order makes no
    // difference. 3780 pixels per metre is the 96 dpi checked below.
    BitmapInfoHeader h{40, 2, -1, 1, bpp, compression, 0, 3780, 3780, 0, 0};
    std::vector<std::uint8_t> bytes(sizeof(h));
    std::memcpy(bytes.data(), &h, sizeof(h));
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"32 bits", packed(32, kBitmapRgb, {30, 20, 10, 0, 255, 255, 255, 0})},
      {"32-bit fields", packed(32, kBitmapBitFields, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0,
                                                        30, 20, 10, 0, 255, 255, 255, 0})},
      {"16-bit 5-6-5 fields", packed(16, kBitmapBitFields, {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,
                                                             0x00, 0xF8, 0xFF, 0xFF})},
  };
  // With bit fields, three little-endian 32-bit masks for red, green and blue come before the
  // pixels and must not be read as pixels. In the 5-6-5 case 0xF800 is pure red, and 0xFFFF must
  // widen to 255 in each channel, not stop at 248.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRasterImage image;
    ASSERT_TRUE(image.CreateFromHANDLE(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(image.GetBpp(), 24u);
    EXPECT_EQ(image.GetXDPI(), 96);
    RgbQuad first = image.GetPixelColor(0, 0), second = image.GetPixelColor(1, 0);
    // The first pixel has red 10 in the 32-bit cases and full red in the 16-bit one, so only a
    // lower bound fits them all.
    EXPECT_GT(first.red, 0);
    EXPECT_EQ(second.red, 255);
    EXPECT_EQ(second.green, 255);
    EXPECT_EQ(second.blue, 255);
  }
}

}  // namespace
