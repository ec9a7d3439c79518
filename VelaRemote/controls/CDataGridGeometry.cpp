// Where cells are: hit testing, cell rectangles, the visible ranges, and the
// scroll bars and scrolling that move the non-fixed cells under the fixed ones.
#include <algorithm>

#include "CDataGridCore.h"

// Turns the scroll positions, which are pixels, into a cell and keeps the result until
// topLeftCache_ is cleared. Whatever changes positions, sizes or order has to clear it, or hit
// testing and painting work from the old cell.
CCellID CDataGridCore::GetTopleftNonFixedCell(bool forceRecalculation) {
  if (IsValid(topLeftCache_) && !forceRecalculation) return topLeftCache_;
  const int horizontal = GetScrollPos32(false);
  const int vertical = GetScrollPos32(true);

  int col = fixedCols_;
  // A column the position cuts into is passed over: with widths of 50 and a position of 60 the sum
  // goes 50, 100, and the third non-fixed column comes first. The last column is never passed.
  for (int right = 0; right < horizontal && col < cols_ - 1;) right += GetColumnWidth(col++);
  // Long grids are scrolled far: the row is found from the running totals of the heights.
  const int row = rowHeights_.FirstRowFrom(fixedRows_, rows_ - 1, vertical);
  topLeftCache_ = CCellID(row, col);
  return topLeftCache_;
}

// Row and column are found apart, and each is -1 when the point misses on its axis, so one can be
// found while the other isn't.
CCellID CDataGridCore::GetCellFromPt(GridPoint point, bool allowFixed) {
  const CCellID topLeft = GetTopleftNonFixedCell();
  if (!allowFixed && !IsValid(topLeft)) return CCellID();

  // One axis: the fixed part from 0, then the scrolled part from the top-left cell.
  const auto locate = [&](bool rows, int at, int fixedCount, int first, int count) {
    if (at < 0) return -1;
    const int fixedSize = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
    if (at < fixedSize) {
      if (!allowFixed) return -1;
      int edge = 0;
      for (int index = 0; index < fixedCount; ++index) {
        edge += SizeOf(rows, index);
        // The end is exclusive and hidden lines can't be hit: with sizes 30, 0 and 40, pixel 29
        // gives index 0 and pixel 30 gives index 2.
        if (edge > at) return index;
      }
      return -1;
    }
    int edge = fixedSize;
    for (int index = first; index < count; ++index) {
      edge += SizeOf(rows, index);
      if (edge > at) return index;
    }
    return -1;
  };
  return CCellID(locate(true, point.y, fixedRows_, topLeft.row, rows_),
                 locate(false, point.x, fixedCols_, topLeft.col, cols_));
}

// Fails for a cell scrolled off above or to the left, but not for one past the right or bottom of
// the client area. On failure origin may be half written and mustn't be used.
bool CDataGridCore::GetCellOrigin(int row, int col, GridPoint& origin) {
  if (!IsValid(row, col)) return false;
  const CCellID topLeft = GetTopleftNonFixedCell();
  // A fixed line starts after the fixed ones before it, a scrolled one after
  // the fixed lines and the scrolled ones from the top-left cell on.
  const auto start = [this](bool rows, int index, int fixedCount, int first, int& at) {
    int from = 0;
    at = 0;
    if (index >= fixedCount) {
      if (index < first) return false;
      at = rows ? GetFixedRowHeight() : GetFixedColumnWidth();
      from = first;
    }
    for (int i = from; i < index; ++i) at += SizeOf(rows, i);
    return true;
  };
  return start(false, col, fixedCols_, topLeft.col, origin.x) && start(true, row, fixedRows_, topLeft.row, origin.y);
}

bool CDataGridCore::GetCellRect(int row, int col, GridRect& rect) {
  GridPoint origin;
  if (!GetCellOrigin(row, col, origin)) return false;
  // Right and bottom name the last pixel: a cell at 50 with width 20 ends at 69. A hidden column
  // gets a right edge one less than its left.
  rect = {origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(row) - 1};
  return true;
}

