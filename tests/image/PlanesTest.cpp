// Palette, pixel access, alpha plane and selection plane.
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At 1 and 4 bits a byte holds several pixels, so the raw bytes are checked next to the accessors:
// a reader and writer that shared the same wrong bit order would still agree with each other.
TEST(Pixels, OneAndFourBitLayouts) {
  CRasterImage mono(16, 1, 1);
  mono.SetPixelIndex(0, 0, 1);
  // Pixel 9 lies in byte 9 / 8 = 1 under the mask 0x80 >> (9 % 8) = 0x40.
  mono.SetPixelIndex(9, 0, 1);
  EXPECT_EQ(mono.GetBits()[0], 0x80);  // pixel 0 is the top bit of the first byte
  EXPECT_EQ(mono.GetBits()[1], 0x40);
  // Writing 0 must clear the bit set earlier; a setter that only ORs the value in would leave
  // 0x80.
  mono.SetPixelIndex(0, 0, 0);
  EXPECT_EQ(mono.GetBits()[0], 0x00);

  CRasterImage four(3, 1, 4);
  four.SetPixelIndex(0, 0, 0xA);
  four.SetPixelIndex(1, 0, 0x5);
  // The third pixel opens the second byte, whose low nibble belongs to no pixel and keeps its
  // initial zero, hence 0xF0.
  four.SetPixelIndex(2, 0, 0xF);
  EXPECT_EQ(four.GetBits()[0], 0xA5);  // the even pixel in the high nibble
  EXPECT_EQ(four.GetBits()[1], 0xF0);
  EXPECT_EQ(four.GetPixelIndex(1, 0), 5);
}

TEST(Pixels, OutsideTheImage) {
  CRasterImage indexed(4, 4, 8);
  indexed.SetGrayPalette();
  // With no transparent index set, an outside read gives 0. Once one is set, the same read gives
  // that index.
  EXPECT_EQ(indexed.GetPixelIndex(-1, 0), 0);
  indexed.SetTransIndex(5);
  EXPECT_EQ(indexed.GetPixelIndex(-1, 0), 5);
  EXPECT_EQ(indexed.GetPixelColor(4, 0).red, 5);  // the transparent index's colour
  indexed.SetPixelIndex(4, 0, 9);                  // ignored
  // Column 4 is one past the last and row -1 lies before the first, so neither write may reach the
  // buffer.
  indexed.SetPixelColor(0, -1, MakeColorRef(1, 1, 1));

  CRasterImage rgb(2, 2, 24);
  // RgbQuad is initialised in the order blue, green, red, reserved, so {1, 2, 3, 0} has red 3. On
  // a 24-bit image the transparent colour is what an outside read returns.
  rgb.SetTransColor(RgbQuad{1, 2, 3, 0});
  EXPECT_EQ(rgb.GetPixelColor(2, 0).red, 3);
}

TEST(Pixels, ColourOnAnIndexedImageTakesTheNearestEntry) {
  CRasterImage image(1, 1, 1);
  image.SetPaletteIndex(0, RgbQuad{0, 0, 0, 0});
  image.SetPaletteIndex(1, MakeColorRef(255, 255, 255));
  // Each channel of 200 is 55 away from white but 200 away from black, so entry 1 wins.
  EXPECT_EQ(image.GetNearestIndex(RgbQuad{200, 200, 200, 0}), 1);
  image.SetPaletteIndex(0, MakeColorRef(255, 255, 255));
  EXPECT_EQ(image.GetNearestIndex(RgbQuad{200, 200, 200, 0}), 0);  // the first of equals
  image.SetPixelColor(0, 0, MakeColorRef(250, 250, 250));
  EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
}

