// Where windows may stand and where they end up: cells under points, the
// per-cell window limit, snapping, fitting, growing and the shapes' bookkeeping.
#include <gtest/gtest.h>

#include "WallFixture.h"

namespace {

// Two by two displays of 1920 x 1080 on the main screen.
S_SCREEN_PARA UniformWall(int lrBorder = 0, int splitCols = 1, int splitRows = 1) {
  S_SCREEN_PARA para = EmptyPara();
  // The top and bottom borders stay 0, so a border shifts x only: the first cell starts at
  // lrBorder and the next one 1920 + 2 x lrBorder further on.
  SetUniformScreen(para, 0, 2, 2, 22, lrBorder, 0);
  para.LogCols = splitCols;
  para.LogRows = splitRows;
  return para;
}

}  // namespace

using WindowPlacement = WallTest;

TEST_F(WindowPlacement, SnapsToCellEdgesOnTheUniformGrid) {
  struct Case {
    const char* what;
    int border;
    ShapeRect dragged;
    bool keepSize, fine;
    ShapeRect snapped;
  };
  // Without the fine flag an edge 50 away still snaps and one 100 away does not; with it only
  // about 5 is bridged. When the size is kept, one snapping edge carries the opposite one along:
  // 1900 goes to 1920, so 500 becomes 520. A window starting left of the screen is pushed in whole
  // even when resizing is allowed, and one starting past the last column goes to that column's
  // left edge.
  const Case cases[] = {
      {"all edges near a cell", 0, {30, 20, 1900, 1060}, false, false, {0, 0, 1920, 1080}},
      {"the same with the fine flag", 0, {30, 20, 1900, 1060}, false, true, {30, 20, 1900, 1060}},
      {"fine flag, edges within 5", 0, {3, 1082, 1917, 2156}, false, true, {0, 1080, 1920, 2160}},
      {"far from every edge", 0, {100, 100, 1100, 700}, true, false, {100, 100, 1100, 700}},
      {"dragged near the next cell keeps its size", 0, {1880, 50, 2880, 650}, true, false, {1920, 0, 2920, 600}},
      {"right edge pulls a kept size along", 0, {500, 0, 1900, 500}, true, false, {520, 0, 1920, 500}},
      {"right edge resizes otherwise", 0, {500, 0, 1900, 500}, false, false, {500, 0, 1920, 500}},
      {"left edge lands on the border", 10, {15, 15, 1000, 600}, false, false, {10, 0, 1000, 600}},
      {"left of the screen", 0, {-500, 0, 50, 300}, false, false, {0, 0, 550, 300}},
      {"past the last column", 0, {3850, 0, 4850, 500}, true, false, {1920, 0, 2920, 500}},
  };
  for (const Case& c : cases) {
    // The border differs between cases, so the grid is set anew for each, and the window is then
    // added at the place it is dragged from.
    ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall(c.border)));
    wm().ClearWindows(0, -1);
    ASSERT_TRUE(Add(0, 1, c.dragged));
    ShapeRect out;
    ASSERT_TRUE(wm().SnapWindowRect(0, 0, 0, c.dragged.left, c.dragged.top, c.dragged.right, c.dragged.bottom, out,
                                    1, c.keepSize, c.fine))
        << c.what;
    EXPECT_EQ(out, c.snapped) << c.what;
    // The snapped rectangle is both returned and stored in the window, so a caller does not have
    // to move the window itself.
    EXPECT_EQ(Window(0, 1)->m_rcReal, c.snapped) << c.what;
  }
  ShapeRect out;
  EXPECT_FALSE(wm().SnapWindowRect(0, 0, 0, 0, 0, 10, 10, out, 99, false, false));  // no such shape
}

