// The mouse and the keyboard fed to the grid as events and timer ticks.
#include <gtest/gtest.h>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// Drives the grid's input handlers directly and checks what they leave behind: focus cell,
// selection, scroll position, mouse mode, sizes, and the notices, edits, drags and timers that the
// test grid records. Each test builds its own grid on the fixture's platform, then feeds it whole
// keystrokes and clicks through Press and Click, or single pointer events in the order a real
// mouse gives them: hover, press, drag, release. The hover matters for dividers, because it sets
// the mode that the press turns into sizing. TakeNotices empties the recorded list, so a call
// between two steps keeps their notices apart.
class GridInput : public ::testing::Test {
 protected:
  // 20-pixel rows and 50-pixel columns, one fixed row and column, in a 400 x 300 window.
  std::unique_ptr<TestGrid> MakeGrid(int rows, int cols) {
    auto grid = std::make_unique<TestGrid>(platform, rows, cols, 1, 1);
    grid->SizeAll(20, 50);
    return grid;
  }
  // The middle of a cell that starts in view at (row - top) x 20, (col - left) x 50.
  static GridPoint Middle(int row, int col) { return {col * 50 + 25, row * 20 + 10}; }
  // Belongs to the fixture, so it outlives the grids, which are local to the test bodies.
  FakePlatform platform;
};

}  // namespace

TEST_F(GridInput, KeysMoveTheFocusPastHiddenRowsAndColumnsAndStopAtTheEdges) {
  auto grid = MakeGrid(10, 8);
  // Zero size is how a row or column is hidden. Even at full size 10 rows take 200 of 300 pixels
  // and 8 columns take exactly 400, so nothing scrolls here and the page keys fall back to the
  // first and last row.
  grid->SetColumnWidth(3, 0);
  grid->SetRowHeight(4, 0);
  struct Case {
    const char* name;
    CCellID from;
    int key;
    unsigned modifiers;
    CCellID expected;
  };
  const Case cases[] = {
      {"right skips the hidden column", {2, 2}, kKeyRight, kModNone, {2, 4}},
      {"left skips it back", {2, 4}, kKeyLeft, kModNone, {2, 2}},
      {"left stops at the fixed column", {2, 1}, kKeyLeft, kModNone, {2, 1}},
      {"right stops at the last column", {2, 7}, kKeyRight, kModNone, {2, 7}},
      {"down skips the hidden row", {3, 1}, kKeyDown, kModNone, {5, 1}},
      {"up stops at the fixed row", {1, 1}, kKeyUp, kModNone, {1, 1}},
      {"down stops at the last row", {9, 1}, kKeyDown, kModNone, {9, 1}},
      {"tab goes right", {2, 2}, kKeyTab, kModNone, {2, 4}},
      {"tab wraps to the next row", {2, 7}, kKeyTab, kModNone, {3, 1}},
      {"tab wraps past a hidden row", {3, 7}, kKeyTab, kModNone, {5, 1}},
      {"tab on the last cell stays", {9, 7}, kKeyTab, kModNone, {9, 7}},
      {"shift-tab wraps back", {2, 1}, kKeyTab, kModShift, {1, 7}},
      {"shift-tab on the first cell stays", {1, 1}, kKeyTab, kModShift, {1, 1}},
      {"home", {5, 5}, kKeyHome, kModNone, {5, 1}},
      {"ctrl-home", {5, 5}, kKeyHome, kModCtrl, {1, 1}},
      {"end", {5, 5}, kKeyEnd, kModNone, {5, 7}},
      {"ctrl-end", {5, 5}, kKeyEnd, kModCtrl, {9, 7}},
      {"page down without scrolling goes to the last row", {2, 2}, kKeyPageDown, kModNone, {9, 2}},
      {"page up without scrolling goes to the first row", {7, 2}, kKeyPageUp, kModNone, {1, 2}},
      {"other keys do nothing", {2, 2}, 'Q', kModNone, {2, 2}},
  };
  // One grid serves all cases, so each case first puts both focus and selection on its start cell.
  // Otherwise a key that does nothing would be judged by what the previous case left.
  for (const Case& c : cases) {
    grid->SetFocusCell(c.from);
    grid->SetSelectedRange(c.from.row, c.from.col, c.from.row, c.from.col);
    grid->Press(c.key, c.modifiers);
    EXPECT_EQ(grid->GetFocusCell(), c.expected) << c.name;
    // A plain move shrinks the selection to the one cell that has the focus, even where the focus
    // could not move.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(c.expected.row, c.expected.col, c.expected.row, c.expected.col))
        << c.name << ": the selection follows";
  }
}

