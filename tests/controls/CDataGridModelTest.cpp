// The grid's structure, geometry, focus, selection and virtual mode.
#include <gtest/gtest.h>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// Checks the grid's state without drawing: row and column counts, fixed cells, sizes, hit testing,
// scrolling, focus, selection and cells supplied by the owner. Tests change the grid through its
// public methods and compare the results with pixel sums worked out from 20-pixel rows and
// 50-pixel columns. Several facts are kept in two places, such as the selection map and the
// selected bit of each cell, and the tests compare both after a change. The recorded rectangles
// and notices add up, so they are cleared before the step being measured.
class GridModel : public ::testing::Test {
 protected:
  // A grid of 20-pixel rows and 50-pixel columns in a 400 x 300 window.
  std::unique_ptr<TestGrid> MakeGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 1) {
    auto grid = std::make_unique<TestGrid>(platform, rows, cols, fixedRows, fixedCols);
    // New rows and columns come with default sizes, 19 and 98 pixels in the first test below, so
    // all are set to the round sizes that the expected coordinates are built on.
    grid->SizeAll(20, 50);
    return grid;
  }
  FakePlatform platform;
};

// Reads the bits cell by cell, fixed cells included, in row order and then column order. The
// result is compared directly with other cell lists, so this order matters.
std::vector<CCellID> CellsWithState(TestGrid& grid, std::uint32_t bit) {
  std::vector<CCellID> cells;
  for (int row = 0; row < grid.GetRowCount(); ++row)
    for (int col = 0; col < grid.GetColumnCount(); ++col)
      if (grid.GetItemState(row, col) & bit) cells.push_back({row, col});
  return cells;
}

}  // namespace

TEST_F(GridModel, RowCountChangesKeepFixedRowsFocusAndModifiedInStep) {
  auto grid = MakeGrid(10, 4, 3, 1);
  // Clears the flag first, so that it shows whether the next call counted as a change.
  grid->SetModified(false);
  EXPECT_TRUE(grid->SetRowCount(10));
  EXPECT_FALSE(grid->GetModified()) << "the same count changes nothing";

  grid->SetFocusCell(5, 2);
  grid->SetItemText(1, 1, L"kept");
  // Cuts below the three fixed rows as well as below the focus row 5, so both have to be corrected
  // along with the count, while the text in row 1 survives.
  EXPECT_TRUE(grid->SetRowCount(2));
  EXPECT_EQ(grid->GetRowCount(), 2);
  EXPECT_EQ(grid->GetFixedRowCount(), 2) << "fixed rows follow the row count down";
  EXPECT_EQ(grid->GetFocusCell(), CCellID()) << "the focus row is gone";
  EXPECT_TRUE(grid->GetModified());
  EXPECT_EQ(grid->GetItemText(1, 1), L"kept");
  EXPECT_EQ(grid->GetCell(2, 0), nullptr);

  EXPECT_TRUE(grid->SetRowCount(5));
  // The rows already there are 20 high, so 19 shows that a new row does not copy its neighbours.
  EXPECT_EQ(grid->GetRowHeight(4), 19) << "new rows take the default cell's height";
  EXPECT_EQ(grid->GetItemState(4, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedCol));
  // The fixed row count stays at 2 after growing again and does not return to 3, so row 4 is fixed
  // only in column 0.
  EXPECT_EQ(grid->GetItemState(4, 1), 0u);
  EXPECT_EQ(grid->GetRowOrder(), (std::vector<int>{0, 1, 2, 3, 4}));

  EXPECT_TRUE(grid->SetColumnCount(6));
  EXPECT_EQ(grid->GetColumnWidth(5), 98) << "new columns take the fixed-column default's width";
  EXPECT_EQ(grid->GetItemState(0, 5), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow));
  EXPECT_FALSE(grid->SetRowCount(-1));
}

