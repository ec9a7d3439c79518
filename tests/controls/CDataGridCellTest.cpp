// Grid cells: what they take from their default cell, how they measure, copy
// and draw themselves.
#include <gtest/gtest.h>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// Checks how grid cells find their properties, measure themselves, copy and draw. Each test builds
// its own TestGrid on the fixture's fake platform, given rows, columns, fixed rows and fixed
// columns. The platform's font has characters of 7 x 13 pixels, which makes every expected size
// simple arithmetic. Drawing goes to a RecordingCanvas, whose recorded fills, texts and lines are
// then compared. Setting hasScreen to false takes away the means to measure text and shows the
// fallback sizes.
class GridCells : public ::testing::Test {
 protected:
  FakePlatform platform;
};

}  // namespace

TEST_F(GridCells, UnsetValuesComeFromTheDefaultCellOfTheirFixedness) {
  TestGrid grid(platform, 3, 3, 1, 1);
  CDataGridCellBase* cell = grid.GetCell(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetFormat(), GridFormat::kDefault);
  EXPECT_EQ(cell->GetMargin(), 7u) << "one blank of the message font";
  EXPECT_EQ(*cell->GetFont(), platform.font);
  EXPECT_TRUE(cell->IsDefaultFont());
  // An unset colour is reported as the marker kClrDefault; the window colours take its place when
  // the cell is drawn.
  EXPECT_EQ(cell->GetTextClr(), kClrDefault);
  EXPECT_EQ(cell->GetBackClr(), kClrDefault);
  EXPECT_EQ(cell->GetImage(), -1);

  // A fixed cell takes the fixed default: change that one alone.
  const GridFont big{L"Fixed", 18};
  // The two flags stand for fixed row and fixed column. Cell (0, 1) lies in a fixed row alone,
  // while (0, 0) lies in both and so uses another default cell.
  grid.GetDefaultCell(true, false)->SetFont(&big);
  grid.GetDefaultCell(true, false)->SetMargin(2);
  EXPECT_EQ(*grid.GetCell(0, 1)->GetFont(), big);
  EXPECT_EQ(grid.GetCell(0, 1)->GetMargin(), 2u);
  EXPECT_EQ(*grid.GetCell(1, 1)->GetFont(), platform.font);
  EXPECT_EQ(*grid.GetCell(0, 0)->GetFont(), platform.font) << "the corner has a default cell of its own";

  // Own values win; removing them falls back again.
  cell->SetFont(&big);
  cell->SetMargin(1);
  EXPECT_EQ(*cell->GetFont(), big);
  EXPECT_FALSE(cell->IsDefaultFont());
  // A null font removes the cell's own one. Font and margin are kept apart, so the margin of 1 set
  // above survives.
  cell->SetFont(nullptr);
  EXPECT_EQ(*cell->GetFont(), platform.font);
  EXPECT_EQ(cell->GetMargin(), 1u);
}

TEST_F(GridCells, DefaultCellsAreSizedFromTheirFontAndKeepNoStateOrData) {
  TestGrid grid(platform, 2, 2, 0, 0);
  auto* normal = dynamic_cast<CDataGridDefaultCell*>(grid.GetDefaultCell(false, false));
  ASSERT_NE(normal, nullptr);
  // " XXXXXXXXXXXX " is 14 characters of 7 pixels; the height is 1.5 lines of 13.
  EXPECT_EQ(normal->GetWidth(), 98);
  // One and a half lines of 13 in whole numbers: 13 * 3 / 2 = 19.
  EXPECT_EQ(normal->GetHeight(), 19);
  EXPECT_EQ(grid.GetRowHeight(0), 19);

  const GridFont big{L"Fixed", 18};  // 14 x 26 per character
  normal->SetFont(&big);
  // Setting the font on a default cell measures again: the margin becomes one blank of the new
  // font, and width and height follow.
  EXPECT_EQ(normal->GetMargin(), 14u);
  EXPECT_EQ(normal->GetWidth(), 14 * 14);
  EXPECT_EQ(normal->GetHeight(), 26 * 3 / 2);
  // A row copies the default height when it is created, so a later change of font does not reach
  // rows that exist already.
  grid.SetRowCount(3);
  EXPECT_EQ(grid.GetRowHeight(2), 39) << "new rows take the new height";
  EXPECT_EQ(grid.GetRowHeight(0), 19) << "old rows keep theirs";

  // Both setters are without effect on a default cell; its state stays read-only and its data 0.
  normal->SetState(kCellSelected);
  normal->SetData(42);
  EXPECT_EQ(normal->GetState(), static_cast<std::uint32_t>(kCellReadOnly));
  EXPECT_EQ(normal->GetData(), 0u);

  platform.hasScreen = false;
  // The font is set again because that triggers the measuring. Without a screen the fixed size 40
  // x 16 is used.
  normal->SetFont(&big);
  EXPECT_EQ(normal->GetWidth(), 40);
  EXPECT_EQ(normal->GetHeight(), 16);
}

