// The rendered caption: line layout, pixel packing, the header and the whole
// rendering on a canvas of known measures (10 pixels a character, lines of
// 16 + 4 pixels), checked byte for byte.
#include "CaptionRender.h"

#include <gtest/gtest.h>

#include <vector>

#include "FakeTextCanvas.h"

namespace {

constexpr std::uint8_t kJunk = 0xAB;

int Get16(const std::vector<std::uint8_t>& bits, std::size_t at) { return bits[at] | (bits[at + 1] << 8); }

std::vector<int> HeaderWidths(const std::vector<std::uint8_t>& bits) {
  std::vector<int> widths;
  for (int i = 0; i < Get16(bits, 0); ++i) widths.push_back(Get16(bits, 2 + 2 * i));
  return widths;
}

std::wstring Repeat(const std::wstring& piece, int times) {
  std::wstring text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

CaptionPage Layout(std::wstring_view text, std::size_t start = 0, int carriedTabSteps = 0, int width = 96) {
  return LayoutCaptionPage(text, start, carriedTabSteps, width, 20, kCaptionPageHeight, 10, [](wchar_t) { return 10; });
}

// Whether pixel x of the row starting at `row` is lit, read as the file lays
// pixels out: groups of 6 in three bytes, pixels 4-5 first, the first of a
// pair in the high half.
bool LitAt(const std::vector<std::uint8_t>& bits, std::size_t row, int x) {
  const std::uint8_t byte = bits[row + x / 6 * 3 + (2 - x % 6 / 2)];
  return byte & (x % 2 == 0 ? 0x80 : 0x08);
}

struct Rendered {
  std::optional<CaptionRendering> result;
  std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(kCaptionBufferSize, kJunk);
};

Rendered Render(std::wstring_view text, int width, int height, FakeTextCanvas* canvasIn = nullptr) {
  FakeTextCanvas local(std::clamp(width, 6, kCaptionMaxWidth), kCaptionPageHeight);
  FakeTextCanvas& canvas = canvasIn ? *canvasIn : local;
  Rendered rendered;
  rendered.result = RenderCaption(canvas, {L"宋体", 1200}, text, width, height, rendered.bits.data());
  return rendered;
}

}  // namespace

TEST(CaptionRender, PixelsPackFourBitsEachInReversedGroupsOfSix) {
  // Two rows of 12 pixels: 1 lit, 0 dark; 2 is a dim grey that counts as dark.
  const int rows[2][12] = {{1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 2, 1}, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}};
  std::vector<std::uint8_t> rgb;
  for (const auto& row : rows) {
    for (int pixel : row) rgb.insert(rgb.end(), 3, pixel == 1 ? 255 : pixel == 2 ? 90 : 0);
  }
  std::vector<std::uint8_t> bits(64, kJunk);
  PackCaptionStrip({12, 2, 24, rgb.data()}, 2, 12, 6, bits.data(), 4);
  EXPECT_EQ(CaptionRowsEnd(4, 2, 12), 16u);
  const std::vector<std::uint8_t> expected = {
      0x88, 0x08, 0x80, 0x08, 0x00, 0x00,  // row 0: pixels 4-5, 2-3, 0-1, then 10-11, 8-9, 6-7
      0x00, 0x00, 0x00, 0x00, 0x00, 0x88,  // row 1
  };
  EXPECT_EQ(std::vector<std::uint8_t>(bits.begin() + 4, bits.begin() + 16), expected);
  EXPECT_EQ(bits[3], kJunk);
  EXPECT_EQ(bits[16], kJunk);
}

TEST(CaptionRender, LinesEndAtBreaksAndAtTheCaptionsWidth) {
  struct Case {
    std::wstring text;
    std::vector<int> widths;
    std::vector<int> drawnX;  // of each character drawn
  };
  const Case cases[] = {
      {L"ab\r\n", {24}, {0, 10}},  // the line feed goes with the carriage return
      {L"ab\n\ncd", {24, 6, 24}, {0, 10, 0, 10}},
      {L"a\r", {12}, {0}},
      {L"abcdefghijk", {96, 24}, {0, 10, 20, 30, 40, 50, 60, 70, 80, 0, 10}},  // the 9th passes 96 - 10
      {L"\ta", {54}, {40}},                                                    // a tab: four average characters
      {L"", {}, {}},
  };
  for (const Case& c : cases) {
    const CaptionPage page = Layout(c.text);
    EXPECT_EQ(page.lineWidths, c.widths) << testing::PrintToString(c.text);
    EXPECT_EQ(page.lines, static_cast<int>(c.widths.size()));
    EXPECT_EQ(page.next, c.text.size());
    std::vector<int> xs;
    for (const PlacedChar& placed : page.drawn) xs.push_back(placed.x);
    EXPECT_EQ(xs, c.drawnX) << testing::PrintToString(c.text);
  }
  // A page holds 960 / 20 = 48 lines; the rest waits for the next page.
  const std::wstring fifty = Repeat(L"a\n", 50);
  const CaptionPage first = Layout(fifty);
  EXPECT_EQ(first.lines, 48);
  EXPECT_EQ(first.next, 96u);
  const CaptionPage second = Layout(fifty, first.next);
  EXPECT_EQ(second.lines, 2);
  EXPECT_EQ(second.drawn.front().y, 0);
  EXPECT_EQ(second.drawn.back().y, 20);
}