// Counts rows and columns that are only partly in view. With a client height of 100, fixed rows of
// 20 and rows of 30, those starting at 20, 50 and 80 are all included. With no room for any, the
// last index is one less than the first.
CCellRange CDataGridCore::GetVisibleNonFixedCellRange(GridRect* rect, bool forceRecalculation) {
  const GridSize client = WindowClientSize();
  const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);

  int bottom = GetFixedRowHeight();
  int lastRow = topLeft.row - 1;
  for (int row = topLeft.row; row < rows_ && bottom < client.cy; ++row) {
    bottom += GetRowHeight(row);
    lastRow = row;
  }
  int right = GetFixedColumnWidth();
  int lastCol = topLeft.col - 1;
  for (int col = topLeft.col; col < cols_ && right < client.cx; ++col) {
    right += GetColumnWidth(col);
    lastCol = col;
  }
  if (rect)
    *rect = {GetFixedColumnWidth(), GetFixedRowHeight(), std::min(right, client.cx), std::min(bottom, client.cy)};
  return CCellRange(topLeft.row, topLeft.col, std::min(lastRow, rows_ - 1), std::min(lastCol, cols_ - 1));
}

// Takes only what fits whole: with the same numbers the rows end at 50, 80 and 110, so two count.
// A first row that is itself too high leaves the last row one before the first.
CCellRange CDataGridCore::GetUnobstructedNonFixedCellRange(bool forceRecalculation) {
  const GridSize client = WindowClientSize();
  const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);

  int bottom = GetFixedRowHeight();
  int lastRow = topLeft.row - 1;
  for (int row = topLeft.row; row < rows_; ++row) {
    bottom += GetRowHeight(row);
    if (bottom > client.cy) break;
    lastRow = row;
  }
  int right = GetFixedColumnWidth();
  int lastCol = topLeft.col - 1;
  for (int col = topLeft.col; col < cols_; ++col) {
    right += GetColumnWidth(col);
    if (right > client.cx) break;
    lastCol = col;
  }
  return CCellRange(topLeft.row, topLeft.col, lastRow, lastCol);
}

bool CDataGridCore::IsCellVisible(int row, int col) {
  GridPoint origin;
  if (!WindowExists() || !GetCellOrigin(row, col, origin)) return false;
  const GridSize client = WindowClientSize();
  return origin.x < client.cx && origin.y < client.cy;
}

void CDataGridCore::EnsureVisible(int row, int col) {
  if (!IsValid(row, col)) return;
  const GridSize client = WindowClientSize();
  // Each step must move the view; a cell larger than the client stops at the top (left).
  const auto step = [this](bool vertical, GridScroll code) {
    const int before = GetScrollPos32(vertical);
    Scroll(vertical, code, 0);
    return GetScrollPos32(vertical) != before;
  };
  // Whether the row (column) ends past the client area, seen from the top-left cell.
  const auto endsOutside = [this, &client](bool vertical, int index) {
    const CCellID topLeft = GetTopleftNonFixedCell();
    int end = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
    for (int i = vertical ? topLeft.row : topLeft.col; i <= index; ++i) end += SizeOf(vertical, i);
    return end > (vertical ? client.cy : client.cx);
  };
  // Up comes before down, as endsOutside adds sizes from the top-left cell and needs the target at
  // or after it. A fixed row is in place without scrolling, so this axis is left alone.
  if (row >= fixedRows_) {
    while (row < GetTopleftNonFixedCell().row && step(true, GridScroll::kLineUp)) {
    }
    while (row > GetTopleftNonFixedCell().row && endsOutside(true, row) && step(true, GridScroll::kLineDown)) {
    }
  }
  if (col >= fixedCols_) {
    while (col < GetTopleftNonFixedCell().col && step(false, GridScroll::kLineUp)) {
    }
    while (col > GetTopleftNonFixedCell().col && endsOutside(false, col) && step(false, GridScroll::kLineDown)) {
    }
  }
}