TEST_F(GridModel, FixedCountsSetAndClearTheFixedBitsAndColours) {
  auto grid = MakeGrid(2, 3, 0, 1);
  grid->GetCell(1, 2)->SetBackClr(0x123456);
  grid->GetCell(1, 0)->SetTextClr(0x654321);
  grid->SetSelectedRange(0, 1, 1, 2);
  // Makes sure that there is something to clear: rows 0 and 1 by columns 1 and 2.
  ASSERT_EQ(grid->GetSelectedCount(), 4);

  EXPECT_TRUE(grid->SetFixedRowCount(4));
  EXPECT_EQ(grid->GetRowCount(), 4) << "rows are added first";
  EXPECT_EQ(grid->GetSelectedCount(), 0) << "changing fixed rows clears the selection";
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(grid->GetItemState(row, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow | kCellFixedCol));
    EXPECT_EQ(grid->GetItemState(row, 2), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow));
  }
  // Changing the fixed rows resets a cell's own colours to the default, also in (1, 0), which was
  // already fixed by its column.
  EXPECT_EQ(grid->GetCell(1, 2)->GetBackClr(), kClrDefault);
  EXPECT_EQ(grid->GetCell(1, 0)->GetTextClr(), kClrDefault);

  // The reset must work in the other direction too: this colour is set while row 2 is fixed and
  // has to go when the row is released.
  grid->GetCell(2, 2)->SetBackClr(0x111111);
  EXPECT_TRUE(grid->SetFixedRowCount(1));
  EXPECT_EQ(grid->GetItemState(2, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedCol))
      << "still a fixed column: only the fixed-row bit goes";
  EXPECT_EQ(grid->GetItemState(2, 2), 0u);
  EXPECT_EQ(grid->GetCell(2, 2)->GetBackClr(), kClrDefault);
  EXPECT_EQ(grid->GetItemState(0, 2), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow));

  EXPECT_TRUE(grid->SetFixedColumnCount(0));
  // The corner keeps its fixed-row bit, because each direction takes away only its own; (2, 0) had
  // no other reason to be fixed and drops to 0.
  EXPECT_EQ(grid->GetItemState(0, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow));
  EXPECT_EQ(grid->GetItemState(2, 0), 0u);
  // More fixed columns than the three there are, so two are added first, as with the rows above.
  EXPECT_TRUE(grid->SetFixedColumnCount(5));
  EXPECT_EQ(grid->GetColumnCount(), 5);
  EXPECT_EQ(grid->GetItemState(3, 4), static_cast<std::uint32_t>(kCellFixed | kCellFixedCol));
}

TEST_F(GridModel, SizesAreCheckedAndSummed) {
  auto grid = MakeGrid(4, 3);
  // Indexes run from 0 to count - 1, so 4 is the first bad row of four. Setters refuse bad indexes
  // and negative sizes with false, and getters answer a bad index with -1, which no real size can
  // be.
  EXPECT_FALSE(grid->SetRowHeight(4, 10));
  EXPECT_FALSE(grid->SetRowHeight(-1, 10));
  EXPECT_FALSE(grid->SetColumnWidth(1, -5));
  EXPECT_EQ(grid->GetRowHeight(4), -1);
  EXPECT_EQ(grid->GetColumnWidth(-1), -1);
  EXPECT_TRUE(grid->SetRowHeight(0, 30));
  EXPECT_TRUE(grid->SetColumnWidth(2, 0));
  EXPECT_EQ(grid->GetFixedRowHeight(), 30);
  EXPECT_EQ(grid->GetFixedColumnWidth(), 50);
  // 30 for the fixed row plus 3 x 20 is 90. The width is 50 + 50 + 0, as a hidden column adds
  // nothing.
  EXPECT_EQ(grid->GetVirtualHeight(), 90);
  EXPECT_EQ(grid->GetVirtualWidth(), 100);
}