TEST_F(GridCells, CopyTakesEveryPropertyAndResetClearsThem) {
  TestGrid grid(platform, 2, 2, 0, 0);
  CDataGridCellBase& from = *grid.GetCell(0, 0);
  CDataGridCellBase& to = *grid.GetCell(1, 1);
  // Each property gets a value that differs from its default, so one forgotten by the copy would
  // show up below.
  const GridFont font{L"Serif", 12, 700, true};
  from.SetText(L"text");
  from.SetImage(3);
  from.SetData(77);
  from.SetState(kCellReadOnly | kCellModified);
  from.SetFormat(GridFormat::kRight);
  from.SetTextClr(0x0000FF);
  from.SetBackClr(0x00FF00);
  from.SetFont(&font);
  from.SetMargin(5);

  to = from;
  EXPECT_EQ(to.GetText(), L"text");
  EXPECT_EQ(to.GetImage(), 3);
  EXPECT_EQ(to.GetData(), 77u);
  EXPECT_EQ(to.GetState(), static_cast<std::uint32_t>(kCellReadOnly | kCellModified));
  EXPECT_EQ(to.GetFormat(), GridFormat::kRight);
  EXPECT_EQ(to.GetTextClr(), 0x0000FFu);
  EXPECT_EQ(to.GetBackClr(), 0x00FF00u);
  EXPECT_EQ(*to.GetFont(), font);
  EXPECT_EQ(to.GetMargin(), 5u);

  // Reset makes the properties unset rather than giving them fixed values, so the getters answer
  // from the default cell again.
  to.Reset();
  EXPECT_EQ(to.GetText(), L"");
  EXPECT_EQ(to.GetImage(), -1);
  EXPECT_EQ(to.GetData(), 0u);
  EXPECT_EQ(to.GetState(), 0u);
  EXPECT_EQ(to.GetFormat(), GridFormat::kDefault) << "unset again: the default cell's";
  EXPECT_TRUE(to.IsDefaultFont());
  EXPECT_EQ(to.GetTextClr(), kClrDefault);
}

