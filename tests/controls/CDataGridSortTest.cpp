// Sorting rows: the two comparisons, the partition sort of real rows, the
// stable sort of virtual rows, header clicks and the sort mark.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// Tests follow a row by its name in column 0 and by its height, which shows whether it moved as a
// whole even when the sorted texts are equal.
class GridSort : public ::testing::Test {
 protected:
  // One fixed row; column 0 names the row, column 1 holds the texts to sort;
  // row r is r + 10 pixels high so heights can be followed.
  std::unique_ptr<TestGrid> MakeGrid(const std::vector<std::wstring>& texts) {
    // One row more than there are texts, for the fixed row; texts[i] therefore starts in row i +
    // 1.
    auto grid = std::make_unique<TestGrid>(platform, static_cast<int>(texts.size()) + 1, 2, 1, 0);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
      grid->SetItemText(i + 1, 0, L"r" + std::to_wstring(i));
      grid->SetItemText(i + 1, 1, texts[i]);
      grid->SetRowHeight(i + 1, i + 10);
    }
    return grid;
  }
  // Reads the texts from top to bottom as the rows now stand, leaving out the fixed rows.
  static std::vector<std::wstring> Column(TestGrid& grid, int col) {
    std::vector<std::wstring> texts;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
      texts.push_back(grid.GetItemText(row, col));
    return texts;
  }
  FakePlatform platform;
};

// A null text passes a null cell, which is different from an empty text in a real cell: null
// against "a" gives 0, empty against "a" gives -1.
int Compare(GridCompareFunction compare, const wchar_t* a, const wchar_t* b) {
  CDataGridCell left;
  CDataGridCell right;
  left.SetText(a ? a : L"");
  right.SetText(b ? b : L"");
  return compare(a ? &left : nullptr, b ? &right : nullptr, 0);
}

}  // namespace

TEST_F(GridSort, TextsCompareByUtf16CodeUnitsAndNumbersByTheirLeadingDigits) {
  const GridCompareFunction text = CDataGridCore::pfnCellTextCompare;
  const GridCompareFunction number = CDataGridCore::pfnCellNumericCompare;
  struct Case {
    GridCompareFunction compare;
    const wchar_t* a;
    const wchar_t* b;
    int expected;
  };
  const Case cases[] = {
      {text, L"a", L"b", -1},
      {text, L"b", L"a", 1},
      {text, L"a", L"a", 0},
      {text, L"", L"a", -1},
      {text, L"ab", L"a", 1},
      {text, L"B", L"a", -1},
      {text, L"-5", L"10", -1},
      {text, L"", L"", 0},
      // Beyond the basic plane a character is two units from 0xD800 up, below 0xFFFF.
      {text, L"\U0001F600", L"\uFFFF", -1},
      {text, L"\U0001F600", L"\U0001F601", -1},
      {text, L"x\U0001F600", L"x", 1},
      {text, nullptr, L"a", 0},
      {text, L"a", nullptr, 0},
      {number, L"-5", L"3", -1},
      {number, L"10", L"9", 1},
      {number, L"12abc", L"12", 0},
      {number, L"  7", L"7", 0},
      {number, L"+7", L"7", 0},
      {number, L"", L"0", 0},
      {number, L"abc", L"-1", 1},
      // Past the int range the value holds at the limit instead of wrapping round.
      {number, L"99999999999", L"2147483647", 0},
      {number, L"99999999999", L"2147483646", 1},
      {number, L"-99999999999", L"-2147483648", 0},
      {number, L"4294967296", L"1", 1},
      {number, nullptr, L"5", 0},
  };
  // The results are compared exactly, so a comparison has to return -1, 0 or 1 and not just any
  // number of the right sign.
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.compare, c.a, c.b), c.expected)
        << (c.compare == text ? "text " : "number ") << (c.a ? c.a : L"(none)") << " vs " << (c.b ? c.b : L"(none)");
  }
}