TEST_F(GridModel, HitTestingFollowsFixedHiddenAndScrolledColumns) {
  auto grid = MakeGrid(30, 12);
  grid->SetColumnWidth(3, 0);
  struct Case {
    const char* name;
    int scrollColumns;  // line steps to the right first
    GridPoint point;
    bool allowFixed;
    CCellID expected;
  };
  const Case cases[] = {
      {"left of column 0", 0, {-1, 30}, true, {1, -1}},
      {"above row 0", 0, {60, -1}, true, {-1, 1}},
      {"fixed column", 0, {10, 30}, true, {1, 0}},
      {"fixed column without fixed cells", 0, {10, 30}, false, {1, -1}},
      {"fixed row without fixed cells", 0, {60, 5}, false, {-1, 1}},
      {"first scrolled column", 0, {50, 30}, true, {1, 1}},
      {"last pixel of column 2", 0, {149, 30}, true, {1, 2}},
      {"hidden column 3 is passed over", 0, {150, 30}, true, {1, 4}},
      {"after one column scrolled", 1, {50, 30}, true, {1, 2}},
      {"the hidden column scrolls with the rest", 1, {100, 30}, true, {1, 4}},
      {"after two steps", 2, {50, 30}, true, {1, 4}},
      {"fixed column does not scroll", 2, {49, 30}, true, {1, 0}},
      {"past the last column", 0, {50 + 10 * 50 + 1, 30}, true, {1, -1}},
  };
  for (const Case& c : cases) {
    // Back to the left edge before each case, since the grid and its scroll position are shared.
    grid->OnHScroll(GridScroll::kTop);
    for (int i = 0; i < c.scrollColumns; ++i) grid->OnHScroll(GridScroll::kLineDown);
    // A miss sets only its own axis to -1, so the row is still found left or right of the columns.
    // With column 3 hidden, 150 falls in column 4; two steps scroll columns 1 and 2 away, and
    // column 4 then starts at 50.
    EXPECT_EQ(grid->GetCellFromPt(c.point, c.allowFixed), c.expected) << c.name;
  }

  // Rows likewise, and cells scrolled out have no origin.
  grid->OnHScroll(GridScroll::kTop);
  grid->OnVScroll(GridScroll::kLineDown);
  grid->OnVScroll(GridScroll::kLineDown);
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(3, 1));
  // Two line steps scroll 40 pixels, so rows 1 and 2 are gone and row 3 starts right below the
  // fixed row at y = 20.
  EXPECT_EQ(grid->GetCellFromPt({60, 25}), CCellID(3, 1));
  GridPoint origin;
  EXPECT_FALSE(grid->GetCellOrigin(2, 1, origin));
  EXPECT_TRUE(grid->GetCellOrigin(0, 1, origin)) << "fixed rows are always there";
  GridRect rect;
  ASSERT_TRUE(grid->GetCellRect(4, 2, rect));
  // Row 4 is now second below the fixed row, at 20 + 20 = 40. Right and bottom name the last pixel
  // inside the cell, hence 149 and 59 and not 150 and 60.
  EXPECT_EQ(rect, (GridRect{100, 40, 149, 59}));
}

TEST_F(GridModel, VisibleRangesCountRowsThatStartAndRowsThatEndInside) {
  auto grid = MakeGrid(40, 20);
  // 300 - 15 (horizontal bar) = 285 high: row 13 ends at 280, row 14 starts there and is cut.
  EXPECT_TRUE(grid->horizontal.shown);
  GridRect area;
  // Across it is 400 - 15 = 385 wide: column 6 ends at 350, and column 7 starts there and is cut.
  // The first range counts cells that are cut, the second only whole ones.
  EXPECT_EQ(grid->GetVisibleNonFixedCellRange(&area), CCellRange(1, 1, 14, 7));
  EXPECT_EQ(grid->GetUnobstructedNonFixedCellRange(), CCellRange(1, 1, 13, 6));
  EXPECT_EQ(area, (GridRect{50, 20, 385, 285}));
  // A cell that is only partly in view counts as visible; row 15 would start at 300, below the
  // area.
  EXPECT_TRUE(grid->IsCellVisible(14, 7));
  EXPECT_FALSE(grid->IsCellVisible(15, 1));
}

