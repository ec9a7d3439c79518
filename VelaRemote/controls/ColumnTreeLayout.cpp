/*
 * Turns column widths and window measurements into rectangles for the children of a tree with
 * columns, and splits and joins the row texts. The widths, their total and the scroll offset are
 * the only state; a placement is worked out afresh from them and the metrics passed in. Widths
 * have to be set before scrolling, since the offset is clamped against their total.
 */
#include "ColumnTreeLayout.h"

#include <algorithm>

void ColumnTreeLayout::SetColumnWidths(std::vector<int> widths) {
  // Clamping each width keeps the total within kCoordinateLimit for up to 64 columns.
  for (int& width : widths) width = std::clamp(width, 0, kCoordinateLimit / 64);
  widths_ = std::move(widths);
  total_ = 0;
  for (int width : widths_) total_ += width;
}

int ColumnTreeLayout::ColumnLeft(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  int left = 0;
  for (int i = 0; i < column; ++i) left += widths_[i];
  return left;
}

int ColumnTreeLayout::ColumnRight(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  return ColumnLeft(column) + widths_[column];
}

int ColumnTreeLayout::NeededWidth(const ColumnTreeMetrics& metrics) const {
  return total_ + (metrics.verticalBarShown ? metrics.verticalBarWidth : 0);
}

int ColumnTreeLayout::ClampOffset(int offset, const ColumnTreeMetrics& metrics) const {
  // With columns 300 wide, a bar of 16 and a client width of 200, the offset ends at 316 - 200 =
  // 116, where the last column's right edge meets the spacer at 184. The inner max gives 0 when
  // everything fits, as std::clamp needs an upper bound not below the lower.
  return std::clamp(offset, 0, std::max(0, NeededWidth(metrics) - metrics.clientWidth));
}

bool ColumnTreeLayout::ScrollTo(int offset, const ColumnTreeMetrics& metrics) {
  const int clamped = ClampOffset(offset, metrics);
  if (clamped == offset_) return false;
  offset_ = clamped;
  return true;
}

ColumnTreePlacement ColumnTreeLayout::Place(const ColumnTreeMetrics& metrics) {
  // Widths or window may have changed since the last scroll; an offset left too large would open a
  // gap on the right.
  offset_ = ClampOffset(offset_, metrics);
  const int width = std::max(0, metrics.clientWidth);
  const int height = std::max(0, metrics.clientHeight);
  const int headerHeight = std::clamp(metrics.headerHeight, 0, height);
  const int barWidth = metrics.verticalBarShown ? metrics.verticalBarWidth : 0;
  const int needed = NeededWidth(metrics);

  ColumnTreePlacement place;
  place.scrollRange = needed;
  place.scrollPage = width;
  place.scrollPosition = offset_;
  place.scrollBarShown = needed > width;
  const int barHeight = place.scrollBarShown ? std::min(metrics.horizontalBarHeight, height - headerHeight) : 0;

  // The header runs on to the spacer, so no gap shows right of the last column.
  place.header = {-offset_, 0, -offset_ + std::max(total_, offset_ + width - barWidth), headerHeight};
  place.spacerShown = metrics.verticalBarShown;
  place.spacer = {width - barWidth, 0, width, headerHeight};
  // The tree reaches the right edge, so its vertical bar stays in sight however far the columns scroll.
  place.tree = {-offset_, headerHeight, width, height - barHeight};
  place.scrollBar = {0, height - barHeight, width - barWidth, height};
  place.cornerShown = metrics.verticalBarShown && place.scrollBarShown;
  place.corner = {width - barWidth, height - barHeight, width, height};
  return place;
}

int ColumnTreeLayout::AcceptedWidth(int column, int requested) {
  return column == 0 ? std::max(requested, kMinFirstColumnWidth) : std::max(requested, 0);
}

ShapeRect ColumnTreeLayout::FirstColumnTextZone(const ShapeRect& label, int firstTextWidth) const {
  ShapeRect zone = label;
  // The tree itself is shifted by the offset, so a label in the tree's pixels compares directly
  // with the column edge. A label at 40 with text 30 wide ends at 76 in a column of 100.
  zone.right = std::min(label.left + std::max(firstTextWidth, 0) + kFirstColumnSlack, ColumnRight(0));
  return zone;
}

std::vector<std::wstring> SplitColumnTexts(const std::wstring& rowText, int columns) {
  std::vector<std::wstring> texts(static_cast<std::size_t>(std::max(columns, 0)));
  std::size_t start = 0;
  // After a trailing TAB start equals the text's size, which substr accepts and turns into an
  // empty column.
  for (std::size_t column = 0; column < texts.size() && start <= rowText.size(); ++column) {
    const std::size_t tab = rowText.find(L'\t', start);
    texts[column] = rowText.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
    if (tab == std::wstring::npos) break;
    start = tab + 1;
  }
  return texts;
}

std::wstring ReplaceColumnText(const std::wstring& rowText, int column, const std::wstring& text, int columns) {
  // Splitting first pads short rows, so the joined text has columns - 1 separators even when the
  // column is out of range.
  std::vector<std::wstring> texts = SplitColumnTexts(rowText, columns);
  if (column >= 0 && column < columns) texts[static_cast<std::size_t>(column)] = text;
  std::wstring joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += L'\t';
    joined += texts[i];
  }
  return joined;
}
