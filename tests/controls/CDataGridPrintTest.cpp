// Printing: how the grid is cut into pages, what each page shows (header,
// the fixed rows again, its rows and columns, the footer with the page
// number) and how a cell prints on colour and black-and-white printers.
#include <gtest/gtest.h>

#include <algorithm>

#include "CGridEditFixture.h"

using namespace grid_test;

namespace {

// With the fixed-pitch screen the print font is 6 pixels wide and 11 high:
// margins of 4 characters take 48 pixels, header, footer and gaps 66.
constexpr int kMargins = 48;
constexpr int kBands = 66;

class GridPrinting : public ::testing::Test {
 protected:
  // Rows of 20 pixels under one fixed row; a fixed column of 45 and columns of 100.
  std::unique_ptr<EditingGrid> MakeGrid(int rows, int cols) {
    auto grid = std::make_unique<EditingGrid>(platform, rows + 1, cols + 1, 1, 1);
    grid->SizeAll(20, 100);
    grid->SetColumnWidth(0, 45);
    grid->Fill();
    return grid;
  }
  // A page as wide as the grid with its margins whose body holds exactly
  // `bodyRows` rows of 20 pixels, below a fixed row of 20.
  static GridSize PageFor(EditingGrid& grid, int bodyRows) {
    const int width = grid.GetVirtualWidth() + kMargins;
    const int height = kBands + 20 + bodyRows * 20;
    return {width * 10, height * 10};
  }
  // Prints every page on a canvas of its own.
  static std::vector<RecordingPrintCanvas> PrintAll(EditingGrid& grid, GridSize device, int colours = -1) {
    RecordingPrintCanvas setUp(device, colours);
    GridPrintInfo info;
    grid.OnBeginPrinting(setUp, info);
    std::vector<RecordingPrintCanvas> pages;
    for (int page = 1; page <= info.maxPage; ++page) {
      pages.emplace_back(device, colours);
      info.currentPage = page;
      grid.OnPrint(pages.back(), info);
    }
    grid.OnEndPrinting(setUp, info);
    return pages;
  }
  // The first and last body rows printed on a page (by their "row,1" cells).
  static std::pair<int, int> BodyRows(const RecordingPrintCanvas& page, int rows) {
    int first = -1, last = -1;
    for (int row = 1; row <= rows; ++row) {
      if (!page.Find(std::to_wstring(row) + L",1")) continue;
      if (first < 0) first = row;
      last = row;
    }
    return {first, last};
  }
  FakePlatform platform;
};

}  // namespace

TEST_F(GridPrinting, AHundredRowsInBodiesOfFortyFiveMakeThreePagesEachWithTheHeadings) {
  auto grid = MakeGrid(100, 4);
  const GridSize device = PageFor(*grid, 45);
  RecordingPrintCanvas setUp(device);
  GridPrintInfo info;
  grid->OnBeginPrinting(setUp, info);
  EXPECT_EQ(info.maxPage, 3);
  EXPECT_EQ(grid->GetPrintCharSize(), (GridSize{6, 11}));
  EXPECT_EQ(grid->GetPrintRowPages(), (std::vector<int>{1, 46, 91}));
  EXPECT_EQ(grid->GetPrintColumnPages(), std::vector<int>{1});

  const std::vector<RecordingPrintCanvas> pages = PrintAll(*grid, device);
  ASSERT_EQ(pages.size(), 3u);
  const std::pair<int, int> expectedRows[] = {{1, 45}, {46, 90}, {91, 100}};
  for (int p = 0; p < 3; ++p) {
    const RecordingPrintCanvas& page = pages[p];
    EXPECT_EQ(page.mapping, (GridSize{device.cx / 10, device.cy / 10})) << "the whole grid is as wide as a page";
    EXPECT_EQ(BodyRows(page, 100), expectedRows[p]) << "page " << p + 1;
    // The fixed row heads every page, right below the header.
    const auto* heading = page.Find(L"0,2");
    const auto* firstRow = page.Find(std::to_wstring(expectedRows[p].first) + L",2");
    ASSERT_TRUE(heading && firstRow) << "page " << p + 1;
    EXPECT_EQ(heading->rect.top, 33 + 1) << "header and gap, inside the raised border";
    EXPECT_LT(heading->rect.bottom, firstRow->rect.top);
    EXPECT_TRUE(page.Find(L"Screen port set")) << "the title in the header";
    EXPECT_TRUE(page.Find(L"VelaRemote"));
    const std::wstring footer = L"Page " + std::to_wstring(p + 1) + L" of 3";
    const auto* number = page.Find(footer);
    ASSERT_TRUE(number) << footer;
    EXPECT_EQ(number->font.weight, 700);
    EXPECT_GE(number->rect.top, device.cy / 10 - 22) << "at the bottom";
  }
  const auto* last = pages[0].Find(L"45,2");
  EXPECT_LE(last->rect.bottom, device.cy / 10 - 33) << "the body ends above the footer and its gap";
}