TEST_F(GridInput, PagesMoveTheFocusAsFarAsTheViewScrolled) {
  // The page is the window less the fixed row: 300 - 20 = 280 pixels, or 14 rows. Seven columns
  // are 350 wide and still fit beside a vertical bar, so no horizontal bar shortens the page.
  auto grid = MakeGrid(60, 7);  // 14 rows a page
  grid->SetFocusCell(2, 1);
  grid->Press(kKeyPageDown);
  // The top row goes from 1 to 15, and the focus moves by the same 14 rows, from 2 to 16, keeping
  // its place in the view.
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(15, 1));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(16, 1));
  grid->Press(kKeyPageDown);
  grid->Press(kKeyPageDown);
  grid->Press(kKeyPageDown);
  // 59 body rows are 1180 pixels, so scrolling ends at 1180 - 280 = 900, which puts row 46 on top.
  // The three pages move the view by 14, 14 and then only 3 rows, and the focus goes 16, 30, 44,
  // 47.
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(46, 1)) << "the end of the range";
  EXPECT_EQ(grid->GetFocusCell(), CCellID(47, 1)) << "as many rows as the view moved";
  grid->Press(kKeyPageDown);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(59, 1)) << "no more scrolling: the last row";
  grid->Press(kKeyPageUp);
  // The view can scroll up a full page again, so the focus goes back 14 rows from 59.
  EXPECT_EQ(grid->GetFocusCell(), CCellID(45, 1));
  grid->Press(kKeyHome, kModCtrl);
  EXPECT_EQ(grid->GetScrollPos32(true), 0);
  grid->Press(kKeyEnd, kModCtrl);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(59, 6));
  EXPECT_TRUE(grid->IsCellVisible(59, 6));
  // Arrows scroll a line at a time to keep the focus in view.
  grid->Press(kKeyHome, kModCtrl);
  // Fourteen steps from row 1 reach row 15. Rows 1 to 14 fill the view, so only the last step has
  // to scroll, by one row of 20 pixels.
  for (int i = 0; i < 14; ++i) grid->Press(kKeyDown);
  EXPECT_EQ(grid->GetScrollPos32(true), 20);
  EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(2, 1));
}

TEST_F(GridInput, ShiftExtendsFromTheAnchorAndTabNeverDoes) {
  auto grid = MakeGrid(10, 8);
  // A plain click sets the anchor, here (2, 2), from which the shifted arrows stretch the
  // selection while the focus moves to the far corner.
  grid->Click(Middle(2, 2));
  grid->Press(kKeyRight, kModShift);
  grid->Press(kKeyDown, kModShift);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3));
  // Shift only reverses Tab's direction: the focus goes from (3, 3) to (3, 2) and the range
  // collapses to that cell instead of growing.
  grid->Press(kKeyTab, kModShift);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(3, 2, 3, 2));
  grid->Press(kKeyDown);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(4, 2, 4, 2));

  // The plain Down before this moved the anchor to (4, 2), so the range covers 3 rows by 4
  // columns. Those 12 cells are the base for the counts of 13 and 12 after the two ctrl-clicks.
  grid->Click(Middle(6, 5), kModShift);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(4, 2, 6, 5)) << "shift-click from the anchor";
  grid->Click(Middle(8, 7), kModCtrl);
  EXPECT_EQ(grid->GetSelectedCount(), 13) << "ctrl-click adds a cell";
  grid->Click(Middle(5, 3), kModCtrl);
  EXPECT_EQ(grid->GetSelectedCount(), 12) << "ctrl-click on a selected cell takes it out";
  EXPECT_FALSE(grid->IsCellSelected(5, 3));
}

