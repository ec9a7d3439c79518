// The clipboard text of copy, cut and paste: tabs between the fields of a
// row, CR LF between rows, hidden rows and columns left out, and pastes that
// go through the same consent as an edit.
#include <gtest/gtest.h>

#include "CGridEditFixture.h"

using namespace grid_test;

namespace {

// Checks the text that copy and cut put on the clipboard and what a paste makes of such text. The
// cells start out holding their own "row,col" as text, so an expected string also tells which cell
// it came from. The tests call CopyTextFromGrid and PasteTextToGrid directly or go through key
// presses, then read back the grid's clipboard, texts, states and notices. Each case of a table
// gets a new grid from MakeGrid, because widths, states and selections would otherwise carry over.
class GridClipboard : public ::testing::Test {
 protected:
  std::unique_ptr<EditingGrid> MakeGrid(int rows = 8, int cols = 6) { return MakeEditingGrid(platform, rows, cols); }
  FakePlatform platform;
};

// The texts of a block of cells, row by row.
std::vector<std::vector<std::wstring>> Block(EditingGrid& grid, int row0, int col0, int row1, int col1) {
  std::vector<std::vector<std::wstring>> block;
  // Both ends are included, as in SetSelectedRange: rows 2 to 3 and columns 2 to 4 give two rows
  // of three texts.
  for (int row = row0; row <= row1; ++row) {
    block.emplace_back();
    for (int col = col0; col <= col1; ++col) block.back().push_back(grid.GetItemText(row, col));
  }
  return block;
}

}  // namespace

// Each case is copied by a direct call and again with Ctrl+C, and both must give the same text.
TEST_F(GridClipboard, CopyJoinsShownCellsWithTabsAndRowsWithCrLf) {
  struct Case {
    const char* name;
    std::function<void(EditingGrid&)> setUp;
    std::wstring expected;
  };
  const Case cases[] = {
      {"two rows of three", [](EditingGrid& g) { g.SetSelectedRange(2, 2, 3, 4); }, L"2,2\t2,3\t2,4\r\n3,2\t3,3\t3,4"},
      {"one cell", [](EditingGrid& g) { g.SetSelectedRange(5, 1, 5, 1); }, L"5,1"},
      {"a hidden column inside, with its separator",
       [](EditingGrid& g) {
         // Width 0 hides column 3. Its field goes together with one tab, so "2,2" and "2,4" stand
         // one tab apart.
         g.SetColumnWidth(3, 0);
         g.SetSelectedRange(2, 2, 3, 4);
       },
       L"2,2\t2,4\r\n3,2\t3,4"},
      {"a hidden last column leaves no tab behind",
       [](EditingGrid& g) {
         // A tab written after each field rather than between shown ones would leave "2,3" with a
         // tab behind it.
         g.SetColumnWidth(4, 0);
         g.SetSelectedRange(2, 2, 3, 4);
       },
       L"2,2\t2,3\r\n3,2\t3,3"},
      {"a hidden last row leaves no CR LF behind",
       [](EditingGrid& g) {
         g.SetRowHeight(4, 0);
         g.SetSelectedRange(2, 2, 4, 3);
       },
       L"2,2\t2,3\r\n3,2\t3,3"},
      {"unselected cells of the range are empty fields",
       [](EditingGrid& g) {
         // Two single cells are selected, and the range around them is (2,2) to (3,4). The four
         // others become empty fields, so each text keeps its column: two tabs after "2,2", two
         // before "3,4".
         g.SetSelectedRange(2, 2, 2, 2);
         g.SetItemState(3, 4, g.GetItemState(3, 4) | kCellSelected);
       },
       L"2,2\t\t\r\n\t\t3,4"},
      {"Chinese as it stands",
       [](EditingGrid& g) {
         g.SetItemText(2, 2, L"输出一");
         g.SetItemText(2, 3, L"端口");
         g.SetSelectedRange(2, 2, 2, 3);
       },
       L"输出一\t端口"},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid();
    c.setUp(*grid);
    EXPECT_EQ(grid->CopyTextFromGrid(), std::optional<std::wstring>(c.expected)) << c.name;
    grid->Press(kKeyC, kModCtrl);
    EXPECT_EQ(grid->clipboard, std::optional<std::wstring>(c.expected)) << c.name << " by Ctrl+C";
  }
  // A new grid has no selection. The result is then nullopt, which differs from an empty text, and
  // Ctrl+Insert leaves the clipboard unset.
  auto grid = MakeGrid();
  EXPECT_EQ(grid->CopyTextFromGrid(), std::nullopt) << "nothing selected, nothing to copy";
  grid->Press(kKeyInsert, kModCtrl);
  EXPECT_EQ(grid->clipboard, std::nullopt);
}

