// What a drawing view draws, recorded on a canvas: the grid of displays and
// sub-cells at its zoom, bezels, lines, port labels, the selected sub-cell,
// the clock, the cloud-screen picture, and windows brought back onto the wall.
#include <gtest/gtest.h>

#include <cwctype>
#include <optional>

#include "CCardManager.h"
#include "DrawViewCore.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "WallFixture.h"
#include "WallTestSupport.h"
#include "WallZoom.h"

using namespace wall_test;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr CanvasPen kBlackPen{0, 1, kBlack};
constexpr CanvasPen kWhitePen{0, 1, kWhite};
constexpr CanvasPen kDottedWhitePen{2, 1, kWhite};
constexpr CanvasPen kSelectedCellPen{0, 2, 0x1585FF};

// "YYYY-MM-DD <weekday> hh:mm".
bool LooksLikeClock(const std::wstring& text) {
  const std::wstring date = text.substr(0, 11);
  const std::size_t timeAt = text.rfind(L' ');
  if (text.size() < 19 || timeAt == std::wstring::npos || timeAt <= 11) return false;
  const std::wstring time = text.substr(timeAt + 1);
  auto digitsAt = [](const std::wstring& part, std::initializer_list<std::size_t> at) {
    for (std::size_t i : at) {
      if (i >= part.size() || !std::iswdigit(part[i])) return false;
    }
    return true;
  };
  return digitsAt(date, {0, 1, 2, 3, 5, 6, 8, 9}) && date[4] == L'-' && date[7] == L'-' && date[10] == L' ' &&
         time.size() == 5 && digitsAt(time, {0, 1, 3, 4}) && time[2] == L':';
}

// A main screen of 2 x 2 displays of 1920 x 1080 with borders of 20 and 10,
// each split `split` x `split`, with three of its four displays mapped to outputs.
S_SCREEN_PARA TwoByTwoWall(int split) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 2, 2, 22, 20, 10);
  para.LogCols = split;
  para.LogRows = split;
  const int map[] = {2, 2, (1 << 8) | 0, (1 << 8) | 1, (1 << 8) | 2, -1};
  std::copy(std::begin(map), std::end(map), para.PortMap[0]);
  return para;
}

class DrawViewPaint : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    ASSERT_TRUE(wm().SetScreenGroup(0, TwoByTwoWall(2)));
  }

  RecordingCanvas PaintView(DrawViewCore& view, DrawViewPaintFlags flags = {}) {
    RecordingCanvas canvas;
    view.Paint(canvas, 800, 500, flags);
    return canvas;
  }

  std::vector<ShapeRect> Rects(const std::vector<RecordingCanvas::Call>& calls) {
    std::vector<ShapeRect> rects;
    for (const auto& call : calls) rects.push_back(call.rect);
    return rects;
  }

  CCardManager cards;
  RecordingViewWindow window;
};

TEST_F(DrawViewPaint, GridOfDisplaysAndSubCellsAtTheZoom) {
  DrawViewCore view(0, kMainScreen, 0.2f, window, wm(), cards);
  const RecordingCanvas canvas = PaintView(view);
  // Displays of 1960 x 1100 units are 392 x 220 pixels.
  EXPECT_EQ(Rects(canvas.WithPen("rectangle", kWhitePen)), (std::vector<ShapeRect>{{0, 0, 784, 440}}));
  EXPECT_EQ(Rects(canvas.WithPen("line", kWhitePen)), (std::vector<ShapeRect>{{392, 0, 392, 440}, {0, 220, 784, 220}}));
  // One dotted line through the middle of every display each way.
  EXPECT_EQ(Rects(canvas.WithPen("line", kDottedWhitePen)),
            (std::vector<ShapeRect>{{196, 0, 196, 440}, {588, 0, 588, 440}, {0, 110, 784, 110}, {0, 330, 784, 330}}));
  // The bezel band of the first display: from the picture's edge (borders of 4
  // and 2 pixels) out to the display's edge, one pixel a step.
  const std::vector<ShapeRect> bezels = Rects(canvas.WithPen("rectangle", kBlackPen));
  ASSERT_EQ(bezels.size(), 20u);
  EXPECT_EQ(std::vector<ShapeRect>(bezels.begin(), bezels.begin() + 5),
            (std::vector<ShapeRect>{
                {4, 2, 388, 218}, {3, 1, 389, 219}, {2, 0, 390, 220}, {1, 0, 391, 220}, {0, 0, 392, 220}}));
  EXPECT_EQ(bezels[19], (ShapeRect{392, 220, 784, 440}));
  // The selected sub-cell (the first) in orange, one pixel right and down.
  EXPECT_EQ(Rects(canvas.WithPen("rectangle", kSelectedCellPen)), (std::vector<ShapeRect>{{5, 3, 197, 111}}));
}