TEST_F(GridInput, NotificationsOfAClickAKeyMoveAndSelectAllComeInOrder) {
  auto grid = MakeGrid(10, 8);
  grid->SetFocusCell(2, 2);
  // Drops whatever setting the focus recorded, since the comparisons below want the exact list.
  grid->TakeNotices();

  grid->Click(Middle(3, 3));
  EXPECT_EQ(grid->TakeNotices(),
            (std::vector<Notice>{{LVN_ITEMCHANGING, 3, 3}, {LVN_ITEMCHANGED, 3, 3}, {NM_CLICK, 3, 3}}));
  EXPECT_EQ(grid->commands, 1) << "and the command after the click";

  grid->Press(kKeyDown);
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{LVN_ITEMCHANGING, 4, 3}, {LVN_ITEMCHANGED, 4, 3}}));
  grid->Press(kKeyA, kModCtrl);
  // Select-all leaves the focus alone at (4, 3), which the changed notice carries, while the
  // changing notice carries the cell clicked earlier, (3, 3).
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{LVN_ITEMCHANGING, 3, 3}, {LVN_ITEMCHANGED, 4, 3}}));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 9, 7));

  grid->OnLButtonDblClk(Middle(5, 5));
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{NM_DBLCLK, 5, 5}}));
  EXPECT_EQ(grid->edits, (std::vector<Notice>{{kKeyLButton, 5, 5}})) << "a double click in the text starts an edit";
  grid->OnRButtonUp(Middle(6, 0));
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{NM_RCLICK, 6, 0}}));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(6, 1)) << "a right click moves the focus out of the header";
  // The ten rows end at y = 200, so this point is below the cells although x = 390 still lies in
  // column 7. The right click is reported all the same, with -1 for both row and column.
  grid->OnRButtonUp({390, 290});
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{NM_RCLICK, -1, -1}}));

  // Unlike the right click, a left click at this point sends neither a notice nor a command, so
  // the count stays at the 1 from the first click.
  grid->Click({390, 290});
  EXPECT_TRUE(grid->TakeNotices().empty()) << "a click outside the cells";
  EXPECT_EQ(grid->commands, 1);
}

TEST_F(GridInput, DividersAreGrabbedWithinThreePixels) {
  auto grid = MakeGrid(10, 8);
  struct Case {
    const char* name;
    GridPoint at;
    GridMouseMode mode;
    GridCursor cursor;
  };
  const Case cases[] = {
      {"2 px inside column 0's right edge", {48, 5}, GridMouseMode::kOverColDivide, GridCursor::kSizeWE},
      {"3 px inside is a click", {47, 5}, GridMouseMode::kNothing, GridCursor::kArrow},
      {"2 px into column 1 from its left edge", {52, 5}, GridMouseMode::kOverColDivide, GridCursor::kSizeWE},
      {"3 px into column 1", {53, 5}, GridMouseMode::kNothing, GridCursor::kArrow},
      {"column 0 has no left divider", {1, 5}, GridMouseMode::kNothing, GridCursor::kArrow},
      {"below the fixed rows", {52, 25}, GridMouseMode::kNothing, GridCursor::kArrow},
      {"row 1's top edge in the fixed column", {10, 21}, GridMouseMode::kOverRowDivide, GridCursor::kSizeNS},
      {"row 1's bottom edge", {10, 38}, GridMouseMode::kOverRowDivide, GridCursor::kSizeNS},
      {"row 1's middle", {10, 30}, GridMouseMode::kNothing, GridCursor::kArrow},
  };
  // Column 0 covers x 0 to 49 and row 1 covers y 20 to 39, so the points pair the last pixel that
  // grabs a divider with the first that does not. The grid is reused, so every move must also
  // replace the mode of the case before.
  for (const Case& c : cases) {
    grid->OnMouseMove(c.at, false);
    EXPECT_EQ(grid->GetMouseMode(), c.mode) << c.name;
    EXPECT_EQ(grid->cursor, c.cursor) << c.name;
    // Setting the cursor on its own must agree with what the move chose.
    grid->OnSetCursor(c.at);
    EXPECT_EQ(grid->cursor, c.cursor) << c.name;
  }
  grid->SetColumnResize(false);
  grid->OnMouseMove({48, 5}, false);
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kNothing) << "column sizing switched off";
}