TEST_F(GridCells, TextExtentAddsMarginsAndBreaksOnlyRowHeaders) {
  TestGrid grid(platform, 3, 3, 1, 1);
  const int m = 7;
  struct Case {
    const char* name;
    int row, col;
    std::wstring text;
    std::uint32_t format;
    int escapement;
    GridSize expected;
  };
  // The line feed counts as a character when text is measured as one line: 10 * 7 + 14 = 84 wide.
  // Broken in a row header, the longer line "aa bb" gives 5 * 7 + 14 = 49, and two lines give 2 *
  // 13 + 14 = 40. Turned by 900 or -900, width and height change places, and the length gets six
  // margins instead of two: 21 + 42 = 63.
  const Case cases[] = {
      {"empty text: the default cell's size", 1, 1, L"", GridFormat::kDefault, 0, {98, 19}},
      {"one line", 1, 1, L"abc", GridFormat::kDefault, 0, {3 * 7 + 2 * m, 13 + 2 * m}},
      {"word break outside the row headers measures one line",
       1,
       1,
       L"aa bb\ncccc",
       GridFormat::kWordBreak,
       0,
       {10 * 7 + 2 * m, 13 + 2 * m}},
      {"row header with word break: a line per line feed",
       1,
       0,
       L"aa bb\ncccc",
       GridFormat::kWordBreak,
       0,
       {5 * 7 + 2 * m, 2 * 13 + 2 * m}},
      {"row header, single line wins over word break",
       1,
       0,
       L"aa bb\ncccc",
       GridFormat::kWordBreak | GridFormat::kSingleLine,
       0,
       {10 * 7 + 2 * m, 13 + 2 * m}},
      {"column header does not break", 0, 1, L"aa bb\ncccc", GridFormat::kWordBreak, 0, {10 * 7 + 2 * m, 13 + 2 * m}},
      {"on its side", 1, 1, L"abc", GridFormat::kDefault, 900, {13 + 2 * m, 3 * 7 + 6 * m}},
      {"on its other side", 1, 1, L"abc", GridFormat::kDefault, -900, {13 + 2 * m, 3 * 7 + 6 * m}},
  };
  for (const Case& c : cases) {
    CDataGridCellBase* cell = grid.GetCell(c.row, c.col);
    // Format and font are both set for every case, because the cases share cells and would
    // otherwise inherit from each other.
    cell->SetFormat(c.format);
    GridFont font = platform.font;
    font.escapement = c.escapement;
    cell->SetFont(&font);
    EXPECT_EQ(cell->GetTextExtent(c.text), c.expected) << c.name;
  }
  platform.hasScreen = false;
  EXPECT_EQ(grid.GetCell(1, 1)->GetTextExtent(L"abc"), (GridSize{98, 19})) << "nothing to measure with";
}

TEST_F(GridCells, CellExtentMakesRoomForTheImageAndTheBorder) {
  TestGrid grid(platform, 2, 2, 1, 0);
  FakeImageList images;
  grid.SetImageList(&images);
  const int m = 7;
  CDataGridCellBase* cell = grid.GetCell(1, 0);
  cell->SetText(L"ab");
  // One pixel for the border is added in each direction: 14 + 14 + 1 = 29 by 13 + 14 + 1 = 28.
  EXPECT_EQ(cell->GetCellExtent(nullptr), (GridSize{2 * 7 + 2 * m + 1, 13 + 2 * m + 1}));
  cell->SetImage(0);
  // The image adds its width of 16 and one more margin, 52 in all. In height the larger of image
  // (15) and text line (13) counts, not their sum.
  EXPECT_EQ(cell->GetCellExtent(nullptr), (GridSize{2 * 7 + 2 * m + 16 + m + 1, 15 + 2 * m + 1}));
  cell->SetImage(9);  // not in the list
  // An image index that the list does not have takes up no room, so the size is that of the text
  // alone.
  EXPECT_EQ(cell->GetCellExtent(nullptr), (GridSize{2 * 7 + 2 * m + 1, 13 + 2 * m + 1}));
  CDataGridCellBase* header = grid.GetCell(0, 0);
  header->SetText(L"ab");
  EXPECT_EQ(header->GetCellExtent(nullptr), (GridSize{2 * 7 + 2 * m + 2, 13 + 2 * m + 1})) << "fixed: one more";

  GridRect rect{10, 10, 100, 30};
  cell->SetImage(1);
  cell->GetTextRect(rect);
  // GetTextRect changes the rectangle in place; the text starts after the image, one pixel and the
  // margin, at 34.
  EXPECT_EQ(rect.left, 10 + 16 + 1 + m);
}

