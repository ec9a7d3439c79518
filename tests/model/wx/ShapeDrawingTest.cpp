// Window shapes drawn into a wxMemoryDC under Xvfb, checked at a few pixels:
// the body in the window's colour, the title bar while selected or hovered,
// the button strip, the frames, and a picture in place of the body.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

#include "HStrokeWindow.h"
#include "WxShapeCanvas.h"
#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ModelWxTests"));

// "r,g,b" of a colour 0x00BBGGRR.
std::string Rgb(std::uint32_t colour) {
  return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF);
}

// Draws the shape onto a white 240 x 160 device and gives its pixels.
wxImage DrawOnWhite(HStrokeWindow& shape) {
  wxBitmap bitmap(240, 160, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    WxShapeCanvas canvas(dc);
    shape.Draw(canvas);
  }
  return bitmap.ConvertToImage();
}

std::string At(const wxImage& image, int x, int y) {
  return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
         std::to_string(image.GetBlue(x, y));
}

// One colour all over.
CRasterImage Plain(long width, long height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  CRasterImage image(width, height, 24);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) image.SetPixelColor(x, y, RgbQuad{blue, green, red, 0});
  }
  return image;
}

class ShapeDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    window.AddPoint({10, 10});
    window.AddPoint({210, 130});
    window.m_rcReal = {0, 0, 1000, 600};
    window.m_crPenColor = 0x336699;
    window.m_strName = L"Camera";
  }
  void TearDown() override { TitleBarImageTable()[4] = nullptr; }

  HStrokeWindow window;
};

}  // namespace

TEST_F(ShapeDrawing, SelectedWindowShowsTitleBarAndSelectionFrame) {
  window.m_bSelected = 1;
  const wxImage pixels = DrawOnWhite(window);
  EXPECT_EQ(At(pixels, 150, 100), Rgb(0x336699));  // body
  EXPECT_EQ(At(pixels, 180, 20), Rgb(0x92795F));   // title bar, past its text
  EXPECT_EQ(At(pixels, 10, 10), Rgb(0xE6E6E6));    // the selection frame over the body frame
  EXPECT_EQ(At(pixels, 11, 11), Rgb(0xC0C0C0));
  EXPECT_EQ(At(pixels, 12, 12), Rgb(0x404040));
  EXPECT_EQ(At(pixels, 209, 129), Rgb(0x5C5C5C));
  EXPECT_EQ(At(pixels, 211, 131), "255,255,255");  // nothing outside
  EXPECT_EQ(window.HitTestSubRect({205, 20}), HStrokeWindow::kClose);
}

TEST_F(ShapeDrawing, HotWindowWithButtonStrip) {
  window.m_bHot = 1;
  const CRasterImage strip = Plain(80, 16, 0, 0, 255);
  TitleBarImageTable()[4] = &strip;
  const wxImage pixels = DrawOnWhite(window);
  EXPECT_EQ(At(pixels, 150, 20), "0,0,255");       // the strip at the right of the title bar
  EXPECT_EQ(At(pixels, 120, 28), Rgb(0xC8B9A9));   // the title bar below the text line
  EXPECT_EQ(At(pixels, 10, 10), Rgb(0x852D07));    // body frame, top-left
  EXPECT_EQ(At(pixels, 209, 129), Rgb(0xF89870));  // and bottom-right
  EXPECT_EQ(At(pixels, 150, 100), Rgb(0x336699));
}

TEST_F(ShapeDrawing, PictureWindowShowsItsPictureStretched) {
  window.m_nContentMode = HStrokeWindow::kContentPicture;
  window.m_pPicture = std::make_unique<CRasterImage>(Plain(4, 3, 255, 0, 0));
  const wxImage pixels = DrawOnWhite(window);
  EXPECT_EQ(At(pixels, 150, 100), "255,0,0");
  EXPECT_EQ(At(pixels, 30, 120), "255,0,0");
  EXPECT_EQ(At(pixels, 10, 10), Rgb(0x852D07));
}
