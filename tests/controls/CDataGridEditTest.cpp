// In-place editing: how the key that opens the editor shapes it, how an edit
// ends (Enter, Escape, Tab, arrows) and what the owner may refuse.
#include <gtest/gtest.h>

#include "CGridEditFixture.h"

using namespace grid_test;

namespace {

// googletest builds a new fixture object for every test, so no test sees another's platform. The
// grid is a local of the test body and is therefore destroyed before the platform it was made
// with.
class GridEditing : public ::testing::Test {
 protected:
  // The counts include the header row and column: the default 6 by 5 grid has its data cells from
  // (1,1) to (5,4).
  std::unique_ptr<EditingGrid> MakeGrid(int rows = 6, int cols = 5) { return MakeEditingGrid(platform, rows, cols); }
  FakePlatform platform;
};

// A cell that takes only digits.
class DigitCell : public CDataGridCell {
 public:
  // L"42" holds nothing but digits, so the search gives npos and the text is valid; L"abc" fails
  // at index 0. An empty text passes, since nothing is found in it.
  bool ValidateEdit(std::wstring_view text) override {
    return text.find_first_not_of(L"0123456789") == std::wstring_view::npos;
  }
};

}  // namespace

TEST(GridInPlaceEditCore, TheOpeningKeyShapesTextCaretAndArrows) {
  struct Case {
    const char* name;
    // Holds a mouse or key code, a typed character, or a key code combined with kEditAfterKey.
    unsigned first;
    std::wstring text;
    // Equal positions mean a bare caret; 0 to 3 selects the whole of "abc".
    long from, to;
    bool exitOnArrows;
  };
  // Where a number can be both a key and a character, kEditAfterKey decides: with the flag it is
  // the key that ended the previous edit, without it a typed character.
  const Case cases[] = {
      {"a click or F2: caret at the end", kKeyLButton, L"abc", 3, 3, false},
      {"Enter: caret at the end", kKeyReturn, L"abc", 3, 3, true},
      {"backspace drops the last character", kKeyBack, L"ab", 2, 2, true},
      {"Tab: all selected", kKeyTab, L"abc", 0, 3, true},
      {"typed x replaces the text", 'x', L"x", 1, 1, true},
      {"typed Chinese replaces it too", L'中', L"中", 1, 1, true},
      // Typed characters that share their numbers with keys are characters.
      {"typed space", ' ', L" ", 1, 1, true},
      {"typed !", '!', L"!", 1, 1, true},
      {"typed (", '(', L"(", 1, 1, true},
      // The keys an edit goes on with from the previous cell select the text.
      {"after Tab", kKeyTab | kEditAfterKey, L"abc", 0, 3, true},
      {"after page up", kKeyPageUp | kEditAfterKey, L"abc", 0, 3, true},
      {"after page down", kKeyPageDown | kEditAfterKey, L"abc", 0, 3, true},
      {"after left", kKeyLeft | kEditAfterKey, L"abc", 0, 3, true},
      {"after up", kKeyUp | kEditAfterKey, L"abc", 0, 3, true},
      {"after right", kKeyRight | kEditAfterKey, L"abc", 0, 3, true},
      {"after down", kKeyDown | kEditAfterKey, L"abc", 0, 3, true},
  };
  for (const Case& c : cases) {
    CGridInPlaceEditCore core(2, 3, L"abc", c.first);
    EXPECT_EQ(core.GetOpeningText(), c.text) << c.name;
    EXPECT_EQ(core.GetSelectionFrom(), c.from) << c.name;
    EXPECT_EQ(core.GetSelectionTo(), c.to) << c.name;
    EXPECT_EQ(core.ExitsOnArrows(), c.exitOnArrows) << c.name;
    // The initial text stays "abc" even when the opening text is already "x" or "ab"; an edit
    // ended by Escape falls back on it.
    EXPECT_EQ(core.GetInitialText(), L"abc") << c.name;
  }
  // There is no last character to drop here, so the text has to stay empty.
  CGridInPlaceEditCore empty(1, 1, L"", kKeyBack);
  EXPECT_EQ(empty.GetOpeningText(), L"") << "backspace on an empty text";
  // 36 is the character code of $, between the space (32) and the opening bracket (40) tried in
  // the table.
  CGridInPlaceEditCore chars32To40(1, 1, L"abc", 36);
  EXPECT_EQ(chars32To40.GetOpeningText(), L"$");
}

