// CRasterImage drawn into wxMemoryDCs under Xvfb: the blend over what the
// device showed, the transparent colour, clipping given back, tiles, and
// bitmaps made from and into images.
#include "RasterImageWx.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ImageWxTests"));

// A device of one colour; its pixels are read once the drawing is done.
class Device {
 public:
  Device(int width, int height, const wxColour& fill = *wxWHITE) : bitmap_(width, height, 24) {
    dc_.SelectObject(bitmap_);
    dc_.SetBackground(wxBrush(fill));
    dc_.Clear();
  }
  wxMemoryDC& dc() { return dc_; }
  // Ends the drawing and gives the pixels.
  const wxImage& Pixels() {
    if (!pixels_.IsOk()) {
      dc_.SelectObject(wxNullBitmap);
      pixels_ = bitmap_.ConvertToImage();
    }
    return pixels_;
  }
  std::string At(int x, int y) {
    const wxImage& pixels = Pixels();
    return std::to_string(pixels.GetRed(x, y)) + "," + std::to_string(pixels.GetGreen(x, y)) + "," +
           std::to_string(pixels.GetBlue(x, y));
  }

 private:
  wxBitmap bitmap_;
  wxMemoryDC dc_;
  wxImage pixels_;
};

std::string Rgb(int red, int green, int blue) {
  return std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
}

CRasterImage Filled(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  CRasterImage image(width, height, 24);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) image.SetPixelColor(x, y, MakeColorRef(red, green, blue));
  }
  return image;
}

TEST(WxDraw, AlphaHalfOverWhite) {
  CRasterImage image = Filled(4, 3, 200, 100, 0);
  image.AlphaCreate();
  image.AlphaSet(128);
  Device device(10, 10);
  EXPECT_EQ(Draw(image, &device.dc(), 2, 2), 1);
  // Halfway to white: (colour x 128 + 255 x 127) / 256.
  const std::string half = Rgb((200 * 128 + 255 * 127) >> 8, (100 * 128 + 255 * 127) >> 8, (255 * 127) >> 8);
  EXPECT_EQ(device.At(2, 2), half);
  EXPECT_EQ(device.At(5, 4), half);
  EXPECT_EQ(device.At(6, 4), Rgb(255, 255, 255));
  EXPECT_EQ(device.At(2, 5), Rgb(255, 255, 255));
}

// A device that cannot be read back composes the opacity itself; the result
// is the same blend within rounding.
TEST(WxDraw, AlphaOnADeviceThatCannotBeRead) {
  CRasterImage image = Filled(4, 3, 200, 100, 0);
  image.AlphaCreate();
  image.AlphaSet(128);
  Device device(10, 10);
  {
    wxGCDC composed(device.dc());
    EXPECT_EQ(Draw(image, &composed, 2, 2), 1);
  }
  const wxImage& pixels = device.Pixels();
  EXPECT_NEAR(pixels.GetRed(3, 3), (200 * 128 + 255 * 127) >> 8, 1);
  EXPECT_NEAR(pixels.GetGreen(3, 3), (100 * 128 + 255 * 127) >> 8, 1);
  EXPECT_EQ(device.At(7, 3), Rgb(255, 255, 255));
}

TEST(WxDraw, TransparentIndexShowsTheBackground) {
  CRasterImage image(4, 4, 8);
  image.SetPaletteIndex(3, MakeColorRef(0, 0, 255));
  image.SetPaletteIndex(7, MakeColorRef(0, 128, 0));
  image.Clear(3);
  image.SetPixelIndex(1, 2, 7);  // the second row from the top as seen
  image.SetTransIndex(3);
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "Draw2" : "Draw");
    Device device(20, 20, wxColour(250, 240, 230));
    // Doubled, the green pixel covers device columns 2-3, and rows 2-3 by
    // Draw2's centres or 3-4 by Draw's rule (a ceiling counted from the bottom).
    EXPECT_EQ(second ? Draw2(image, &device.dc(), 0, 0, 8, 8) : Draw(image, &device.dc(), 0, 0, 8, 8), 1);
    const int top = second ? 2 : 3;
    EXPECT_EQ(device.At(0, 0), Rgb(250, 240, 230));
    EXPECT_EQ(device.At(7, 7), Rgb(250, 240, 230));
    EXPECT_EQ(device.At(2, top), Rgb(0, 128, 0));
    EXPECT_EQ(device.At(3, top + 1), Rgb(0, 128, 0));
    EXPECT_EQ(device.At(4, top), Rgb(250, 240, 230));
    EXPECT_EQ(device.At(2, top + 2), Rgb(250, 240, 230));
  }
  // Stretch shows the transparent colour as it is.
  Device device(20, 20);
  EXPECT_EQ(Stretch(image, &device.dc(), 0, 0, 8, 8), 1);
  EXPECT_EQ(device.At(0, 0), Rgb(0, 0, 255));
}