TEST(CaptionRender, CaptionOf100PixelsHasRowsOf48Bytes) {
  FakeTextCanvas canvas(96, kCaptionPageHeight);
  const Rendered r = Render(L"a", CaptionWidth(0, 100), 10, &canvas);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->rowHeight, 20);
  EXPECT_EQ(r.result->textLines, 1);
  // One line: 20 rows of 48 bytes after the header; "a" lights pixels 0-9 of rows 0-15.
  EXPECT_EQ(r.result->bitsLength, 1000 + 20 * 48);
  EXPECT_EQ(HeaderWidths(r.bits), std::vector<int>{12});
  const std::vector<std::uint8_t> litRow = {0x88, 0x88, 0x88, 0x00, 0x88, 0x88};
  for (int row = 0; row < 20; ++row) {
    const auto start = r.bits.begin() + 1000 + row * 48;
    std::vector<std::uint8_t> expected(48, 0);
    if (row < 16) std::copy(litRow.begin(), litRow.end(), expected.begin());
    EXPECT_EQ(std::vector<std::uint8_t>(start, start + 48), expected) << "row " << row;
  }
  EXPECT_EQ(canvas.selectedFont, (CanvasFont{L"宋体", 1200}));
}

TEST(CaptionRender, LengthHeaderAndZerosWhateverTheBufferHeld) {
  struct Case {
    const char* what;
    std::wstring text;
    int width, height;
    int bitsLength;
    int textLines;
    std::size_t headerLines;
  };
  const Case cases[] = {
      {"short text fills 1.25 W H", L"a", 96, 101, 12120, 1, 1},  // trunc(1.25 x 96 x 101)
      {"600 lines keep 499 widths", Repeat(L"a\n", 600), 96, 10, 1000 + 600 * 20 * 48, 600, 499},
      {"width below 6 renders nothing", L"abc", 0, 100, 1000, 0, 0},
      // The length comes from the signed sides: right to left and bottom up is a positive area.
      {"right to left", L"abc", CaptionWidth(100, 40), 100, 1000, 0, 0},
      {"right to left and bottom up", L"abc", CaptionWidth(100, 40), -100, 7500, 0, 0},
      {"wider than a page", L"abc", kCaptionMaxWidth + 6, 10, (kCaptionMaxWidth + 6) * 10 * 5 / 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered r = Render(c.text, c.width, c.height);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.result->bitsLength, c.bitsLength);
    EXPECT_EQ(r.result->textLines, c.textLines);
    EXPECT_EQ(HeaderWidths(r.bits).size(), c.headerLines);
    // After the widths nothing of the old buffer shows, up to the rows and after them.
    const std::size_t headerEnd = 2 + 2 * c.headerLines;
    EXPECT_EQ(std::count(r.bits.begin() + headerEnd, r.bits.begin() + 1000, 0), 1000 - static_cast<long>(headerEnd));
    EXPECT_EQ(std::count(r.bits.begin() + 1000, r.bits.begin() + c.bitsLength, kJunk), 0);
    EXPECT_EQ(r.bits[c.bitsLength], kJunk) << "nothing is written past the length";
  }
}

TEST(CaptionRender, EndsWhenNoLineFitsAPageOrTheMetricsAreUnreadable) {
  FakeTextCanvas tall(96, kCaptionPageHeight, 10, 957);  // lines of 961 pixels
  const Rendered r = Render(L"abc", 96, 10, &tall);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->textLines, 0);
  EXPECT_EQ(r.result->bitsLength, 1200);
  EXPECT_TRUE(tall.drawn.empty());

  FakeTextCanvas blind(96, kCaptionPageHeight);
  blind.readableMetrics = false;
  const Rendered none = Render(L"abc", 96, 10, &blind);
  EXPECT_FALSE(none.result);
  EXPECT_EQ(std::count(none.bits.begin(), none.bits.end(), kJunk), static_cast<long>(kCaptionBufferSize));
}

TEST(CaptionRender, TextBeyondTheBufferIsCountedButNeverWrittenPastIt) {
  // Rows of 3000 bytes: seven pages of 48 lines outgrow the 18 MB buffer.
  const Rendered r = Render(Repeat(L"a\n", 400), 6000, 10);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->textLines, 400);
  EXPECT_EQ(HeaderWidths(r.bits).size(), 400u);
  // The last run of 24 pixels starts below the buffer's last 12 bytes.
  EXPECT_EQ(r.result->bitsLength, 1000 + 12 * 1572780);
  EXPECT_LE(static_cast<std::size_t>(r.result->bitsLength), kCaptionBufferSize);
}

