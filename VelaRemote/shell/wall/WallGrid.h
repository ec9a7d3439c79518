// The grid a drawing view shows, in its client pixels: the displays (physical
// screens) of one screen of the screen group, their sub-cells, and where each
// lies at the view's zoom; for a cloud-screen view the picture of one IP
// encoder, a grid of one cell. Everything comes from the window manager and the
// card manager each time it is made; the view keeps no copy of the wall.
#pragma once

#include <vector>

#include "ShapeGeometry.h"

class CCardManager;
class CWindowManager;

inline constexpr int kCloudScreenKind = 5;

struct WallGrid {
  bool cloud = false;
  bool custom = false;  // the main screen in the custom mode: columns and rows of their own sizes
  int rows = 0;         // R: displays down
  int cols = 0;         // C: displays across
  int splitRows = 1;    // SR: sub-cells down each display
  int splitCols = 1;    // SC: sub-cells across each display
  int screenWidth = 0;  // W: one display with its borders, wall units (cloud: the encoder's picture)
  int screenHeight = 0;
  float zoom = 0.2f;
  int cellWidth = 0;  // cw = [W x zoom]
  int cellHeight = 0;
  int totalWidth = 0;  // the whole grid in pixels
  int totalHeight = 0;
  // Pixel edges of the display columns and rows, C + 1 and R + 1 of them:
  // multiples of cw and ch, or in the custom mode the running sums of the
  // zoomed custom sizes.
  std::vector<int> colEdges;
  std::vector<int> rowEdges;

  // Display (row, col) in pixels.
  ShapeRect ScreenRect(int row, int col) const;
  // Width and height in pixels of one sub-cell of display column `col` (row
  // `row`); 0 where the display is narrower than its split.
  int SubCellWidth(int col) const;
  int SubCellHeight(int row) const;
};

// The grid of screen `kind` (0 main, 2 left, 3 right) of screen group `group`,
// or of the cloud-screen view of encoder `group` (kind 5). An empty grid for a
// negative group.
WallGrid MakeWallGrid(const CWindowManager& windows, const CCardManager& cards, int group, int kind, float zoom);
