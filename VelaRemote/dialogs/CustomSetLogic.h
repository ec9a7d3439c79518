// What the custom-resolution dialog does without its window: the width of
// each column and the height of each row of the main screen in the custom
// video mode, taken from the window manager's edited sizes, changed one at a
// time or all at once, drawn as a scaled preview, and stored back as the
// edited sizes on OK, each width in 64..1920 and each height in 64..1080.
#pragma once

#include <vector>

#include "ShapeGeometry.h"

class CustomSetLogic {
 public:
  static constexpr int kMinSize = 64;
  static constexpr int kMaxWidth = 1920;
  static constexpr int kMaxHeight = 1080;
  // The custom mode has room for 20 columns and 20 rows.
  static constexpr int kMostLines = 20;

  CustomSetLogic(int group, int rows, int cols);

  // The sizes from the window manager; the first column and row selected.
  void Init();

  int RowCount() const { return static_cast<int>(heights_.size()); }
  int ColCount() const { return static_cast<int>(widths_.size()); }
  const std::vector<int>& Widths() const { return widths_; }
  const std::vector<int>& Heights() const { return heights_; }

  // The column and row boxes; a selection outside the list is ignored.
  void SelectCol(int col);
  void SelectRow(int row);
  int SelectedCol() const { return selectedCol_; }
  int SelectedRow() const { return selectedRow_; }
  int SelectedWidth() const;
  int SelectedHeight() const;

  // The width and height fields changed: the selected column (row) takes the value.
  void WidthTyped(int width);
  void HeightTyped(int height);
  // "Apply to all cols" ("rows"): every column (row) takes the value typed last.
  void ApplyWidthToAll();
  void ApplyHeightToAll();

  // The cells of the preview, row by row, scaled into a frame of that size;
  // the sizes' totals stand for the frame (1920 x 1080 while they are 0).
  std::vector<ShapeRect> PreviewCells(int frameWidth, int frameHeight) const;

  // OK: the sizes, clamped, become the window manager's edited sizes.
  void Store();

 private:
  int group_;
  std::vector<int> widths_;
  std::vector<int> heights_;
  int selectedCol_ = 0;
  int selectedRow_ = 0;
  int typedWidth_ = 0;
  int typedHeight_ = 0;
};
