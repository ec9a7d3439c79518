// Dragging cells and header columns: the effects a drag over a grid gets,
// the drop-highlight mark, and what a drop does to the grid it lands on and
// to the grid the cells came from. No text may be lost on the way.
#include <gtest/gtest.h>

#include "CGridEditFixture.h"

using namespace grid_test;

namespace {

// Checks drags of cells, rows and columns from the press to the drop. A test sets dropScript
// first, then StartDrag presses and moves the mouse; the script plays the target's side by calling
// its OnDragEnter, OnDragOver and OnDrop, and returns the effect. That effect tells the source
// what to do: after a move to another grid it empties its cells, after a copy or a refusal it
// keeps them. On its own grid a drop moves the whole row while row dragging is on, and just the
// cells when SetRowDragOnDrop has turned it off.
class GridDragDrop : public ::testing::Test {
 protected:
  std::unique_ptr<EditingGrid> MakeGrid(int rows = 8, int cols = 6) {
    auto grid = MakeEditingGrid(platform, rows, cols);
    grid->EnableDragAndDrop(true);
    return grid;
  }
  // The middle of a cell as the grid has it in view now.
  static GridPoint Middle(EditingGrid& grid, int row, int col) {
    GridRect rect;
    // The cell must be in view to have a rectangle. It is asked for at each call because widths
    // and the column order change during the tests.
    EXPECT_TRUE(grid.GetCellRect(row, col, rect)) << row << "," << col;
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // Presses on the cell and moves far enough to drag.
  static void StartDrag(EditingGrid& grid, int row, int col) {
    const GridPoint at = Middle(grid, row, col);
    grid.OnLButtonDown(at, kModNone);
    // The whole drag runs inside this call, the drop included, so the checks after StartDrag see
    // the finished result.
    grid.OnMouseMove({at.x + 10, at.y}, true);
  }
  // The header of column `from` dragged to the header of column `to` and dropped there.
  static void MoveColumn(EditingGrid& grid, int from, int to) {
    grid.SetColumnDragging(true);
    // Both points are taken before the drag, while the headers still stand at their old places.
    const GridPoint start = Middle(grid, 0, from), end = Middle(grid, 0, to);
    grid.dropScript = [&grid, end](const std::wstring&) {
      // A column drag offers no text, hence the false here and the empty text in the drop.
      grid.OnDragEnter(false, kModNone, end);
      return grid.OnDrop(L"", kDropMove, end) ? kDropMove : kDropNone;
    };
    grid.OnLButtonDown(start, kModNone);
    grid.OnMouseMove({start.x + 10, start.y}, true);
    // The script refers to this grid and this end point. Left in place, it would replay the column
    // drop in a later drag.
    grid.dropScript = nullptr;
  }
  // A drag that enters `target` at the cell and drops there, with the modifiers.
  static std::function<int(const std::wstring&)> DropOn(EditingGrid& target, int row, int col,
                                                        unsigned modifiers = kModNone) {
    // The target is held by reference and must live until the drag is over. The point is worked
    // out when the drop happens, not when the script is made.
    return [&target, row, col, modifiers](const std::wstring& text) {
      const GridPoint at = Middle(target, row, col);
      target.OnDragEnter(true, modifiers, at);
      const int effect = target.OnDragOver(true, modifiers, at);
      // After a refusal nothing is dropped, and the source hears kDropNone. The casts give both
      // returns the type int, which the lambda's deduced return type needs.
      if (effect == kDropNone) return static_cast<int>(kDropNone);
      // OnDrop can still fail after an accepted drag. That too is reported as kDropNone, so that
      // the source keeps its cells.
      return target.OnDrop(text, effect, at) ? effect : static_cast<int>(kDropNone);
    };
  }
  FakePlatform platform;
};

using Texts = std::vector<std::wstring>;

}  // namespace

TEST_F(GridDragDrop, EffectsAndTheMarkFollowTheDrag) {
  auto grid = MakeGrid();
  // Works from columns 50 wide and rows 20 high: cell (2,2) gives the point (125, 50).
  const auto At = [](int row, int col) { return GridPoint{col * 50 + 25, row * 20 + 10}; };
  grid->SetRowDragOnDrop(false);
  EXPECT_EQ(grid->OnDragEnter(true, kModNone, At(2, 2)), kDropMove);
  EXPECT_TRUE(grid->GetItemState(2, 2) & kCellDropHighlighted);
  EXPECT_EQ(grid->OnDragOver(true, kModCtrl, At(3, 4)), kDropCopy) << "Ctrl copies";
  EXPECT_FALSE(grid->GetItemState(2, 2) & kCellDropHighlighted) << "the mark moves on";
  EXPECT_TRUE(grid->GetItemState(3, 4) & kCellDropHighlighted);
  EXPECT_EQ(grid->GetDragOverCell(), CCellID(3, 4));

  struct Case {
    const char* name;
    std::function<void(EditingGrid&)> setUp;
    bool offersText;
    GridPoint point;
  };
  // The point {390, 290} lies past the cells, which end at 300 by 160.
  const Case refused[] = {
      {"no text in the data", [](EditingGrid&) {}, false, At(2, 2)},
      {"a header", [](EditingGrid&) {}, true, At(0, 2)},
      {"outside the cells", [](EditingGrid&) {}, true, {390, 290}},
      {"a read-only cell", [](EditingGrid& g) { g.SetItemState(2, 2, g.GetItemState(2, 2) | kCellReadOnly); }, true,
       At(2, 2)},
      {"a grid that is not editable", [](EditingGrid& g) { g.SetEditable(false); }, true, At(2, 2)},
      {"cell dragging off", [](EditingGrid& g) { g.EnableDragAndDrop(false); }, true, At(2, 2)},
  };
  for (const Case& c : refused) {
    auto target = MakeGrid();
    target->SetRowDragOnDrop(false);
    // The drag is accepted over (4,4) first and marks it. Only then does the set-up change the
    // grid, so the refusal has a mark to take away.
    target->OnDragEnter(true, kModNone, At(4, 4));
    c.setUp(*target);
    EXPECT_EQ(target->OnDragOver(c.offersText, kModNone, c.point), kDropNone) << c.name;
    EXPECT_FALSE(target->GetItemState(4, 4) & kCellDropHighlighted) << c.name << ": the mark goes";
    EXPECT_EQ(target->GetDragOverCell(), CCellID()) << c.name;
  }

  // This is the first grid again, whose mark still stands on (3,4).
  grid->OnDragLeave();
  EXPECT_FALSE(grid->GetItemState(3, 4) & kCellDropHighlighted);
}

// Every way cells leave a grid, and where their texts end up.
TEST_F(GridDragDrop, DroppedTextsArriveAndLeaveOnlyOnAMove) {
  struct Case {
    const char* name;
    bool sameGrid;
    bool rowDrag;
    unsigned modifiers;
    int dropRow, dropCol;
    Texts source;  // (2,2) (2,3) (3,2) (3,3) of the source afterwards
    Texts target;  // (4,3) (4,4) (5,3) (5,4) of the target afterwards
  };
  const Texts moved{L"2,2", L"2,3", L"3,2", L"3,3"};
  const Texts emptied{L"", L"", L"", L""};
  // In the last case the block is dropped on (3,3), its own bottom-right cell. The paste writes
  // "2,2" and "2,3" into row 3 and "3,2" and "3,3" into row 4, from column 3 on. Emptying the
  // source then has to spare (3,3), which by now holds the pasted "2,2".
  const Case cases[] = {
      {"a move to another grid", false, true, kModNone, 4, 3, emptied, moved},
      {"a copy to another grid", false, true, kModCtrl, 4, 3, moved, moved},
      {"a move within the grid", true, false, kModNone, 4, 3, emptied, moved},
      {"a copy within the grid", true, false, kModCtrl, 4, 3, moved, moved},
      // Overlapping: what the paste wrote stays, the rest of the source goes.
      {"a move onto itself, one cell down and right",
       true,
       false,
       kModNone,
       3,
       3,
       {L"", L"", L"", L"2,2"},
       {L"3,2", L"3,3", L"5,3", L"5,4"}},
  };
  const auto texts = [](EditingGrid& grid, int row, int col) {
    return Texts{grid.GetItemText(row, col), grid.GetItemText(row, col + 1), grid.GetItemText(row + 1, col),
                 grid.GetItemText(row + 1, col + 1)};
  };
  for (const Case& c : cases) {
    auto source = MakeGrid();
    auto other = c.sameGrid ? nullptr : MakeGrid();
    EditingGrid& target = c.sameGrid ? *source : *other;
    // Within one grid row dragging has to be off, or the drop would move the row instead of the
    // cells. Between two grids it stays on and makes no difference.
    source->SetRowDragOnDrop(c.rowDrag);
    source->SetSelectedRange(2, 2, 3, 3);
    source->dropScript = DropOn(target, c.dropRow, c.dropCol, c.modifiers);
    // Clears the notices of the set-up, so that the first one left belongs to the drag.
    source->TakeNotices();
    // The press is on the bottom-right cell of the selection, yet the notice names (2,2), its
    // top-left cell.
    StartDrag(*source, 3, 3);
    ASSERT_EQ(source->draggedTexts, Texts{L"2,2\t2,3\r\n3,2\t3,3"}) << c.name;
    EXPECT_EQ(source->TakeNotices().front(), (Notice{LVN_BEGINDRAG, 2, 2})) << c.name;
    EXPECT_EQ(texts(*source, 2, 2), c.source) << c.name;
    EXPECT_EQ(texts(target, 4, 3), c.target) << c.name;
    EXPECT_EQ(source->GetMouseMode(), GridMouseMode::kNothing) << c.name;
    EXPECT_FALSE(source->IsDragging()) << c.name;
    EXPECT_FALSE(target.GetItemState(4, 3) & kCellDropHighlighted) << c.name;
  }
}

TEST_F(GridDragDrop, ARefusedOrAbandonedDragLosesNothing) {
  auto source = MakeGrid();
  auto target = MakeGrid();
  target->SetItemState(4, 3, target->GetItemState(4, 3) | kCellReadOnly);
  // Both endings return kDropNone, the first after asking the target, the second without touching
  // a grid.
  const std::function<int(const std::wstring&)> endings[] = {
      DropOn(*target, 4, 3),                                            // onto a read-only cell
      [](const std::wstring&) { return static_cast<int>(kDropNone); },  // let go outside any grid
  };
  for (const auto& ending : endings) {
    // The grids are shared by both rounds, so the selection is made anew for each.
    source->SetSelectedRange(2, 2, 3, 3);
    source->dropScript = ending;
    StartDrag(*source, 3, 3);
    EXPECT_EQ(source->GetItemText(2, 2), L"2,2");
    EXPECT_EQ(source->GetItemText(3, 3), L"3,3");
    EXPECT_EQ(target->GetItemText(4, 3), L"4,3");
    EXPECT_EQ(source->GetMouseMode(), GridMouseMode::kNothing);
  }
}

TEST_F(GridDragDrop, ARowDroppedOnItsGridMovesWithItsCellsAndHeight) {
  auto grid = MakeGrid();
  // A height unlike the others shows where the row ends up.
  grid->SetRowHeight(6, 33);
  grid->SetSelectedRange(6, 2, 6, 3);
  // The texts are taken before the drag, since the row numbers mean other rows afterwards.
  const Texts dragged = grid->RowTexts(6);
  const Texts third = grid->RowTexts(3);
  const Texts fourth = grid->RowTexts(4);
  // Row 6 goes in after row 3 and becomes row 4. The old rows 4 and 5 move down to 5 and 6, so row
  // 6 then has the plain height of 20.
  grid->dropScript = DropOn(*grid, 3, 2);
  StartDrag(*grid, 6, 3);
  // The row goes after the row it was dropped on.
  EXPECT_EQ(grid->RowTexts(3), third);
  EXPECT_EQ(grid->RowTexts(4), dragged) << "nothing of the row is lost";
  EXPECT_EQ(grid->RowTexts(5), fourth);
  EXPECT_EQ(grid->GetRowHeight(4), 33) << "its height goes with it";
  EXPECT_EQ(grid->GetRowHeight(6), 20);
  EXPECT_EQ(grid->GetSelectedCount(), 0);

  grid->SetSelectedRange(2, 2, 2, 2);
  const Texts second = grid->RowTexts(2);
  // Going down, the rows in between close up: the row dropped on moves from 5 to 4, and the
  // dragged one takes place 5.
  grid->dropScript = DropOn(*grid, 5, 2);
  StartDrag(*grid, 2, 2);
  EXPECT_EQ(grid->RowTexts(5), second) << "from above, after the row dropped on as well";
  EXPECT_EQ(grid->RowTexts(4), fourth);

  const struct {
    const char* name;
    int dropRow;
  } stays[] = {{"dropped on itself", 5}, {"dropped on a header", 0}};
  for (const auto& c : stays) {
    grid->SetSelectedRange(5, 2, 5, 2);
    // The neighbours are compared as well, since a row wrongly moved would shift them.
    const std::vector<Texts> before = {grid->RowTexts(4), grid->RowTexts(5), grid->RowTexts(6)};
    grid->dropScript = DropOn(*grid, c.dropRow, 3);
    StartDrag(*grid, 5, 2);
    EXPECT_EQ((std::vector<Texts>{grid->RowTexts(4), grid->RowTexts(5), grid->RowTexts(6)}), before) << c.name;
  }
}

TEST_F(GridDragDrop, ARowDroppedInVirtualModeChangesTheRowOrder) {
  auto grid = MakeGrid();
  grid->SetVirtualMode(true);
  // The counts, sizes and dragging are set again after the switch to virtual mode, so the test
  // does not rest on what the switch leaves of them.
  grid->SetRowCount(8);
  grid->SetColumnCount(6);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(1);
  grid->SizeAll(20, 50);
  grid->EnableDragAndDrop(true);
  // Every cell answers with the row the grid asks for, so a text shows which of the owner's rows
  // stands at a place.
  grid->fill = [](GV_DISPINFO& info) { info.item.text = std::to_wstring(info.item.row); };
  grid->SetSelectedRange(2, 2, 2, 2);
  grid->dropScript = DropOn(*grid, 5, 2);
  StartDrag(*grid, 2, 2);
  // Each entry is the owner's row shown at that place. Row 2 now comes after row 5, and place 5
  // therefore reads "2" below.
  EXPECT_EQ(grid->GetRowOrder(), (std::vector<int>{0, 1, 3, 4, 5, 2, 6, 7}));
  EXPECT_EQ(grid->GetItemText(5, 3), L"2");
}

TEST_F(GridDragDrop, AHeaderDraggedToAnotherHeaderMovesItsColumn) {
  auto grid = MakeGrid();
  grid->SetColumnDragging(true);
  grid->SetColumnWidth(2, 70);
  // Sorting by column 4 sets the sort mark that has to follow its column when the order changes.
  grid->SortItems(4, true);
  grid->TakeNotices();
  const std::wstring sortedTop = grid->GetItemText(1, 4);
  // The points are taken once column 2 has its width of 70, which shifts the headers to its right.
  const GridPoint header2 = Middle(*grid, 0, 2), header4 = Middle(*grid, 0, 4);
  grid->dropScript = [&](const std::wstring&) {
    EXPECT_EQ(grid->OnDragEnter(false, kModNone, header2), kDropMove);
    EXPECT_EQ(grid->OnDragOver(false, kModNone, Middle(*grid, 3, 3)), kDropNone) << "a column goes to headers only";
    EXPECT_EQ(grid->OnDragOver(false, kModNone, Middle(*grid, 0, 0)), kDropNone) << "not among the fixed columns";
    EXPECT_EQ(grid->OnDragOver(false, kModNone, header4), kDropMove);
    EXPECT_TRUE(grid->GetItemState(0, 4) & kCellDropHighlighted);
    return grid->OnDrop(L"", kDropMove, header4) ? kDropMove : kDropNone;
  };
  grid->OnLButtonDown(header2, kModNone);
  EXPECT_EQ(grid->GetDraggedColumn(), 2);
  grid->OnMouseMove({header2.x + 10, header2.y}, true);
  EXPECT_EQ(grid->draggedTexts, Texts{L"<column>"});
  EXPECT_EQ(grid->TakeNotices().back(), (Notice{LVN_BEGINDRAG, 0, 2}));
  // Shown where it was dropped, with its width and cells.
  EXPECT_EQ(grid->RowTexts(1), Texts({L"1,0", L"1,1", L"1,3", L"1,4", L"1,2", L"1,5"}));
  EXPECT_EQ(grid->GetColumnWidth(4), 70);
  // Place 4 now shows column 2. The sorted column 4 has moved up to place 3, because a column left
  // from before it.
  EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 3, 4, 2, 5}));
  EXPECT_EQ(grid->GetSortColumn(), 3) << "the sort mark stays on its column";
  EXPECT_EQ(grid->GetItemText(1, 3), sortedTop);
  EXPECT_FALSE(grid->GetItemState(0, 4) & kCellDropHighlighted);
  EXPECT_EQ(grid->GetDraggedColumn(), -1);

  // Taken anew, since the header at place 4 is now the moved column's.
  const GridPoint header = Middle(*grid, 0, 4);
  grid->OnLButtonDown(header, kModNone);
  grid->dropScript = [&](const std::wstring&) {
    grid->OnDragEnter(false, kModNone, header);
    return grid->OnDrop(L"", kDropMove, header) ? kDropMove : kDropNone;
  };
  grid->OnMouseMove({header.x + 10, header.y}, true);
  EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 3, 4, 2, 5})) << "dropped on itself it stays";
}