TEST_F(GridPrinting, ARowTallerThanTheBodyGetsAPageOfItsOwnClipped) {
  struct Case {
    int tallRow;
    std::vector<int> rowPages;
    std::vector<std::pair<int, int>> bodyRows;
    std::size_t tallPage;
  };
  const Case cases[] = {
      {5, {1, 5, 6}, {{1, 4}, {5, 5}, {6, 20}}, 1},
      {1, {1, 2}, {{1, 1}, {2, 20}}, 0},
      {20, {1, 20}, {{1, 19}, {20, 20}}, 1},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid(20, 4);
    grid->SetRowHeight(c.tallRow, 2000);
    const GridSize device = PageFor(*grid, 45);
    const std::vector<RecordingPrintCanvas> pages = PrintAll(*grid, device);
    EXPECT_EQ(grid->GetPrintRowPages(), c.rowPages) << c.tallRow;
    ASSERT_EQ(pages.size(), c.bodyRows.size()) << c.tallRow;
    for (std::size_t p = 0; p < pages.size(); ++p)
      EXPECT_EQ(BodyRows(pages[p], 20), c.bodyRows[p]) << c.tallRow << ", page " << p + 1;
    const RecordingPrintCanvas& alone = pages[c.tallPage];
    const auto* tall = alone.Find(std::to_wstring(c.tallRow) + L",3");
    ASSERT_TRUE(tall) << c.tallRow;
    EXPECT_EQ(tall->rect.bottom, device.cy / 10 - 33) << "clipped at the body's end";
    EXPECT_TRUE(alone.Find(L"0,3")) << "under its headings";
  }
}

