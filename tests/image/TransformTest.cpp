// Depth changes, cutting, turning and colour transforms of CRasterImage.
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A picture whose every pixel tells where it came from: index 10 x y + x
// (rows counted from the bottom), with the same number in the alpha plane.
CRasterImage Numbered(long width, long height, long bpp = 8) {
  // A number names one pixel only while x stays below 10 and 10 x y + x below 256. At 10 columns
  // and more, (10, 0) and (0, 1) would both be 10.
  CRasterImage image(width, height, bpp);
  image.SetGrayPalette();
  image.AlphaCreate();
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      auto number = static_cast<std::uint8_t>(10 * y + x);
      // Four-bit pixels hold indexes 0 to 15, so the number is reduced to that range, while the
      // alpha plane keeps it whole. In a 3 x 2 picture the largest number is 12, so there both
      // planes agree even at 4 bits.
      image.SetPixelIndex(x, y, static_cast<std::uint8_t>(bpp == 8 ? number : number % 16));
      image.AlphaSet(x, y, number);
    }
  }
  return image;
}


// The table pins both sides of the switch: 127 is 127 away from black and 128 from white, 128 the
// other way round, so no level is a tie.
TEST(DecreaseBpp, OneBitTakesTheNearerOfBlackAndWhite) {
  const struct {
    std::uint8_t level;
    std::uint8_t index;
  } cases[] = {{0, 0}, {127, 0}, {128, 1}, {255, 1}};
  for (const auto& grey : cases) {
    // The cast makes the trace print a number; a std::uint8_t would be streamed as a character.
    SCOPED_TRACE(int{grey.level});
    CRasterImage image(3, 2, 24);
    image.Clear(grey.level);
    ASSERT_TRUE(image.DecreaseBpp(1, false, nullptr));
    ASSERT_EQ(image.GetBpp(), 1u);
    EXPECT_EQ(image.GetPaletteColor(0).red, 0);
    EXPECT_EQ(image.GetPaletteColor(1).red, 255);
    // (2, 1) is the last pixel of the 3 x 2 picture, so a conversion that stopped short of the
    // last row or column would show for the light levels.
    EXPECT_EQ(image.GetPixelIndex(2, 1), grey.index);
  }
}

// A larger depth is refused, as are the targets 2 and 16, while the present depth counts as
// success without a change. The fourth column checks that a refusal leaves the picture at its old
// depth.
TEST(DecreaseBpp, DepthsItRefusesAndOnesItKeeps) {
  const struct {
    long from;
    unsigned long to;
    bool result;
    unsigned after;
  } cases[] = {
      {8, 24, false, 8}, {8, 8, true, 8}, {4, 8, false, 4}, {24, 2, false, 24}, {24, 16, false, 24}, {24, 4, true, 4},
  };
  for (const auto& depth : cases) {
    SCOPED_TRACE(std::to_string(depth.from) + " to " + std::to_string(depth.to));
    CRasterImage image(4, 4, depth.from);
    EXPECT_EQ(image.DecreaseBpp(depth.to, false, nullptr), depth.result);
    EXPECT_EQ(image.GetBpp(), depth.after);
  }
}