TEST_F(GridInput, DraggingADividerSizesItsColumnOrRow) {
  struct Case {
    const char* name;
    GridPoint press;
    GridPoint release;
    bool allowHide;
    bool unhide;
    int col;  // -1: row 1
    int expected;
  };
  const Case cases[] = {
      {"right edge of column 2, 40 px right", {149, 5}, {189, 5}, true, true, 2, 89},
      {"left edge of column 3 sizes column 2", {152, 5}, {172, 5}, true, true, 2, 72},
      {"released where pressed", {149, 5}, {149, 5}, true, true, 2, 50},
      {"past the left edge hides the column", {149, 5}, {20, 5}, true, true, 2, 0},
      {"without hiding one pixel stays", {149, 5}, {20, 5}, false, true, 2, 1},
      {"no wider than the room right of the fixed columns", {149, 5}, {1000, 5}, true, true, 2, 350},
      {"a hidden column is grabbed at its right neighbour's edge", {201, 5}, {231, 5}, true, true, 4, 31},
      {"unless hidden columns may not be unhidden", {201, 5}, {231, 5}, true, false, 3, 81},
      {"row 1's bottom edge, 20 px down", {10, 39}, {10, 59}, true, true, -1, 39},
  };
  // The new size is the release point minus the start of the sized column or row. Column 2 starts
  // at 100, so a release at 189 gives 89 and one at 172 gives 72; row 1 starts at 20, so 59 gives
  // 39. A release at the press point is the exception: it keeps 50 rather than shrinking the
  // column to 49.
  for (const Case& c : cases) {
    auto grid = MakeGrid(10, 8);
    // With column 4 hidden, columns 4 and 5 both start at 200. A press at 201 therefore sizes
    // either column 4, giving 231 - 200 = 31, or, when unhiding is off, column 3, giving 231 - 150
    // = 81.
    grid->SetColumnWidth(4, 0);
    grid->EnableColumnHide(c.allowHide);
    grid->EnableHiddenColUnhide(c.unhide);
    grid->OnMouseMove(c.press, false);
    grid->OnLButtonDown(c.press, kModNone);
    EXPECT_EQ(grid->GetMouseMode(), c.col >= 0 ? GridMouseMode::kSizingCol : GridMouseMode::kSizingRow) << c.name;
    EXPECT_TRUE(grid->captured) << c.name;
    grid->OnMouseMove(c.release, true);
    // The sizing line is shown only during the drag; -1 after the release means there is none.
    EXPECT_GE(grid->sizingLine, 0) << c.name;
    grid->OnLButtonUp(c.release);
    EXPECT_EQ(grid->sizingLine, -1) << c.name;
    EXPECT_FALSE(grid->captured) << c.name;
    EXPECT_EQ(c.col >= 0 ? grid->GetColumnWidth(c.col) : grid->GetRowHeight(1), c.expected) << c.name;
    EXPECT_TRUE(grid->TakeNotices().empty()) << c.name << ": sizing tells the owner nothing";
  }
}

TEST_F(GridInput, DoubleClickOnADividerFitsTheColumnToItsCells) {
  auto grid = MakeGrid(4, 5);
  grid->SetItemText(0, 2, L"title");
  grid->SetItemText(2, 2, L"a longer text");
  // 13 is the length of "a longer text", the longest text in column 2, which makes the fitted
  // width 91 + 14 + 1 = 106.
  const int fitted = 13 * 7 + 14 + 1;
  // A double click comes as press, release, double click, release.
  grid->OnMouseMove({149, 5}, false);
  grid->OnLButtonDown({149, 5}, kModNone);
  // Released where it was pressed, so the width stays 50 and the divider is still under the
  // pointer when the double click arrives.
  grid->OnLButtonUp({149, 5});
  grid->OnLButtonDblClk({149, 5});
  grid->OnLButtonUp({149, 5});
  EXPECT_EQ(grid->GetColumnWidth(2), fitted);
  EXPECT_EQ(grid->sizingLine, -1);

  // Column 3's left edge is column 2's divider too.
  grid->SetColumnWidth(2, 50);
  grid->OnMouseMove({152, 5}, false);
  grid->OnLButtonDown({152, 5}, kModNone);
  grid->OnLButtonUp({152, 5});
  grid->OnLButtonDblClk({152, 5});
  grid->OnLButtonUp({152, 5});
  EXPECT_EQ(grid->GetColumnWidth(2), fitted);

  grid->SetColumnWidth(3, 0);  // column 4 now starts where column 2 ends, at 206
  // One pixel into column 4, whose left edge is the divider of the hidden column 3, so the double
  // click is aimed at column 3.
  grid->OnMouseMove({207, 5}, false);
  grid->OnLButtonDblClk({207, 5});
  EXPECT_EQ(grid->GetColumnWidth(3), 0) << "a hidden column is not fitted";
}

