// What drawing an image puts on a device, computed into device pixels without
// a display: the blend, the transparent colour, the nearest-pixel rules, the
// visible part, and images made from a bitmap's pixels.
#include "RasterDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Device pixels of one colour over the rectangle `area`.
struct Device {
  explicit Device(ImageRect area, RgbQuad fill = RgbQuad{255, 255, 255, 255})
      : pixels(static_cast<std::size_t>(area.right - area.left) * (area.bottom - area.top) * 4),
        canvas{pixels.data(), static_cast<std::ptrdiff_t>(area.right - area.left) * 4, area} {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = fill.blue;
      pixels[i + 1] = fill.green;
      pixels[i + 2] = fill.red;
      pixels[i + 3] = fill.reserved;
    }
  }
  RgbQuad At(long x, long y) const {
    const std::uint8_t* p = pixels.data() + (y - canvas.area.top) * canvas.stride + (x - canvas.area.left) * 4;
    return RgbQuad{p[0], p[1], p[2], p[3]};
  }
  std::vector<std::uint8_t> pixels;
  RasterCanvas canvas;
};

void Render(const CRasterImage& image, RasterDrawMode mode, long x, long y, long width, long height, Device& device,
            RasterBlend blend = RasterBlend::kOverCanvas) {
  RenderRaster(image, mode, ImageRect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                      static_cast<std::int32_t>(x + width), static_cast<std::int32_t>(y + height)},
               device.canvas, blend);
}

// Each component becomes (colour x a + background x (255 - a)) / 256, a being
// the alpha byte scaled by the alpha maximum and, for an entry of an alpha
// palette, by its fourth byte, each as (scale + 1) x a / 256.
TEST(DrawBlend, AlphaOverTheBackgroundExactly) {
  const struct {
    const char* name;
    std::uint8_t alpha, maximum, entryAlpha;
    bool alphaPalette;
    std::uint8_t background;
    std::uint8_t shown;  // for a colour of 0, 100, 200 (red, green, blue): red shown
  } cases[] = {
      {"alpha 128 over white", 128, 255, 0, false, 255, (0 * 128 + 255 * 127) >> 8},
      {"alpha 128 over black", 128, 255, 0, false, 0, 0},
      {"opaque", 255, 255, 0, false, 255, 0},
      {"transparent", 0, 255, 0, false, 255, 255},
      {"maximum halves", 255, 127, 0, false, 255, (255 * 128) >> 8},
      {"alpha palette", 255, 255, 63, true, 255, (255 * (255 - 63)) >> 8},
      {"alpha palette off", 255, 255, 63, false, 255, 0},
  };
  for (const auto& blend : cases) {
    SCOPED_TRACE(blend.name);
    CRasterImage image(1, 1, 8);
    image.SetPaletteIndex(0, 0, 100, 200, blend.entryAlpha);
    image.AlphaCreate();
    image.AlphaSet(blend.alpha);
    image.AlphaSetMax(blend.maximum);
    image.AlphaPaletteEnable(blend.alphaPalette);
    Device device(ImageRect{0, 0, 1, 1}, RgbQuad{blend.background, blend.background, blend.background, 0});
    Render(image, RasterDrawMode::kDraw, 0, 0, 1, 1, device);
    EXPECT_EQ(device.At(0, 0).red, blend.shown);
  }
  // The other components blend the same way: green 100 at alpha 128 over white.
  CRasterImage rgb(1, 1, 24);
  rgb.SetPixelColor(0, 0, MakeColorRef(0, 100, 200));
  rgb.AlphaCreate();
  rgb.AlphaSet(128);
  Device device(ImageRect{0, 0, 1, 1});
  Render(rgb, RasterDrawMode::kDraw, 0, 0, 1, 1, device);
  EXPECT_EQ(device.At(0, 0).green, (100 * 128 + 255 * 127) >> 8);
  EXPECT_EQ(device.At(0, 0).blue, (200 * 128 + 255 * 127) >> 8);
}