TEST(DecreaseBpp, GivenOrStandardPaletteAndPlanesKept) {
  CRasterImage image(2, 1, 24);
  image.SetPixelColor(0, 0, MakeColorRef(250, 5, 5));
  image.SetPixelColor(1, 0, MakeColorRef(0, 0, 120));
  image.AlphaCreate();
  image.AlphaSet(1, 0, 77);
  // Selection edges count from the bottom here, with right and top exclusive: left 1, top 1, right
  // 2, bottom 0 selects the single pixel (1, 0). Crop, by contrast, counts its edges from the top.
  image.SelectionAddRect(ImageRect{1, 1, 2, 0});
  // Both conversions start from a copy, since DecreaseBpp replaces the picture it is called on.
  CRasterImage standard(image);
  ASSERT_TRUE(standard.DecreaseBpp(4, false, nullptr));
  EXPECT_EQ(standard.GetPixelIndex(0, 0), 9);  // bright red of the standard palette
  EXPECT_EQ(standard.GetPixelIndex(1, 0), 4);  // dark blue
  EXPECT_EQ(standard.AlphaGet(1, 0), 77);
  EXPECT_TRUE(standard.IsInsideSelection(1, 0));
  EXPECT_FALSE(standard.IsInsideSelection(0, 0));
  EXPECT_EQ(standard.GetSelectionBox().left, 1);  // the box goes with its plane

  RgbQuad own[256] = {};
  // RgbQuad lists blue, green, red, so this entry is red and the next one blue. (250, 5, 5) is off
  // by 5 in each channel from entry 200, and (0, 0, 120) equals entry 201; the zeroed entries are
  // black and farther from both.
  own[200] = RgbQuad{0, 0, 255, 0};
  own[201] = RgbQuad{120, 0, 0, 0};
  CRasterImage given(image);
  ASSERT_TRUE(given.DecreaseBpp(8, false, own));
  EXPECT_EQ(given.GetPixelIndex(0, 0), 200);
  EXPECT_EQ(given.GetPixelIndex(1, 0), 201);
}

// Worked by hand: 7/16 of what a pixel lacks goes right, 2/16, 4/16 and 1/16
// to the row above; nothing is spread past the picture's edges.
TEST(DecreaseBpp, ErrorDiffusionSpreadsRightAndUp) {
  // The shares drop their fractions: 100 x 7/16 gives 43, and the white pixel's error of 143 - 255
  // = -112 gives -49. Without diffusion all four pixels would be black.
  CRasterImage row(4, 1, 24);
  row.Clear(100);
  ASSERT_TRUE(row.DecreaseBpp(1, true, nullptr));
  // 100 black (+43 right), 143 white (-49 right), 51 black (+22), 122 black.
  const std::uint8_t expectedRow[4] = {0, 1, 0, 0};
  for (long x = 0; x < 4; ++x) EXPECT_EQ(row.GetPixelIndex(x, 0), expectedRow[x]) << x;

  // The square shows how the upward shares are laid out: 4/16 straight up, 2/16 up and left, 1/16
  // up and right. The top left pixel gets 25 from the 100 below it and -14 from the -112 at its
  // lower right.
  CRasterImage square(2, 2, 24);
  square.Clear(100);
  ASSERT_TRUE(square.DecreaseBpp(1, true, nullptr));
  // Bottom row as above; the top row gets 100 + 25 - 14 = 111 (black) and
  // 100 + 6 - 28 + 48 = 126 (black).
  EXPECT_EQ(square.GetPixelIndex(0, 0), 0);
  EXPECT_EQ(square.GetPixelIndex(1, 0), 1);
  EXPECT_EQ(square.GetPixelIndex(0, 1), 0);
  EXPECT_EQ(square.GetPixelIndex(1, 1), 0);

  // In a column one pixel wide, only the 4/16 straight up lands inside. The other shares are lost
  // and not added to it, so the second pixel gets 200 - 13 = 187.
  CRasterImage column(1, 3, 24);
  column.Clear(200);
  ASSERT_TRUE(column.DecreaseBpp(1, true, nullptr));
  // 200 white (-55 x 4/16 up): 187 white, then 200 - 17 = 183 white.
  for (long y = 0; y < 3; ++y) EXPECT_EQ(column.GetPixelIndex(0, y), 1) << y;
}

// The escape is set before the call, and both the plain and the diffusing path must give up. The
// old depth and the last pixel are checked because a cancelled conversion may not leave a half
// converted picture.
TEST(DecreaseBpp, EscapeLeavesTheImage) {
  for (bool diffusion : {false, true}) {
    CRasterImage image(5, 5, 24);
    image.Clear(100);
    image.SetEscape(1);
    EXPECT_FALSE(image.DecreaseBpp(1, diffusion, nullptr));
    EXPECT_EQ(image.GetBpp(), 24u);
    EXPECT_EQ(image.GetPixelColor(4, 4).red, 100);
  }
}