TEST_F(GridInput, DraggingOverCellsSelectsAndBelowTheGridTheTimerScrolls) {
  auto grid = MakeGrid(500, 6);
  grid->OnMouseMove(Middle(2, 2), false);
  grid->OnLButtonDown(Middle(2, 2), kModNone);
  // The press on a cell starts the timer at once, before the pointer has left the grid.
  EXPECT_EQ(grid->timers[CDataGridCore::kAutoScrollTimer], 25);
  grid->OnMouseMove(Middle(4, 4), true);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 4, 4));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 4));

  // Held below the grid: each tick moves the focus a row down and selects to the bottom edge.
  grid->pointer = {4 * 50 + 25, 320};
  grid->OnMouseMove(grid->pointer, true);
  // A tick brings no position, so the grid has to take it from the pointer set above. The move to
  // that point adds no row itself: the focus goes from 4 to 24 in exactly 20 ticks.
  for (int tick = 0; tick < 20; ++tick) grid->OnTimer(CDataGridCore::kAutoScrollTimer);
  EXPECT_EQ(grid->GetFocusCell().row, 24);
  // Read after the scrolling, because the row at the window's last pixel line depends on the
  // scroll position. The selection reaches down to it, past the focus row.
  const int bottomRow = grid->GetCellFromPt({225, 299}).row;
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, bottomRow, 4));
  EXPECT_GT(grid->GetScrollPos32(true), 0);
  EXPECT_TRUE(grid->IsCellVisible(24, 4));

  // Above the cells it goes back up.
  grid->pointer = {225, 5};
  // y = 5 lies in the fixed row, which counts as above the scrolling cells, so one tick takes the
  // focus back from 24 to 23.
  grid->OnTimer(CDataGridCore::kAutoScrollTimer);
  EXPECT_EQ(grid->GetFocusCell().row, 23);
  grid->OnLButtonUp(grid->pointer);
  EXPECT_TRUE(grid->timers.empty());
  EXPECT_FALSE(grid->captured);
}

TEST_F(GridInput, APressThatWobblesIsStillAClick) {
  auto grid = MakeGrid(10, 8);
  // Gives (3, 3) the focus first, since only a second press on the focus cell prepares an edit.
  grid->Click(Middle(3, 3));
  // A press on the focus cell's text prepares an edit; a one-pixel wobble keeps it.
  grid->OnLButtonDown(Middle(3, 3), kModNone);
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kPrepareEdit);
  grid->OnMouseMove({Middle(3, 3).x + 1, Middle(3, 3).y}, true);
  grid->OnMouseMove({Middle(3, 3).x + 10, Middle(3, 3).y}, true);
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kPrepareEdit) << "nothing to drag without drag and drop";
  grid->OnLButtonUp(Middle(3, 3));
  EXPECT_EQ(grid->edits, (std::vector<Notice>{{kKeyLButton, 3, 3}}));
  EXPECT_EQ(grid->drags, 0);

  grid->EnableDragAndDrop(true);
  // This selects without moving the focus, which stays at (3, 3), so (4, 4) is selected but is not
  // the focus cell.
  grid->SetSelectedRange(3, 3, 4, 4);
  grid->OnLButtonDown(Middle(4, 4), kModNone);  // selected, not the focus: prepare a drag
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kPrepareDrag);
  // Offsets of 3 and 4 pixels stay a click; the 5 pixels in the next move start the drag.
  grid->OnMouseMove({Middle(4, 4).x + 3, Middle(4, 4).y - 4}, true);
  EXPECT_EQ(grid->drags, 0) << "within the drag threshold";
  grid->OnMouseMove({Middle(4, 4).x + 5, Middle(4, 4).y}, true);
  EXPECT_EQ(grid->drags, 1);
  // The drag here never ran: the release is a click that clears the selection.
  grid->TakeNotices();
  grid->OnLButtonUp({Middle(4, 4).x + 5, Middle(4, 4).y});
  EXPECT_EQ(grid->TakeNotices(),
            (std::vector<Notice>{{NM_CLICK, 4, 4}, {LVN_ITEMCHANGING, 4, 4}, {LVN_ITEMCHANGED, -1, -1}}));
  EXPECT_EQ(grid->GetSelectedCount(), 0);
  EXPECT_EQ(grid->GetFocusCell(), CCellID());

  // The release above cleared the focus, so this click has to set it again before the next press
  // can prepare an edit.
  grid->Click(Middle(2, 2));
  grid->OnLButtonDown(Middle(2, 2), kModNone);
  grid->OnMouseMove({Middle(2, 2).x, Middle(2, 2).y + 5}, true);
  EXPECT_EQ(grid->drags, 2) << "a focus cell's text is dragged too once the pointer really moves";
}