// Each label stands along the bottom of its display, inside the bezel (2
// pixels at 0.2), where the windows' titles are not, in white outlined in
// black so that a pale window under it does not swallow it.
TEST_F(DrawViewPaint, PortLabelsAlongTheBottomOfMappedDisplaysOnlyOutlinedInBlack) {
  DrawViewCore view(0, kMainScreen, 0.2f, window, wm(), cards);
  const std::vector<RecordingCanvas::Call> texts = PaintView(view).Named("text");
  ASSERT_EQ(texts.size(), 15u);
  const ShapeRect lines[] = {{0, 202, 392, 218}, {392, 202, 784, 218}, {0, 422, 392, 438}};
  const ShapePoint outline[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "label " << i << ", copy " << k);
      const RecordingCanvas::Call& text = texts[5 * i + k];
      EXPECT_EQ(text.text, FormatPortLabel(0, 1, 0, i));
      const ShapeRect& line = lines[i];
      const ShapePoint d = outline[k];
      EXPECT_EQ(text.rect, (ShapeRect{line.left + d.x, line.top + d.y, line.right + d.x, line.bottom + d.y}));
      EXPECT_EQ(text.layout, TextLayout::kSingleLineCentred);
      EXPECT_EQ(text.colour, k == 4 ? kWhite : kBlack);
      EXPECT_EQ(text.font, (CanvasFont{L"宋体", 80}));
    }
  }
}

TEST_F(DrawViewPaint, WhatEachFlagLeavesOut) {
  DrawViewCore view(0, kMainScreen, 0.2f, window, wm(), cards);
  wm().SetShowDate(0, true, 1);
  struct Case {
    const char* name;
    DrawViewPaintFlags flags;
    bool displayLines, labels, selectedCell, clock;
  };
  const Case cases[] = {
      {"plain", {}, true, true, true, true},
      {"playing", {true, true, false, false}, false, false, true, true},
      {"refresh", {true, true, true, false}, false, false, false, true},
      {"snapshot", {false, false, false, true}, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingCanvas canvas = PaintView(view, c.flags);
    EXPECT_EQ(canvas.WithPen("line", kWhitePen).size(), c.displayLines ? 2u : 0u);
    std::size_t labels = 0, clocks = 0;
    for (const auto& text : canvas.Named("text")) {
      if (text.layout == TextLayout::kSingleLineCentred && text.colour == kWhite) ++labels;
      if (text.layout == TextLayout::kSingleLineBottomLeft) {
        ++clocks;
        EXPECT_EQ(text.rect, (ShapeRect{0, 0, 800, 500}));
        EXPECT_TRUE(LooksLikeClock(text.text)) << text.text;
      }
    }
    EXPECT_EQ(labels, c.labels ? 3u : 0u);
    EXPECT_EQ(clocks, c.clock ? 1u : 0u);
    EXPECT_EQ(canvas.WithPen("rectangle", kSelectedCellPen).size(), c.selectedCell ? 1u : 0u);
    // The outline and the sub-cell lines stay.
    EXPECT_EQ(canvas.WithPen("rectangle", kWhitePen).size(), 1u);
    EXPECT_EQ(canvas.WithPen("line", kDottedWhitePen).size(), 4u);
  }
}

TEST_F(DrawViewPaint, NoSubCellLinesWithoutASplitAndNoClockWithoutTheDate) {
  ASSERT_TRUE(wm().SetScreenGroup(0, TwoByTwoWall(1)));
  DrawViewCore view(0, kMainScreen, 0.2f, window, wm(), cards);
  const RecordingCanvas canvas = PaintView(view);
  EXPECT_TRUE(canvas.WithPen("line", kDottedWhitePen).empty());
  for (const auto& text : canvas.Named("text")) EXPECT_NE(text.layout, TextLayout::kSingleLineBottomLeft);
}

TEST_F(DrawViewPaint, NothingButBlackWithoutAGroup) {
  DrawViewCore view(-1, kMainScreen, 0.2f, window, wm(), cards);
  const RecordingCanvas canvas = PaintView(view);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].what, "fill");
  EXPECT_EQ(canvas.calls[0].colour, kBlack);
}

