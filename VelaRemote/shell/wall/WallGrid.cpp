/*
 * Turns the wall's sizes into pixel edges and answers lookups on them. MakeWallGrid does all the
 * reading and scaling; ScreenRect and the sub-cell methods then use only the edges and counts, so
 * they serve equal and custom sizes alike. They check their indexes first, which also covers the
 * grid of a negative group, whose edge lists are empty.
 */
#include "WallGrid.h"

#include <algorithm>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "WallZoom.h"

namespace {

// One edge more than there are cells, to close the last one: 3 cells of 384 give 0, 384, 768,
// 1152. A count of 0 or less gives the single edge 0.
std::vector<int> UniformEdges(int count, int size) {
  std::vector<int> edges(static_cast<std::size_t>(std::max(count, 0)) + 1);
  for (std::size_t i = 0; i < edges.size(); ++i) edges[i] = static_cast<int>(i) * size;
  return edges;
}

}  // namespace

ShapeRect WallGrid::ScreenRect(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows || col >= cols) return {};
  return {colEdges[col], rowEdges[row], colEdges[col + 1], rowEdges[row + 1]};
}

int WallGrid::SubCellWidth(int col) const {
  if (col < 0 || col >= cols) return 0;
  // Whole pixels only: a display 100 pixels wide with a split of 3 gives 33.
  return (colEdges[col + 1] - colEdges[col]) / std::max(splitCols, 1);
}

int WallGrid::SubCellHeight(int row) const {
  if (row < 0 || row >= rows) return 0;
  return (rowEdges[row + 1] - rowEdges[row]) / std::max(splitRows, 1);
}

WallGrid MakeWallGrid(const CWindowManager& windows, const CCardManager& cards, int group, int kind, float zoom) {
  WallGrid grid;
  grid.zoom = zoom;
  if (group < 0) return grid;
  if (kind == kCloudScreenKind) {
    // Here `group` is an encoder's number, and the splits keep their default of 1.
    grid.cloud = true;
    grid.rows = grid.cols = 1;
    grid.screenWidth = cards.GetEncoderWidth(group);
    grid.screenHeight = cards.GetEncoderHeight(group);
  } else {
    grid.rows = windows.GetPhyScreenRows(group, kind);
    grid.cols = windows.GetPhyScreenCols(group, kind);
    grid.splitRows = std::max(windows.GetSplitRows(group, kind), 1);
    grid.splitCols = std::max(windows.GetSplitCols(group, kind), 1);
    grid.screenWidth = windows.GetScreenWidth(group, kind, true);
    grid.screenHeight = windows.GetScreenHeight(group, kind, true);
    grid.custom = kind == kMainScreen && windows.IsCustomMode(group);
  }
  grid.cellWidth = ZoomRound(grid.screenWidth, zoom);
  grid.cellHeight = ZoomRound(grid.screenHeight, zoom);
  if (grid.custom) {
    grid.colEdges = {0};
    for (int c = 0; c < grid.cols; ++c) {
      grid.colEdges.push_back(grid.colEdges.back() + ZoomRound(windows.GetCustomColWidth(group, c), zoom));
    }
    grid.rowEdges = {0};
    for (int r = 0; r < grid.rows; ++r) {
      grid.rowEdges.push_back(grid.rowEdges.back() + ZoomRound(windows.GetCustomRowHeight(group, r), zoom));
    }
    // The total is the unscaled sum rounded once, not the last edge: three columns of 1366 at 0.25
    // end at edge 1026, with a total of 1025.
    grid.totalWidth = ZoomRound(windows.SumColWidths(group, grid.cols), zoom);
    grid.totalHeight = ZoomRound(windows.SumRowHeights(group, grid.rows), zoom);
  } else {
    grid.colEdges = UniformEdges(grid.cols, grid.cellWidth);
    grid.rowEdges = UniformEdges(grid.rows, grid.cellHeight);
    grid.totalWidth = grid.cols * grid.cellWidth;
    grid.totalHeight = grid.rows * grid.cellHeight;
  }
  return grid;
}