TEST(CaptionRender, ATabAtThePagesEndCarriesItsStepsOntoTheNextPage) {
  // 47 lines, then a line whose tab ends it after two steps (at 90 the next
  // step would pass 96): the 48th line fills the page, two steps are left.
  const std::wstring text = Repeat(L"a\n", 47) + L"aaaaaaa\tb";
  const CaptionPage first = Layout(text);
  EXPECT_EQ(first.lines, 48);
  EXPECT_EQ(first.lineWidths.back(), 96);
  EXPECT_EQ(first.tabStepsLeft, 2);
  EXPECT_EQ(first.next, text.size() - 1);
  const CaptionPage second = Layout(text, first.next, first.tabStepsLeft);
  ASSERT_EQ(second.drawn.size(), 1u);
  EXPECT_EQ(second.drawn[0].x, 20) << "after the two steps left over";
  EXPECT_EQ(second.lineWidths, std::vector<int>{36});

  const Rendered r = Render(text, 96, 10);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->textLines, 49);
  std::vector<int> widths(47, 12);
  widths.push_back(96);
  widths.push_back(36);
  EXPECT_EQ(HeaderWidths(r.bits), widths);
  // The second page's rows follow the first page's 960 rows of 48 bytes;
  // "b" lights pixels 20-29 of its first 16 rows.
  const std::size_t page2 = 1000 + 960 * 48;
  EXPECT_EQ(r.result->bitsLength, static_cast<int>(page2 + 20 * 48));
  for (int x : {19, 20, 29, 30}) EXPECT_EQ(LitAt(r.bits, page2, x), x >= 20 && x < 30) << x;

  // A text that ends with such a tab still takes its steps: a blank line.
  const std::wstring ending = Repeat(L"a\n", 47) + L"aaaaaaa\t";
  const Rendered blank = Render(ending, 96, 10);
  ASSERT_TRUE(blank.result);
  EXPECT_EQ(blank.result->textLines, 49);
  EXPECT_EQ(HeaderWidths(blank.bits).back(), 24);
}

TEST(CaptionRender, ACaptionWiderThanAPageIsDrawnInStrips) {
  // 40 000 pixels (W = 39 996): strips of 32 760 and 7 236 pixels. The line
  // of 3 280 "a" and a "b" runs across the seam.
  const int width = CaptionWidth(0, 40000);
  ASSERT_EQ(width, 39996);
  FakeTextCanvas canvas(kCaptionMaxWidth, kCaptionPageHeight);
  const Rendered r = Render(std::wstring(3280, L'a') + L"b", width, 20, &canvas);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->textLines, 1);
  EXPECT_EQ(HeaderWidths(r.bits), std::vector<int>{32814});
  EXPECT_EQ(canvas.fills, 2);
  const std::size_t rowBytes = width / 2;
  EXPECT_EQ(r.result->bitsLength, 999900) << "1.25 x 39 996 x 20";
  for (int x : {0, 32759, 32760, 32809}) EXPECT_TRUE(LitAt(r.bits, 1000, x)) << x;
  for (int x : {32810, 39995}) EXPECT_FALSE(LitAt(r.bits, 1000, x)) << x;
  EXPECT_TRUE(LitAt(r.bits, 1000 + 15 * rowBytes, 32800));
  EXPECT_FALSE(LitAt(r.bits, 1000 + 16 * rowBytes, 32800));
  EXPECT_EQ(std::count(r.bits.begin() + 1000 + 20 * rowBytes, r.bits.begin() + 999900, 0),
            static_cast<long>(999900 - 1000 - 20 * rowBytes));
}

TEST(CaptionRender, LineWidthsBeyondSixteenBitsAreLimitedNotWrapped) {
  // A wall 70 002 pixels wide: a line of 7 000 "a" ends at 70 000, its
  // width rounded up to 70 002, which 16 bits would wrap to 4 466.
  const int width = CaptionWidth(0, 70002);
  FakeTextCanvas canvas(kCaptionMaxWidth, kCaptionPageHeight);
  const std::wstring text = std::wstring(7000, L'a') + L"b\n" + std::wstring(6553, L'c') + L"\nd";
  const Rendered r = Render(text, width, 10, &canvas);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->textLines, 4);
  // The widest that fits in steps of 6; 65 532 itself and the narrower lines as they are.
  EXPECT_EQ(HeaderWidths(r.bits), (std::vector<int>{65532, 12, 65532, 12}));
  const CaptionPage page = LayoutCaptionPage(text, 0, 0, width, 20, kCaptionPageHeight, 10, [](wchar_t) { return 10; });
  EXPECT_EQ(page.lineWidths, (std::vector<int>{70002, 12, 65532, 12})) << "the layout keeps the real widths";
}