void CDataGridCore::RedrawCell(int row, int col, bool now) {
  if (!allowDraw_ || !IsCellVisible(row, col)) return;
  GridRect rect;
  if (!GetCellRect(row, col, rect)) return;
  // The cell with its last pixels, where the grid lines run.
  const GridRect area{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
  WindowInvalidate(&area);
  if (now) WindowUpdateNow();
}

void CDataGridCore::ResetScrollBars() {
  // Cleared even when the bars can't be set yet, since the sizes behind the cached cell may have
  // changed.
  topLeftCache_ = CCellID();
  if (!allowDraw_ || !WindowExists()) return;
  GridSize client = WindowClientSize();
  if (client.cx <= 0 || client.cy <= 0) return;

  const GridSize barSize = WindowScrollBarSize();
  // Bars now shown are added back, so the need for each is worked out from the full area. The
  // vertical bar takes width, the horizontal one height.
  if (bars_[1].shown) client.cx += barSize.cx;
  if (bars_[0].shown) client.cy += barSize.cy;

  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  GridScrollBar horizontal;
  GridScrollBar vertical;
  if (fixedWidth >= client.cx || fixedHeight >= client.cy) {
    bars_[0] = horizontal;
    bars_[1] = vertical;
    scrollMax_[0] = scrollMax_[1] = 0;
    WindowSetScrollBars(horizontal, vertical);
    return;
  }

  const int scrollWidth = GetVirtualWidth() - fixedWidth;
  const int scrollHeight = GetVirtualHeight() - fixedHeight;
  int availableWidth = client.cx - fixedWidth;
  int availableHeight = client.cy - fixedHeight;
  // Each bar takes room from the other direction, which may then need its bar too.
  vertical.shown = scrollHeight > availableHeight;
  if (vertical.shown) availableWidth -= barSize.cx;
  horizontal.shown = scrollWidth > availableWidth;
  if (horizontal.shown) {
    availableHeight -= barSize.cy;
    // Example with bars of 17, no fixed lines and a client of 200 by 100: content of 210 by 90
    // needs the horizontal bar, which leaves a height of 83, so the vertical one is shown as well.
    if (!vertical.shown && scrollHeight > availableHeight) {
      vertical.shown = true;
      availableWidth -= barSize.cx;
    }
  }

  // Keeps the old position as far as the new maximum allows: 500 to scroll with a page of 200
  // gives a maximum of 300, and an old position of 350 becomes 300. A bar not shown keeps its
  // defaults.
  const auto fill = [](GridScrollBar& bar, int scrolling, int available, int oldPos, int& max) {
    if (!bar.shown) {
      max = 0;
      return;
    }
    bar.range = scrolling;
    bar.page = std::max(available, 0);
    max = std::max(scrolling - bar.page, 0);
    bar.pos = std::clamp(oldPos, 0, max);
  };
  fill(horizontal, scrollWidth, availableWidth, bars_[0].pos, scrollMax_[0]);
  fill(vertical, scrollHeight, availableHeight, bars_[1].pos, scrollMax_[1]);
  bars_[0] = horizontal;
  bars_[1] = vertical;
  WindowSetScrollBars(horizontal, vertical);
}

// Stores the position and updates the bars but invalidates no cells; the caller has to do that for
// what moved, as Scroll does.
void CDataGridCore::SetScrollPos32(bool vertical, int pos) {
  GridScrollBar& bar = bars_[vertical ? 1 : 0];
  const int clamped = std::clamp(pos, 0, ScrollLimit(vertical));
  topLeftCache_ = CCellID();
  if (clamped == bar.pos) return;
  bar.pos = clamped;
  if (WindowExists()) WindowSetScrollBars(bars_[0], bars_[1]);
}

// Works out a target that may lie outside the range and lets SetScrollPos32 clamp it: a page up of
// 100 from 40 asks for -60 and lands on 0. An open edit ends first, whatever the code.
void CDataGridCore::Scroll(bool vertical, GridScroll code, int thumbPos) {
  EndEditing();
  WindowHideTitleTip();
  const int before = GetScrollPos32(vertical);
  const CCellID topLeft = GetTopleftNonFixedCell();
  const GridSize client = WindowClientSize();
  const int fixedCount = vertical ? fixedRows_ : fixedCols_;
  const int count = vertical ? rows_ : cols_;
  const int first = vertical ? topLeft.row : topLeft.col;
  const int page = vertical ? client.cy - GetFixedRowHeight() : client.cx - GetFixedColumnWidth();

  int target = before;
  bool whole = false;
  switch (code) {
    case GridScroll::kLineDown:
      if (before < ScrollLimit(vertical)) {
        // The step is the size of the first shown line from the top one on; a hidden line would
        // add 0, and EnsureVisible would take that as the end.
        int index = first;
        while (index < count && SizeOf(vertical, index) == 0) ++index;
        if (index < count) target = before + SizeOf(vertical, index);
      }
      break;
    case GridScroll::kLineUp:
      if (before > 0 && first > fixedCount) {
        int index = first - 1;
        while (index > fixedCount && SizeOf(vertical, index) == 0) --index;
        target = before - std::max(SizeOf(vertical, index), 0);
        // Hidden rows alone above the top one: back to the start.
        if (SizeOf(vertical, index) == 0) target = 0;
      }
      break;
    case GridScroll::kPageDown: target = before + std::max(page, 1); break;
    case GridScroll::kPageUp: target = before - std::max(page, 1); break;
    case GridScroll::kThumbTrack:
    case GridScroll::kThumbPosition: target = thumbPos; break;
    case GridScroll::kTop:
      target = 0;
      whole = true;
      break;
    case GridScroll::kBottom:
      target = ScrollLimit(vertical);
      whole = true;
      break;
    case GridScroll::kEndScroll: return;
  }
  SetScrollPos32(vertical, target);
  if (!WindowExists()) return;
  if (whole) {
    WindowInvalidate(nullptr);
  } else if (GetScrollPos32(vertical) != before) {
    // Only what moves: below the fixed rows, or right of the fixed columns.
    const GridRect area = vertical ? GridRect{0, GetFixedRowHeight(), client.cx, client.cy}
                                   : GridRect{GetFixedColumnWidth(), 0, client.cx, client.cy};
    WindowInvalidate(&area);
  }
}

void CDataGridCore::OnVScroll(GridScroll code, int thumbPos) { Scroll(true, code, thumbPos); }

void CDataGridCore::OnHScroll(GridScroll code, int thumbPos) { Scroll(false, code, thumbPos); }

// A setting of -1 scrolls a page for each full notch of 120. Otherwise delta is turned into lines:
// 120 with 3 lines gives three steps up, -240 gives six down. The division drops the remainder.
void CDataGridCore::OnMouseWheel(int delta) {
  if (wheelScrollLines_ == -1) {
    for (int notch = delta / 120; notch > 0; --notch) OnVScroll(GridScroll::kPageUp);
    for (int notch = delta / 120; notch < 0; ++notch) OnVScroll(GridScroll::kPageDown);
    return;
  }
  const int steps = delta * wheelScrollLines_ / 120;
  for (int i = 0; i < steps; ++i) OnVScroll(GridScroll::kLineUp);
  for (int i = 0; i > steps; --i) OnVScroll(GridScroll::kLineDown);
}

// Setting the bars can change the client area and bring another size call; sizing_ makes that
// inner call return at once.
void CDataGridCore::OnSize() {
  if (sizing_) return;
  sizing_ = true;
  EndEditing();
  ResetScrollBars();
  sizing_ = false;
}