TEST_F(GridCells, SelectedAndFocusedCellsDrawInTheHighlightColours) {
  TestGrid grid(platform, 3, 3, 1, 1);
  CDataGridCellBase* cell = grid.GetCell(1, 1);
  cell->SetText(L"x");
  // The right and bottom edges belong to the cell, whereas painted rectangles end one past them.
  // That is why the fills below reach 100 and 40.
  const GridRect rect{50, 20, 99, 39};
  struct Case {
    const char* name;
    std::uint32_t state;
    bool erase;
    std::vector<GridColour> fills;
    GridColour text;
    int frameLines;
  };
  // A plain cell is filled on request, but a selected, focused or drop-highlighted one is filled
  // even without erase. Focus and drag add a frame of four lines; selection alone changes the
  // colours.
  const Case cases[] = {
      {"plain, not erased", 0, false, {}, kWindowText, 0},
      {"plain, erased", 0, true, {kWindow}, kWindowText, 0},
      {"selected", kCellSelected, false, {kHighlight}, kHighlightText, 0},
      {"focused", kCellFocused, false, {kWindow}, kWindowText, 4},
      {"selected and focused", kCellFocused | kCellSelected, false, {kHighlight}, kHighlightText, 4},
      {"under a drag", kCellDropHighlighted, false, {kWindow}, kWindowText, 4},
  };
  for (const Case& c : cases) {
    cell->SetState(c.state);
    RecordingCanvas canvas;
    EXPECT_TRUE(cell->Draw(canvas, 1, 1, rect, c.erase)) << c.name;
    std::vector<GridColour> fills;
    for (const auto& fill : canvas.fills) {
      fills.push_back(fill.colour);
      EXPECT_EQ(fill.rect, (GridRect{50, 20, 100, 40})) << c.name << ": up to the grid lines";
    }
    EXPECT_EQ(fills, c.fills) << c.name;
    ASSERT_EQ(canvas.texts.size(), 1u) << c.name;
    EXPECT_EQ(canvas.texts[0].colour, c.text) << c.name;
    // Drawing adds kNoPrefix to the cell's own format, so an ampersand in the text is shown as it
    // is.
    EXPECT_EQ(canvas.texts[0].format, GridFormat::kDefault | GridFormat::kNoPrefix) << c.name;
    // Inside the margin, extended to the pixel after the cell's last.
    EXPECT_EQ(canvas.texts[0].rect, (GridRect{57, 27, 93, 33})) << c.name;
    EXPECT_EQ(static_cast<int>(canvas.lines.size()), c.frameLines) << c.name;
    for (const auto& line : canvas.lines) EXPECT_EQ(line.colour, c.text) << c.name << ": frame in the text colour";
  }

  // A background of its own is always painted.
  cell->SetState(0);
  cell->SetBackClr(0x123456);
  RecordingCanvas canvas;
  cell->Draw(canvas, 1, 1, rect, false);
  ASSERT_EQ(canvas.fills.size(), 1u);
  EXPECT_EQ(canvas.fills[0].colour, 0x123456u);

  RecordingCanvas nothing;
  // Draw reports false for a rectangle without width and paints nothing, although erasing was
  // asked for.
  EXPECT_FALSE(cell->Draw(nothing, 1, 1, GridRect{10, 10, 10, 20}, true)) << "empty rectangle";
  EXPECT_TRUE(nothing.fills.empty());
}