TEST(Palette, SettersStayWithinTheColourCount) {
  CRasterImage image(2, 2, 4);
  std::vector<RgbQuad> many(256, RgbQuad{9, 9, 9, 0});
  // The image has 16 colours but is offered 256 entries; only the first 16 may be copied, or the
  // write would run past the palette.
  image.SetPalette(many.data(), 256);
  EXPECT_EQ(image.GetPaletteColor(15).blue, 9);
  EXPECT_EQ(image.GetPaletteColor(16).blue, 0);  // beyond the count: zero
  image.SetPaletteIndex(16, RgbQuad{1, 1, 1, 1});
  // Byte triples run red, green, blue, the reverse of RgbQuad. The second triple {40, 50, 60}
  // therefore gives entry 1 red 40 and blue 60.
  const std::uint8_t triples[6] = {10, 20, 30, 40, 50, 60};
  image.SetPalette(triples, 2);
  EXPECT_EQ(image.GetPaletteColor(1).red, 40);
  EXPECT_EQ(image.GetPaletteColor(1).blue, 60);
  std::uint8_t red, green, blue;
  EXPECT_TRUE(image.GetRGB(0, &red, &green, &blue));
  EXPECT_EQ(green, 20);
  // A 24-bit image has no palette, so GetRGB has to report failure and GetPalette has to return
  // null.
  CRasterImage rgb(2, 2, 24);
  EXPECT_FALSE(rgb.GetRGB(0, &red, &green, &blue));
  EXPECT_EQ(rgb.GetPalette(), nullptr);
}

TEST(Palette, GreyStandardAndBlend) {
  CRasterImage grey(2, 2, 8);
  grey.SetGrayPalette();
  EXPECT_TRUE(grey.IsGrayScale());
  // The arguments are index, red, green, blue. One entry with unequal channels is enough to end
  // the grey scale.
  grey.SetPaletteIndex(3, 3, 4, 3);
  EXPECT_FALSE(grey.IsGrayScale());

  CRasterImage standard(2, 2, 8);
  standard.SetStdPalette();
  // The samples come from the first ten and the last ten entries, where Windows keeps its static
  // colours; the entries between them are not checked.
  const struct {
    int index;
    std::uint8_t red, green, blue;
  } fixed[] = {{0, 0, 0, 0}, {7, 192, 192, 192}, {8, 192, 220, 192}, {9, 166, 202, 240},
               {246, 255, 251, 240}, {247, 160, 160, 164}, {249, 255, 0, 0}, {255, 255, 255, 255}};
  for (const auto& f : fixed) {
    RgbQuad c = standard.GetPaletteColor(f.index);
    EXPECT_EQ(c.red, f.red) << f.index;
    EXPECT_EQ(c.green, f.green) << f.index;
    EXPECT_EQ(c.blue, f.blue) << f.index;
  }
  CRasterImage four(2, 2, 4);
  four.SetStdPalette();
  EXPECT_EQ(four.GetPaletteColor(12).blue, 255);

  // Entry 0 is black, so half of the way to white is 255 * 50 / 100 = 127 after truncation.
  standard.BlendPalette(MakeColorRef(255, 255, 255), 50);
  EXPECT_EQ(standard.GetPaletteColor(0).red, 127);
  // At full weight an entry becomes the blend colour itself, so entry 255 drops from white to 10.
  standard.BlendPalette(MakeColorRef(10, 10, 10), 500);  // limited to 100
  EXPECT_EQ(standard.GetPaletteColor(255).red, 10);
}

TEST(Palette, SwapIndexMovesEntriesAndPixels) {
  CRasterImage image(2, 1, 8);
  image.SetGrayPalette();
  image.SetPixelIndex(0, 0, 3);
  image.SetPixelIndex(1, 0, 7);
  // After the swap entry 7 holds grey 3 and entry 3 holds grey 7. The pixels are renumbered to
  // match, otherwise the two would trade colours on screen.
  image.SwapIndex(3, 7);
  EXPECT_EQ(image.GetPixelIndex(0, 0), 7);
  EXPECT_EQ(image.GetPixelIndex(1, 0), 3);
  EXPECT_EQ(image.GetPixelColor(0, 0).red, 3);  // the colour shown is unchanged
  // Blue comes first in RgbQuad, so this compares pure red with pure blue.
  EXPECT_EQ(CRasterImage::CompareColors(RgbQuad{0, 0, 255, 0}, RgbQuad{255, 0, 0, 0}), 1);
}