TEST_F(GridModel, EnsureVisibleScrollsLineByLineAndStopsOnACellLargerThanTheClient) {
  auto grid = MakeGrid(40, 20);
  grid->EnsureVisible(30, 12);
  // Scrolling down stops as soon as the row is whole at the bottom edge, while coming back up
  // leaves the wanted cell at the top left.
  EXPECT_EQ(grid->GetUnobstructedNonFixedCellRange().maxRow, 30) << "just enough";
  EXPECT_EQ(grid->GetUnobstructedNonFixedCellRange().maxCol, 12);
  grid->EnsureVisible(2, 1);
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(2, 1));

  // With both bars shown, 265 by 335 pixels are left for the scrolling cells, so this cell can
  // never be whole in view. Scrolling until it fits would not end.
  grid->SetRowHeight(20, 1000);
  grid->SetColumnWidth(10, 2000);
  grid->EnsureVisible(20, 10);  // must come back
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(20, 10)) << "as much of it as fits";
  grid->EnsureVisible(39, 19);
  EXPECT_TRUE(grid->IsCellVisible(39, 19));
}

TEST_F(GridModel, ScrollBarsAppearOnlyWhereTheCellsDoNotFit) {
  struct Case {
    const char* name;
    int rows, cols, fixedWidth;
    GridScrollBar horizontal, vertical;
  };
  // Fixed row 20 and column 50 (unless given); body rows 20, columns 50; window 400 x 300, bars 15.
  const Case cases[] = {
      {"everything fits", 11, 7, 50, {}, {}},
      {"too tall", 21, 7, 50, {}, {true, 400, 280, 0}},
      {"too wide", 11, 10, 50, {true, 450, 350, 0}, {}},
      {"the horizontal bar makes it too tall", 15, 10, 50, {true, 450, 335, 0}, {true, 280, 265, 0}},
      {"the vertical bar makes it too wide", 21, 8, 50, {true, 350, 335, 0}, {true, 400, 265, 0}},
      {"fixed columns fill the window", 40, 40, 400, {}, {}},
  };
  // The bars depend on each other. 15 rows are exactly 300 high and fit until a horizontal bar
  // takes 15 pixels, leaving a body of 280 in a page of 285 - 20 = 265. Eight columns are 400 wide
  // and are pushed over by the vertical bar in the same way.
  for (const Case& c : cases) {
    auto grid = MakeGrid(c.rows, c.cols);
    grid->SetColumnWidth(0, c.fixedWidth);
    // Measures again with the fixed width of this case. At 400 the fixed column leaves no room for
    // scrolling cells, and then neither bar is shown, however many rows there are.
    grid->ResetScrollBars();
    EXPECT_EQ(grid->horizontal, c.horizontal) << c.name;
    EXPECT_EQ(grid->vertical, c.vertical) << c.name;
  }

  // Positions stay inside the range when the cells shrink, and go with the bar.
  auto grid = MakeGrid(41, 7);
  grid->OnVScroll(GridScroll::kBottom);
  EXPECT_EQ(grid->GetScrollPos32(true), 800 - 280);
  grid->SetRowCount(31);
  // The old position 520 lies past the new end, 600 - 280 = 320, and is pulled back to it. 320 /
  // 20 = 16 rows are scrolled away, so row 17 is on top.
  EXPECT_EQ(grid->vertical.pos, 600 - 280);
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(17, 1));
  grid->SetRowCount(5);
  EXPECT_EQ(grid->vertical, GridScrollBar{});
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(1, 1));
}