TEST(GridInPlaceEditCore, KeysThatEndTheEditAndWhatTheyLeave) {
  using Action = CGridInPlaceEditCore::Action;
  CGridInPlaceEditCore typed(2, 3, L"abc", 'x');
  EXPECT_EQ(typed.OnKeyDown(kKeyHome, kModNone), Action::kPass) << "home moves the caret";
  EXPECT_EQ(typed.OnKeyDown(kKeyEnd, kModNone), Action::kPass);
  EXPECT_EQ(typed.OnChar('y', kModNone), Action::kPass);
  // Keys that were passed on are not recorded, so the last key is still 0 after Home, End and y.
  EXPECT_EQ(typed.GetLastKey(), 0);
  // This editor was opened by typing, so an arrow ends it. The key and its modifiers are kept for
  // whoever decides where to go next.
  EXPECT_EQ(typed.OnKeyDown(kKeyDown, kModShift), Action::kEnd);
  EXPECT_EQ(typed.GetLastKey(), kKeyDown);
  EXPECT_EQ(typed.GetLastModifiers(), kModShift);
  EXPECT_EQ(typed.ResultText(L"xy"), L"xy");

  CGridInPlaceEditCore clicked(2, 3, L"abc", kKeyLButton);
  // A click opens the editor with ExitsOnArrows false, and that covers the page keys as well as
  // the four arrows.
  for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown})
    EXPECT_EQ(clicked.OnKeyDown(key, kModNone), Action::kPass) << "after a click the arrows move the caret " << key;
  EXPECT_EQ(clicked.OnKeyDown(kKeyRight, kModCtrl), Action::kEnd) << "with Ctrl they end the edit";

  CGridInPlaceEditCore entered(2, 3, L"abc", kKeyReturn);
  // Tab and Escape arrive through OnChar, the arrows through OnKeyDown; both ways record the key
  // and modifiers alike.
  EXPECT_EQ(entered.OnChar(kKeyTab, kModShift), Action::kEnd);
  EXPECT_EQ(entered.GetLastKey(), kKeyTab);
  EXPECT_EQ(entered.GetLastModifiers(), kModShift);
  CGridInPlaceEditCore escaped(2, 3, L"abc", 'q');
  EXPECT_EQ(escaped.OnChar(kKeyEscape, kModNone), Action::kEnd);
  EXPECT_EQ(escaped.GetLastKey(), kKeyEscape);
  // ResultText looks at the last key: after Escape it ignores the text passed in and returns
  // "abc", not the opening text "q".
  EXPECT_EQ(escaped.ResultText(L"qrs"), L"abc") << "Escape gives back the text it started with";

  // The first call claims the end and later ones get false, so an end that sets off another one is
  // carried out once.
  EXPECT_TRUE(escaped.BeginEnd());
  EXPECT_FALSE(escaped.BeginEnd()) << "one end per editor";
}

TEST(GridInPlaceEditCore, TheEditorGrowsToItsTextUpToTheGridsEdge) {
  struct Case {
    int left, right, width, limit, expected;
  };
  const Case cases[] = {
      {10, 60, 40, 300, 60},    // fits: stays
      {10, 60, 50, 300, 60},    // exactly fits
      {10, 60, 80, 300, 90},    // grows to the text
      {10, 60, 400, 300, 300},  // but not past the grid
      {10, 60, 400, 40, 60},    // and never shrinks
  };
  // The edge wanted is left + width, held back by the limit but never less than the present right
  // edge. For width 80 that is 10 + 80 = 90; for 400 it is 410, cut to 300. With the limit at 40,
  // left of the present edge, 60 stays.
  for (const Case& c : cases)
    EXPECT_EQ(CGridInPlaceEditCore::GrownRight(c.left, c.right, c.width, c.limit), c.expected) << c.width;
}