TEST_F(WindowPlacement, SnapsToCustomColumnsAndRows) {
  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1000, 2000}, {500, 600})));
  struct Case {
    ShapeRect dragged;
    bool fine;
    ShapeRect snapped;
  };
  // The edges to snap to are 0, 1000 and 3000 across and 0, 500 and 1100 down. In the second case
  // the near edges move by 40 and 20 and take the far ones with them, which is why 2900 becomes
  // 2860. The last two cases differ only in the flag: a gap of 10 is too wide for the fine one.
  const Case cases[] = {
      {{20, 30, 990, 480}, false, {0, 0, 1000, 500}},
      {{1040, 520, 2900, 1000}, false, {1000, 500, 2860, 980}},  // far edges too far to snap
      {{1003, 498, 2997, 1098}, true, {1000, 500, 3000, 1100}},
      {{1010, 500, 2990, 1100}, true, {1010, 500, 2990, 1100}},
      {{1010, 500, 2990, 1100}, false, {1000, 500, 3000, 1100}},
  };
  // One small window serves all the cases. The result follows from the rectangle passed in, not
  // from where the window stood before.
  ASSERT_TRUE(Add(0, 1, {0, 0, 10, 10}));
  for (const Case& c : cases) {
    ShapeRect out;
    ASSERT_TRUE(wm().SnapWindowRect(0, 0, 0, c.dragged.left, c.dragged.top, c.dragged.right, c.dragged.bottom, out,
                                    -1, false, c.fine));
    EXPECT_EQ(out, c.snapped) << c.dragged.left << (c.fine ? " fine" : "");
  }
}

TEST_F(WindowPlacement, PointsFindTheirCellAndSubCellOnCustomSizes) {
  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1000, 2000, 500}, {400, 800}, 2, 2)));
  struct Case {
    int x, y;
    double zoom;
    int row, col, subRow, subCol;
  };
  // An edge belongs to the cell that starts there: 999 is in column 0, 1000 in column 1. Sub-cells
  // are numbered across the whole wall, so column 1 begins with sub-column 2, and x 2000, halfway
  // through its 2000, falls in sub-column 3. Points are divided by the zoom first: 499 at 0.5 is
  // 998 and stays in column 0, while 500 is 1000.
  const Case cases[] = {
      {0, 0, 1.0, 0, 0, 0, 0},      {999, 399, 1.0, 0, 0, 1, 1},  {1000, 400, 1.0, 1, 1, 2, 2},
      {1500, 100, 1.0, 0, 1, 0, 2}, {2000, 600, 1.0, 1, 1, 2, 3}, {3499, 1199, 1.0, 1, 2, 3, 5},
      {499, 199, 0.5, 0, 0, 1, 1},  {500, 200, 0.5, 1, 1, 2, 2},  {1500, 0, 0.5, 0, 2, 0, 4},
  };
  for (const Case& c : cases) {
    int row = -1, col = -1, subRow = -1, subCol = -1;
    wm().PointToCell(0, c.x, c.y, c.zoom, 2, 3, row, col);
    wm().PointToSubCell(0, c.x, c.y, c.zoom, 2, 3, 2, 2, subRow, subCol);
    EXPECT_EQ((std::vector<int>{row, col, subRow, subCol}), (std::vector<int>{c.row, c.col, c.subRow, c.subCol}))
        << c.x << "," << c.y << " at " << c.zoom;
  }
  int row = -1, col = -1;
  wm().PointToCell(0, 5000, 5000, 1.0, 2, 3, row, col);  // beyond the grid: the last cell tried
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
  // Sub-column 3 is the second half of column 1, so it starts at 1000 + 1000. Each column is split
  // by its own width, which makes the steps uneven.
  EXPECT_EQ(wm().GetSubColX(0, 3), 2000);
  EXPECT_EQ(wm().GetSubColX(0, 4), 3000);
  EXPECT_EQ(wm().GetSubRowY(0, 1), 200);
}