TEST_F(GridCells, FixedCellsDrawRaisedBordersSunkenBesideTheFocusAndTheirOwnBackground) {
  TestGrid grid(platform, 3, 3, 1, 1);
  grid.GetDefaultCell(true, true)->SetBackClr(0x0000AA);
  grid.GetDefaultCell(true, false)->SetBackClr(0x00AA00);
  const GridRect rect{0, 0, 49, 19};
  // Draws one cell and returns its first fill colour, or 0 if there was none, with the line
  // colours in drawing order. The rectangle is the same for all cells, so position matters only
  // through row and column.
  const auto edges = [&](int row, int col) {
    RecordingCanvas canvas;
    grid.GetCell(row, col)->Draw(canvas, row, col, rect, true);
    std::vector<GridColour> colours;
    for (const auto& line : canvas.lines) colours.push_back(line.colour);
    return std::make_pair(canvas.fills.empty() ? 0u : canvas.fills[0].colour, colours);
  };
  auto [corner, cornerEdges] = edges(0, 0);
  EXPECT_EQ(corner, 0x0000AAu) << "the corner takes the fixed row and column default";
  EXPECT_EQ(cornerEdges, (std::vector<GridColour>{k3dHighlight, k3dHighlight, k3dDarkShadow, k3dDarkShadow}));
  EXPECT_EQ(edges(0, 1).first, 0x00AA00u);

  // With the focus at (2, 1), the headers (0, 1) and (2, 0) turn sunken while (0, 2) stays raised.
  grid.SetFocusCell(2, 1);
  EXPECT_EQ(edges(0, 1).second, (std::vector<GridColour>{k3dDarkShadow, k3dDarkShadow, k3dLight, k3dLight}))
      << "the header of the focus cell's column";
  EXPECT_EQ(edges(2, 0).second, (std::vector<GridColour>{k3dDarkShadow, k3dDarkShadow, k3dLight, k3dLight}))
      << "the header of its row";
  EXPECT_EQ(edges(0, 2).second, (std::vector<GridColour>{k3dHighlight, k3dHighlight, k3dDarkShadow, k3dDarkShadow}));
  // The focus cell stays where it is; switching off the tracking is enough to raise its header
  // again.
  grid.SetTrackFocusCell(false);
  EXPECT_EQ(edges(0, 1).second, (std::vector<GridColour>{k3dHighlight, k3dHighlight, k3dDarkShadow, k3dDarkShadow}));
  grid.SetGridLines(kGridLinesNone);
  EXPECT_TRUE(edges(0, 1).second.empty()) << "no borders without grid lines";
}

TEST_F(GridCells, TheSortColumnsHeaderShowsItsDirectionAndGivesUpTextRoom) {
  TestGrid grid(platform, 4, 3, 1, 0);
  grid.SortItems(1, true);
  const GridRect rect{0, 0, 79, 29};
  const auto draw = [&](int col) {
    RecordingCanvas canvas;
    grid.GetCell(0, col)->Draw(canvas, 0, col, rect, true);
    return canvas;
  };
  // Borders (4 lines), then a triangle of side 13 - 4 = 9 against the right margin.
  RecordingCanvas up = draw(1);
  // Four border lines come first, then the three sides of the triangle, so the mark starts at
  // index 4.
  ASSERT_EQ(up.lines.size(), 7u);
  const int right = 78 - 7;  // inside the border and the margin
  const int bottom = 28 - 7 - 2;
  // With right = 71 and bottom = 19 the first side runs from (62, 19) to the tip at (66, 10). Half
  // of 9 is rounded down to 4.
  EXPECT_EQ(up.lines[4].from, (GridPoint{right - 9, bottom}));
  EXPECT_EQ(up.lines[4].to, (GridPoint{right - 9 + 4, bottom - 9})) << "pointing up";
  EXPECT_EQ(up.lines[4].colour, kButtonShadow);
  // The text ends where the mark begins: 71 - 9 = 62, plus one because the right edge is
  // exclusive.
  EXPECT_EQ(up.texts[0].rect.right, right - 9 + 1);

  grid.SortItems(1, false);
  RecordingCanvas down = draw(1);
  ASSERT_EQ(down.lines.size(), 7u);
  // Pointing down, the tip lies on the bottom line and is the end of the second side, not of the
  // first.
  EXPECT_EQ(down.lines[5].to, (GridPoint{right - 9 + 4, bottom})) << "pointing down";

  EXPECT_EQ(draw(2).lines.size(), 4u) << "other headers have no mark";
  RecordingCanvas body;
  // Cell (2, 1) is in the sorted column but not in the fixed row, so it gets neither a mark nor a
  // border.
  grid.GetCell(2, 1)->Draw(body, 2, 1, rect, true);
  EXPECT_TRUE(body.lines.empty()) << "nor has the column's body";
}