TEST_F(GridEditing, TypingOpensTheEditorAndEnterCommits) {
  auto grid = MakeGrid();
  grid->SetFocusCell(2, 2);
  // Empties the list of what moving the focus reported, so that the comparison of notices further
  // down can be exact.
  grid->TakeNotices();
  grid->OnChar('x', kModNone);
  FakeEditor* editor = grid->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->shown, L"x");
  GridRect cell;
  grid->GetCellRect(2, 2, cell);
  EXPECT_EQ(grid->editorRects.back(), cell) << "over the cell";
  EXPECT_TRUE(grid->GetCell(2, 2)->IsEditing());
  editor->Char('y');
  EXPECT_EQ(editor->shown, L"xy");

  // After this key the editor is closed and Editor() gives null, so the checks below read from the
  // grid and no longer from the editor pointer.
  editor->Char(kKeyReturn);
  EXPECT_EQ(grid->GetItemText(2, 2), L"xy");
  EXPECT_TRUE(grid->GetItemState(2, 2) & kCellModified);
  EXPECT_TRUE(grid->GetModified());
  EXPECT_FALSE(grid->GetCell(2, 2)->IsEditing());
  EXPECT_EQ(grid->Editor(), nullptr);
  // The owner hears of the edit exactly twice, before the editor opens and before the text is
  // stored, in that order.
  EXPECT_EQ(grid->TakeNotices(), (std::vector<Notice>{{LVN_BEGINLABELEDIT, 2, 2}, {LVN_ENDLABELEDIT, 2, 2}}));
  EXPECT_EQ(grid->editedTexts, std::vector<std::wstring>{L"xy"});
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2)) << "Enter stays in the cell";
}

TEST_F(GridEditing, EscapeRestoresAndAnUnchangedTextIsNoEdit) {
  auto grid = MakeGrid();
  grid->SetFocusCell(2, 2);
  grid->OnChar('x', kModNone);
  grid->Editor()->Type(L"yz");
  // Drops the notice sent on opening, so an empty list after Escape proves that LVN_ENDLABELEDIT
  // was not sent.
  grid->TakeNotices();
  grid->Editor()->Char(kKeyEscape);
  EXPECT_EQ(grid->GetItemText(2, 2), L"2,2");
  EXPECT_FALSE(grid->GetItemState(2, 2) & kCellModified);
  EXPECT_FALSE(grid->GetModified());
  EXPECT_TRUE(grid->TakeNotices().empty()) << "nothing changed, nothing to ask";
  EXPECT_FALSE(grid->GetCell(2, 2)->IsEditing());
}