TEST_F(DrawViewPaint, CloudScreenShowsTheEncodersPicture) {
  IP_ENC_PARA encoder{};
  encoder.Type = 2;
  encoder.Mode = 22;  // 1920 x 1080
  std::strcpy(encoder.EncName, "Lobby encoder");
  cards.IpEncoders().push_back(encoder);
  DrawViewCore view(0, kCloudScreenKind, 0.2f, window, wm(), cards);
  for (bool snapshot : {false, true}) {
    SCOPED_TRACE(snapshot);
    const RecordingCanvas canvas = PaintView(view, {false, false, false, snapshot});
    EXPECT_EQ(Rects(canvas.WithPen("rectangle", kWhitePen)), (std::vector<ShapeRect>{{0, 0, 384, 216}}));
    EXPECT_TRUE(canvas.WithPen("rectangle", kBlackPen).empty());
    const auto texts = canvas.Named("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"Lobby encoder");
    EXPECT_EQ(texts[0].rect, (ShapeRect{0, 0, 384, 236}));
    const std::vector<ShapeRect> frame = Rects(canvas.WithPen("rectangle", kSelectedCellPen));
    EXPECT_EQ(frame, snapshot ? std::vector<ShapeRect>() : std::vector<ShapeRect>({{1, 1, 385, 217}}));
  }
}

TEST_F(DrawViewPaint, WindowsThatLeftTheWallComeBackToItsEdge) {
  struct Case {
    ShapeRect stored;
    ShapeRect kept;
  };
  // The wall is 3920 x 2200 units: two displays of 1960 x 1100 each way.
  const Case cases[] = {
      {{10, 100, 64, 300}, {0, 100, 54, 300}},           // right edge below 65: to the left edge
      {{10, 100, 65, 300}, {10, 100, 65, 300}},          // at 65 it stays
      {{100, -40, 500, 64}, {100, 0, 500, 104}},         // bottom edge below 65: to the top
      {{3856, 100, 4300, 500}, {1960, 100, 2404, 500}},  // within 64 of the right end: into the last column
      {{3855, 100, 4300, 500}, {3855, 100, 4300, 500}},  // one unit further left it stays
      {{100, 2136, 500, 2600}, {100, 1100, 500, 1564}},  // within 64 of the bottom: into the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.left << "," << c.stored.top);
    wm().ClearWindows(0, -1);
    ASSERT_TRUE(Add(0, 1, c.stored));
    DrawViewCore view(0, kMainScreen, 0.25f, window, wm(), cards);
    view.SetWindowShapes(wm().GetScreenWindowShapes(0, 0));
    PaintView(view);
    const HStrokeWindow& shape = *(*wm().GetScreenWindowShapes(0, 0))[0];
    EXPECT_EQ(shape.m_rcReal, c.kept);
    EXPECT_EQ(shape.DefiningRect(), (ShapeRect{ZoomRound(c.kept.left, 0.25f), ZoomRound(c.kept.top, 0.25f),
                                               ZoomRound(c.kept.right, 0.25f), ZoomRound(c.kept.bottom, 0.25f)}));
  }
}

// Window 1 lies under window 2, which covers its bottom right: window 1's
// name is drawn only where window 2 leaves it in view, window 2's inside
// itself. Window 2 is the later in the stack, drawn on top.
TEST_F(DrawViewPaint, AWindowsTextsStayUnderTheWindowsAboveIt) {
  wm().ClearWindows(0, -1);
  ASSERT_TRUE(Add(0, 1, {0, 0, 2000, 1100}));
  ASSERT_TRUE(Add(0, 2, {1000, 500, 3000, 1600}));
  DrawViewCore view(0, kMainScreen, 0.25f, window, wm(), cards);
  view.SetWindowShapes(wm().GetScreenWindowShapes(0, 0));
  const RecordingCanvas canvas = PaintView(view);
  const ShapeRect lower = (*wm().GetScreenWindowShapes(0, 0))[0]->DefiningRect();
  const ShapeRect upper = (*wm().GetScreenWindowShapes(0, 0))[1]->DefiningRect();
  ASSERT_TRUE(lower.Intersects(upper));
  std::optional<ShapeRect> clip;
  std::vector<ShapeRect> lowerClips, upperClips;
  for (const RecordingCanvas::Call& call : canvas.calls) {
    if (call.what == "clip") clip = call.rect;
    if (call.what == "unclip") clip.reset();
    if (call.what != "text" || (call.text != L"Window 1" && call.text != L"Window 2")) continue;
    ASSERT_TRUE(clip) << "the name of " << testing::PrintToString(call.text) << " drawn unclipped";
    (call.text == L"Window 1" ? lowerClips : upperClips).push_back(*clip);
  }
  ASSERT_FALSE(lowerClips.empty());
  for (const ShapeRect& part : lowerClips) {
    EXPECT_FALSE(part.Intersects(upper)) << part.left << "," << part.top << "," << part.right << "," << part.bottom;
    EXPECT_EQ(RectMinus(part, {lower}), std::vector<ShapeRect>{}) << "inside window 1";
  }
  EXPECT_EQ(upperClips, std::vector<ShapeRect>{upper});
}

// --- the grid and the sub-cells ----------------------------------------------------------------

TEST_F(DrawViewPaint, GridSizesInSinglePrecision) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 3, 1, 22);  // 1920 x 1080, no borders
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  struct Case {
    float zoom;
    int cellWidth, cellHeight;
  };
  // 1920 x 0.35f is 671.99998... in double but 672 in float.
  for (const Case& c : {Case{0.2f, 384, 216}, Case{0.35f, 672, 378}, Case{0.05f, 96, 54}, Case{1.0f, 1920, 1080}}) {
    SCOPED_TRACE(c.zoom);
    const WallGrid grid = MakeWallGrid(wm(), cards, 0, kMainScreen, c.zoom);
    EXPECT_EQ(grid.cellWidth, c.cellWidth);
    EXPECT_EQ(grid.cellHeight, c.cellHeight);
    EXPECT_EQ(grid.colEdges, (std::vector<int>{0, c.cellWidth, 2 * c.cellWidth, 3 * c.cellWidth}));
    EXPECT_EQ(grid.totalWidth, 3 * c.cellWidth);
  }
}