TEST_F(GridClipboard, PasteSplitsLinesAndFieldsTrimsThemAndSkipsHiddenOnes) {
  using Cells = std::vector<std::vector<std::wstring>>;
  struct Case {
    const char* name;
    std::wstring text;
    std::function<void(EditingGrid&)> setUp;
    Cells expected;  // rows 2-4, columns 2-4 afterwards
  };
  const auto none = [](EditingGrid&) {};
  // A line without a tab is split at commas, one with a tab at tabs alone. An empty field empties
  // its cell: the tab that opens the second line of the first case clears (3,2). A blank line
  // writes nothing but still uses up a row, and a closing line break starts none.
  const Case cases[] = {
      {"a comma line and a tab line, trimmed",
       L" a , b\n\tc\t d \n",
       none,
       {{L"a", L"b", L"2,4"}, {L"", L"c", L"d"}, {L"4,2", L"4,3", L"4,4"}}},
      {"CR LF and a blank line that keeps its row",
       L"a\tb\r\n\r\nc\td\r\n",
       none,
       {{L"a", L"b", L"2,4"}, {L"3,2", L"3,3", L"3,4"}, {L"c", L"d", L"4,4"}}},
      {"a line with a tab keeps its commas",
       L"1,5\tx\r\ny,z",
       none,
       {{L"1,5", L"x", L"2,4"}, {L"y", L"z", L"3,4"}, {L"4,2", L"4,3", L"4,4"}}},
      {"hidden rows and columns are passed over",
       L"a\tb\nc\td",
       [](EditingGrid& g) {
         // With column 3 and row 3 hidden, "b" lands in (2,4) and the second line in row 4. The
         // hidden cells keep their texts.
         g.SetColumnWidth(3, 0);
         g.SetRowHeight(3, 0);
       },
       {{L"a", L"2,3", L"b"}, {L"3,2", L"3,3", L"3,4"}, {L"c", L"4,3", L"d"}}},
      {"Chinese",
       L"输出\t端口",
       none,
       {{L"输出", L"端口", L"2,4"}, {L"3,2", L"3,3", L"3,4"}, {L"4,2", L"4,3", L"4,4"}}},
      {"a read-only cell on the way keeps its text",
       L"a\tb\tc",
       [](EditingGrid& g) { g.SetItemState(2, 3, g.GetItemState(2, 3) | kCellReadOnly); },
       {{L"a", L"2,3", L"c"}, {L"3,2", L"3,3", L"3,4"}, {L"4,2", L"4,3", L"4,4"}}},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid();
    c.setUp(*grid);
    EXPECT_TRUE(grid->PasteTextToGrid(2, 2, c.text, true)) << c.name;
    // Comparing all nine cells also shows that the paste left its neighbours alone.
    EXPECT_EQ(Block(*grid, 2, 2, 4, 4), c.expected) << c.name;
  }
}

TEST_F(GridClipboard, CopiedTextPastesBackAsItWas) {
  auto grid = MakeGrid();
  // The texts hold commas on purpose. Every copied row has tabs, so the paste must not split at
  // the commas.
  grid->SetItemText(2, 2, L"12,5");
  grid->SetItemText(3, 3, L"a, b");
  grid->SetItemText(2, 4, L"端口, 1");
  grid->SetSelectedRange(2, 2, 3, 4);
  grid->Press(kKeyC, kModCtrl);
  const auto copied = Block(*grid, 2, 2, 3, 4);
  // The one selected cell is the top left of the target. Two rows of three fill (5,1) to (6,3),
  // clear of the source block.
  grid->SetSelectedRange(5, 1, 5, 1);
  grid->Press(kKeyV, kModCtrl);
  EXPECT_EQ(Block(*grid, 5, 1, 6, 3), copied);
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(5, 1, 6, 3)) << "the pasted block is selected";
  EXPECT_TRUE(grid->GetItemState(6, 3) & kCellModified);
}

TEST_F(GridClipboard, PasteStopsAtTheGridsEdgesAndWhereItMayNotWrite) {
  auto grid = MakeGrid(5, 4);
  // In a grid of 5 by 4 only rows 3 and 4 and columns 2 and 3 remain from here. "c", "d" and the
  // third line fall away, yet the paste counts as done.
  EXPECT_TRUE(grid->PasteTextToGrid(3, 2, L"a\tb\tc\td\ne\tf\ng\th", false));
  EXPECT_EQ(Block(*grid, 3, 2, 4, 3), (std::vector<std::vector<std::wstring>>{{L"a", L"b"}, {L"e", L"f"}}))
      << "fields and lines beyond the grid are dropped";
  EXPECT_EQ(grid->GetSelectedCount(), 0) << "without selecting, the selection and focus are cleared";
  EXPECT_EQ(grid->GetFocusCell(), CCellID());

  // Here the read-only cell is the only one the text would reach, so the result is false. A
  // read-only cell in the middle of a longer paste is just skipped.
  grid->SetItemState(1, 1, grid->GetItemState(1, 1) | kCellReadOnly);
  EXPECT_FALSE(grid->PasteTextToGrid(1, 1, L"x", true)) << "into a read-only cell";
  EXPECT_EQ(grid->GetItemText(1, 1), L"1,1");
  EXPECT_FALSE(grid->PasteTextToGrid(9, 1, L"x", true)) << "outside the grid";
  grid->SetEditable(false);
  EXPECT_FALSE(grid->PasteTextToGrid(2, 2, L"x", true)) << "into a grid that is not editable";
  EXPECT_EQ(grid->GetItemText(2, 2), L"2,2");
}