TEST_F(GridEditing, TabAndArrowsCommitAndGoOnInTheNextCell) {
  auto grid = MakeGrid(6, 5);
  grid->SetFocusCell(2, 3);
  grid->Press(kKeyF2);
  FakeEditor* first = grid->Editor();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->shown, L"2,3");
  // The caret stood at 3, behind "2,3". One step left puts it at 2, which is why the ! lands
  // between the comma and the 3.
  first->Key(kKeyLeft);
  EXPECT_EQ(grid->Editor(), first) << "after F2 the arrows move the caret";
  first->Type(L"!");
  first->Char(kKeyTab);
  EXPECT_EQ(grid->GetItemText(2, 3), L"2,!3");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));
  FakeEditor* second = grid->Editor();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->core.GetRow(), 2);
  EXPECT_EQ(second->core.GetCol(), 4);
  // The second editor was opened by the Tab that ended the first, so all three characters of "2,4"
  // are selected.
  EXPECT_EQ(second->selection, (std::pair<long, long>{0, 3})) << "the next cell's text selected";

  // Column 4 is the last one and column 0 is the header, so the next cell is (3,1).
  second->Char(kKeyTab);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1)) << "Tab wraps to the next row";
  // The text of (3,1) is selected, so typing replaces it instead of adding to it.
  grid->Editor()->Type(L"new");
  // Unlike the editor opened with F2, this one was opened by Tab, so the down arrow commits and
  // moves on.
  grid->Editor()->Key(kKeyDown);
  EXPECT_EQ(grid->GetItemText(3, 1), L"new");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 1));
  ASSERT_NE(grid->Editor(), nullptr);
  grid->Editor()->Char(kKeyTab, kModShift);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 4)) << "Shift+Tab goes back";

  grid->SetFocusCell(5, 4);
  // The editor opened by Shift+Tab is still there after the focus moved. It has to end first, so
  // that z opens a new one on (5,4).
  grid->Editor()->EndEdit();
  grid->OnChar('z', kModNone);
  grid->Editor()->Char(kKeyTab);
  EXPECT_EQ(grid->GetItemText(5, 4), L"z");
  EXPECT_EQ(grid->Editor(), nullptr) << "at the last cell the edit is over";
}

TEST_F(GridEditing, NoEditorWhereNoEditIsAllowed) {
  struct Case {
    const char* name;
    // Runs after the focus is set and before the key is sent.
    std::function<void(EditingGrid&)> setUp;
    bool opens;
  };
  // The read-only flag is or-ed in so that the cell keeps its other state bits. An answer of -1 to
  // LVN_BEGINLABELEDIT is a refusal.
  const Case cases[] = {
      {"an editable cell", [](EditingGrid&) {}, true},
      {"a read-only cell", [](EditingGrid& g) { g.SetItemState(2, 2, g.GetItemState(2, 2) | kCellReadOnly); }, false},
      {"a grid that is not editable", [](EditingGrid& g) { g.SetEditable(false); }, false},
      {"the owner says no", [](EditingGrid& g) { g.answers[LVN_BEGINLABELEDIT] = -1; }, false},
      {"no window", [](EditingGrid& g) { g.exists = false; }, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own grid, because the settings made by setUp would carry over to the
    // next.
    auto grid = MakeGrid();
    grid->SetFocusCell(2, 2);
    c.setUp(*grid);
    grid->OnChar('x', kModNone);
    EXPECT_EQ(grid->Editor() != nullptr, c.opens) << c.name;
    // The cell's own flag has to agree with the editor: a refused opening must not leave the cell
    // marked as being edited.
    EXPECT_EQ(grid->GetCell(2, 2)->IsEditing(), c.opens) << c.name;
  }
}

TEST_F(GridEditing, AnEditScrolledOutOfViewIsBroughtBackFirst) {
  auto grid = MakeGrid(60, 5);
  grid->SetFocusCell(40, 2);
  grid->OnChar('x', kModNone);
  ASSERT_NE(grid->Editor(), nullptr);
  EXPECT_TRUE(grid->IsCellVisible(40, 2));
  GridRect cell;
  // Read only after the editor has opened, since scrolling moves the cell. An editor placed before
  // the scroll would have a different last rectangle.
  grid->GetCellRect(40, 2, cell);
  EXPECT_EQ(grid->editorRects.back(), cell);
  EXPECT_LT(cell.bottom, grid->WindowClientSize().cy);
}

// Whatever says no, a refused text leaves the cell, its marks and the sort mark as they were.
TEST_F(GridEditing, ARefusedOrInvalidEditLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    std::function<void(EditingGrid&)> refuse;
    std::wstring text;
    // Tells whether LVN_ENDLABELEDIT is sent. The cell checks the text first, so "abc" never
    // reaches the owner, while "9" passes the cell and is then refused.
    bool asksEnd;
  };
  const Case cases[] = {
      {"the owner refuses the result", [](EditingGrid& g) { g.answers[LVN_ENDLABELEDIT] = -1; }, L"9", true},
      {"the cell finds it invalid", [](EditingGrid&) {}, L"abc", false},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid();
    // The default type must be set before the row is added, as it is the new row that gets digit
    // cells.
    grid->SetDefaultCellType<DigitCell>();
    grid->SetRowCount(7);  // row 6 is made of digit cells
    grid->SetItemText(6, 2, L"42");
    grid->SetModified(false);
    grid->SortItems(2, true);
    ASSERT_EQ(grid->GetSortColumn(), 2);
    // Sorting moves the rows, so the row holding 42 has to be searched for. The search starts at 1
    // to skip the header.
    const int row = [&] {
      for (int r = 1; r < grid->GetRowCount(); ++r)
        if (grid->GetItemText(r, 2) == L"42") return r;
      return -1;
    }();
    c.refuse(*grid);
    grid->TakeNotices();
    grid->SetFocusCell(row, 2);
    // The first character opens the editor and the rest is typed into it: "abc" becomes a and then
    // "bc". For "9" the rest is empty.
    grid->OnChar(c.text[0], kModNone);
    grid->Editor()->Type(c.text.substr(1));
    grid->Editor()->Char(kKeyReturn);
    EXPECT_EQ(grid->GetItemText(row, 2), L"42") << c.name;
    EXPECT_FALSE(grid->GetItemState(row, 2) & kCellModified) << c.name;
    EXPECT_FALSE(grid->GetModified()) << c.name;
    EXPECT_EQ(grid->GetSortColumn(), 2) << c.name << ": the sort mark stays";
    const auto notices = grid->TakeNotices();
    // Moving the focus after the list was emptied may add notices of its own, so the one of
    // interest is looked for instead of comparing the whole list.
    const bool askedEnd = std::find(notices.begin(), notices.end(), Notice{LVN_ENDLABELEDIT, row, 2}) != notices.end();
    EXPECT_EQ(askedEnd, c.asksEnd) << c.name;
    EXPECT_FALSE(grid->GetCell(row, 2)->IsEditing()) << c.name;
  }
}