TEST_F(GridModel, ScrollStepsAreRowsPagesAndEnds) {
  auto grid = MakeGrid(60, 7);
  grid->SetRowHeight(1, 0);  // hidden: a line step goes by the next shown row
  // The body is now 35 + 57 x 20 = 1175 pixels high, so the last position is 1175 - 280 = 895,
  // where a thumb value of 9999 ends up too.
  grid->SetRowHeight(2, 35);
  struct Step {
    GridScroll code;
    int thumb;
    int expected;
  };
  const Step steps[] = {
      {GridScroll::kLineDown, 0, 35}, {GridScroll::kLineDown, 0, 55},       {GridScroll::kLineUp, 0, 35},
      {GridScroll::kLineUp, 0, 0},    {GridScroll::kLineUp, 0, 0},          {GridScroll::kPageDown, 0, 280},
      {GridScroll::kPageUp, 0, 0},    {GridScroll::kThumbTrack, 9999, 895}, {GridScroll::kThumbPosition, 100, 100},
      {GridScroll::kTop, 0, 0},       {GridScroll::kBottom, 0, 895},
  };
  // The steps build on each other, each starting where the one before stopped. The first line down
  // passes the hidden row and row 2, 35 pixels, and the next adds 20. A thumb position of 100 is
  // kept as it is, although no row starts there.
  for (const Step& step : steps) {
    grid->invalidated.clear();
    grid->wholeInvalidations = 0;
    const int before = grid->GetScrollPos32(true);
    grid->OnVScroll(step.code, step.thumb);
    EXPECT_EQ(grid->GetScrollPos32(true), step.expected) << static_cast<int>(step.code);
    // A jump to either end redraws the whole window. A step that moves nothing, like the second
    // line up at 0, is not checked for redrawing.
    if (step.code == GridScroll::kTop || step.code == GridScroll::kBottom) {
      EXPECT_EQ(grid->wholeInvalidations, 1);
    } else if (before != step.expected) {
      ASSERT_EQ(grid->invalidated.size(), 1u) << static_cast<int>(step.code);
      // 385 leaves out the vertical bar, and 300 is the full height because there is no horizontal
      // bar.
      EXPECT_EQ(grid->invalidated[0], (GridRect{0, 20, 385, 300})) << "only below the fixed rows";
    }
  }
  grid->OnHScroll(GridScroll::kThumbTrack, 200);
  EXPECT_EQ(grid->GetScrollPos32(false), 0) << "no horizontal bar, no horizontal scrolling";
}

TEST_F(GridModel, FocusSkipsFixedCellsAndTheHeadersOfItsRowAndColumnAreRedrawn) {
  auto grid = MakeGrid(6, 6);
  // The call returns the cell that had the focus before, here none, and not the one that gets it.
  // A request for the fixed corner lands on the first cell that is not fixed.
  EXPECT_EQ(grid->SetFocusCell(0, 0), CCellID());
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));
  grid->invalidated.clear();
  EXPECT_EQ(grid->SetFocusCell(3, 1), CCellID(1, 1));
  EXPECT_EQ(CellsWithState(*grid, kCellFocused), (std::vector<CCellID>{{3, 1}}));
  // The old cell, the header of its old row, the new cell and the header of the new row.
  const std::vector<GridRect> expected{{50, 20, 100, 40}, {0, 20, 50, 40}, {50, 60, 100, 80}, {0, 60, 50, 80}};
  // The order counts as well as the rectangles. Right and bottom lie one past the cell here, 100
  // and 40 for cell (1, 1), unlike the inclusive edges of GetCellRect.
  EXPECT_EQ(grid->invalidated, expected);
  grid->SetTrackFocusCell(false);
  grid->invalidated.clear();
  grid->SetFocusCell(3, 2);
  // Without tracking only the old and the new cell are redrawn, and no headers.
  EXPECT_EQ(grid->invalidated.size(), 2u);
  grid->SetFocusCell(-1, -1);
  EXPECT_TRUE(CellsWithState(*grid, kCellFocused).empty());
}

