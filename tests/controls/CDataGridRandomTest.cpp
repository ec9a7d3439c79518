// Random steps with a fixed seed: counts, sizes, texts, selections, focus,
// sorts, scrolling, clicks, drags, header columns dropped elsewhere and keys.
// After every step the grid must still hold together.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// The walk's grid: a header column dragged goes the real way, and the drag
// drops it where `dropAt` says.
class WalkingGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;
  void OnBeginDrag() override { CDataGridCore::OnBeginDrag(); }
  // Runs a whole drag in one call: enter, over and drop, each at `dropAt`, before it returns. A
  // drag that is not of a column ends as kDropNone without touching the grid, so cell contents are
  // not moved by the walk.
  int WindowDoDragDrop(const std::wstring&, bool column) override {
    if (!column) return kDropNone;
    OnDragEnter(false, kModNone, dropAt);
    OnDragOver(false, kModNone, dropAt);
    return OnDrop(L"", kDropMove, dropAt) ? kDropMove : kDropNone;
  }
  // Must be set before the drag begins, as WindowDoDragDrop reads it at once.
  GridPoint dropAt;
};

// Why the grid does not hold together, or empty when it does.
std::string Broken(TestGrid& grid) {
  // Findings are gathered rather than returned at the first one, so a failed step reports the
  // faults together.
  std::ostringstream why;
  const int rows = grid.GetRowCount();
  const int cols = grid.GetColumnCount();
  if (grid.GetFixedRowCount() > rows || grid.GetFixedColumnCount() > cols) why << "fixed counts beyond the counts; ";
  if (static_cast<int>(grid.GetRowOrder().size()) != rows) why << "row order of " << grid.GetRowOrder().size() << "; ";
  if (static_cast<int>(grid.GetColumnOrder().size()) != cols) why << "column order of " << grid.GetColumnOrder().size();
  // One past the last row or column, and row -1, must give null. This holds for an empty grid too,
  // where the first of these is cell (0,0).
  if (grid.GetCell(rows, 0) || grid.GetCell(0, cols) || grid.GetCell(-1, 0)) why << "cells outside the counts; ";

  // Filled row by row and, within a row, by column. The comparison with GetSelectedCells below is
  // of sequences, so it checks that order as well as the members.
  std::vector<CCellID> selected;
  int focused = 0;
  for (int row = 0; row < rows; ++row) {
    if (grid.GetRowHeight(row) < 0) why << "row " << row << " without a height; ";
    for (int col = 0; col < cols; ++col) {
      CDataGridCellBase* cell = grid.GetCell(row, col);
      if (!cell) {
        why << "no cell at " << row << "," << col << "; ";
        continue;
      }
      const std::uint32_t state = cell->GetState();
      const bool fixedRow = row < grid.GetFixedRowCount();
      const bool fixedCol = col < grid.GetFixedColumnCount();
      // With one fixed row and one fixed column, (0,0) needs all three bits, (0,3) kCellFixed and
      // kCellFixedRow, and (2,3) none. Comparing for equality catches a stale bit as well as a
      // lost one, for instance after the fixed counts change.
      const std::uint32_t fixedBits =
          (fixedRow ? kCellFixed | kCellFixedRow : 0) | (fixedCol ? kCellFixed | kCellFixedCol : 0);
      if ((state & (kCellFixed | kCellFixedRow | kCellFixedCol)) != fixedBits)
        why << "fixed bits " << (state & 0x70) << " at " << row << "," << col << "; ";
      if (state & kCellSelected) selected.push_back({row, col});
      if (state & kCellFocused) {
        ++focused;
        if (grid.GetFocusCell() != CCellID(row, col)) why << "focus bit away from the focus cell; ";
      }
    }
  }
  if (selected != grid.GetSelectedCells()) why << "selection map and selected bits differ; ";
  // Exactly one focused cell while there is a focus cell, none otherwise.
  if (focused != (grid.IsValid(grid.GetFocusCell()) ? 1 : 0)) why << focused << " focused cells; ";
  // A focus cell that is not valid has to equal the default CCellID; a leftover position in a
  // removed row or column does not pass.
  if (!grid.IsValid(grid.GetFocusCell()) && grid.GetFocusCell() != CCellID()) why << "a focus cell outside the grid; ";
  // The cached value is read first: the call with true may renew the cache, and then the two could
  // no longer differ.
  const CCellID cached = grid.GetTopleftNonFixedCell();
  const CCellID fresh = grid.GetTopleftNonFixedCell(true);
  if (cached != fresh)
    why << "cached top-left " << cached.row << "," << cached.col << " is not " << fresh.row << "," << fresh.col << "; ";
  return why.str();
}

}  // namespace