TEST_F(GridEditing, AnAcceptedEditOfTheSortColumnTakesTheSortMarkAway) {
  auto grid = MakeGrid();
  grid->SortItems(2, true);
  grid->SetFocusCell(3, 2);
  grid->OnChar('q', kModNone);
  // The single q is the whole new text. Once it is accepted, row 3 may be out of order, and -1
  // means that no column is marked as sorted.
  grid->Editor()->Char(kKeyReturn);
  EXPECT_EQ(grid->GetItemText(3, 2), L"q");
  EXPECT_EQ(grid->GetSortColumn(), -1) << "the order no longer holds";
}

TEST_F(GridEditing, ScrollingAClickElsewhereOrEndEditingClosesTheEditor) {
  const std::function<void(EditingGrid&)> closers[] = {
      [](EditingGrid& g) { g.OnVScroll(GridScroll::kLineDown); },
      [](EditingGrid& g) {
        // With cells 50 wide and 20 high this is the point (225, 90), the middle of cell (4,4),
        // well away from the edited cell (2,2).
        g.OnLButtonDown({4 * 50 + 25, 4 * 20 + 10}, kModNone);
      },
      [](EditingGrid& g) { g.EndEditing(); },
      [](EditingGrid& g) { g.OnSize(); },
  };
  for (const auto& close : closers) {
    // Forty rows leave the grid something to scroll when a line down is sent.
    auto grid = MakeGrid(40, 5);
    grid->SetFocusCell(2, 2);
    grid->OnChar('x', kModNone);
    ASSERT_NE(grid->Editor(), nullptr);
    close(*grid);
    EXPECT_EQ(grid->Editor(), nullptr);
    // Closing from outside works like a commit, not like Escape: the x replaces "2,2".
    EXPECT_EQ(grid->GetItemText(2, 2), L"x") << "the text typed so far is kept";
    EXPECT_FALSE(grid->GetCell(2, 2)->IsEditing());
  }
}
