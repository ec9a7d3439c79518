// Text pages drawn with wx under Xvfb: a Chinese caption rendered with the
// system's fonts stays inside the line widths its header records, and label
// lines sit where they are put. Pictures of what was drawn are kept in the
// build folder.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

#include "CaptionRender.h"
#include "WxTestSupport.h"
#include "WxTextCanvas.h"

namespace {

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  bool Empty() const { return right < 0; }
};

bool Bright(const RasterBitmapPixels& page, int x, int y) {
  const std::uint8_t* p = page.rgb + (static_cast<std::size_t>(y) * page.width + x) * 3;
  return p[0] + p[1] + p[2] >= 3 * 128;
}

Box BrightBox(const RasterBitmapPixels& page) {
  Box box;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (Bright(page, x, y)) box.Add(x, y);
    }
  }
  return box;
}

// Pixel x of a packed caption row: groups of six stored as the bytes of pixels 4-5, 2-3, 0-1.
bool LitInRow(const std::uint8_t* row, int x) {
  const std::uint8_t byte = row[x / 6 * 3 + (2 - (x % 6) / 2)];
  return (x % 2 == 0 ? byte & 0x80 : byte & 0x08) != 0;
}

}  // namespace

TEST(TextCanvas, ChineseCaptionStaysInsideTheWidthsItRecords) {
  InstallWxTextCanvas();
  const int width = CaptionWidth(0, 200);
  std::unique_ptr<TextCanvas> canvas = MakeTextCanvas(width, kCaptionPageHeight);
  ASSERT_TRUE(canvas);
  std::vector<std::uint8_t> bits(kCaptionBufferSize);
  const std::wstring text = L"中文字幕滚动显示测试，第一行\r\n第二行 Vela\r\n\r\n末行";
  const auto rendering = RenderCaption(*canvas, {L"宋体", 240}, text, width, 100, bits.data());
  InstallTextCanvasFactory(nullptr);
  ASSERT_TRUE(rendering);
  ASSERT_GT(rendering->rowHeight, 4);

  const int lines = bits[0] | (bits[1] << 8);
  ASSERT_EQ(lines, rendering->textLines);
  ASSERT_GE(lines, 5) << "the first line is longer than the caption is wide";
  const int rowBytes = width / 2;
  wxImage picture(width, lines * rendering->rowHeight);
  for (int line = 0; line < lines; ++line) {
    const int recorded = bits[2 + 2 * line] | (bits[3 + 2 * line] << 8);
    EXPECT_EQ(recorded % 6, 0);
    int lit = 0;
    for (int y = line * rendering->rowHeight; y < (line + 1) * rendering->rowHeight; ++y) {
      const std::uint8_t* row = bits.data() + 1000 + static_cast<std::size_t>(y) * rowBytes;
      for (int x = 0; x < width; ++x) {
        if (!LitInRow(row, x)) continue;
        ++lit;
        picture.SetRGB(x, y, 255, 255, 255);
        EXPECT_LT(x, recorded) << "line " << line << " row " << y;
      }
    }
    // A line ended with nothing on it records one step of 6 (a full line followed by a
    // break leaves one, as does "\r\n\r\n"); every other line shows its characters.
    EXPECT_EQ(lit == 0, recorded == 6) << "line " << line;
  }
  picture.SaveFile(VELA_TEST_BINARY_DIR "/caption-chinese.png", wxBITMAP_TYPE_PNG);
}

TEST(TextCanvas, LabelLinesSitWhereTheyArePut) {
  WxTextCanvas canvas(320, 49);
  ASSERT_TRUE(canvas.IsOk());
  const auto metrics = canvas.SelectFont({L"黑体", 240});
  ASSERT_TRUE(metrics);
  EXPECT_GT(metrics->height, 20);
  EXPECT_GT(metrics->averageCharWidth, 0);
  canvas.SetTextColour(0xFFFFFF);
  canvas.SetTextBackground(std::nullopt);

  canvas.DrawLine(L"O2:Port1", {0, 0, 320, 49}, true);
  const Box centred = BrightBox(canvas.Pixels());
  ASSERT_FALSE(centred.Empty());
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 160, 6);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 24, 8);
  wxImage(320, 49, const_cast<unsigned char*>(canvas.Pixels().rgb), true)
      .SaveFile(VELA_TEST_BINARY_DIR "/label-centred.png", wxBITMAP_TYPE_PNG);

  // From the top-left corner, cut at the rectangle's edge.
  canvas.Fill(0);
  canvas.DrawLine(L"VideoName of a very long input port", {0, 0, 100, 49}, false);
  const Box left = BrightBox(canvas.Pixels());
  ASSERT_FALSE(left.Empty());
  EXPECT_LE(left.left, 3);
  EXPECT_LE(left.top, 12);
  EXPECT_LT(left.right, 100);

  // Grey text on its own white box, as the display-number pictures are drawn.
  canvas.Fill(0);
  canvas.SetTextColour(0x808080);
  canvas.SetTextBackground(0xFFFFFF);
  canvas.DrawText(10, 10, L"O1");
  const RasterBitmapPixels page = canvas.Pixels();
  EXPECT_TRUE(Bright(page, 11, 11)) << "the box behind the text";
  EXPECT_FALSE(Bright(page, 5, 5));
  EXPECT_EQ(page.rgb[0], 0);
}

TEST(TextCanvas, ACaptionDrawnInStripsComesOutAsOneDrawnWhole) {
  // The same caption on a page as wide as it and on pages a third as wide: a
  // glyph cut by a strip's edge must come out whole.
  InstallWxTextCanvas();
  const int width = CaptionWidth(0, 720);
  const std::wstring text = L"Strips of the wall, 中文字幕 across the seams, 第二行 Vela\r\nW W W W";
  std::vector<std::uint8_t> whole(kCaptionBufferSize), inStrips(kCaptionBufferSize);
  std::unique_ptr<TextCanvas> wide = MakeTextCanvas(width, kCaptionPageHeight);
  std::unique_ptr<TextCanvas> narrow = MakeTextCanvas(250, kCaptionPageHeight);
  ASSERT_TRUE(wide && narrow);
  const auto once = RenderCaption(*wide, {L"宋体", 240}, text, width, 100, whole.data());
  const auto strips = RenderCaption(*narrow, {L"宋体", 240}, text, width, 100, inStrips.data());
  InstallTextCanvasFactory(nullptr);
  ASSERT_TRUE(once && strips);
  EXPECT_GE(once->textLines, 2);
  EXPECT_EQ(strips->textLines, once->textLines);
  ASSERT_EQ(strips->bitsLength, once->bitsLength);
  EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + once->bitsLength, inStrips.begin()))
      << "strips of 240 pixels differ from the page drawn whole";
  EXPECT_GT(std::count_if(whole.begin() + 1000, whole.begin() + once->bitsLength, [](std::uint8_t b) { return b; }), 0);
}