TEST_F(GridDragDrop, AfterAColumnMovedACountChangeKeepsTheSelectionAndFocusOnTheirCells) {
  auto grid = MakeGrid();
  MoveColumn(*grid, 2, 4);
  ASSERT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 3, 4, 2, 5}));
  // The user picks the cell that shows "3,2", now in the fifth column.
  grid->Click(Middle(*grid, 3, 4));
  ASSERT_EQ(grid->GetItemText(3, 4), L"3,2");

  // The order starts afresh: the cell goes back to column 2 with its selection and focus.
  grid->SetColumnCount(7);
  EXPECT_EQ(grid->GetSelectedCells(), std::vector<CCellID>{CCellID(3, 2)});
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
  // Counts the focus flag over all cells. One left behind at the old place would make it two.
  int focused = 0;
  for (int row = 0; row < grid->GetRowCount(); ++row)
    for (int col = 0; col < grid->GetColumnCount(); ++col)
      focused += (grid->GetItemState(row, col) & kCellFocused) != 0;
  EXPECT_EQ(focused, 1);
  // The cut shows that later commands work on the cell the user picked, and the Down key below
  // that the focus moves on from there.
  grid->Press(kKeyX, kModCtrl);
  EXPECT_EQ(grid->clipboard, L"3,2");
  EXPECT_EQ(grid->GetItemText(3, 2), L"");
  EXPECT_EQ(grid->GetItemText(3, 4), L"3,4") << "a cell the user never picked";
  grid->Press(kKeyDown);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 2));
  EXPECT_FALSE(grid->GetItemState(3, 4) & kCellFocused);
}