TEST_F(GridSort, RowsMoveWholeWithTheirHeights) {
  auto grid = MakeGrid({L"b", L"-5", L"", L"99999999999", L"a", L"B", L"10", L"9"});
  // Focus and selection are set only so that the sort has something to clear.
  grid->SetFocusCell(3, 1);
  grid->SetSelectedRange(2, 0, 4, 1);
  ASSERT_TRUE(grid->SortItems(1, true));
  // By code units, digits come before capitals and capitals before small letters, and a text comes
  // before a longer one that starts with it: "10", "9", "99999999999", "B", "a".
  EXPECT_EQ(Column(*grid, 1), (std::vector<std::wstring>{L"", L"-5", L"10", L"9", L"99999999999", L"B", L"a", L"b"}));
  EXPECT_EQ(Column(*grid, 0), (std::vector<std::wstring>{L"r2", L"r1", L"r6", L"r7", L"r3", L"r5", L"r4", L"r0"}));
  EXPECT_EQ(grid->GetRowHeight(1), 12) << "r2's height came along";
  EXPECT_EQ(grid->GetRowHeight(8), 10);
  EXPECT_EQ(grid->GetSelectedCount(), 0) << "sorting clears the selection";
  EXPECT_EQ(grid->GetFocusCell(), CCellID());
  EXPECT_EQ(grid->GetItemText(0, 1), L"") << "the fixed row stays";

  ASSERT_TRUE(grid->SortItems(1, false));
  // No two texts are equal, so descending is the exact reverse.
  EXPECT_EQ(Column(*grid, 1), (std::vector<std::wstring>{L"b", L"a", L"B", L"99999999999", L"9", L"10", L"-5", L""}));

  // The function stays with the grid and is used by the SortItems overload that takes only a
  // column and a direction.
  grid->SetCompareFunction(CDataGridCore::pfnCellNumericCompare);
  ASSERT_TRUE(grid->SortItems(1, true));
  std::vector<long long> values;
  // Read as 64-bit numbers, because 99999999999 does not fit an int. Only values are compared, so
  // the order among the four texts that count as 0 is left open here.
  for (const std::wstring& text : Column(*grid, 1)) values.push_back(std::wcstoll(text.c_str(), nullptr, 10));
  const std::vector<long long> expected{-5, 0, 0, 0, 0, 9, 10, 99999999999};
  EXPECT_EQ(values, expected) << "letters and the empty text count 0; the big number is largest";
}

TEST_F(GridSort, EqualRowsAreNeverSwappedAndBadRangesAreRefused) {
  auto grid = MakeGrid({L"same", L"same", L"same", L"same", L"same", L"same", L"same"});
  ASSERT_TRUE(grid->SortItems(1, true));
  EXPECT_EQ(Column(*grid, 0), (std::vector<std::wstring>{L"r0", L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}));
  // Turning the finished ascending order round would give r6 to r0; equal rows have to stay put in
  // this direction as well.
  ASSERT_TRUE(grid->SortItems(1, false));
  EXPECT_EQ(Column(*grid, 0), (std::vector<std::wstring>{L"r0", L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}));

  EXPECT_FALSE(grid->SortItems(CDataGridCore::pfnCellTextCompare, 2, true, 0, 1, -1)) << "no column 2";
  EXPECT_FALSE(grid->SortItems(CDataGridCore::pfnCellTextCompare, 1, true, 0, 5, 5)) << "one row";
  // The first row lies below the last one.
  EXPECT_FALSE(grid->SortItems(CDataGridCore::pfnCellTextCompare, 1, true, 0, 6, 2));
  // A part of the rows: only rows 1 to 3.
  auto part = MakeGrid({L"c", L"b", L"a", L"0"});
  // The text "0" in row 4 would sort to the top if the range were ignored.
  ASSERT_TRUE(part->SortItems(CDataGridCore::pfnCellTextCompare, 1, true, 0, 1, 3));
  EXPECT_EQ(Column(*part, 1), (std::vector<std::wstring>{L"a", L"b", L"c", L"0"}));
}