TEST(IncreaseBpp, KeepsColoursIndexesAndPlanes) {
  // Nine pixels at one bit each need a second byte per row, and the marked pixel 8 is the first
  // one in it.
  CRasterImage mono(9, 2, 1);
  // The two colours are neither black nor white, so a conversion that put in a standard palette in
  // place of the picture's own would fail.
  mono.SetPaletteIndex(0, MakeColorRef(10, 20, 30));
  mono.SetPaletteIndex(1, MakeColorRef(200, 210, 220));
  mono.SetPixelIndex(8, 1, 1);
  mono.AlphaCreate();
  mono.AlphaSet(8, 1, 99);
  mono.SetTransIndex(1);

  CRasterImage four(mono);
  ASSERT_TRUE(four.IncreaseBpp(4));
  EXPECT_EQ(four.GetBpp(), 4u);
  EXPECT_EQ(four.GetPixelIndex(8, 1), 1);
  EXPECT_EQ(four.GetPaletteColor(1).red, 200);
  EXPECT_EQ(four.GetTransIndex(), 1);
  EXPECT_EQ(four.AlphaGet(8, 1), 99);

  CRasterImage full(mono);
  ASSERT_TRUE(full.IncreaseBpp(24));
  EXPECT_EQ(full.GetBpp(), 24u);
  EXPECT_EQ(full.GetPixelColor(8, 1).blue, 220);
  EXPECT_EQ(full.GetPixelColor(0, 0).red, 10);
  EXPECT_EQ(full.AlphaGet(8, 1), 99);
  // A 24-bit picture has no indexes, so transparency has to move from entry 1 to that entry's
  // colour.
  EXPECT_TRUE(full.IsTransparent());
  EXPECT_EQ(full.GetTransColor().green, 210);  // the transparent entry's colour

  // Going down is refused, the present depth succeeds unchanged, and 16 is no target here either.
  EXPECT_FALSE(four.IncreaseBpp(1));
  EXPECT_TRUE(four.IncreaseBpp(4));
  EXPECT_FALSE(four.IncreaseBpp(16));
  // The escape comes last because it stays set on the object and would spoil the calls above. With
  // it, even the valid step from 4 to 8 bits fails and leaves the depth alone.
  four.SetEscape(1);
  EXPECT_FALSE(four.IncreaseBpp(8));
  EXPECT_EQ(four.GetBpp(), 4u);
}

TEST(Crop, CutsTheRectangleAsSeen) {
  CRasterImage image = Numbered(6, 5);
  image.SetTransIndex(3);
  CRasterImage cut;
  // The arguments are left, top, right and bottom, counted from the top, with right and bottom
  // exclusive: 4 - 1 = 3 columns and 2 - 0 = 2 rows.
  ASSERT_TRUE(image.Crop(1, 0, 4, 2, &cut));
  EXPECT_EQ(image.GetWidth(), 6);  // the source stays when the result goes elsewhere
  ASSERT_EQ(cut.GetWidth(), 3);
  ASSERT_EQ(cut.GetHeight(), 2);
  // The top two rows as seen are rows 4 and 3 counted from the bottom.
  EXPECT_EQ(cut.GetPixelIndex(0, 1), 41);
  EXPECT_EQ(cut.GetPixelIndex(2, 0), 33);
  EXPECT_EQ(cut.AlphaGet(0, 1), 41);  // the alpha plane goes with the pixels
  EXPECT_EQ(cut.AlphaGet(2, 0), 33);
  EXPECT_EQ(cut.GetTransIndex(), 3);
  EXPECT_TRUE(cut.IsGrayScale());
}