TEST_F(GridPrinting, ScreenProportionsCutColumnsIntoPagesTooAndPagesRunAcrossFirst) {
  auto grid = MakeGrid(100, 8);
  grid->SetWysiwygPrinting(true);
  // 4800 x 6000 printer pixels at 600 dpi make a page of 576 x 720 screen pixels at
  // 96 dpi, three quarters of it: columns of 100 in 576 - 48 - 45, 31 rows in 720 - 66 - 20.
  const std::vector<RecordingPrintCanvas> pages = PrintAll(*grid, {4800, 6000});
  EXPECT_EQ(grid->GetPrintPageSize(), (GridSize{576, 720}));
  EXPECT_EQ(grid->GetPrintColumnPages(), (std::vector<int>{1, 5}));
  EXPECT_EQ(grid->GetPrintRowPages(), (std::vector<int>{1, 32, 63, 94}));
  ASSERT_EQ(pages.size(), 8u);
  const struct {
    int page;
    std::wstring shown, notShown;
  } cases[] = {
      {1, L"1,4", L"1,5"}, {2, L"1,5", L"1,4"}, {2, L"31,8", L"32,8"}, {3, L"32,1", L"32,5"}, {8, L"100,8", L"93,8"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(pages[c.page - 1].Find(c.shown)) << c.page << " " << std::string(c.shown.begin(), c.shown.end());
    EXPECT_FALSE(pages[c.page - 1].Find(c.notShown)) << c.page;
    EXPECT_TRUE(pages[c.page - 1].Find(L"0,0")) << "the fixed corner on every page";
  }
}

TEST_F(GridPrinting, GridLinesRunBetweenThePrintedCells) {
  auto grid = MakeGrid(3, 2);
  const std::vector<RecordingPrintCanvas> pages = PrintAll(*grid, PageFor(*grid, 45));
  ASSERT_EQ(pages.size(), 1u);
  std::vector<int> verticals, horizontals;
  for (const auto& line : pages[0].lines) {
    if (line.colour != 0xC0C0C0) continue;
    if (line.from.x == line.to.x) verticals.push_back(line.from.x);
    if (line.from.y == line.to.y) horizontals.push_back(line.from.y);
  }
  // Left margin 24, fixed column 45: the cells' last pixels.
  EXPECT_EQ(verticals, (std::vector<int>{24 + 45 + 99, 24 + 45 + 199}));
  // Header and gap 33, fixed row 20.
  EXPECT_EQ(horizontals, (std::vector<int>{53 + 19, 53 + 39, 53 + 59}));
}

TEST_F(GridPrinting, CellsPrintInTheirColoursOrDarkenedOrInBlack) {
  constexpr GridColour kGreen = 0x00FF00, kWhite = 0xFFFFFF;
  // White text darkened part by part for a printer without greys.
  constexpr GridColour kDarkened = 77 | (150 << 8) | (28 << 16);
  struct Case {
    const char* name;
    bool printColours;
    int colours;
    GridColour plainText;
    std::vector<std::pair<GridRect, GridColour>> fills;
  };
  // The headers (0,1) and (0,2) are at (69, 33) and (169, 33), the plain cell
  // (1,1) at (69, 53) and the green one (1,2) at (169, 53).
  const Case cases[] = {
      {"a colour printer",
       true,
       -1,
       kWhite,
       {{{69, 33, 169, 53}, kButtonFace}, {{169, 33, 269, 53}, kButtonFace}, {{169, 53, 269, 73}, kGreen}}},
      {"a black and white printer (no pixel of the next cell)",
       true,
       2,
       kDarkened,
       {{{69, 33, 168, 52}, kButtonFace}, {{169, 33, 268, 52}, kButtonFace}, {{169, 53, 268, 72}, kGreen}}},
      {"without colours", false, -1, 0, {}},
  };
  for (const Case& c : cases) {
    auto grid = MakeGrid(2, 2);
    grid->GetCell(1, 1)->SetTextClr(kWhite);
    grid->GetCell(1, 2)->SetBackClr(kGreen);
    GridPrintLayout layout;
    layout.printColours = c.printColours;
    grid->SetPrintLayout(layout);
    const std::vector<RecordingPrintCanvas> pages = PrintAll(*grid, PageFor(*grid, 45), c.colours);
    const RecordingPrintCanvas& page = pages.at(0);
    const auto* plain = page.Find(L"1,1");
    ASSERT_TRUE(plain) << c.name;
    EXPECT_EQ(plain->colour, c.plainText) << c.name;
    // Only the cells' margins at the sides, none above or below.
    const int margin = static_cast<int>(grid->GetCell(1, 1)->GetMargin());
    EXPECT_EQ(plain->rect, (GridRect{69 + margin, 53, 169 - margin, 73})) << c.name;
    // The fills of the headers (0,1), (0,2) and the cells (1,1), (1,2).
    std::vector<std::pair<GridRect, GridColour>> fills;
    for (const auto& fill : page.fills)
      if (fill.rect.top >= 33 && fill.rect.top < 73 && fill.rect.left >= 69 && fill.rect.left < 269)
        fills.push_back({fill.rect, fill.colour});
    EXPECT_EQ(fills, c.fills) << c.name;
  }
}