TEST(DrawBlend, TransparentColourLeavesTheBackground) {
  // An 8-bit picture with transparent index 3: index 3 shows the background,
  // and so does index 5, whose entry has the same colour.
  CRasterImage indexed(3, 1, 8);
  indexed.SetPaletteIndex(3, MakeColorRef(1, 2, 3));
  indexed.SetPaletteIndex(5, MakeColorRef(1, 2, 3));
  indexed.SetPaletteIndex(6, MakeColorRef(7, 8, 9));
  indexed.SetPixelIndex(0, 0, 3);
  indexed.SetPixelIndex(1, 0, 5);
  indexed.SetPixelIndex(2, 0, 6);
  indexed.SetTransIndex(3);
  for (RasterDrawMode mode : {RasterDrawMode::kDraw, RasterDrawMode::kDraw2}) {
    Device device(ImageRect{0, 0, 3, 1});
    Render(indexed, mode, 0, 0, 3, 1, device);
    EXPECT_EQ(device.At(0, 0).red, 255);
    EXPECT_EQ(device.At(1, 0).red, 255);
    EXPECT_EQ(device.At(2, 0).red, 7);
  }
  // Stretch shows every pixel.
  Device stretched(ImageRect{0, 0, 3, 1});
  Render(indexed, RasterDrawMode::kStretch, 0, 0, 3, 1, stretched);
  EXPECT_EQ(stretched.At(0, 0).red, 1);

  // 24 bits: the transparent colour field, compared with its fourth byte.
  CRasterImage rgb(2, 1, 24);
  rgb.SetPixelColor(0, 0, MakeColorRef(1, 2, 3));
  rgb.SetPixelColor(1, 0, MakeColorRef(4, 5, 6));
  rgb.SetTransIndex(0);
  rgb.SetTransColor(RgbQuad{3, 2, 1, 0});
  Device keyed(ImageRect{0, 0, 2, 1});
  Render(rgb, RasterDrawMode::kDraw, 0, 0, 2, 1, keyed);
  EXPECT_EQ(keyed.At(0, 0).red, 255);
  EXPECT_EQ(keyed.At(1, 0).red, 4);
  rgb.SetTransColor(RgbQuad{3, 2, 1, 9});  // no pixel has a fourth byte of 9
  Device unmatched(ImageRect{0, 0, 2, 1});
  Render(rgb, RasterDrawMode::kDraw, 0, 0, 2, 1, unmatched);
  EXPECT_EQ(unmatched.At(0, 0).red, 1);
}

// A column of rows, top to bottom as seen: red 10, 20, ... in the image's own
// order (the image stores the bottom row first).
CRasterImage Column(long height) {
  CRasterImage image(1, height, 24);
  for (long row = 0; row < height; ++row) {
    image.SetPixelColor(0, height - 1 - row, MakeColorRef(static_cast<std::uint8_t>(10 * (row + 1)), 0, 0));
  }
  return image;
}

CRasterImage Row(long width) {
  CRasterImage image(width, 1, 24);
  for (long x = 0; x < width; ++x) image.SetPixelColor(x, 0, MakeColorRef(static_cast<std::uint8_t>(10 * (x + 1)), 0, 0));
  return image;
}