TEST_F(WindowPlacement, NoSplitAndNoCellsDivideNothing) {
  // Custom columns of width 0 and a split of 0.
  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({0, 0}, {0, 0}, 0, 0)));
  int subRow = -1, subCol = -1;
  wm().PointToSubCell(0, 10, 10, 1.0, 2, 2, 0, 0, subRow, subCol);
  // The point lies past both columns of width 0 and so ends in the last one, index 1. A split of 0
  // then gives the same answer as a split of 1.
  EXPECT_EQ(subCol, 1);
  EXPECT_EQ(wm().GetSubColX(0, 1), 0);
  ShapeRect r;
  EXPECT_TRUE(wm().GetCellRangeRect(0, 0, 0, 0, 0, 0, r));
  ASSERT_TRUE(Add(0, 1, {0, 0, 100, 100}));
  EXPECT_TRUE(wm().EnlargeWindowToCells(0, 0, 0, 1));

  // A screen that is not in use has no cells.
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 2, 2);
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  ASSERT_TRUE(Add(3, 2, {0, 0, 100, 100}));
  ShapeRect out;
  // Snapping succeeds without a grid and still moves the window, from its first place to the
  // rectangle passed in. Enlarging and fitting need cells to work out a target, so they report
  // failure and leave the window where it is.
  EXPECT_TRUE(wm().SnapWindowRect(0, 3, 0, 5, 5, 90, 90, out, 2, false, false));
  EXPECT_EQ(out, (ShapeRect{5, 5, 90, 90}));  // nothing to snap to
  EXPECT_FALSE(wm().EnlargeWindowToCells(0, 3, 0, 2));
  EXPECT_FALSE(wm().FitWindowToScreen(0, 3, 0, 2));
  EXPECT_EQ(Window(3, 2)->m_rcReal, (ShapeRect{5, 5, 90, 90}));
}

TEST_F(WindowPlacement, SubCellsShareTheRemainderWithTheLast) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall(10, 7, 1)));
  std::vector<int> widths;
  // 1920 / 7 is 274 with 2 left over, so six sub-cells are 274 wide and the last takes 1920 - 6 x
  // 274 = 276. Without that the sub-cells would end 2 short of the display's edge. The split
  // covers the 1920 of the display, not its borders.
  for (int sub = 0; sub < 7; ++sub) {
    ShapeRect r;
    ASSERT_TRUE(wm().GetCellRangeRect(0, 0, 1, 1, sub, 0, r));
    widths.push_back(r.Width());
    if (sub == 1) {
      EXPECT_EQ(r, (ShapeRect{10 + 1940 + 274, 1080, 10 + 1940 + 548, 2160}));
    }
  }
  EXPECT_EQ(widths, (std::vector<int>{274, 274, 274, 274, 274, 274, 276}));
}

TEST_F(WindowPlacement, SixteenWindowsFillACell) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall()));
  for (int id = 1; id <= 16; ++id) ASSERT_TRUE(Add(0, id, {10 + id, 10, 500 + id, 500}));
  // A window of exactly one cell counts only for its own cell: the margins leave out the ones it touches.
  ASSERT_TRUE(Add(0, 20, {1920, 0, 3840, 1080}));
  ASSERT_TRUE(Add(0, 21, {0, 1080, 1920, 2160}));
  EXPECT_TRUE(shell_.notices.empty());

  // The check comes before the window is made: a refusal raises one notice and leaves no shape
  // behind.
  EXPECT_FALSE(Add(0, 17, {100, 100, 300, 300}));
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_EQ(shell_.notices[0].code, MFN_LOG_ERROR);
  EXPECT_EQ(std::get<std::wstring>(shell_.notices[0].payload),
            L"[12:34:56:789] The window counts of one screen: 16!");
  EXPECT_EQ(Window(0, 17), nullptr);
  // A window across both top cells is refused too; one on the other cells is not.
  EXPECT_FALSE(Add(0, 18, {1000, 0, 3000, 500}));
  EXPECT_TRUE(Add(0, 19, {1920, 1080, 2500, 1500}));

  // Moving one of the sixteen within its cell: the selected window is left out of the count.
  Deselect(0);
  Window(0, 3)->m_bSelected = 1;
  EXPECT_FALSE(wm().ExceedsWindowLimit(0, 0, 600, 600, 200, 200, true));
  EXPECT_TRUE(wm().ExceedsWindowLimit(0, 0, 600, 600, 200, 200, false));
  Window(0, 3)->m_bSelected = 0;
  EXPECT_FALSE(wm().FitWindowToScreen(0, 0, 0, 20));  // the whole screen covers the full cell
  EXPECT_EQ(Window(0, 20)->m_rcReal, (ShapeRect{1920, 0, 3840, 1080}));
}