TEST_F(GridSort, ManyRowsSortLikeTheStandardSort) {
  std::vector<std::wstring> texts;
  unsigned seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    // Unsigned arithmetic wraps by definition, so the texts are the same on each platform with a
    // 32-bit int. The low bits of such a generator repeat quickly, hence the shift before the
    // remainder.
    seed = seed * 1103515245 + 12345;
    texts.push_back(std::to_wstring((seed >> 8) % 700));  // many equal keys
  }
  auto grid = MakeGrid(texts);
  // No comparison function was set, so the keys sort as texts: "99" comes before "100" when
  // descending, just as std::greater orders the expected strings.
  ASSERT_TRUE(grid->SortItems(1, false));
  std::vector<std::wstring> expected = texts;
  std::sort(expected.begin(), expected.end(), std::greater<>());
  // Only the sorted column is compared, so the order among equal keys is not tested here.
  EXPECT_EQ(Column(*grid, 1), expected);
}

// The built-in comparisons sort from keys read once per row; the same rows
// through the comparison functions themselves, cell by cell, must end in the
// very same order, ties included.
TEST_F(GridSort, BuiltInComparisonsEndAsTheirFunctionsCellByCell) {
  const GridCompareFunction text = CDataGridCore::pfnCellTextCompare;
  const GridCompareFunction number = CDataGridCore::pfnCellNumericCompare;
  // The wrapper gives the same results but has another address than the built-in function, so the
  // grid cannot recognise it and has to call it for pairs of cells. Passing the built-in pointer
  // itself would compare the fast way with itself.
  const GridCompareFunction textCellByCell = [](const CDataGridCellBase* a, const CDataGridCellBase* b,
                                                std::intptr_t word) {
    return CDataGridCore::pfnCellTextCompare(a, b, word);
  };
  const GridCompareFunction numberCellByCell = [](const CDataGridCellBase* a, const CDataGridCellBase* b,
                                                  std::intptr_t word) {
    return CDataGridCore::pfnCellNumericCompare(a, b, word);
  };
  // Few letters, so that texts share starts and many are equal; units both
  // sides of the surrogates, which order texts differently from code points.
  const std::wstring alphabet = L"ab0-9 \uE000\uFFFF\U0001F600\U0001F601";
  std::mt19937 random(42);
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  struct Case {
    GridCompareFunction fast;
    GridCompareFunction cellByCell;
    bool ascending;
  };
  const Case cases[] = {{text, textCellByCell, true},
                        {text, textCellByCell, false},
                        {number, numberCellByCell, true},
                        {number, numberCellByCell, false}};
  for (int round = 0; round < 25; ++round) {
    std::vector<std::wstring> texts(pick(2, 200));
    for (std::wstring& t : texts) {
      // Picks single wchar_t units. Where these are 16 bits wide, a text can hold half of a
      // surrogate pair, and both ways of sorting must agree on that too.
      for (int n = pick(0, 7); n > 0; --n) t += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
    }
    const int low = pick(1, 3);
    // A quarter of the rounds stop one row short of the end: with 10 texts the last row is 10 and
    // high is 9. The others pass -1.
    const int high = pick(0, 3) == 0 ? static_cast<int>(texts.size()) - 1 : -1;
    for (const Case& c : cases) {
      // Both grids are built anew for each case; otherwise ties would depend on the order left by
      // the case before.
      auto fast = MakeGrid(texts);
      auto cellByCell = MakeGrid(texts);
      const bool sorted = fast->SortItems(c.fast, 1, c.ascending, 0, low, high);
      // Small rounds can give a range that is refused, such as two texts with low 3 and high 1.
      // Both ways then have to refuse it.
      ASSERT_EQ(sorted, cellByCell->SortItems(c.cellByCell, 1, c.ascending, 0, low, high));
      // Names in column 0 are unique, so equal lists mean that the rows were arranged identically,
      // ties included.
      ASSERT_EQ(Column(*fast, 0), Column(*cellByCell, 0)) << "round " << round << (c.fast == text ? " text" : " number")
                                                          << (c.ascending ? " ascending" : " descending");
      for (int row = 0; row < fast->GetRowCount(); ++row)
        ASSERT_EQ(fast->GetRowHeight(row), cellByCell->GetRowHeight(row));
    }
  }
}