TEST_F(GridClipboard, PasteGoesWhereTheSelectionOrFocusIs) {
  struct Case {
    const char* name;
    std::function<void(EditingGrid&)> setUp;
    CCellID target;
  };
  // The first case sets both a focus cell and a selection, to show that the selection wins. In the
  // last, scrolling by 40 passes two rows of 20, so row 3 comes first below the fixed row.
  const Case cases[] = {
      {"the selection's top-left cell",
       [](EditingGrid& g) {
         g.SetFocusCell(6, 5);
         g.SetSelectedRange(3, 2, 4, 4);
       },
       {3, 2}},
      {"the focus cell without a selection", [](EditingGrid& g) { g.SetFocusCell(6, 5); }, {6, 5}},
      {"the first cell in view without either", [](EditingGrid& g) { g.SetScrollPos32(true, 40); }, {3, 1}},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid(30, 6);
    c.setUp(*grid);
    grid->clipboard = L"pasted";
    grid->Press(kKeyInsert, kModShift);
    EXPECT_EQ(grid->GetItemText(c.target.row, c.target.col), L"pasted") << c.name;
  }

  auto grid = MakeGrid();
  grid->SetFocusCell(2, 2);
  grid->clipboard.reset();
  grid->Press(kKeyV, kModCtrl);
  EXPECT_EQ(grid->GetItemText(2, 2), L"2,2") << "no text on the clipboard";
  // Typing opens the editor on the focus cell. From then on the paste goes to the editor, and the
  // cell keeps its text.
  grid->OnChar('x', kModNone);
  grid->clipboard = L"pasted";
  grid->OnEditPaste();
  EXPECT_EQ(grid->Editor()->pastes, 1) << "the cell being edited takes the paste in its editor";
  EXPECT_EQ(grid->GetItemText(2, 2), L"2,2");
}

TEST_F(GridClipboard, CutAndDeleteEmptyTheSelectionAsEditsWould) {
  auto grid = MakeGrid();
  grid->SetSelectedRange(2, 2, 3, 3);
  grid->SetItemState(3, 3, grid->GetItemState(3, 3) | kCellReadOnly);
  // Drops the notices so far, so that the count below covers the cut alone.
  grid->TakeNotices();
  grid->Press(kKeyX, kModCtrl);
  EXPECT_EQ(grid->clipboard, L"2,2\t2,3\r\n3,2\t3,3");
  EXPECT_EQ(Block(*grid, 2, 2, 3, 3), (std::vector<std::vector<std::wstring>>{{L"", L""}, {L"", L"3,3"}}))
      << "a read-only cell keeps its text";
  EXPECT_TRUE(grid->GetItemState(2, 2) & kCellModified);
  const auto notices = grid->TakeNotices();
  EXPECT_EQ(std::count(notices.begin(), notices.end(), Notice{LVN_BEGINLABELEDIT, 2, 2}), 1);

  grid->SetSelectedRange(4, 2, 4, 3);
  // With this answer the owner refuses the edit. The same key empties the same selection once the
  // answer is gone.
  grid->answers[LVN_BEGINLABELEDIT] = -1;
  grid->Press(kKeyDelete);
  EXPECT_EQ(grid->GetItemText(4, 2), L"4,2") << "the owner forbids it";
  grid->answers.clear();
  grid->Press(kKeyDelete);
  EXPECT_EQ(grid->GetItemText(4, 2), L"");

  grid->SetSelectedRange(5, 2, 5, 2);
  grid->SetEditable(false);
  // Forgets the text of the earlier cut, which would otherwise hide whether this one wrote
  // anything.
  grid->clipboard.reset();
  grid->Press(kKeyX, kModCtrl);
  EXPECT_EQ(grid->clipboard, std::nullopt) << "nothing is cut from a grid that is not editable";
  EXPECT_EQ(grid->GetItemText(5, 2), L"5,2");
  grid->Press(kKeyC, kModCtrl);
  EXPECT_EQ(grid->clipboard, L"5,2") << "though it copies";
}
