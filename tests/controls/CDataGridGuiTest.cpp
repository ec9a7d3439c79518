// The grid window in a dialog shaped like the output-to-screen map dialog,
// driven with real mouse and keyboard input under Xvfb: painting, selecting,
// sizing and keys. Screenshots are kept beside the test program; a few pixels
// of each are checked.
#include "CGridWindowFixture.h"

using namespace grid_window;

TEST_F(GridWindow, IsFoundByItsClassAndPaintsLinesBordersAndTheSortMark) {
  Open(4, 4);
  wxWindow* found = dialog->FindWindow(kGridId);
  ASSERT_TRUE(found->IsKindOf(wxCLASSINFO(CDataGrid)));
  EXPECT_EQ(wxDynamicCast(found, CDataGrid), grid);
  // The OK button is the counterexample, showing that the class test can also fail.
  EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsKindOf(wxCLASSINFO(CDataGrid)));

  // Taken before any click, to have a picture without the sort mark to compare with.
  const wxImage before = Capture(grid, "grid-plain.png");
  const GridRect body = Rect(2, 2);
  // The cell rectangle includes its right and bottom pixels, and the grid lines are drawn on them.
  EXPECT_EQ(Pixel(before, body.right, (body.top + body.bottom) / 2), wxColour(192, 192, 192)) << "vertical grid line";
  EXPECT_EQ(Pixel(before, (body.left + body.right) / 2, body.bottom), wxColour(192, 192, 192)) << "horizontal";
  // Three pixels in from the corner is clear of the grid lines and of the text.
  EXPECT_EQ(Pixel(before, body.right - 3, body.bottom - 3), System(wxSYS_COLOUR_WINDOW)) << "the cell's background";
  const GridRect header = Rect(0, 2);
  EXPECT_EQ(Pixel(before, header.left + 5, header.top), System(wxSYS_COLOUR_BTNHIGHLIGHT)) << "raised top edge";
  EXPECT_EQ(Pixel(before, header.right, header.top + 5), System(wxSYS_COLOUR_3DDKSHADOW)) << "and its right edge";
  EXPECT_EQ(Pixel(before, header.left + 5, header.bottom - 3), System(wxSYS_COLOUR_BTNFACE));
  // Where the sort mark will be: the right end of the header, above its bottom.
  const wxRect markArea(header.right - 25, header.top + 2, 22, header.bottom - header.top - 3);
  // The area runs from right - 25 to right - 4 and stays off the header's borders, whose shading
  // could otherwise be taken for the mark.
  EXPECT_FALSE(AnyPixel(before, markArea, System(wxSYS_COLOUR_BTNSHADOW)));

  // Sorting by header click has to be switched on before the click.
  grid->SetHeaderSort(true);
  const wxPoint headerPoint = Middle(0, 2);
  MoveTo(headerPoint);
  input.Click();
  // Real input arrives through the window system, so the events must be pumped until the result
  // shows; checking at once could be too early.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetSortColumn() == 2; }));
  EXPECT_TRUE(grid->GetSortAscending());
  std::vector<std::wstring> sorted;
  // Open(4, 4) counts data cells only, so the data rows are 1 to 4, with the header in row 0.
  for (int row = 1; row <= 4; ++row) sorted.push_back(grid->GetItemText(row, 2));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  const wxImage after = Capture(grid, "grid-sorted.png");
  EXPECT_TRUE(AnyPixel(after, markArea, System(wxSYS_COLOUR_BTNSHADOW))) << "the sort mark";
  EXPECT_EQ(Pixel(after, body.right - 3, body.bottom - 3), System(wxSYS_COLOUR_HIGHLIGHT))
      << "the header click selected the column";

  Settle(600);  // not a double click
  // The pointer still rests on the header, so no new move is needed.
  input.Click();
  ASSERT_TRUE(PumpUntil([&] { return !grid->GetSortAscending(); })) << "a second click turns the order round";
}