TEST_F(WindowPlacement, FitAndEnlarge) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall(10, 2, 2)));
  ASSERT_TRUE(Add(0, 1, {500, 500, 600, 600}));
  EXPECT_TRUE(wm().FitWindowToScreen(0, 0, 0, 1));
  // Fitting runs from the first display's left edge to the last one's right edge: 10, and 10 +
  // 1940 + 1920 = 3870. The outermost borders stay outside.
  EXPECT_EQ(Window(0, 1)->m_rcReal, (ShapeRect{10, 0, 3870, 2160}));

  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall(0, 2, 2)));
  struct Case {
    ShapeRect before, after;
  };
  // A split of 2 x 2 makes sub-cells of 960 x 540. A window whose edges all lie on their lines
  // grows by one on each side; otherwise its edges only move out to the nearest lines, so 800
  // becomes 960 and 400 becomes 540.
  const Case cases[] = {
      {{960, 540, 1920, 1080}, {0, 0, 2880, 1620}},  // aligned: one more sub-cell on each side
      {{100, 100, 800, 400}, {0, 0, 960, 540}},       // unaligned: out to the sub-cells it touches
      {{2000, 1200, 3830, 2150}, {1920, 1080, 3840, 2160}},  // near the edge of the screen: clamped
  };
  for (const Case& c : cases) {
    Window(0, 1)->m_rcReal = c.before;
    EXPECT_TRUE(wm().EnlargeWindowToCells(0, 0, 0, 1));
    EXPECT_EQ(Window(0, 1)->m_rcReal, c.after) << c.before.left;
  }

  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1000, 2000}, {500, 600}, 2, 2)));
  // Sub-columns start at 0, 500, 1000 and 2000 and sub-rows at 0, 250, 500 and 800, so this window
  // is aligned. It grows by the size of each neighbour: 500 to the left but 1000 to the right, 250
  // up and 300 down.
  Window(0, 1)->m_rcReal = {1000, 500, 2000, 800};
  EXPECT_TRUE(wm().EnlargeWindowToCells(0, 0, 0, 1));
  EXPECT_EQ(Window(0, 1)->m_rcReal, (ShapeRect{500, 250, 3000, 1100}));
  EXPECT_TRUE(wm().FitWindowToScreen(0, 0, 0, 1));
  EXPECT_EQ(Window(0, 1)->m_rcReal, (ShapeRect{0, 0, 3000, 1100}));
  EXPECT_FALSE(wm().EnlargeWindowToCells(0, 0, 0, 42));
}