TEST(Alpha, PlaneOperations) {
  CRasterImage image(3, 2, 24);
  EXPECT_FALSE(image.HasAlpha());
  EXPECT_EQ(image.AlphaGet(0, 0), 0);
  ASSERT_TRUE(image.AlphaCreate());
  EXPECT_EQ(image.AlphaGet(2, 1), 0);  // created transparent
  // The call with one argument fills the whole plane; the one with three sets a single pixel.
  image.AlphaSet(255);
  image.AlphaSet(0, 0, 10);
  image.AlphaSet(5, 5, 10);  // outside: ignored
  // Inverting takes each value from 255: the 10 at (0, 0) becomes 245 and the 255 elsewhere
  // becomes 0. That leaves one marked pixel to follow through the next steps.
  image.AlphaInvert();
  EXPECT_EQ(image.AlphaGet(0, 0), 245);
  EXPECT_EQ(image.AlphaGet(1, 0), 0);
  // With two rows, the flip moves the mark from (0, 0) to (0, 1); with three columns, the mirror
  // then moves it on to (2, 1).
  ASSERT_TRUE(image.AlphaFlip());
  EXPECT_EQ(image.AlphaGet(0, 1), 245);
  ASSERT_TRUE(image.AlphaMirror());
  EXPECT_EQ(image.AlphaGet(2, 1), 245);

  CRasterImage grey;
  ASSERT_TRUE(image.AlphaSplit(&grey));
  EXPECT_EQ(grey.GetBpp(), 8u);
  EXPECT_EQ(grey.GetPixelIndex(2, 1), 245);

  CRasterImage other(3, 2, 24), wrongSize(4, 2, 24);
  // The maximum is kept apart from the plane: setting it to 100 leaves the stored 245 alone, and
  // AlphaCopy carries both across.
  image.AlphaSetMax(100);
  EXPECT_TRUE(other.AlphaCopy(image));
  EXPECT_EQ(other.AlphaGet(2, 1), 245);
  EXPECT_EQ(other.AlphaGetMax(), 100);
  EXPECT_FALSE(wrongSize.AlphaCopy(image));
  image.AlphaDelete();
  // Without a plane there is nothing to flip, which is reported as failure.
  EXPECT_FALSE(image.AlphaFlip());
}

TEST(Alpha, StripBlendsOverTheTransparentColour) {
  CRasterImage rgb(1, 1, 24);
  rgb.SetPixelColor(0, 0, MakeColorRef(200, 100, 0));
  rgb.SetTransColor(RgbQuad{255, 255, 255, 0});  // white behind
  rgb.AlphaCreate();
  // Alpha 51 weighs the pixel by 51 and the background by 204. Red becomes 62220 / 255 = 244 and
  // blue, with nothing of its own, 52020 / 255 = 204.
  rgb.AlphaSet(0, 0, 51);
  rgb.AlphaStrip();
  EXPECT_FALSE(rgb.HasAlpha());
  RgbQuad c = rgb.GetPixelColor(0, 0);
  EXPECT_EQ(c.red, (200 * 51 + 255 * 204) / 255);
  EXPECT_EQ(c.blue, (0 * 51 + 255 * 204) / 255);

  CRasterImage indexed(2, 1, 8);
  // Entries 1 and 2 share the same blue and differ only in the last argument, the alpha, so any
  // difference after the strip comes from the palette's alpha.
  indexed.SetPaletteIndex(1, 0, 0, 200, 0);
  indexed.SetPaletteIndex(2, 0, 0, 200, 255);
  indexed.SetPixelIndex(0, 0, 1);
  indexed.SetPixelIndex(1, 0, 2);
  indexed.AlphaPaletteEnable();
  EXPECT_TRUE(indexed.HasAlphaPalette());
  indexed.AlphaStrip();  // an indexed picture becomes true colour
  EXPECT_EQ(indexed.GetBpp(), 24u);
  EXPECT_EQ(indexed.GetPixelColor(0, 0).blue, 0);    // alpha 0 shows the background (black)
  EXPECT_EQ(indexed.GetPixelColor(1, 0).blue, 200);  // alpha 255 the colour
}