TEST_F(GridWindow, ADragFromB2ToD3SelectsTheRectangleAndFramesTheFocus) {
  Open(5, 4);
  Drag(Middle(2, 2), Middle(3, 4));
  // The range runs from the pressed cell to the released one, and the focus ends at the released
  // one.
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 3, 4));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 4));
  ASSERT_TRUE(PumpUntil([&] {
    return !dialog->notices.empty() && dialog->notices.back() == MapDialog::Notice{GVN_COMMAND, -1, -1};
  })) << "the command after the click comes last, queued";
  // Stops the test before front() or size() - 3 could reach outside the list.
  ASSERT_GE(dialog->notices.size(), 4u);
  EXPECT_EQ(dialog->notices.front(), (MapDialog::Notice{LVN_ITEMCHANGING, 2, 2}));
  // Counted from the end, the order is the last change of the drag, the click, then the queued
  // command. The click names (2,2), where the button went down, not (3,4), where it came up.
  EXPECT_EQ(dialog->notices[dialog->notices.size() - 3], (MapDialog::Notice{LVN_ITEMCHANGED, 3, 4}));
  EXPECT_EQ(dialog->notices[dialog->notices.size() - 2], (MapDialog::Notice{NM_CLICK, 2, 2}));

  const wxImage image = Capture(grid, "grid-drag-b2-d3.png");
  // Cell (2,3) is inside the range but is neither end of the drag, so its colour shows that the
  // whole rectangle is painted.
  const GridRect selected = Rect(2, 3);
  EXPECT_EQ(Pixel(image, selected.right - 3, selected.bottom - 3), System(wxSYS_COLOUR_HIGHLIGHT));
  const GridRect outside = Rect(4, 3);
  EXPECT_EQ(Pixel(image, outside.right - 3, outside.bottom - 3), System(wxSYS_COLOUR_WINDOW));
  const GridRect focus = Rect(3, 4);
  const int middle = (focus.top + focus.bottom) / 2;
  // The frame lies inside the grid line: it uses the left pixel and right - 1, because the right
  // pixel itself belongs to the line. Two pixels further in the selection colour is back.
  EXPECT_EQ(Pixel(image, focus.left, middle), System(wxSYS_COLOUR_HIGHLIGHTTEXT)) << "the focus frame";
  EXPECT_EQ(Pixel(image, focus.right - 1, middle), System(wxSYS_COLOUR_HIGHLIGHTTEXT));
  EXPECT_EQ(Pixel(image, focus.left + 2, focus.bottom - 3), System(wxSYS_COLOUR_HIGHLIGHT));
  // The headers of the focus cell's row and column are drawn sunken.
  const GridRect rowHeader = Rect(3, 0);
  EXPECT_EQ(Pixel(image, rowHeader.left + 3, rowHeader.top), System(wxSYS_COLOUR_3DDKSHADOW));
}

TEST_F(GridWindow, ADividerDraggedFortyPixelsWidensItsColumnAndADoubleClickFitsIt) {
  Open(4, 4);
  const GridRect next = Rect(0, 3);
  const int before = grid->GetColumnWidth(2);
  const wxPoint divider = Screen(next.left, 10);  // the first pixel of column 3 is column 2's divider
  MoveTo(divider);
  // Hovering alone is enough to enter this mode, before the button is pressed.
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kOverColDivide);
  input.Down();
  MoveTo(divider + wxPoint(20, 0));
  MoveTo(divider + wxPoint(40, 0));
  const wxImage sizing = Capture(grid, "grid-sizing-line.png");
  // The pointer is at height 10, in the header; looking at 150 shows that the line reaches far
  // down the grid.
  EXPECT_EQ(Pixel(sizing, next.left + 40, 150), System(wxSYS_COLOUR_WINDOWTEXT)) << "the sizing line";
  input.Up();
  // Checked after the release, which ends the sizing; the distance dragged is added to the old
  // width.
  EXPECT_EQ(grid->GetColumnWidth(2), before + 40);
  const wxImage sized = Capture(grid, "grid-divider-dragged.png");
  EXPECT_NE(Pixel(sized, next.left + 40, 150), System(wxSYS_COLOUR_WINDOWTEXT)) << "the line is gone";
  const GridRect widened = Rect(2, 2);
  // Both edges belong to the cell, so its width is right - left + 1.
  EXPECT_EQ(widened.right - widened.left + 1, before + 40);
  EXPECT_EQ(Pixel(sized, widened.right, (widened.top + widened.bottom) / 2), wxColour(192, 192, 192));

  // The widest cell of the column decides its width.
  int fitted = 0;
  // Starts at row 0, so the header's text counts towards the width too.
  for (int row = 0; row < grid->GetRowCount(); ++row)
    fitted = std::max(fitted, grid->GetCell(row, 2)->GetCellExtent(nullptr).cx);
  // If the fitted width equalled the dragged one, the wait below would succeed without the double
  // click having done anything.
  ASSERT_NE(fitted, before + 40);
  // Column 3 has moved 40 pixels to the right, so its rectangle is read again. One pixel further
  // in still counts as the divider.
  const wxPoint moved = Screen(Rect(0, 3).left + 1, 10);
  MoveTo(moved);
  EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::kOverColDivide);
  input.DoubleClick();
  ASSERT_TRUE(PumpUntil([&] { return grid->GetColumnWidth(2) == fitted; })) << grid->GetColumnWidth(2);
  Capture(grid, "grid-divider-fitted.png");
}