TEST_F(GridDragDrop, AfterAColumnMovedEveryCellLooksFixedExactlyWhereItStandsAmongTheFixedColumns) {
  auto grid = MakeGrid();
  MoveColumn(*grid, 2, 4);
  ASSERT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 3, 4, 2, 5}));
  // Lists the places in a row whose cells carry the fixed-column flag.
  const auto fixedColumns = [&](int row) {
    std::vector<int> fixed;
    for (int col = 0; col < grid->GetColumnCount(); ++col)
      if (grid->GetItemState(row, col) & kCellFixedCol) fixed.push_back(col);
    return fixed;
  };
  // Places 0 to 2 become fixed while they show columns 0, 1 and 3. Row 8 is added in that state,
  // so its flags have to go by place too.
  grid->SetFixedColumnCount(3);
  grid->SetRowCount(9);
  EXPECT_EQ(fixedColumns(8), (std::vector<int>{0, 1, 2})) << "a new row";
  // The order starts afresh: the column that showed "3" leaves the fixed ones, "2" joins them.
  grid->SetColumnCount(7);
  // Row 1 was there before the column moved and row 8 came after, so both kinds are checked.
  for (int row : {1, 8}) EXPECT_EQ(fixedColumns(row), (std::vector<int>{0, 1, 2})) << row;
  EXPECT_EQ(grid->GetItemText(1, 2), L"1,2");
}

TEST_F(GridDragDrop, ADropRightAfterTheDragLeftLandsWhereItIsDropped) {
  auto source = MakeGrid();
  auto target = MakeGrid();
  source->SetSelectedRange(2, 2, 2, 3);
  // The target has been told that the drag left, so the drop has to find its cell from the point
  // it is given.
  source->dropScript = [&](const std::wstring& text) {
    const GridPoint at = Middle(*target, 5, 1);
    target->OnDragEnter(true, kModNone, at);
    target->OnDragOver(true, kModNone, at);
    target->OnDragLeave();  // as GTK says just before it drops
    return target->OnDrop(text, kDropMove, at) ? static_cast<int>(kDropMove) : static_cast<int>(kDropNone);
  };
  StartDrag(*source, 2, 2);
  EXPECT_EQ((Texts{target->GetItemText(5, 1), target->GetItemText(5, 2)}), (Texts{L"2,2", L"2,3"}));
  // The drop counts as a move despite the leave before it, so the source is emptied.
  EXPECT_EQ(source->GetItemText(2, 2), L"");
}