TEST(Selection, RectanglesEllipsesAndPolygons) {
  CRasterImage image(10, 8, 24);
  EXPECT_TRUE(image.IsInsideSelection(3, 3));  // no plane: everything counts
  EXPECT_FALSE(image.IsInsideSelection(10, 3));
  // With nothing selected the box is inside out: left and bottom start at the width and height, so
  // the edges of a first selection can replace them as smaller values.
  ImageRect box = image.GetSelectionBox();
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 8);

  // Swapped edges select the same pixels as the ordered rectangle.
  ASSERT_TRUE(image.SelectionAddRect(ImageRect{4, 5, 2, 3}));
  // The fields are left, top, right, bottom, so the rectangle covers x 2 to 3 and y 3 to 4. Its
  // right and top edges, 4 and 5, are not part of it.
  EXPECT_TRUE(image.IsInsideSelection(2, 3));
  EXPECT_TRUE(image.IsInsideSelection(3, 4));
  EXPECT_FALSE(image.IsInsideSelection(4, 4));
  EXPECT_FALSE(image.IsInsideSelection(2, 5));
  box = image.GetSelectionBox();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 3);
  EXPECT_EQ(box.top, 5);

  // Outside the image: selects nothing and leaves the box.
  ASSERT_TRUE(image.SelectionAddRect(ImageRect{20, 20, 30, 30}));
  EXPECT_EQ(image.GetSelectionBox().right, 4);

  // The ellipse touches all four sides of the image, so its centre is selected and the corner is
  // not. Selections add up, and the box grows to the left from 2 to 0.
  ASSERT_TRUE(image.SelectionAddEllipse(ImageRect{0, 8, 10, 0}));
  EXPECT_TRUE(image.IsInsideSelection(5, 4));
  EXPECT_FALSE(image.IsInsideSelection(0, 0));
  EXPECT_EQ(image.GetSelectionBox().left, 0);

  // Clearing keeps a plane of zeros, so no pixel counts as selected. Deleting the plane, as done
  // at the end, makes every pixel count again.
  image.SelectionClear();
  EXPECT_FALSE(image.IsInsideSelection(5, 4));
  const ImagePoint triangle[3] = {{0, 0}, {8, 0}, {0, 8}};
  // The long side runs along x + y = 8: (1, 1) lies below it and (6, 6) beyond it. Two points
  // enclose no area and are refused.
  ASSERT_TRUE(image.SelectionAddPolygon(triangle, 3));
  EXPECT_TRUE(image.IsInsideSelection(1, 1));
  EXPECT_FALSE(image.IsInsideSelection(6, 6));
  EXPECT_FALSE(image.SelectionAddPolygon(triangle, 2));

  CRasterImage copy(10, 8, 24);
  ASSERT_TRUE(copy.SelectionCopy(image));
  EXPECT_TRUE(copy.IsInsideSelection(1, 1));
  copy.SelectionInvert();
  EXPECT_FALSE(copy.IsInsideSelection(1, 1));
  copy.SelectionDelete();
  EXPECT_TRUE(copy.IsInsideSelection(1, 1));
}

// A plane is width x height bytes: one of another height, even of the same
// width, must not be copied in.
TEST(Planes, CopiesNeedTheSameWidthAndHeight) {
  CRasterImage source(4, 3, 24);
  source.AlphaCreate();
  // This rectangle covers the whole 4x3 image and creates the selection plane that the copies
  // below need.
  source.SelectionAddRect(ImageRect{0, 3, 4, 0});
  const struct {
    long width, height;
    bool result;
  } cases[] = {{4, 3, true}, {4, 2, false}, {4, 4, false}, {3, 3, false}, {2, 6, false}};
  // The 2x6 case has 12 bytes just like the 4x3 source, so comparing byte counts alone would let
  // it through. In the 4x4 case a copy sized by the target would read past the source.
  for (const auto& size : cases) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    CRasterImage target(size.width, size.height, 24);
    EXPECT_EQ(target.AlphaCopy(source), size.result);
    EXPECT_EQ(target.SelectionCopy(source), size.result);
    // A refused copy must also leave the target without a plane, not with an empty one.
    EXPECT_EQ(target.HasAlpha(), size.result);
    EXPECT_EQ(target.HasSelection(), size.result);
  }
}

}  // namespace