TEST_F(GridInput, TypingStartsAnEditAndTabCanLeaveTheGrid) {
  auto grid = MakeGrid(10, 8);
  grid->SetFocusCell(2, 2);
  grid->OnChar('a', kModNone);
  grid->OnChar(kKeyEscape, kModNone);
  grid->OnChar('c', kModCtrl);
  grid->OnChar(kKeyTab, kModNone);
  grid->Press(kKeyF2);
  // Only 'a' and F2 get through. Escape, ctrl-C and Tab arrive as characters too but start no
  // edit, and F2 is recorded with the same key as a mouse edit.
  EXPECT_EQ(grid->edits, (std::vector<Notice>{{'a', 2, 2}, {kKeyLButton, 2, 2}}));
  EXPECT_TRUE(grid->WantsTabKey(false));
  EXPECT_FALSE(grid->WantsTabKey(true));

  grid->SetQuitFocusOnTab(true);
  // Tab now hands over to the next control and leaves the focus cell where it was, so the grid can
  // resume there.
  grid->Press(kKeyTab);
  EXPECT_EQ(grid->nextControl, 1);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));

  grid->SetFocusCell(-1, -1);
  grid->Press(kKeyDown);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1)) << "without a focus cell a key finds the first cell in view";
}

TEST_F(GridInput, TheWheelScrollsLinesOrPages) {
  auto grid = MakeGrid(100, 6);
  // One wheel notch is 120. Down by one notch scrolls three 20-pixel rows, and the two notches up
  // that follow would go past the top but stop at 0.
  grid->OnMouseWheel(-120);
  EXPECT_EQ(grid->GetScrollPos32(true), 60);
  grid->OnMouseWheel(240);
  EXPECT_EQ(grid->GetScrollPos32(true), 0);
  platform.wheelLines = -1;
  // Built after the setting has changed to -1, which stands for whole pages: two notches scroll
  // two pages of 300 - 20 = 280 pixels.
  auto paged = MakeGrid(100, 6);
  paged->OnMouseWheel(-240);
  EXPECT_EQ(paged->GetScrollPos32(true), 2 * 280);
}

TEST_F(GridInput, LosingTheCaptureEndsSizingAndTheTimer) {
  auto grid = MakeGrid(10, 8);
  grid->OnMouseMove({149, 5}, false);
  grid->OnLButtonDown({149, 5}, kModNone);
  grid->OnMouseMove({170, 5}, true);
  // Capture is lost in mid-drag. A release at 170 would have made the column 70 wide, but losing
  // the capture abandons the drag and the width stays 50.
  grid->OnCaptureChanged();
  EXPECT_EQ(grid->sizingLine, -1);
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kNothing);
  EXPECT_EQ(grid->GetColumnWidth(2), 50);

  // The same loss during a selection drag has to stop the auto-scroll timer, or it would go on
  // ticking with no button held.
  grid->OnLButtonDown(Middle(3, 3), kModNone);
  EXPECT_FALSE(grid->timers.empty());
  grid->OnCaptureChanged();
  EXPECT_TRUE(grid->timers.empty());
}