TEST_F(GridSort, VirtualRowsSortStablyInBothDirections) {
  TestGrid grid(platform, 0, 0, 0, 0);
  grid.SetVirtualMode(true);
  grid.SetRowCount(6);
  grid.SetColumnCount(2);
  grid.SetFixedRowCount(1);
  EXPECT_FALSE(grid.SortItems(1, true)) << "no predicate, no sort";

  // Indexed by the row number the predicate receives. Entry 0 belongs to the fixed row, which
  // keeps its place.
  static const int keys[] = {0, 2, 1, 2, 1, 2};
  // Starts at -2 because -1 already means that no column is sorted; a predicate that is not called
  // is thus noticed.
  int seenColumn = -2;
  grid.SetVirtualCompare([&](int a, int b) {
    // The predicate is given two rows and no column, so it has to ask the grid, and the column
    // must be set before the first comparison.
    seenColumn = grid.GetVirtualSortColumn();
    return keys[a] < keys[b];
  });
  ASSERT_TRUE(grid.SortItems(1, true));
  // Rows 2 and 4 have key 1, rows 1, 3 and 5 have key 2, and within a key the rows keep their
  // order. Descending swaps the two groups but not their members; a plain reversal would give 5,
  // 3, 1, 4, 2.
  EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 2, 4, 1, 3, 5}));
  EXPECT_EQ(seenColumn, 1);
  ASSERT_TRUE(grid.SortItems(1, false));
  EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 1, 3, 5, 2, 4})) << "ties keep their order descending too";
}

TEST_F(GridSort, HeaderClicksSortAndTheDirectionFlipsOnTheSameColumn) {
  auto grid = MakeGrid({L"b", L"c", L"a"});
  // With both columns 60 wide, x = 30 and x = 90 are the middles of the two headers, well away
  // from the borders between them.
  grid->SetColumnWidth(0, 60);
  grid->SetColumnWidth(1, 60);
  grid->SetHeaderSort(true);
  const GridPoint header1{90, 5};
  const GridPoint header0{30, 5};
  struct Step {
    GridPoint at;
    int column;
    bool ascending;
    std::vector<std::wstring> texts;
  };
  // Clicking the other header starts ascending again, and so does coming back to column 1: its
  // last direction was ascending, so a remembered and flipped one would show as c, b, a. Sorting
  // by the names in column 0 restores the starting order b, c, a.
  const Step steps[] = {
      {header1, 1, true, {L"a", L"b", L"c"}}, {header1, 1, false, {L"c", L"b", L"a"}},
      {header1, 1, true, {L"a", L"b", L"c"}}, {header0, 0, true, {L"b", L"c", L"a"}},
      {header1, 1, true, {L"a", L"b", L"c"}},
  };
  for (const Step& step : steps) {
    grid->Click(step.at);
    EXPECT_EQ(grid->GetSortColumn(), step.column);
    EXPECT_EQ(grid->GetSortAscending(), step.ascending);
    EXPECT_EQ(Column(*grid, 1), step.texts);
  }
  // The selection covers rows 1 to 3 and leaves out the header that was clicked.
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 3, 1)) << "the click also selects the column";
}

TEST_F(GridSort, TheSortMarkGoesWhenItsColumnOrTheGridIsModified) {
  auto grid = MakeGrid({L"b", L"a"});
  // The third column provides a cell whose change must not disturb the sort mark of column 1.
  grid->SetColumnCount(3);
  grid->SortItems(1, true);
  grid->SetModified(true, 1, 2);
  EXPECT_EQ(grid->GetSortColumn(), 1) << "another column";
  grid->SetItemText(2, 1, L"z");
  EXPECT_EQ(grid->GetSortColumn(), -1) << "a text of the sorted column changed";
  EXPECT_TRUE(grid->GetItemState(2, 1) & kCellModified);

  grid->SortItems(1, true);
  // Without a row and column the call applies to the whole grid, so the sort mark goes although
  // the flag is being cleared.
  grid->SetModified(false);
  EXPECT_EQ(grid->GetSortColumn(), -1) << "the whole grid";
  EXPECT_FALSE(grid->GetItemState(2, 1) & kCellModified) << "and the cells' marks go with the grid's";
  // Sorts again first, since the mark was just lost and the next check needs one to remove.
  grid->SortItems(2, true);
  grid->SetRowCount(5);
  EXPECT_EQ(grid->GetSortColumn(), -1) << "new rows are a modification";
}