// The swapped case {4, 3, 1, 1} is read as {1, 1, 4, 3}: 3 x 2 pixels, whose top row is row 5 - 1
// - 1 = 3 from the bottom, so its first index is 31. Negative edges move to 0. A refused crop must
// leave the 6 x 5 picture, which is why those rows list that size.
TEST(Crop, EdgesAreClampedOrderedOrRefused) {
  const struct {
    ImageRect rect;
    bool result;
    long width, height;
    std::uint8_t topLeft;  // index of the top-left pixel as seen
  } cases[] = {
      {{0, 0, 10, 10}, true, 6, 5, 40},   // beyond the picture: cut at its edges
      {{4, 3, 1, 1}, true, 3, 2, 31},     // swapped edges
      {{-5, -5, 2, 1}, true, 2, 1, 40},
      {{7, 0, 9, 5}, false, 6, 5, 0},     // wholly outside
      {{2, 2, 2, 4}, false, 6, 5, 0},     // empty
  };
  for (const auto& crop : cases) {
    SCOPED_TRACE(std::to_string(crop.rect.left) + "," + std::to_string(crop.rect.top));
    CRasterImage image = Numbered(6, 5);
    // Without a destination the crop changes the picture itself.
    EXPECT_EQ(image.Crop(crop.rect), crop.result);
    EXPECT_EQ(image.GetWidth(), crop.width);
    EXPECT_EQ(image.GetHeight(), crop.height);
    // The index in the refused rows is only a filler and is not compared.
    if (crop.result) {
      EXPECT_EQ(image.GetPixelIndex(0, image.GetHeight() - 1), crop.topLeft);
    }
  }
  CRasterImage empty;
  EXPECT_FALSE(empty.Crop(0, 0, 1, 1));
}

TEST(Crop, PackedPixelsAtEveryDepth) {
  // Column 11 starts in the middle of a byte at 1 and at 4 bits, so the crop cannot simply copy
  // whole bytes. The white pixel moves from column 13 to 13 - 11 = 2, and its neighbour must stay
  // black.
  for (long bpp : {1L, 4L, 24L}) {
    SCOPED_TRACE(bpp);
    CRasterImage image(20, 3, bpp);
    image.SetStdPalette();
    image.SetPaletteIndex(1, MakeColorRef(255, 255, 255));
    image.SetPixelColor(13, 1, MakeColorRef(255, 255, 255));
    ASSERT_TRUE(image.Crop(11, 0, 17, 3));
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetPixelColor(2, 1).red, 255);
    EXPECT_EQ(image.GetPixelColor(3, 1).red, 0);
  }
}

// Rows count from the bottom: in a 3 x 2 picture the top row as seen is
// 10 11 12 and the bottom row 0 1 2.
TEST(Rotate, QuarterAndHalfTurnsMovePixelsAndAlpha) {
  // A right turn makes the left column, read upwards (0, 10), the new top row; a left turn does
  // the same with the right column read downwards (12, 2). Unlisted cells of the 3 x 3 array are
  // zero and are not read, as the loops stop at the turned size.
  const struct {
    const char* name;
    bool (CRasterImage::*turn)(CRasterImage*);
    long width, height;
    std::uint8_t rowsFromTop[3][3];
  } cases[] = {
      {"right", &CRasterImage::RotateRight, 2, 3, {{0, 10}, {1, 11}, {2, 12}}},
      {"left", &CRasterImage::RotateLeft, 2, 3, {{12, 2}, {11, 1}, {10, 0}}},
      {"half", &CRasterImage::Rotate180, 3, 2, {{2, 1, 0}, {12, 11, 10}}},
  };
  // At 4 bits two pixels share a byte, and a width of 3 leaves half a byte over, so the turns have
  // to move single pixels.
  for (long bpp : {4L, 8L}) {
    for (const auto& turn : cases) {
      SCOPED_TRACE(std::string(turn.name) + " " + std::to_string(bpp));
      CRasterImage image = Numbered(3, 2, bpp);
      CRasterImage turned;
      ASSERT_TRUE((image.*turn.turn)(&turned));
      ASSERT_EQ(turned.GetWidth(), turn.width);
      ASSERT_EQ(turned.GetHeight(), turn.height);
      for (long row = 0; row < turn.height; ++row) {
        for (long x = 0; x < turn.width; ++x) {
          // The table runs from the top and the picture from the bottom: with height 3, table row
          // 0 is y = 2.
          long y = turn.height - 1 - row;
          std::uint8_t number = turn.rowsFromTop[row][x];
          EXPECT_EQ(turned.GetPixelIndex(x, y), bpp == 8 ? number : number % 16) << x << "," << row;
          EXPECT_EQ(turned.AlphaGet(x, y), number) << x << "," << row;
        }
      }
    }
  }
}