// Draw's rule counts rows from the bottom with a ceiling: enlarged 2 to 4, the
// rows from the bottom take 0, 1 (ceil 0.5), 1, and for the top ceil 1.5 = 2,
// one past the picture, held to its top row. Stretch takes the pixel under
// each device pixel's centre.
TEST(DrawMapping, NearestRowsAndColumnsStayInsideThePicture) {
  const struct {
    const char* name;
    RasterDrawMode mode;
    long from, to;
    std::vector<int> rowsShown;     // red of each device row, top first
    std::vector<int> columnsShown;  // red of each device column
  } cases[] = {
      {"draw 2 to 4", RasterDrawMode::kDraw, 2, 4, {10, 10, 10, 20}, {10, 10, 20, 20}},
      {"draw 2 to 5", RasterDrawMode::kDraw, 2, 5, {10, 10, 10, 10, 20}, {10, 10, 10, 20, 20}},
      {"draw 3 to 2", RasterDrawMode::kDraw, 3, 2, {10, 30}, {10, 20}},
      {"draw same size", RasterDrawMode::kDraw, 3, 3, {10, 20, 30}, {10, 20, 30}},
      {"stretch 2 to 4", RasterDrawMode::kStretch, 2, 4, {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"stretch 3 to 2", RasterDrawMode::kStretch, 3, 2, {10, 30}, {10, 30}},
  };
  for (const auto& mapping : cases) {
    SCOPED_TRACE(mapping.name);
    Device tall(ImageRect{0, 0, 1, static_cast<std::int32_t>(mapping.to)});
    Render(Column(mapping.from), mapping.mode, 0, 0, 1, mapping.to, tall);
    Device wide(ImageRect{0, 0, static_cast<std::int32_t>(mapping.to), 1});
    Render(Row(mapping.from), mapping.mode, 0, 0, mapping.to, 1, wide);
    for (long i = 0; i < mapping.to; ++i) {
      EXPECT_EQ(tall.At(0, i).red, mapping.rowsShown[i]) << "row " << i;
      EXPECT_EQ(wide.At(i, 0).red, mapping.columnsShown[i]) << "column " << i;
    }
  }
}

// Only the part of the destination inside the canvas is painted, and it shows
// what it would show in the whole drawing.
TEST(DrawMapping, OnlyTheVisiblePartIsPainted) {
  CRasterImage image = Row(4);
  image.AlphaCreate();
  image.AlphaSet(255);
  Device device(ImageRect{10, 5, 16, 6});  // device columns 10-15 of row 5
  Render(image, RasterDrawMode::kDraw, 8, 5, 8, 1, device);  // the image doubled over columns 8-15
  const int shown[6] = {20, 20, 30, 30, 40, 40};
  for (long x = 10; x < 16; ++x) EXPECT_EQ(device.At(x, 5).red, shown[x - 10]) << x;

  Device outside(ImageRect{0, 0, 2, 2}, RgbQuad{1, 1, 1, 1});
  Render(image, RasterDrawMode::kDraw, 5, 5, 4, 1, outside);
  EXPECT_EQ(outside.At(1, 1).red, 1);
}

TEST(DrawMapping, CoverageCarriesTheOpacityForTheDevice) {
  CRasterImage image(2, 1, 8);
  image.SetPaletteIndex(1, MakeColorRef(50, 60, 70));
  image.SetPixelIndex(0, 0, 1);
  image.SetTransIndex(0);
  image.AlphaCreate();
  image.AlphaSet(0, 0, 128);
  image.AlphaSet(1, 0, 200);
  Device device(ImageRect{0, 0, 2, 1});
  Render(image, RasterDrawMode::kDraw, 0, 0, 2, 1, device, RasterBlend::kCoverage);
  EXPECT_EQ(device.At(0, 0).red, 50);
  EXPECT_EQ(device.At(0, 0).reserved, 128);
  EXPECT_EQ(device.At(1, 0).reserved, 0);  // the transparent index
}

TEST(DrawPlacement, SizesAndTheEnabledFlag) {
  CRasterImage image(6, 4, 24);
  ImageRect rect{};
  ASSERT_TRUE(RasterDrawPlacement(image, 3, 2, -1, -1, &rect));
  EXPECT_EQ(rect.right, 9);
  EXPECT_EQ(rect.bottom, 6);
  ASSERT_TRUE(RasterDrawPlacement(image, 3, 2, 10, -5, &rect));
  EXPECT_EQ(rect.right, 13);
  EXPECT_EQ(rect.bottom, 6);
  EXPECT_FALSE(RasterDrawPlacement(image, 0, 0, 0, 5, &rect));
  EXPECT_FALSE(RasterDrawPlacement(image, 0, 0, 5, 0, &rect));
  EXPECT_FALSE(RasterDrawPlacement(image, INT32_MAX - 2, 0, 5, 5, &rect));
  image.Enable(false);
  EXPECT_FALSE(RasterDrawPlacement(image, 0, 0, -1, -1, &rect));
  EXPECT_FALSE(RasterDrawPlacement(CRasterImage(), 0, 0, -1, -1, &rect));

  EXPECT_TRUE(IsPlainForDraw(CRasterImage(2, 2, 8)));
  CRasterImage keyed(2, 2, 8);
  keyed.SetTransIndex(0);
  EXPECT_FALSE(IsPlainForDraw(keyed));
  CRasterImage alphaPalette(2, 2, 8);
  alphaPalette.AlphaPaletteEnable();
  EXPECT_FALSE(IsPlainForDraw(alphaPalette));
}

TEST(CreateFromHBITMAP, PixelsOfABitmap) {
  // Top row first: red, green over blue, white.
  const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  CRasterImage image(4);
  RasterBitmapPixels screen{2, 2, 32, rgb};
  image.CreateFromHBITMAP(&screen);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetBpp(), 24u);
  EXPECT_EQ(image.GetType(), 0u);
  EXPECT_EQ(image.GetPixelColor(0, 1).red, 255);  // top row as seen
  EXPECT_EQ(image.GetPixelColor(0, 0).blue, 255);

  RasterBitmapPixels mono{2, 2, 1, rgb};
  image.CreateFromHBITMAP(&mono);
  ASSERT_EQ(image.GetBpp(), 1u);
  EXPECT_EQ(image.GetPixelIndex(1, 0), 1);  // white
  EXPECT_EQ(image.GetPixelIndex(0, 0), 0);

  RasterBitmapPixels unreadable{3, 1, 24, nullptr};
  image.CreateFromHBITMAP(&unreadable);
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_STREQ(image.GetLastError(), "GetDIBits failed");

  image.CreateFromHBITMAP(nullptr);
  EXPECT_FALSE(image.IsValid());
}

}  // namespace