TEST(WxDraw, ClippingIsGivenBack) {
  CRasterImage image = Filled(10, 10, 255, 0, 0);
  image.AlphaCreate();
  image.AlphaSet(255);  // not plain: drawn through the blend
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "alpha");
    if (plain) image.AlphaDelete();
    Device device(30, 30);
    wxRect clip(3, 4, 4, 3);
    EXPECT_EQ(Draw(image, &device.dc(), 0, 0, -1, -1, &clip), 1);
    wxCoord x, y, width, height;
    device.dc().GetClippingBox(&x, &y, &width, &height);
    EXPECT_EQ(wxRect(x, y, width, height), wxRect(0, 0, 30, 30));
    // The device draws outside the clip rectangle again.
    device.dc().SetBrush(*wxBLUE_BRUSH);
    device.dc().SetPen(*wxTRANSPARENT_PEN);
    device.dc().DrawRectangle(20, 20, 5, 5);
    EXPECT_EQ(device.At(3, 4), Rgb(255, 0, 0));
    EXPECT_EQ(device.At(6, 6), Rgb(255, 0, 0));
    EXPECT_EQ(device.At(2, 4), Rgb(255, 255, 255));
    EXPECT_EQ(device.At(7, 6), Rgb(255, 255, 255));
    EXPECT_EQ(device.At(3, 7), Rgb(255, 255, 255));
    EXPECT_EQ(device.At(22, 22), Rgb(0, 0, 255));
  }
  // A clipping region the caller had set is there again afterwards.
  Device device(30, 30);
  device.dc().SetClippingRegion(wxRect(0, 0, 20, 20));
  wxRect clip(5, 5, 2, 2);
  EXPECT_EQ(Draw(image, &device.dc(), 0, 0, -1, -1, &clip), 1);
  wxCoord x, y, width, height;
  device.dc().GetClippingBox(&x, &y, &width, &height);
  EXPECT_EQ(wxRect(x, y, width, height), wxRect(0, 0, 20, 20));
}

TEST(WxDraw, TilesStartAtTheCornerAndStayInside) {
  // A marker in the top-left corner of each copy.
  CRasterImage image = Filled(10, 10, 0, 0, 255);
  image.SetPixelColor(0, 9, MakeColorRef(255, 0, 0));
  Device device(50, 50);
  wxRect area(5, 5, 25, 25);  // x and y 5-29
  EXPECT_EQ(Tile(image, &device.dc(), &area), 1);
  for (int y : {5, 15, 25}) {
    for (int x : {5, 15, 25}) {
      EXPECT_EQ(device.At(x, y), Rgb(255, 0, 0)) << x << "," << y;
      EXPECT_EQ(device.At(x + 1, y), Rgb(0, 0, 255)) << x << "," << y;
    }
  }
  EXPECT_EQ(device.At(29, 29), Rgb(0, 0, 255));
  // The last copies are cut at the rectangle's edges.
  EXPECT_EQ(device.At(30, 10), Rgb(255, 255, 255));
  EXPECT_EQ(device.At(10, 30), Rgb(255, 255, 255));
  EXPECT_EQ(device.At(34, 34), Rgb(255, 255, 255));
  EXPECT_EQ(device.At(4, 5), Rgb(255, 255, 255));
}

TEST(WxDraw, WhatEachOperationRefuses) {
  CRasterImage image = Filled(4, 4, 10, 20, 30);
  Device device(10, 10);
  wxDC* dc = &device.dc();
  CRasterImage empty;
  wxRect area(0, 0, 4, 4);
  EXPECT_EQ(Draw(empty, dc, 0, 0), 0);
  EXPECT_EQ(Draw(image, nullptr, 0, 0), 0);
  EXPECT_EQ(Draw(image, dc, 0, 0, 0, 4), 0);
  EXPECT_EQ(Draw2(image, dc, 0, 0, 4, 0), 0);
  EXPECT_EQ(Stretch(image, dc, 0, 0, 0, 4), 0);
  EXPECT_EQ(Stretch(empty, dc, area), 0);
  EXPECT_EQ(Tile(image, dc, nullptr), 0);
  EXPECT_EQ(Tile(empty, dc, &area), 0);
  EXPECT_EQ(Draw(image, dc, 100, 100), 1);  // nothing visible, still drawn

  image.Enable(false);
  EXPECT_EQ(Draw(image, dc, 0, 0), 0);
  EXPECT_EQ(Draw2(image, dc, 0, 0), 0);
  EXPECT_EQ(device.At(1, 1), Rgb(255, 255, 255));

  Device other(10, 10);
  EXPECT_EQ(Stretch(image, &other.dc(), 0, 0, 2, 2), 1);  // Stretch ignores the flag
  EXPECT_EQ(other.At(1, 1), Rgb(10, 20, 30));
}

TEST(WxBitmap, ImageFromABitmapAndBack) {
  wxImage picture(3, 2);
  picture.SetRGB(0, 0, 255, 0, 0);  // top-left
  picture.SetRGB(2, 1, 0, 0, 255);  // bottom-right
  wxBitmap screen(picture, 32);
  CRasterImage image(3);
  CreateFromHBITMAP(image, &screen);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetBpp(), 24u);
  EXPECT_EQ(image.GetType(), 0u);
  EXPECT_EQ(image.GetPixelColor(0, 1).red, 255);  // rows count from the bottom
  EXPECT_EQ(image.GetPixelColor(2, 0).blue, 255);
  CreateFromHBITMAP(image, nullptr);
  EXPECT_FALSE(image.IsValid());

  CRasterImage indexed(2, 2, 8);
  indexed.SetPaletteIndex(1, MakeColorRef(10, 20, 30));
  indexed.SetPixelIndex(1, 1, 1);  // top-right as seen
  for (bool withDc : {false, true}) {
    Device device(1, 1);
    wxBitmap bitmap = MakeBitmap(indexed, withDc ? &device.dc() : nullptr);
    ASSERT_TRUE(bitmap.IsOk());
    wxImage back = bitmap.ConvertToImage();
    EXPECT_EQ(back.GetGreen(1, 0), 20);
    EXPECT_EQ(back.GetGreen(1, 1), 0);
  }
  EXPECT_FALSE(MakeBitmap(CRasterImage(), nullptr).IsOk());
}

}  // namespace