TEST_F(GridModel, SelectionMapAndSelectedBitsMove) {
  auto grid = MakeGrid(6, 6);
  EXPECT_FALSE(grid->GetSelectedCellRange().IsValid());
  // An empty selection gives a minimum at the row and column counts and a maximum of -1, a
  // reversed range that IsValid rejects.
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(6, 6, -1, -1));

  grid->SetSelectedRange(0, 0, 2, 2);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 2, 2)) << "ranges start below the fixed cells";
  // The selection map and the selected bits are two records of the same thing, so they must list
  // the same cells.
  EXPECT_EQ(CellsWithState(*grid, kCellSelected), grid->GetSelectedCells());

  // Setting the bit through the item state also enters the cell in the map, making 4 + 1 = 5;
  // setting the state to 0 takes it out again.
  grid->SetItemState(4, 4, kCellSelected);
  EXPECT_EQ(grid->GetSelectedCount(), 5);
  grid->SetItemState(4, 4, 0);
  // Without further arguments a new range replaces the old one: of the earlier cells only (2, 2)
  // stays, because it lies in both.
  grid->SetSelectedRange(2, 2, 3, 3);
  EXPECT_EQ(grid->GetSelectedCells(), (std::vector<CCellID>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
  grid->SetSelectedRange(2, 2, 2, 3, false, false);
  EXPECT_EQ(grid->GetSelectedCells(), (std::vector<CCellID>{{3, 2}, {3, 3}})) << "deselecting a range";
  EXPECT_EQ(CellsWithState(*grid, kCellSelected), grid->GetSelectedCells());

  grid->SetFixedColumnsInSelection(true);
  grid->SetSelectedRange(1, 0, 1, 0);
  EXPECT_EQ(grid->GetSelectedCells(), (std::vector<CCellID>{{1, 0}}));

  // Switching selection off both drops the present cells and makes later ranges do nothing.
  grid->EnableSelection(false);
  EXPECT_EQ(grid->GetSelectedCount(), 0);
  grid->SetSelectedRange(1, 1, 2, 2);
  EXPECT_EQ(grid->GetSelectedCount(), 0);
  EXPECT_FALSE(grid->IsCellSelected(1, 1));

  grid->EnableSelection(true);
  grid->SetSelectedRange(1, 1, 2, 2);
  grid->DeleteAllItems();
  EXPECT_EQ(grid->GetRowCount(), 0);
  EXPECT_EQ(grid->GetFixedColumnCount(), 0);
  EXPECT_EQ(grid->GetSelectedCount(), 0);
  EXPECT_EQ(grid->GetFocusCell(), CCellID());
  EXPECT_TRUE(grid->GetModified());
}

TEST_F(GridModel, SelectionHelpersSpanFromTheAnchor) {
  auto grid = MakeGrid(8, 8);
  grid->OnLButtonDown({75, 50}, kModNone);  // (2, 1) becomes the anchor
  grid->OnLButtonUp({75, 50});
  grid->SelectCells({3, 3});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 1, 3, 3));
  // The row of the given cell counts, not its column: rows 2 to 4 are selected across all columns
  // that are not fixed, 1 to 7.
  grid->SelectRows({4, 5});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 1, 4, 7));
  grid->SelectColumns({4, 2});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 7, 2));
  grid->SetSingleColSelection(true);
  // Single selection ignores the anchor column 1 and takes column 3 alone. The rows below do the
  // same with list mode on.
  grid->SelectColumns({4, 3});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 3, 7, 3));
  grid->SetListMode(true);
  grid->SetSingleRowSelection(true);
  grid->SelectRows({5, 5});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(5, 1, 5, 7));
  grid->SelectAllCells();
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 7, 7));
  grid->SelectCells({0, 3});
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 7, 7)) << "a fixed cell selects nothing";
}

