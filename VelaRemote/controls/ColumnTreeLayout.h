// The geometry of a tree with columns: a header over the tree, a spacer
// above the tree's vertical scroll bar, a horizontal scroll bar of its own
// that moves header and rows together, and the rules for the columns: the
// first one never narrower than 100 pixels, a press counting only on an
// item's first-column text, and row texts that carry their columns joined by
// TAB characters.
#pragma once

#include <string>
#include <vector>

#include "ShapeGeometry.h"

// What the layout needs to know about the control's window and its tree.
struct ColumnTreeMetrics {
  int clientWidth = 0;
  int clientHeight = 0;
  int headerHeight = 0;
  // The tree's vertical scroll bar is shown (its range is not empty).
  bool verticalBarShown = false;
  // The system's width of a vertical and height of a horizontal scroll bar.
  int verticalBarWidth = 0;
  int horizontalBarHeight = 0;
};

// Where the children go, in the control's client pixels.
struct ColumnTreePlacement {
  ShapeRect header;
  ShapeRect spacer;
  bool spacerShown = false;
  ShapeRect tree;
  ShapeRect scrollBar;
  bool scrollBarShown = false;
  // The horizontal scroll bar's range (0 to scrollRange), page and position.
  int scrollRange = 0;
  int scrollPage = 0;
  int scrollPosition = 0;
  // The corner below the vertical and right of the horizontal scroll bar, painted by the control.
  ShapeRect corner;
  bool cornerShown = false;
};

class ColumnTreeLayout {
 public:
  static constexpr int kMinFirstColumnWidth = 100;
  // A press on the first column counts this far right of the end of its text.
  static constexpr int kFirstColumnSlack = 6;

  // The columns' widths as the header has them now.
  void SetColumnWidths(std::vector<int> widths);
  const std::vector<int>& ColumnWidths() const { return widths_; }
  int ColumnCount() const { return static_cast<int>(widths_.size()); }
  int TotalWidth() const { return total_; }
  // Left and right edge of a column in the rows' own pixels (before scrolling); 0 outside.
  int ColumnLeft(int column) const;
  int ColumnRight(int column) const;

  // How far header and rows are scrolled to the left.
  int Offset() const { return offset_; }
  // Moves the scroll offset, kept within what there is to scroll; true when it changed.
  bool ScrollTo(int offset, const ColumnTreeMetrics& metrics);
  // Places the children; the offset is first brought back within range.
  ColumnTreePlacement Place(const ColumnTreeMetrics& metrics);

  // The width a column may take when the user asks for `requested`.
  static int AcceptedWidth(int column, int requested);

  // The part of a row where a press selects it: the label from its left edge
  // to the end of the first column's text plus the slack, never past the first column.
  ShapeRect FirstColumnTextZone(const ShapeRect& label, int firstTextWidth) const;

 private:
  int NeededWidth(const ColumnTreeMetrics& metrics) const;
  int ClampOffset(int offset, const ColumnTreeMetrics& metrics) const;

  std::vector<int> widths_;
  int total_ = 0;
  int offset_ = 0;
};

// The column texts of a row text (parts joined by TAB): exactly `columns`
// of them, missing ones empty, parts past the last column dropped.
std::vector<std::wstring> SplitColumnTexts(const std::wstring& rowText, int columns);
// The row text with one column's text replaced, `columns` columns joined by TAB.
std::wstring ReplaceColumnText(const std::wstring& rowText, int column, const std::wstring& text, int columns);