TEST_F(DrawViewPaint, CustomGridEdgesAreRunningSumsOfRoundedSizes) {
  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1002, 1002, 1500}, {802, 500})));
  const WallGrid grid = MakeWallGrid(wm(), cards, 0, kMainScreen, 0.25f);
  ASSERT_TRUE(grid.custom);
  // 1002 x 0.25 = 250.5 rounds to 251 each; the total rounds the sum instead.
  EXPECT_EQ(grid.colEdges, (std::vector<int>{0, 251, 502, 877}));
  EXPECT_EQ(grid.rowEdges, (std::vector<int>{0, 201, 326}));
  EXPECT_EQ(grid.totalWidth, 876);
  EXPECT_EQ(grid.totalHeight, 326);
  DrawViewCore view(0, kMainScreen, 0.25f, window, wm(), cards);
  ShapeRect r;
  ASSERT_TRUE(view.GetScreenCellRect(4, r));
  EXPECT_EQ(r, (ShapeRect{251, 201, 502, 326}));
  EXPECT_FALSE(view.GetScreenCellRect(6, r));
}

TEST_F(DrawViewPaint, NextCellGoesRoundEachDisplayThenOnToTheNext) {
  DrawViewCore view(0, kMainScreen, 0.2f, window, wm(), cards);
  // 2 x 2 displays split 2 x 2: sub-cells (row, column) 0-3 each way.
  const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0},
                                       {2, 1}, {3, 0}, {3, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {0, 0}};
  ASSERT_EQ(view.SelectedCell(), 0);
  for (std::size_t i = 1; i < std::size(order); ++i) {
    view.SelectNextCell();
    EXPECT_EQ(view.SelectedCell(), (order[i].first << 8) + order[i].second) << "step " << i;
    ShapeRect cell;
    ASSERT_TRUE(view.GetSelectedCellRect(cell));
    const int display = view.GetSelectedScreenIndex();
    EXPECT_EQ(display, order[i].first / 2 * 2 + order[i].second / 2);
    // Display d holds its sub-cell: 20 and 10 units of border, pictures of 960 x 540.
    const int col = order[i].second, row = order[i].first;
    EXPECT_EQ(cell, (ShapeRect{col / 2 * 1960 + 20 + col % 2 * 960, row / 2 * 1100 + 10 + row % 2 * 540,
                               col / 2 * 1960 + 20 + (col % 2 + 1) * 960, row / 2 * 1100 + 10 + (row % 2 + 1) * 540}));
  }
}

}  // namespace
