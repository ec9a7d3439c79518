// Sizing rows and columns to their cells, measured in a fixed-pitch font
// (7 x 13 pixels a character, margins of 7).
#include <gtest/gtest.h>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// The width a cell needs for `chars` characters: margins, one pixel, one more when fixed.
int Width(int chars, bool fixed = false) { return chars * 7 + 14 + 1 + (fixed ? 1 : 0); }

// The trailing underscore keeps the fixture apart from the type GridSize.
class GridSize_ : public ::testing::Test {
 protected:
  // Row 0 is fixed; column 0 is fixed.
  std::unique_ptr<TestGrid> MakeGrid() {
    auto grid = std::make_unique<TestGrid>(platform, 4, 3, 1, 1);
    // In column 1 the longest fixed text and the longest other text both have six characters. They
    // need 58 and 57 pixels, so the one pixel for fixed cells shows which rows were measured.
    const wchar_t* texts[4][3] = {
        {L"#", L"header", L"h"},
        {L"1", L"a", L"abcdefgh"},
        {L"2", L"abcdef", L"b"},
        {L"3", L"ab", L"c"},
    };
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) grid->SetItemText(row, col, texts[row][col]);
    return grid;
  }
  FakePlatform platform;
};

}  // namespace

TEST_F(GridSize_, AColumnTakesTheWidestCellOfTheRowsItsStyleCovers) {
  auto grid = MakeGrid();
  struct Case {
    const char* name;
    int style;
    int flags;
    int expected;
  };
  // Style bit 1 takes in the fixed rows and bit 2 the others; flags of 0 leave the choice to the
  // style.
  const Case cases[] = {
      {"fixed and other rows (the default style)", 3, 0, Width(6, true)},
      {"other rows only", 2, 0, Width(6)},
      {"fixed rows only", 1, 0, Width(6, true)},
      {"flags win over the style", 1, 2, Width(6)},
  };
  // The expected widths run 58, 57, 58, 57, so a call that left the width alone would fail the
  // next case.
  for (const Case& c : cases) {
    grid->SetAutoSizeStyle(c.style);
    EXPECT_TRUE(grid->AutoSizeColumn(1, c.flags));
    EXPECT_EQ(grid->GetColumnWidth(1), c.expected) << c.name;
  }
  grid->SetAutoSizeStyle(3);
  // Emptying "abcdef" leaves "header" with 58 pixels as the widest text, yet the empty cell's 99
  // wins.
  grid->SetItemText(2, 1, L"");
  grid->AutoSizeColumn(1);
  EXPECT_EQ(grid->GetColumnWidth(1), 98 + 1) << "an empty cell needs the default cell's width";

  grid->SetColumnWidth(2, 0);
  EXPECT_FALSE(grid->AutoSizeColumn(2)) << "a hidden column stays hidden";
  EXPECT_EQ(grid->GetColumnWidth(2), 0);
  // The grid has columns 0 to 2, so 3 is refused.
  EXPECT_FALSE(grid->AutoSizeColumn(3));
}

TEST_F(GridSize_, ARowTakesTheTallestCellAndRowHeadersBreakTheirLines) {
  auto grid = MakeGrid();
  grid->GetCell(2, 0)->SetFormat(GridFormat::kWordBreak);
  grid->SetItemText(2, 0, L"two\nlines");
  EXPECT_TRUE(grid->AutoSizeRow(2));
  // Two lines give 26 + 14 + 1 = 41 pixels. The extra pixel of a fixed cell counts for widths
  // only, although this cell is in the fixed column.
  EXPECT_EQ(grid->GetRowHeight(2), 2 * 13 + 14 + 1);
  EXPECT_TRUE(grid->AutoSizeRow(1));
  EXPECT_EQ(grid->GetRowHeight(1), 13 + 14 + 1);
  grid->SetRowHeight(3, 0);
  EXPECT_FALSE(grid->AutoSizeRow(3));
  EXPECT_EQ(grid->GetRowHeight(3), 0);
}

TEST_F(GridSize_, AutoSizeColumnsSizesRowsAndColumnsTogetherAndLeavesHiddenOnesAlone) {
  auto grid = MakeGrid();
  grid->SetRowHeight(1, 200);
  grid->SetRowHeight(3, 0);
  grid->SetColumnWidth(2, 0);
  grid->SetItemText(3, 1, L"a very long text");  // in a hidden row: not measured
  grid->AutoSizeColumns();
  EXPECT_EQ(grid->GetColumnWidth(0), Width(1, true));
  EXPECT_EQ(grid->GetColumnWidth(1), Width(6, true));
  EXPECT_EQ(grid->GetColumnWidth(2), 0);
  EXPECT_EQ(grid->GetRowHeight(1), 13 + 14 + 1) << "rows shrink to their cells too";
  EXPECT_EQ(grid->GetRowHeight(3), 0);

  // Sizing single columns measures every row of the style, hidden or not.
  grid->AutoSize(2);
  // Style 2 leaves out the fixed row, but cells of column 0 are fixed in the other rows too and
  // keep the extra pixel: 7 + 14 + 2 = 23.
  EXPECT_EQ(grid->GetColumnWidth(0), Width(1, true));
  // The 16 characters in hidden row 3 count here: 112 + 15 = 127 pixels.
  EXPECT_EQ(grid->GetColumnWidth(1), Width(16));
  EXPECT_EQ(grid->GetColumnWidth(2), 0);
}

TEST_F(GridSize_, VirtualColumnsAreSizedBetweenCacheHints) {
  TestGrid grid(platform, 0, 0, 0, 0);
  grid.SetVirtualMode(true);
  grid.SetRowCount(5);
  grid.SetColumnCount(2);
  grid.SetFixedRowCount(1);
  // Row r gets r + 1 characters, so the last row, 4, is the widest with five: 35 + 15 = 50 pixels.
  grid.fill = [](GV_DISPINFO& info) { info.item.text = std::wstring(info.item.row + 1, L'x'); };
  // Drops hints recorded while the grid was set up, as the comparison below is exact.
  grid.hints.clear();
  EXPECT_TRUE(grid.AutoSizeColumn(1));
  EXPECT_EQ(grid.GetColumnWidth(1), Width(5));
  // The cells about to be read are announced first, here rows 0 to 4 of column 1, and an empty
  // range closes the reading.
  EXPECT_EQ(grid.hints, (std::vector<CCellRange>{{0, 1, 4, 1}, {}}));
  grid.hints.clear();
  EXPECT_TRUE(grid.AutoSizeRow(2));
  EXPECT_EQ(grid.hints, (std::vector<CCellRange>{{2, 0, 2, 1}, {}}));
}