TEST(GridRandomSteps, EveryStepLeavesTheGridWhole) {
  FakePlatform platform;
  WalkingGrid grid(platform, 12, 6, 1, 1, {420, 260});
  // A failing step comes back at the same number only with the same compiler and standard library,
  // since the distribution's algorithm and the order of arguments are left to them. Adding or
  // removing a pick changes the steps after it.
  std::mt19937 random(20240611);
  // Both ends are included, and low must not exceed high.
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto anyPoint = [&]() { return GridPoint{pick(-10, 430), pick(-10, 270)}; };
  // Reaches one row and one column beyond either side, so the calls are also tried with cells that
  // do not exist.
  const auto anyCell = [&]() { return CCellID(pick(-1, grid.GetRowCount()), pick(-1, grid.GetColumnCount())); };
  const int keys[] = {kKeyUp,       kKeyDown, kKeyLeft, kKeyRight, kKeyTab,       kKeyPageUp,
                      kKeyPageDown, kKeyHome, kKeyEnd,  kKeyA,     kKeyNumpadAdd, 'Z'};

  // One grid lives through all the steps, so each starts from whatever the earlier ones left, such
  // as no rows at all or hidden columns.
  for (int step = 0; step < 4000; ++step) {
    // The upper bound has to match the last case label. Actions with several labels come up more
    // often: keys three times in 23, clicks twice.
    const int what = pick(0, 22);
    std::string name;
    switch (what) {
      case 0:
        name = "rows";
        grid.SetRowCount(pick(0, 40));
        break;
      case 1:
        name = "columns";
        grid.SetColumnCount(pick(0, 12));
        break;
      case 2:
        name = "fixed rows";
        // May ask for more fixed rows than there are rows; Broken then checks that the fixed count
        // stays within the row count.
        grid.SetFixedRowCount(pick(0, 4));
        break;
      case 3:
        name = "fixed columns";
        grid.SetFixedColumnCount(pick(0, 3));
        break;
      case 4:
        name = "row height";
        // About one height in four is 0, which hides the row, and the index may lie just outside
        // the grid.
        grid.SetRowHeight(pick(-1, grid.GetRowCount()), pick(0, 3) == 0 ? 0 : pick(1, 60));
        break;
      case 5:
        name = "column width";
        grid.SetColumnWidth(pick(-1, grid.GetColumnCount()), pick(0, 3) == 0 ? 0 : pick(1, 120));
        break;
      case 6: {
        name = "text";
        const CCellID cell = anyCell();
        grid.SetItemText(cell.row, cell.col, std::to_wstring(pick(-50, 50)));
        break;
      }
      case 7: {
        name = "range";
        const CCellID a = anyCell();
        const CCellID b = anyCell();
        // The corners come unsorted, so the first may lie below or to the right of the second.
        grid.SetSelectedRange(a.row, a.col, b.row, b.col, pick(0, 1), pick(0, 3) != 0);
        break;
      }
      case 8:
        name = "focus";
        grid.SetFocusCell(anyCell());
        break;
      case 9:
        name = "sort";
        grid.SetCompareFunction(pick(0, 1) ? CDataGridCore::pfnCellNumericCompare : nullptr);
        // With no columns the maximum keeps the range at 0 to 0, which pick needs to be valid.
        grid.SortItems(pick(0, std::max(grid.GetColumnCount() - 1, 0)), pick(0, 1));
        break;
      case 10:
        name = "scroll";
        (pick(0, 1) ? grid.OnVScroll(static_cast<GridScroll>(pick(0, 7)), pick(0, 500))
                    : grid.OnHScroll(static_cast<GridScroll>(pick(0, 7)), pick(0, 500)));
        break;
      case 11:
      case 12: {
        name = "click";
        const GridPoint p = anyPoint();
        grid.Click(p, pick(0, 3));
        break;
      }
      case 13: {
        name = "drag";
        const GridPoint from = anyPoint();
        grid.OnMouseMove(from, false);
        grid.OnLButtonDown(from, pick(0, 3));
        // At least one move is made, so `pointer` holds a point of this drag when the button is
        // released there. It is set before the move so that a timer tick sees the same position.
        for (int moves = pick(1, 4); moves > 0; --moves) {
          grid.pointer = anyPoint();
          grid.OnMouseMove(grid.pointer, true);
          if (pick(0, 1)) grid.OnTimer(CDataGridCore::kAutoScrollTimer);
        }
        grid.OnLButtonUp(grid.pointer);
        break;
      }
      case 14:
      case 15:
      case 16:
        name = "key";
        // The index range must follow the length of `keys`.
        grid.OnKeyDown(keys[pick(0, 11)], pick(0, 3));
        break;
      case 17:
        name = "double click";
        grid.OnMouseMove(anyPoint(), false);
        grid.OnLButtonDblClk(anyPoint());
        break;
      case 18:
        name = "right click";
        grid.OnRButtonUp(anyPoint());
        break;
      case 19:
        name = "auto size";
        pick(0, 1) ? grid.AutoSizeColumns(pick(0, 3)) : grid.AutoSize(pick(0, 3));
        break;
      case 20:
        name = "window size";
        grid.windowSize = {pick(20, 600), pick(20, 400)};
        grid.OnSize();
        break;
      case 21:
        name = "modified";
        // Uses fixed limits instead of the present counts, so the cell often lies outside a small
        // grid.
        grid.SetModified(pick(0, 1), pick(-1, 5), pick(-1, 5));
        break;
      case 22: {
        name = "column drop";
        // Pressed and dropped over the header rows, or near them.
        const GridPoint from{pick(-10, 430), pick(0, 50)};
        grid.dropAt = {pick(-10, 430), pick(0, 50)};
        grid.SetColumnDragging(true);
        grid.OnMouseMove(from, false);
        grid.OnLButtonDown(from, kModNone);
        // Ten pixels sideways with the button down is meant to start the column drag. If it does,
        // the drop is over before this call returns, and the button-up below arrives after it.
        grid.OnMouseMove({from.x + 10, from.y}, true);
        grid.OnLButtonUp(grid.dropAt);
        // Switched off again so that the plain drags of the other steps do not move columns.
        grid.SetColumnDragging(false);
        break;
      }
    }
    // Checked after each step, so the name in the message is that of the action that did the
    // damage.
    const std::string broken = Broken(grid);
    ASSERT_TRUE(broken.empty()) << "step " << step << " (" << name << "): " << broken;
  }
}