TEST_F(GridWindow, TabAndShiftArrowsMoveAndExtendWithinTheDialog) {
  Open(4, 4);
  MoveTo(Middle(2, 3));
  input.Click();
  ASSERT_TRUE(PumpUntil([&] { return grid->GetFocusCell() == CCellID(2, 3); }));
  // The keys go to whichever window has the keyboard focus, so the test waits until that is the
  // grid.
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == grid; }));
  Key(WXK_TAB);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));
  Key(WXK_TAB);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1)) << "Tab wraps to the next row";
  EXPECT_EQ(wxWindow::FindFocus(), grid) << "the dialog did not take Tab away";
  // Starting at (3,1), right goes to (3,2) and down to (4,2), while (3,1) stays the fixed corner
  // of the range.
  Key(WXK_RIGHT, wxMOD_SHIFT);
  Key(WXK_DOWN, wxMOD_SHIFT);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(3, 1, 4, 2));
  // With Tab, Shift means backwards: from (4,2) to (4,1), and the range shrinks to that cell.
  Key(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 1));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(4, 1, 4, 1)) << "Tab never extends";
  const wxImage image = Capture(grid, "grid-keys.png");
  const GridRect focus = Rect(4, 1);
  EXPECT_EQ(Pixel(image, focus.right - 3, focus.bottom - 3), System(wxSYS_COLOUR_HIGHLIGHT));

  // The edit commands reach the grid; select all is there while selection is.
  wxUpdateUIEvent update(wxID_SELECTALL);
  // The events are handed straight to the handler and are done when the call returns, so no menu
  // and no pumping are needed.
  grid->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());
  wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
  grid->GetEventHandler()->ProcessEvent(selectAll);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 4, 4));
  // With selection off the command must report itself disabled. It is switched on again for the
  // checks that follow.
  grid->EnableSelection(false);
  wxUpdateUIEvent disabled(wxID_SELECTALL);
  grid->GetEventHandler()->ProcessEvent(disabled);
  EXPECT_FALSE(disabled.GetEnabled());
  grid->EnableSelection(true);

  // Enter is the dialog's: its default button answers.
  int okPressed = 0;
  // The handler does not call Skip, so the dialog's own answer to OK does not run and the dialog
  // stays open for the rest of the test.
  dialog->Bind(
      wxEVT_BUTTON, [&](wxCommandEvent&) { ++okPressed; }, wxID_OK);
  wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton)->SetDefault();
  Key(WXK_RETURN);
  EXPECT_EQ(okPressed, 1);
  // Enter went to the button and did not move the focus cell.
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 1));

  // Told to pass Tab on, the grid lets the dialog move the focus.
  grid->SetQuitFocusOnTab(true);
  Key(WXK_TAB);
  EXPECT_NE(wxWindow::FindFocus(), grid);
  // The grid gave up the keyboard focus but remembers its cell.
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 1));
}

