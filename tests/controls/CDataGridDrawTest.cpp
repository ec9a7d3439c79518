// What a paint draws: backgrounds, cells pass by pass inside the clip box,
// and the grid lines.
#include <gtest/gtest.h>

#include "CGridTestFixture.h"

using namespace grid_test;

namespace {

// Checks what a paint would draw, as lists instead of pixels. PlanDraw turns a clip box into
// backgrounds, cells in passes and grid lines, and the tests compare these with figures worked out
// from one fixed row, one fixed column, rows 20 high and columns 50 wide. The last test paints
// through OnDraw into a RecordingCanvas, to see the order of the drawing and when nothing is
// drawn.
class GridDraw : public ::testing::Test {
 protected:
  std::unique_ptr<TestGrid> MakeGrid(int rows, int cols) {
    auto grid = std::make_unique<TestGrid>(platform, rows, cols, 1, 1);
    grid->SizeAll(20, 50);
    return grid;
  }
  static std::vector<CCellID> CellsOfPass(const CGridDrawPlan& plan, CGridDrawPlan::Pass pass) {
    std::vector<CCellID> cells;
    // Keeps the order of the plan, so comparing the result checks the drawing order as well as the
    // cells.
    for (const auto& cell : plan.cells)
      if (cell.pass == pass) cells.push_back({cell.row, cell.col});
    return cells;
  }
  FakePlatform platform;
};

}  // namespace