TEST(Rotate, ByAnAngle) {
  CRasterImage image(5, 3, 24);
  for (long y = 0; y < 3; ++y) {
    for (long x = 0; x < 5; ++x) image.SetPixelColor(x, y, MakeColorRef(static_cast<std::uint8_t>(10 * y + x), 0, 1));
  }
  // Quarter turns by angle land every pixel where the exact turns put it.
  const struct {
    float angle;
    bool (CRasterImage::*exact)(CRasterImage*);
  } quarters[] = {{90, &CRasterImage::RotateRight}, {-90, &CRasterImage::RotateLeft},
                  {270, &CRasterImage::RotateLeft}, {180, &CRasterImage::Rotate180}};
  for (const auto& quarter : quarters) {
    SCOPED_TRACE(quarter.angle);
    CRasterImage byAngle, exact;
    ASSERT_TRUE(image.Rotate(quarter.angle, &byAngle));
    ASSERT_TRUE((image.*quarter.exact)(&exact));
    // Sizes are asserted first because the loops below read both pictures by the exact one's size.
    ASSERT_EQ(byAngle.GetWidth(), exact.GetWidth());
    ASSERT_EQ(byAngle.GetHeight(), exact.GetHeight());
    for (long y = 0; y < exact.GetHeight(); ++y) {
      for (long x = 0; x < exact.GetWidth(); ++x) {
        EXPECT_EQ(byAngle.GetPixelColor(x, y).red, exact.GetPixelColor(x, y).red) << x << "," << y;
      }
    }
  }
  CRasterImage same;
  ASSERT_TRUE(image.Rotate(0, &same));
  EXPECT_EQ(same.GetPixelColor(4, 2).red, 24);

  // An angle that is not finite is refused; as no destination is given, the width check shows that
  // the picture itself was left alone.
  EXPECT_FALSE(image.Rotate(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(image.Rotate(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(image.GetWidth(), 5);
}

TEST(Rotate, CornersOutsideThePictureAreTransparent) {
  CRasterImage indexed(40, 40, 8);
  indexed.SetGrayPalette();
  indexed.Clear(200);
  indexed.SetTransIndex(7);
  indexed.AlphaCreate();
  // The whole plane starts at 255, so a 0 in the corner can only come from the turn. The pixel
  // (28, 28) is the centre of the 57 x 57 result.
  indexed.AlphaSet(255);
  ASSERT_TRUE(indexed.Rotate(45));
  EXPECT_EQ(indexed.GetWidth(), 57);  // 40 x sqrt(2), rounded
  EXPECT_EQ(indexed.GetHeight(), 57);
  EXPECT_EQ(indexed.GetPixelIndex(0, 0), 7);
  EXPECT_EQ(indexed.AlphaGet(0, 0), 0);
  EXPECT_EQ(indexed.GetPixelIndex(28, 28), 200);
  EXPECT_EQ(indexed.AlphaGet(28, 28), 255);

  CRasterImage rgb(40, 40, 24);
  rgb.Clear(200);
  ASSERT_TRUE(rgb.Rotate(30));
  EXPECT_EQ(rgb.GetPixelColor(0, 0).green, 0);  // no transparent colour set: black
  // The next turn starts from the picture already turned, whose new corner again lies outside.
  // RgbQuad begins with blue, so red is 3.
  rgb.SetTransColor(RgbQuad{1, 2, 3, 0});
  ASSERT_TRUE(rgb.Rotate(30));
  EXPECT_EQ(rgb.GetPixelColor(0, 0).red, 3);
}

TEST(FlipMirror, ReverseRowsOrColumnsWithTheAlphaPlane) {
  for (long bpp : {1L, 4L, 8L, 24L}) {
    SCOPED_TRACE(bpp);
    // Eleven is no multiple of the 8 or 2 pixels in a packed byte, so mirroring by reversing bytes
    // would misplace them. Column 1 goes to 11 - 1 - 1 = 9, row 0 to 3 - 1 - 0 = 2.
    CRasterImage image(11, 3, bpp);
    image.SetStdPalette();
    image.SetPaletteIndex(1, MakeColorRef(255, 255, 255));
    image.SetPixelColor(1, 0, MakeColorRef(255, 255, 255));
    image.AlphaCreate();
    image.AlphaSet(1, 0, 50);

    CRasterImage flipped(image);
    ASSERT_TRUE(flipped.Flip());
    EXPECT_EQ(flipped.GetPixelColor(1, 2).red, 255);
    EXPECT_EQ(flipped.GetPixelColor(1, 0).red, 0);
    EXPECT_EQ(flipped.AlphaGet(1, 2), 50);

    CRasterImage mirrored(image);
    ASSERT_TRUE(mirrored.Mirror());
    EXPECT_EQ(mirrored.GetPixelColor(9, 0).red, 255);
    EXPECT_EQ(mirrored.GetPixelColor(1, 0).red, 0);
    EXPECT_EQ(mirrored.AlphaGet(9, 0), 50);
  }
}

TEST(GrayScale, LuminanceInAnEightBitGreyPicture) {
  CRasterImage rgb(2, 1, 24);
  rgb.SetPixelColor(0, 0, MakeColorRef(200, 100, 50));
  rgb.SetPixelColor(1, 0, MakeColorRef(255, 255, 255));
  ASSERT_TRUE(rgb.GrayScale());
  EXPECT_EQ(rgb.GetBpp(), 8u);
  EXPECT_TRUE(rgb.IsGrayScale());
  // This is 12450 / 100 = 124, with the fraction dropped. The weights add up to 100, so white
  // stays exactly 255.
  EXPECT_EQ(rgb.GetPixelIndex(0, 0), (200 * 30 + 100 * 59 + 50 * 11) / 100);
  EXPECT_EQ(rgb.GetPixelIndex(1, 0), 255);

  CRasterImage four(3, 1, 4);
  four.SetStdPalette();
  four.SetPixelIndex(0, 0, 9);  // red
  four.SetPixelIndex(2, 0, 12);  // blue, the transparent colour
  // The transparent index must follow its colour: blue becomes 255 x 11 / 100 = 28, and an index
  // left at 12 would point to another grey. Red becomes 255 x 30 / 100 = 76.
  four.SetTransIndex(12);
  ASSERT_TRUE(four.GrayScale());
  EXPECT_EQ(four.GetBpp(), 8u);
  EXPECT_EQ(four.GetPixelIndex(0, 0), 76);
  EXPECT_EQ(four.GetPixelIndex(2, 0), 28);
  EXPECT_EQ(four.GetTransIndex(), 28);
}

TEST(Negative, ColoursPaletteOrGreyIndexes) {
  CRasterImage rgb(2, 1, 24);
  rgb.Clear(10);
  rgb.SelectionAddRect(ImageRect{1, 1, 2, 0});
  // The transparent colour is inverted even though the selection covers only one pixel: 255 - 100
  // = 155.
  rgb.SetTransColor(RgbQuad{0, 100, 255, 0});
  ASSERT_TRUE(rgb.Negative());
  EXPECT_EQ(rgb.GetPixelColor(0, 0).red, 10);   // outside the selection
  EXPECT_EQ(rgb.GetPixelColor(1, 0).red, 245);
  EXPECT_EQ(rgb.GetTransColor().green, 155);

  CRasterImage colours(1, 1, 4);
  colours.SetStdPalette();
  colours.SetPixelIndex(0, 0, 9);
  ASSERT_TRUE(colours.Negative());
  EXPECT_EQ(colours.GetPixelIndex(0, 0), 9);  // the palette changes, not the pixel
  EXPECT_EQ(colours.GetPixelColor(0, 0).red, 0);
  EXPECT_EQ(colours.GetPixelColor(0, 0).blue, 255);

  // A grey picture changes its indexes, 30 to 255 - 30 = 225, and keeps its palette, so it still
  // counts as grey scale afterwards.
  CRasterImage grey(1, 1, 8);
  grey.SetGrayPalette();
  grey.SetPixelIndex(0, 0, 30);
  ASSERT_TRUE(grey.Negative());
  EXPECT_TRUE(grey.IsGrayScale());
  EXPECT_EQ(grey.GetPixelIndex(0, 0), 225);
}

TEST(Dither, BlackAndWhiteByOrderOrByDiffusion) {
  CRasterImage flat(8, 8, 24);
  flat.Clear(128);
  CRasterImage ordered(flat);
  ASSERT_TRUE(ordered.Dither(1));
  ASSERT_EQ(ordered.GetBpp(), 1u);
  EXPECT_EQ(ordered.GetPaletteColor(1).red, 255);
  long white = 0;
  for (long y = 0; y < 8; ++y) {
    // Indexes are 0 for black and 1 for white, so their sum counts the white pixels.
    for (long x = 0; x < 8; ++x) white += ordered.GetPixelIndex(x, y);
  }
  EXPECT_EQ(white, 32);  // half the thresholds lie below 128

  CRasterImage row(4, 1, 24);
  row.Clear(100);
  ASSERT_TRUE(row.Dither(0));
  // 100 black (+43), 143 white (-49), 51 black (+22), 122 black.
  const std::uint8_t expected[4] = {0, 1, 0, 0};
  for (long x = 0; x < 4; ++x) EXPECT_EQ(row.GetPixelIndex(x, 0), expected[x]) << x;

  // Dither spreads other shares upwards than DecreaseBpp: 3/16, 5/16 and 1/16, so the full error
  // is passed on and not 14/16 of it. The top left pixel gets 100 x 5/16 = 31 and -112 x 3/16 =
  // -21; the two methods are not interchangeable.
  CRasterImage square(2, 2, 24);
  square.Clear(100);
  ASSERT_TRUE(square.Dither(0));
  // The top row gets 100 + 31 - 21 = 110 (black) and 100 + 6 - 35 + 48 = 119 (black).
  EXPECT_EQ(square.GetPixelIndex(1, 0), 1);
  EXPECT_EQ(square.GetPixelIndex(0, 1), 0);
  EXPECT_EQ(square.GetPixelIndex(1, 1), 0);
}

// Most arguments here are ones a real picture accepts, such as 1 bit or 24 bits, so the refusal
// comes from the absent picture.
TEST(Transforms, NeedAnImage) {
  CRasterImage empty;
  EXPECT_FALSE(empty.Resample(2, 2, 0));
  EXPECT_FALSE(empty.DecreaseBpp(1, false, nullptr));
  EXPECT_FALSE(empty.IncreaseBpp(24));
  EXPECT_FALSE(empty.RotateLeft());
  EXPECT_FALSE(empty.Rotate(10));
  EXPECT_FALSE(empty.Flip());
  EXPECT_FALSE(empty.Mirror());
  EXPECT_FALSE(empty.GrayScale());
  EXPECT_FALSE(empty.Negative());
  EXPECT_FALSE(empty.Dither(0));
}

}  // namespace