TEST_F(GridModel, VirtualCellsComeFromTheOwnerThroughTheOrderVectors) {
  auto grid = MakeGrid(0, 0, 0, 0);
  grid->SetVirtualMode(true);
  // More than 65536 rows, so that two rows with equal low 16 bits can be compared further down.
  // The fixed counts follow once there are rows and columns to fix.
  grid->SetRowCount(70000);
  grid->SetColumnCount(3);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(1);

  // No callback: the owner is asked with the physical row and column.
  grid->fill = [](GV_DISPINFO& info) { info.item.text = std::to_wstring(info.item.row * 10 + info.item.col); };
  // The setup may have asked the owner for cells, and only the request of the next line is to be
  // compared.
  grid->notices.clear();
  CDataGridCellBase* cell = grid->GetCell(7, 2);
  ASSERT_NE(cell, nullptr);
  // Row 7 x 10 + column 2 makes 72. The text has to be read before the next GetCell, which hands
  // out the same object again.
  EXPECT_EQ(cell->GetText(), L"72");
  EXPECT_EQ(grid->notices, (std::vector<Notice>{{LVN_GETDISPINFO, 7, 2}}));
  EXPECT_EQ(cell, grid->GetCell(8, 1)) << "one scratch cell per grid";
  EXPECT_FALSE(grid->SetItemText(1, 1, L"x")) << "virtual cells hold no text";

  // The fixed bits overlap and are OR'd: the corner is 0x70, never 0x80 (modified).
  EXPECT_EQ(grid->GetItemState(0, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow | kCellFixedCol));
  EXPECT_EQ(grid->GetItemState(0, 1), static_cast<std::uint32_t>(kCellFixed | kCellFixedRow));
  EXPECT_EQ(grid->GetItemState(2, 0), static_cast<std::uint32_t>(kCellFixed | kCellFixedCol));
  grid->SetFocusCell(3, 2);
  EXPECT_EQ(grid->GetItemState(3, 2), static_cast<std::uint32_t>(kCellFocused));

  // Cells 65536 rows apart are different cells.
  grid->SetItemState(65537, 1, kCellSelected);
  EXPECT_TRUE(grid->IsCellSelected(65537, 1));
  EXPECT_FALSE(grid->IsCellSelected(1, 1));
  EXPECT_EQ(grid->GetItemState(65537, 1), static_cast<std::uint32_t>(kCellSelected));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(65537, 1, 65537, 1));
  // Row 65537 no longer exists. Its entry must go too, or the count would include a cell that
  // nobody can reach.
  grid->SetRowCount(60000);
  EXPECT_EQ(grid->GetSelectedCount(), 0) << "selections of removed rows go with them";

  // A callback takes the owner's place; the row order maps display rows.
  static int calls = 0;
  grid->SetCallbackFunc(
      [](GV_DISPINFO* info, std::intptr_t word) {
        ++calls;
        info->item.text = L"row " + std::to_wstring(info->item.row) + L" word " + std::to_wstring(word);
        return true;
      },
      99);
  // The comparison gets row numbers and puts the larger first, so an ascending sort reverses rows
  // 1 to 59999 while the fixed row 0 stays in place.
  grid->SetVirtualCompare([](int a, int b) { return a > b; });
  ASSERT_TRUE(grid->SortItems(1, true));
  grid->notices.clear();
  calls = 0;
  EXPECT_EQ(grid->GetItemText(1, 1), L"row 59999 word 99");
  EXPECT_EQ(grid->GetItemText(59999, 1), L"row 1 word 99");
  EXPECT_EQ(grid->GetItemText(0, 1), L"row 0 word 99") << "fixed rows keep their place";
  EXPECT_TRUE(grid->notices.empty());
  // One call for each of the three reads, and no notice to the owner while the callback is set.
  EXPECT_EQ(calls, 3);
}

TEST_F(GridModel, RowOrderFollowsTheOwnersInsertedAndRemovedRows) {
  auto grid = MakeGrid(0, 0, 0, 0);
  grid->SetVirtualMode(true);
  grid->SetRowCount(5);
  grid->SetColumnCount(1);
  grid->SetVirtualCompare([](int a, int b) { return a > b; });
  ASSERT_TRUE(grid->SortItems(0, true));
  ASSERT_EQ(grid->GetRowOrder(), (std::vector<int>{4, 3, 2, 1, 0}));
  // One row is inserted as physical row 2: entries of 2 and more go up by one, giving 5, 4, 3, 1,
  // 0, and the new 2 goes in at index 2.
  grid->UpdateRowOrder(2, 1);
  EXPECT_EQ(grid->GetRowOrder(), (std::vector<int>{5, 4, 2, 3, 1, 0}));
  // Removing works by physical number, not by place: the entry 1 is dropped and the larger ones go
  // down by one, so 5, 4, 2, 3, 0 becomes 4, 3, 1, 2, 0.
  grid->UpdateRowOrder(1, -1);
  EXPECT_EQ(grid->GetRowOrder(), (std::vector<int>{4, 3, 1, 2, 0}));
}