TEST_F(GridDraw, PassesGoCornerFixedRowsFixedColumnsThenCellsAndSkipHiddenOnes) {
  auto grid = MakeGrid(4, 4);
  // Column 3 moves into the place of the hidden column 2 and starts at x 100, as the last
  // rectangle below shows.
  grid->SetColumnWidth(2, 0);
  const CGridDrawPlan plan = grid->PlanDraw({0, 0, 400, 300});
  std::vector<int> passes;
  for (const auto& cell : plan.cells) passes.push_back(cell.pass);
  // The pass numbers must not fall, or a cell would be drawn after a later pass had begun.
  EXPECT_TRUE(std::is_sorted(passes.begin(), passes.end()));
  EXPECT_EQ(CellsOfPass(plan, CGridDrawPlan::kCorner), (std::vector<CCellID>{{0, 0}}));
  EXPECT_EQ(CellsOfPass(plan, CGridDrawPlan::kFixedRows), (std::vector<CCellID>{{0, 1}, {0, 3}}));
  EXPECT_EQ(CellsOfPass(plan, CGridDrawPlan::kFixedCols), (std::vector<CCellID>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(CellsOfPass(plan, CGridDrawPlan::kCells),
            (std::vector<CCellID>{{1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 3}}));
  EXPECT_EQ(plan.cells.back().rect, (GridRect{100, 60, 149, 79})) << "rectangles hold their last pixel";
  EXPECT_EQ(plan.visible, CCellRange(1, 1, 3, 3));
}

TEST_F(GridDraw, OnlyCellsInsideTheClipBoxAreDrawn) {
  auto grid = MakeGrid(40, 20);
  // The box touches columns 2 (100 to 149) and 3 (150 to 199) and rows 2 (40 to 59) and 3 (60 to
  // 79). The count of four shows that no fixed cell is drawn.
  const CGridDrawPlan clipped = grid->PlanDraw({120, 45, 160, 65});
  EXPECT_EQ(CellsOfPass(clipped, CGridDrawPlan::kCells), (std::vector<CCellID>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
  EXPECT_EQ(clipped.cells.size(), 4u);

  // Scrolled: the first cell drawn after the fixed ones is the top-left one.
  grid->OnVScroll(GridScroll::kLineDown);
  grid->OnVScroll(GridScroll::kLineDown);
  grid->OnHScroll(GridScroll::kLineDown);
  const CGridDrawPlan scrolled = grid->PlanDraw({0, 0, 400, 300});
  const std::vector<CCellID> cells = CellsOfPass(scrolled, CGridDrawPlan::kCells);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front(), CCellID(3, 2));
  // Row 16 starts at 20 + 13 * 20 = 280 and column 8 at 50 + 6 * 50 = 350, both still inside.
  EXPECT_EQ(cells.back(), CCellID(16, 8)) << "the last row and column that start inside the 385 x 285 client";
  // The fixed row scrolls sideways with the cells and the fixed column scrolls down with them.
  EXPECT_EQ(CellsOfPass(scrolled, CGridDrawPlan::kFixedRows).front(), CCellID(0, 2));
  EXPECT_EQ(CellsOfPass(scrolled, CGridDrawPlan::kFixedCols).front(), CCellID(3, 0));

  // A page of its own: any area, any first cell.
  const CGridDrawPlan page = grid->PlanDraw({0, 0, 1000, 1000}, {200, 100}, CCellID(30, 5));
  EXPECT_EQ(CellsOfPass(page, CGridDrawPlan::kCells).front(), CCellID(30, 5));
  EXPECT_EQ(page.visible, CCellRange(30, 5, 33, 7));
}

TEST_F(GridDraw, BackgroundsAndGridLinesCoverTheCellsAndTheAreaBeyond) {
  auto grid = MakeGrid(4, 4);  // with column 2 hidden the cells end at 150 x 80 in a 400 x 300 client
  grid->SetColumnWidth(2, 0);
  grid->SetGridBkColor(0x00BEEF);
  const CGridDrawPlan plan = grid->PlanDraw({0, 0, 400, 300});
  // These rectangles end one past their last pixel, unlike those of the cells. The strip on the
  // right takes the full height and the one below stops at 150, so they do not overlap.
  const std::vector<std::pair<GridRect, GridColour>> expected{
      {{0, 0, 50, 20}, kButtonFace}, {{50, 0, 150, 20}, kButtonFace}, {{0, 20, 50, 80}, kButtonFace},
      {{50, 20, 150, 80}, kWindow},  {{150, 0, 400, 300}, 0x00BEEF},  {{0, 80, 150, 300}, 0x00BEEF},
  };
  // Stops here on a wrong count, since the loop indexes both lists.
  ASSERT_EQ(plan.backgrounds.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plan.backgrounds[i].rect, expected[i].first) << i;
    EXPECT_EQ(plan.backgrounds[i].colour, expected[i].second) << i;
  }

  struct Case {
    int mode;
    std::size_t vertical;
    std::size_t horizontal;
  };
  // Columns 1 and 3 each get a vertical line and rows 1 to 3 a horizontal one. The fixed cells get
  // none, so the lines start at x 50 or y 20.
  for (const Case c : {Case{kGridLinesBoth, 2, 3}, Case{kGridLinesHorz, 0, 3}, Case{kGridLinesVert, 2, 0},
                       Case{kGridLinesNone, 0, 0}}) {
    grid->SetGridLines(c.mode);
    const CGridDrawPlan lines = grid->PlanDraw({0, 0, 400, 300});
    std::size_t vertical = 0;
    std::size_t horizontal = 0;
    for (const auto& line : lines.lines) {
      if (line.from.x == line.to.x) {
        ++vertical;
        EXPECT_EQ(line.from.y, 20);
        EXPECT_EQ(line.to.y, 80);
      } else {
        ++horizontal;
        EXPECT_EQ(line.from.x, 50);
        EXPECT_EQ(line.to.x, 150);
      }
    }
    EXPECT_EQ(vertical, c.vertical) << c.mode;
    EXPECT_EQ(horizontal, c.horizontal) << c.mode;
  }
  grid->SetGridLines(kGridLinesBoth);
  const CGridDrawPlan both = grid->PlanDraw({0, 0, 400, 300});
  EXPECT_EQ(both.lines.front().from, (GridPoint{99, 20})) << "on each column's last pixel";
}

TEST_F(GridDraw, APaintDrawsBackgroundsCellsThenLinesAndAsksVirtualOwnersAround) {
  auto grid = MakeGrid(3, 3);
  grid->SetItemText(1, 1, L"one");
  grid->SetGridLineColor(0x0000FF);
  RecordingCanvas canvas;
  grid->OnDraw(canvas);
  ASSERT_FALSE(canvas.lines.empty());
  EXPECT_EQ(canvas.lines.back().colour, 0x0000FFu) << "grid lines come last";
  EXPECT_EQ(canvas.texts.size(), 9u);
  // Index 5 follows (0,0), (0,1), (0,2), (1,0) and (2,0).
  EXPECT_EQ(canvas.texts[5].text, L"one") << "after the corner, two column and two row headers";
  EXPECT_EQ(canvas.fills.front().colour, kButtonFace);

  grid->SetRedraw(false);
  RecordingCanvas off;
  grid->OnDraw(off);
  EXPECT_TRUE(off.fills.empty());
  // Drawing is on again, so the empty clip box is the one reason left for the next canvas to stay
  // empty.
  grid->SetRedraw(true);
  RecordingCanvas empty(GridRect{5, 5, 5, 5});
  grid->OnDraw(empty);
  EXPECT_TRUE(empty.fills.empty()) << "nothing to paint in an empty clip box";

  TestGrid virtualGrid(platform, 0, 0, 0, 0);
  virtualGrid.SetVirtualMode(true);
  virtualGrid.SetRowCount(1000);
  virtualGrid.SetColumnCount(3);
  virtualGrid.SetFixedRowCount(1);
  virtualGrid.SizeAll(20, 50);
  // Drops the hints of the set-up, leaving those of the paint.
  virtualGrid.hints.clear();
  RecordingCanvas virtualCanvas;
  virtualGrid.OnDraw(virtualCanvas);
  // The owner is told the range before the cells are drawn and gets an empty one at the end. Row
  // 14 is the last to start inside the client, at 280.
  EXPECT_EQ(virtualGrid.hints, (std::vector<CCellRange>{{1, 0, 14, 2}, {}}));
}