TEST_F(GridWindow, HoldingTheButtonBelowTheGridScrollsAndExtendsTheSelection) {
  // Many more rows than fit, so there is plenty to scroll through.
  Open(500, 4);
  MoveTo(Middle(2, 2));
  input.Down();
  // Moving to the next row while the button is down starts the drag inside the grid before the
  // pointer leaves it.
  MoveTo(Middle(3, 2));
  const wxRect client(grid->ClientToScreen(wxPoint(0, 0)), grid->GetClientSize());
  // GetBottom is the last pixel row inside, so this point is 40 pixels below the grid, still in
  // line with column 2.
  MoveTo(wxPoint(Middle(3, 2).x, client.GetBottom() + 40));
  // The pointer no longer moves, so getting from row 3 to row 20 can only come from the repeated
  // scrolling.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetFocusCell().row >= 20; })) << grid->GetFocusCell().row;
  input.Up();
  const CCellID focus = grid->GetFocusCell();
  EXPECT_GT(grid->GetScrollPos32(true), 0);
  EXPECT_TRUE(grid->IsCellVisible(focus));
  const CCellRange selected = grid->GetSelectedCellRange();
  EXPECT_EQ(selected.minRow, 2);
  EXPECT_EQ(selected.minCol, 2);
  EXPECT_EQ(selected.maxCol, 2);
  EXPECT_GE(selected.maxRow, focus.row) << "selected down to the bottom edge";
  const wxImage image = Capture(grid, "grid-auto-scroll.png");
  const GridRect last = Rect(focus.row, 2);
  // The last row may be cut off by the window's edge. The smaller of the two bottoms keeps the
  // pixel inside the picture: with a height of 200 and a row ending at 210, row 196 is read.
  EXPECT_EQ(Pixel(image, last.right - 3, std::min(last.bottom, grid->GetClientSize().y - 1) - 3),
            System(wxSYS_COLOUR_HIGHLIGHT));
  const int stopped = focus.row;
  // Gives a timer that was still running the time to move the focus on, which the next check would
  // notice.
  Settle(200);
  EXPECT_EQ(grid->GetFocusCell().row, stopped) << "the timer stopped with the release";
}

TEST_F(GridWindow, ClicksHitTheCellTheyHappenedOnWhereverThePointerIsWhenTheyAreRead) {
  Open(5, 4);
  // Searches the whole list, since other notices can follow the wanted one. The three waits below
  // ask for different notices, so an earlier click cannot satisfy a later wait.
  const auto noticed = [&](MapDialog::Notice notice) {
    return PumpUntil(
        [&] { return std::find(dialog->notices.begin(), dialog->notices.end(), notice) != dialog->notices.end(); });
  };
  // Each time the pointer is on another cell before the program reads the clicks.
  vela_test::ClickThenMoveOn(Middle(2, 2), Middle(4, 3));
  ASSERT_TRUE(noticed({NM_CLICK, 2, 2}));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(grid->GetSelectedCells(), std::vector<CCellID>{CCellID(2, 2)});
  const wxImage image = Capture(grid, "grid-click-read-late.png");
  const GridRect clicked = Rect(2, 2), pointed = Rect(4, 3);
  // The picture must agree with the state: the clicked cell is highlighted, the one under the
  // pointer is not.
  EXPECT_EQ(Pixel(image, clicked.left + 3, clicked.bottom - 3), System(wxSYS_COLOUR_HIGHLIGHT));
  EXPECT_EQ(Pixel(image, pointed.left + 3, pointed.bottom - 3), System(wxSYS_COLOUR_WINDOW));

  // Button 3 is the right one under X, hence NM_RCLICK; it moves the focus cell just as a left
  // click does.
  vela_test::ClickThenMoveOn(Middle(3, 1), Middle(1, 4), 3);
  ASSERT_TRUE(noticed({NM_RCLICK, 3, 1}));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));

  Settle(600);  // not a double click with the clicks before
  // The last two arguments ask for button 1 and two clicks, which must be reported for (1,3)
  // although the pointer has gone on to (5,1).
  vela_test::ClickThenMoveOn(Middle(1, 3), Middle(5, 1), 1, 2);
  ASSERT_TRUE(noticed({NM_DBLCLK, 1, 3}));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 3));
}
