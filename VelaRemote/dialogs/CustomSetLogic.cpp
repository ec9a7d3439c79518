/*
 * Holds the column widths and row heights of one group while they are edited. Init must run first
 * to replace the constructor's zeros with the window manager's sizes; typing then changes the
 * selected entry, and Store writes everything back. Typed values are kept raw in between, so
 * PreviewCells and Store each do their own limiting.
 */
#include "CustomSetLogic.h"

#include <algorithm>
#include <cstdint>

#include "CWindowManager.h"

namespace {

// What the preview scales by while the sizes add up to nothing.
constexpr std::int64_t kStandInTotalWidth = 1920;
constexpr std::int64_t kStandInTotalHeight = 1080;

// The start of each size after the sizes before it, and the total at the end, in 64 bits:
// typed sizes may each be as large as an int.
std::vector<std::int64_t> Offsets(const std::vector<int>& sizes) {
  // Holds one entry more than sizes, so back() is the total even for an empty list. Negative sizes
  // count as 0: {640, -5, 1280} gives {0, 640, 640, 1920}.
  std::vector<std::int64_t> offsets{0};
  for (const int size : sizes) offsets.push_back(offsets.back() + std::max(size, 0));
  return offsets;
}

int Scale(std::int64_t at, std::int64_t frame, std::int64_t total) { return static_cast<int>(at * frame / total); }

}  // namespace

// The clamp must come before the cast to size_t, where a negative count would turn into a huge
// one.
CustomSetLogic::CustomSetLogic(int group, int rows, int cols)
    : group_(group),
      widths_(static_cast<std::size_t>(std::clamp(cols, 0, kMostLines)), 0),
      heights_(static_cast<std::size_t>(std::clamp(rows, 0, kMostLines)), 0) {}

void CustomSetLogic::Init() {
  const CWindowManager& manager = TheWindowManager();
  for (int c = 0; c < ColCount(); ++c) widths_[c] = manager.GetEditedColWidth(group_, c);
  for (int r = 0; r < RowCount(); ++r) heights_[r] = manager.GetEditedRowHeight(group_, r);
  selectedCol_ = 0;
  selectedRow_ = 0;
  typedWidth_ = SelectedWidth();
  typedHeight_ = SelectedHeight();
}

void CustomSetLogic::SelectCol(int col) {
  if (col >= 0 && col < ColCount()) selectedCol_ = col;
}

void CustomSetLogic::SelectRow(int row) {
  if (row >= 0 && row < RowCount()) selectedRow_ = row;
}

int CustomSetLogic::SelectedWidth() const { return ColCount() > 0 ? widths_[selectedCol_] : 0; }

int CustomSetLogic::SelectedHeight() const { return RowCount() > 0 ? heights_[selectedRow_] : 0; }

void CustomSetLogic::WidthTyped(int width) {
  typedWidth_ = width;
  if (ColCount() > 0) widths_[selectedCol_] = width;
}

void CustomSetLogic::HeightTyped(int height) {
  typedHeight_ = height;
  if (RowCount() > 0) heights_[selectedRow_] = height;
}

void CustomSetLogic::ApplyWidthToAll() { std::fill(widths_.begin(), widths_.end(), typedWidth_); }

void CustomSetLogic::ApplyHeightToAll() { std::fill(heights_.begin(), heights_.end(), typedHeight_); }

std::vector<ShapeRect> CustomSetLogic::PreviewCells(int frameWidth, int frameHeight) const {
  const std::vector<std::int64_t> x = Offsets(widths_);
  const std::vector<std::int64_t> y = Offsets(heights_);
  const std::int64_t totalWidth = x.back() > 0 ? x.back() : kStandInTotalWidth;
  const std::int64_t totalHeight = y.back() > 0 ? y.back() : kStandInTotalHeight;
  const std::int64_t cw = std::clamp(frameWidth, 0, kCoordinateLimit);
  const std::int64_t ch = std::clamp(frameHeight, 0, kCoordinateLimit);
  std::vector<ShapeRect> cells;
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) {
      // Neighbouring cells scale the same offset for their common edge, so rounding leaves no gap
      // or overlap.
      cells.push_back({Scale(x[c], cw, totalWidth), Scale(y[r], ch, totalHeight), Scale(x[c + 1], cw, totalWidth),
                       Scale(y[r + 1], ch, totalHeight)});
    }
  }
  return cells;
}

void CustomSetLogic::Store() {
  // Clamps copies, so the dialog's own sizes stay as typed: 0 is stored as 64, a width of 5000 as
  // 1920.
  std::vector<int> widths = widths_;
  std::vector<int> heights = heights_;
  for (int& width : widths) width = std::clamp(width, kMinSize, kMaxWidth);
  for (int& height : heights) height = std::clamp(height, kMinSize, kMaxHeight);
  CWindowManager& manager = TheWindowManager();
  manager.SetEditedColWidths(group_, ColCount(), widths.data());
  manager.SetEditedRowHeights(group_, RowCount(), heights.data());
}