TEST_F(WindowPlacement, ShapesAreMadeNumberedReplacedAndRemoved) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall()));
  for (int id : {1, 2, 4}) ASSERT_TRUE(Add(0, id, {0, 0, 100, 100}));
  int free = 0;
  // The lowest unused number is given out, not the highest plus one. A window added with -1 takes
  // it but goes to the end of the list, so list order and numbers differ from here on.
  ASSERT_TRUE(wm().GetFreeShapeId(0, 0, 0, free));
  EXPECT_EQ(free, 3);
  ASSERT_TRUE(Add(0, -1, {0, 0, 50, 50}));
  EXPECT_EQ(IdsOf(0), (std::vector<int>{1, 2, 4, 3}));

  const HStrokeWindow& first = *Window(0, 1);
  EXPECT_EQ(first.m_crPenColor, 0x414243u);  // random 1, 2, 3: each channel 64 more
  EXPECT_EQ(first.m_nPenWidth, 1);
  EXPECT_EQ(first.m_nKind, 6);
  EXPECT_EQ(first.m_points, (std::vector<ShapePoint>{{0, 0}, {100, 100}}));
  EXPECT_EQ(first.m_bSelected, 1);

  // The same number again replaces the window in its place.
  ASSERT_TRUE(Add(0, 2, {200, 200, 300, 300}, 1));
  EXPECT_EQ(IdsOf(0), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(Window(0, 2)->m_rcReal, (ShapeRect{200, 200, 300, 300}));
  // The stack position is kept along with the place in the list, so replacing a window does not
  // bring it to the front.
  EXPECT_EQ(Window(0, 2)->m_nZIndex, 2);
  EXPECT_EQ(Window(0, 2)->m_nContentMode, 1);

  Deselect(0);
  EXPECT_EQ(wm().GetSelectedShapeId(0, 0, 0), 0);
  Window(0, 4)->m_bSelected = 1;
  EXPECT_EQ(wm().GetSelectedShapeId(0, 0, 0), 4);
  // Here -1 stands for the selected window, number 4. The stack positions are closed up
  // afterwards: window 3 moves from 4 to 3, leaving no gap. With nothing selected, the same call
  // returns false.
  EXPECT_TRUE(wm().RemoveWindow(0, 0, 0, -1));
  EXPECT_EQ(IdsOf(0), (std::vector<int>{1, 2, 3}));
  std::vector<int> stack;
  for (auto& shape : *wm().GetScreenWindowShapes(0, 0)) stack.push_back(shape->m_nZIndex);
  EXPECT_EQ(stack, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(wm().RemoveWindow(0, 0, 0, -1));

  // Drawn at zoom 2, as a zoomed-in view places them: the windows' places on
  // the wall decide, not where the drawing shows them.
  for (int id : {1, 2, 3}) {
    const ShapeRect real = Window(0, id)->m_rcReal;
    Window(0, id)->SetFromRect({real.left * 2, real.top * 2, real.right * 2, real.bottom * 2});
  }
  // On the wall, window 1 reaches 100 and window 2 starts at 200, so both meet the rectangle,
  // while window 3 ends at 50. By the doubled drawings, windows 1 and 3 would meet it instead. The
  // count would be 2 either way, so the number left over is what tells them apart.
  EXPECT_EQ(wm().RemoveWindowsInRect(0, 0, {90, 90, 250, 250}), 2);  // windows 1 and 2 meet it, 3 does not
  EXPECT_EQ(IdsOf(0), (std::vector<int>{3}));
  EXPECT_FALSE(wm().AddWindow(0, 0, 7, 1, {}));  // no such list
}

TEST_F(WindowPlacement, CaptionsAreFoundBySelectionAndPlace) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall()));
  ASSERT_TRUE(Add(0, -1, {0, 0, 500, 100}, 2));
  ASSERT_TRUE(Add(0, -1, {0, 900, 500, 1000}, 2));
  auto& captions = *wm().GetCaptionShapes(0);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[1]->m_nWindowId, 2);
  // Both captions are selected after being added. Clearing the first makes the second the only one
  // that the name and text calls can mean.
  captions[0]->m_bSelected = 0;
  captions[1]->m_strName = L"Ticker";
  EXPECT_EQ(wm().GetSelectedCaptionName(0), L"Ticker");
  wm().SetSelectedCaptionsText(0, L"Welcome");
  EXPECT_EQ(captions[1]->m_strPicture, L"Welcome");
  EXPECT_TRUE(wm().CaptionIntersects(0, {400, 50, 600, 60}));
  // The first caption ends at x 500, where this rectangle begins: a shared edge is no
  // intersection.
  EXPECT_FALSE(wm().CaptionIntersects(0, {500, 0, 600, 100}));
}

TEST_F(WindowPlacement, CaptionsAndPicturesSnapToTheCellsOfTheirScreenOnly) {
  ASSERT_TRUE(wm().SetScreenGroup(0, UniformWall()));
  ASSERT_TRUE(Add(0, -1, {0, 0, 10, 10}, 2));
  ASSERT_TRUE(Add(0, -1, {0, 0, 10, 10}, 3));
  const int captionId = wm().GetCaptionShapes(0)->back()->m_nWindowId;
  const int pictureId = wm().GetBackgroundShapes(0)->back()->m_nWindowId;
  struct Case {
    int screen;
    ShapeRect snapped;
  };
  // The main screen has cells; the cloud screen (5) and numbers outside the
  // four screens have none, and leave the rectangle as dragged.
  const Case cases[] = {{0, {0, 0, 1920, 1080}},
                        {5, {30, 20, 1900, 1060}},
                        {4, {30, 20, 1900, 1060}},
                        {-1, {30, 20, 1900, 1060}},
                        {1000, {30, 20, 1900, 1060}}};
  // Captions and pictures are listed per group, not per screen, so the shape is found whatever the
  // screen number is. The number only chooses the grid, and a number without one must not be used
  // to look up cells.
  for (const auto& [kind, id] : {std::pair{2, captionId}, std::pair{3, pictureId}}) {
    for (const Case& c : cases) {
      ShapeRect out;
      ASSERT_TRUE(wm().SnapWindowRect(0, c.screen, kind, 30, 20, 1900, 1060, out, id, false, false))
          << "kind " << kind << ", screen " << c.screen;
      EXPECT_EQ(out, c.snapped) << "kind " << kind << ", screen " << c.screen;
    }
  }
}
