// The mouse: cursor shapes, the resize zones of the header dividers, selecting
// by dragging with the auto-scroll timer, clicks, double clicks and right clicks.
#include <algorithm>
#include <cstdlib>

#include "CDataGridCore.h"

namespace {

bool IsSizingMode(GridMouseMode mode) { return mode == GridMouseMode::kSizingCol || mode == GridMouseMode::kSizingRow; }

// The rectangle includes its right and bottom pixels, as a cell's does.
bool InsideInclusive(const GridRect& rect, GridPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

// For a cell with its origin at (100, 40), the point (112, 45) becomes (12, 5). When the cell has
// no origin the point comes back unchanged.
GridPoint CDataGridCore::RelativeToCell(const CCellID& cell, GridPoint point) {
  GridPoint origin;
  if (!GetCellOrigin(cell, origin)) return point;
  return {point.x - origin.x, point.y - origin.y};
}

// Within the capture range of a divider of the fixed rows (column dividers)
// or of the fixed columns (row dividers); the first line has none before it.
bool CDataGridCore::MouseOverResizeArea(GridPoint point, bool columns) {
  // Column dividers can be grabbed only within the height of the fixed rows, row dividers only
  // within the width of the fixed columns.
  if ((columns ? point.y : point.x) >= (columns ? GetFixedRowHeight() : GetFixedColumnWidth())) return false;
  const CCellID cell = GetCellFromPt(point, true);
  GridPoint start;
  if (!GetCellOrigin(cell, start)) return false;
  const int at = columns ? point.x : point.y;
  const int begin = columns ? start.x : start.y;
  const int index = columns ? cell.col : cell.row;
  // The first argument of SizeOf says whether rows are meant, hence the negation.
  const int end = begin + SizeOf(!columns, index);
  return (at - begin < kResizeCaptureRange && index != 0) || end - at < kResizeCaptureRange;
}

// The mouse mode decides before the cell does, so the sizing shape stays during a divider drag
// even when the pointer is over another cell. A drag in progress leaves the cursor alone, and in
// virtual mode the cells are not asked.
void CDataGridCore::OnSetCursor(GridPoint point) {
  switch (mouseMode_) {
    case GridMouseMode::kOverRowDivide:
    case GridMouseMode::kSizingRow: WindowSetCursor(GridCursor::kSizeNS); return;
    case GridMouseMode::kOverColDivide:
    case GridMouseMode::kSizingCol: WindowSetCursor(GridCursor::kSizeWE); return;
    case GridMouseMode::kDragging: return;
    default: break;
  }
  if (!virtualMode_) {
    const CCellID cell = GetCellFromPt(point, true);
    if (CDataGridCellBase* target = GetCell(cell.row, cell.col)) {
      WindowSetCursor(target->OnSetCursor());
      return;
    }
  }
  WindowSetCursor(GridCursor::kArrow);
}

void CDataGridCore::OfferTitleTip(const CCellID& cell) {
  if (!titleTips_) return;
  CDataGridCellBase* target = GetCell(cell.row, cell.col);
  GridRect rect;
  if (!target || target->GetText().empty() || target->IsEditing() || !GetCellRect(cell, rect)) return;
  // A copy, since the cell may adjust it for the tip while the full cell rectangle is still passed
  // beside it.
  GridRect textRect = rect;
  target->GetTipTextRect(textRect);
  const GridFont* font = target->GetFont();
  WindowShowTitleTip(textRect, target->GetTipText(), rect, font ? *font : GetGridFont());
}

// The size a divider drag gives is held between the smallest allowed size and
// the room right of (below) the fixed columns (rows).
GridPoint CDataGridCore::ClampToSizingSpan(GridPoint point) const {
  const GridSize client = WindowClientSize();
  // The mode picks the axis, and sizingEdge_ is where the sized column or row begins; both must be
  // set before this is called.
  if (mouseMode_ == GridMouseMode::kSizingCol) {
    const int smallest = allowColHide_ ? 0 : 1;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With the edge at 120, a client width of 400, fixed columns of 50 and hiding not
    // allowed, x is held between 121 and 470, a width of 1 to 350.
    point.x = std::clamp(point.x, sizingEdge_ + smallest,
                         std::max(sizingEdge_ + smallest, sizingEdge_ + client.cx - GetFixedColumnWidth()));
    point.y = std::clamp(point.y, 0, std::max(client.cy - 1, 0));
  } else {
    const int smallest = allowRowHide_ ? 0 : 1;
    point.y = std::clamp(point.y, sizingEdge_ + smallest,
                         std::max(sizingEdge_ + smallest, sizingEdge_ + client.cy - GetFixedRowHeight()));
    point.x = std::clamp(point.x, 0, std::max(client.cx - 1, 0));
  }
  return point;
}

// Finds which column or row a press on a divider resizes. It uses the same capture range as
// MouseOverResizeArea, so a press accepted there also finds its line here.
int CDataGridCore::ResizeTarget(GridPoint point, bool columns, bool allowHidden) {
  GridRect visible;
  GetVisibleNonFixedCellRange(&visible);
  const int last = (columns ? cols_ : rows_) - 1;
  const int at = columns ? point.x : point.y;
  // A last column too narrow to hold a zone of its own is grabbed at the end of the cells.
  if (SizeOf(!columns, last) < kResizeCaptureRange &&
      at > (columns ? visible.right : visible.bottom) - kResizeCaptureRange)
    return last;
  const CCellID cell = GetCellFromPt(point, true);
  int index = columns ? cell.col : cell.row;
  GridPoint origin;
  GetCellOrigin(cell, origin);
  // Just past the start of a cell the divider belongs to the line before it. With widths 80, 0, 0,
  // 60 and a press at the start of column 3, the result is 2 when hidden columns may be reopened;
  // otherwise the walk skips the empty ones and gives 0.
  if (at - (columns ? origin.x : origin.y) < kResizeCaptureRange && index > 0) {
    --index;
    if (!allowHidden) {
      while (index > 0 && SizeOf(!columns, index) == 0) --index;
    }
  }
  return index;
}

// Begins a divider drag. It relies on leftClickDownCell_, which OnLButtonDown sets first, to find
// the origin of the target line within the pressed row or column.
void CDataGridCore::StartSizing(GridPoint point, bool columns) {
  int index = ResizeTarget(point, columns, columns ? hiddenColUnhide_ : hiddenRowUnhide_);
  GridPoint origin;
  const bool found = columns ? GetCellOrigin(leftClickDownCell_.row, index, origin)
                             : GetCellOrigin(index, leftClickDownCell_.col, origin);
  if (!found) {
    // The divider of a column scrolled out of view: size the one under the pointer.
    index = columns ? leftClickDownCell_.col : leftClickDownCell_.row;
    GetCellOrigin(leftClickDownCell_, origin);
  }
  sizingIndex_ = index;
  sizingEdge_ = columns ? origin.x : origin.y;
  mouseMode_ = columns ? GridMouseMode::kSizingCol : GridMouseMode::kSizingRow;
  // Must come after sizingEdge_ and mouseMode_ are set, as the clamp reads both.
  const GridPoint at = ClampToSizingSpan(point);
  WindowShowSizingLine(columns, columns ? at.x : at.y);
}

// With the button up this tracks dividers and leaves the result in mouseMode_, where OnLButtonDown
// and OnLButtonDblClk read it to tell a divider from a cell. With the button down it carries on
// what the press began: selecting, sizing, or waiting to see whether a drag starts.
void CDataGridCore::OnMouseMove(GridPoint point, bool leftButtonDown) {
  if (!leftButtonDown) {
    // Columns are tested first, so where both kinds of divider are within reach in the top left
    // corner the column one wins.
    if (allowColResize_ && MouseOverResizeArea(point, true)) {
      if (mouseMode_ != GridMouseMode::kOverColDivide) {
        mouseMode_ = GridMouseMode::kOverColDivide;
        WindowSetCursor(GridCursor::kSizeWE);
      }
    } else if (allowRowResize_ && MouseOverResizeArea(point, false)) {
      if (mouseMode_ != GridMouseMode::kOverRowDivide) {
        mouseMode_ = GridMouseMode::kOverRowDivide;
        WindowSetCursor(GridCursor::kSizeNS);
      }
    } else if (mouseMode_ != GridMouseMode::kNothing) {
      mouseMode_ = GridMouseMode::kNothing;
      WindowSetCursor(GridCursor::kArrow);
    }
    if (mouseMode_ == GridMouseMode::kNothing) {
      const CCellID cell = GetCellFromPt(point, true);
      if (CDataGridCellBase* target = GetCell(cell.row, cell.col)) {
        target->OnMouseOver();
        OfferTitleTip(cell);
      }
    }
    lastMousePoint_ = point;
    return;
  }

  if (IsSizingMode(mouseMode_)) point = ClampToSizingSpan(point);
  const GridSize client = WindowClientSize();
  // Moves outside the client area do nothing here; while selecting, OnTimer scrolls and extends
  // the selection for a pointer out there.
  if (!GridRect{0, 0, client.cx, client.cy}.Contains(point)) {
    lastMousePoint_ = point;
    return;
  }
  switch (mouseMode_) {
    case GridMouseMode::kSelectCols:
    case GridMouseMode::kSelectRows:
    case GridMouseMode::kSelectCells: {
      const CCellID cell = GetCellFromPt(point, true);
      if (!IsValid(cell)) break;
      // A fixed cell counts as the nearest cell outside the fixed area, so moving along a header
      // beside the focus cell does not repeat the work below.
      const CCellID focus(std::max(cell.row, fixedRows_), std::max(cell.col, fixedCols_));
      if (focus == focusCell_) break;
      SetFocusCell(cell);
      // In cell selection a pointer over a header leaves the selection as it is; row and column
      // selection go on from there.
      if (!(mouseMode_ == GridMouseMode::kSelectCells && IsCellFixed(cell.row, cell.col))) OnSelecting(cell);
      break;
    }
    case GridMouseMode::kSizingCol: WindowShowSizingLine(true, point.x); break;
    case GridMouseMode::kSizingRow: WindowShowSizingLine(false, point.y); break;
    case GridMouseMode::kPrepareEdit:
    case GridMouseMode::kPrepareDrag: {
      // A press that wobbles by a pixel is still a click; only a real move drags,
      // and only when something can be dragged.
      const GridSize threshold = platform_.DragThreshold();
      const bool moved = std::abs(point.x - leftClickDownPoint_.x) > threshold.cx ||
                         std::abs(point.y - leftClickDownPoint_.y) > threshold.cy;
      if (moved && (dragAndDrop_ || draggedColumn_ >= 0)) {
        // A press that was waiting to edit is now a drag, so letting go no longer opens the
        // editor.
        mouseMode_ = GridMouseMode::kPrepareDrag;
        OnBeginDrag();
      }
      break;
    }
    default: break;
  }
  lastMousePoint_ = point;
}

// Decides what a press begins and stores it in mouseMode_ for OnMouseMove and OnLButtonUp. The
// press point and cell are stored before the early return, so a press outside the cells does not
// leave those of an earlier one behind.
void CDataGridCore::OnLButtonDown(GridPoint point, unsigned modifiers) {
  const bool shift = modifiers & kModShift;
  const bool ctrl = modifiers & kModCtrl;
  WindowTakeFocus();
  leftClickDownPoint_ = point;
  draggedColumn_ = -1;
  leftButtonDown_ = true;
  leftClickDownCell_ = GetCellFromPt(point, true);
  const CCellID down = leftClickDownCell_;
  if (!IsValid(down)) return;
  lastPressedRow_ = down.row;

  // With Shift the selection grows from the existing anchor, or from the focus cell when there is
  // none. Without it the pressed cell becomes the anchor.
  if (shift) {
    if (!IsValid(selectionStart_)) selectionStart_ = focusCell_;
  } else {
    selectionStart_ = down;
  }
  EndEditing();
  if (CDataGridCellBase* cell = GetCell(down.row, down.col)) cell->OnClickDown(RelativeToCell(down, point));

  // A press on the text of the cell that already has the focus prepares an edit, which opens only
  // on release, so the press can still turn into a drag. Ctrl is left out because it changes the
  // selection.
  if (down == focusCell_ && !ctrl) {
    GridRect textRect;
    CDataGridCellBase* cell = GetCell(down.row, down.col);
    // The order matters: GetCellRect fills the rectangle that GetTextRect then works on, and the
    // point is tested against the result.
    if (cell && GetCellRect(down, textRect) && cell->GetTextRect(textRect) && InsideInclusive(textRect, point) &&
        IsCellEditable(down)) {
      mouseMode_ = GridMouseMode::kPrepareEdit;
      return;
    }
  }

  if (IsCellSelected(down)) {
    SetFocusCell(down);
    if (ctrl) {
      // Ctrl on a selected cell takes that cell out of the selection, and that is the whole press.
      if (listMode_)
        SelectRows(down, true, false);
      else
        SelectCells(down, true, false);
      WindowCaptureMouse();
      return;
    }
    // The selection is left as it is, because the selected cells are what a drag would take along.
    // If no drag follows, OnLButtonUp clears it.
    if (dragAndDrop_) mouseMode_ = GridMouseMode::kPrepareDrag;
  } else if (mouseMode_ != GridMouseMode::kOverColDivide && mouseMode_ != GridMouseMode::kOverRowDivide) {
    // A press on a header takes the focus away from the cells; a press on a divider does not get
    // here and leaves the focus where it is.
    if (IsCellFixed(down.row, down.col))
      SetFocusCell(-1, -1);
    else
      SetFocusCell(down);
  }
  // With the mouse captured, moves and the release still arrive when the pointer leaves the
  // window.
  WindowCaptureMouse();

  if (mouseMode_ == GridMouseMode::kOverColDivide) {
    StartSizing(point, true);
  } else if (mouseMode_ == GridMouseMode::kOverRowDivide) {
    StartSizing(point, false);
  } else if (mouseMode_ != GridMouseMode::kPrepareDrag) {
    SendMessageToParent(down.row, down.col, LVN_ITEMCHANGING);
    previousSelected_.clear();
    // With Ctrl the selection made so far is remembered before OnSelecting changes it; without
    // Ctrl the remembered one stays empty.
    if (ctrl) previousSelected_ = selected_;
    if (down.row < fixedRows_) {
      OnFixedRowClick(down);
      // With column dragging on, a press on a header outside the fixed columns drops the selection
      // and waits for a drag of that column. The index in draggedColumn_ lets OnMouseMove start it
      // even when dragAndDrop_ is off.
      if (columnDragging_ && down.col >= fixedCols_) {
        SetSelectedRange(-1, -1, -1, -1);
        SetFocusCell(-1, -1);
        mouseMode_ = GridMouseMode::kPrepareDrag;
        draggedColumn_ = down.col;
      }
    } else if (down.col < fixedCols_) {
      OnFixedColumnClick(down);
    } else {
      // The mode is set before the first OnSelecting, and the timer takes over once the pointer
      // leaves the cells.
      mouseMode_ = listMode_ ? GridMouseMode::kSelectRows : GridMouseMode::kSelectCells;
      OnSelecting(down);
      WindowSetTimer(kAutoScrollTimer, kAutoScrollPeriodMs);
      timerRunning_ = true;
    }
  }
}

// Finishes what the press began according to mouseMode_, then resets the mode. The timer is
// stopped first in every case, so no scrolling goes on after the release.
void CDataGridCore::OnLButtonUp(GridPoint point) {
  WindowReleaseMouse();
  if (timerRunning_) {
    WindowKillTimer(kAutoScrollTimer);
    timerRunning_ = false;
  }
  leftButtonDown_ = false;
  const CCellID down = leftClickDownCell_;

  switch (mouseMode_) {
    case GridMouseMode::kPrepareEdit: OnEditCell(focusCell_.row, focusCell_.col, point, kKeyLButton); break;
    case GridMouseMode::kPrepareDrag:
      // A drag that never started: a click that leaves nothing selected.
      if (CDataGridCellBase* cell = GetCell(down.row, down.col)) cell->OnClick(RelativeToCell(down, point));
      SendMessageToParent(down.row, down.col, NM_CLICK);
      SendMessageToParent(down.row, down.col, LVN_ITEMCHANGING);
      SetSelectedRange(-1, -1, -1, -1);
      previousSelected_.clear();
      SetFocusCell(-1, -1);
      SendMessageToParent(focusCell_.row, focusCell_.col, LVN_ITEMCHANGED);
      break;
    case GridMouseMode::kSizingCol:
    case GridMouseMode::kSizingRow: {
      const bool columns = mouseMode_ == GridMouseMode::kSizingCol;
      WindowHideSizingLine();
      // A release on the very point of the press changes no size, so a plain click on a divider
      // leaves the column as it was.
      if (point != leftClickDownPoint_ && point != GridPoint{0, 0}) {
        // Clamped again while the mode still says sizing. With the edge at 120 and a release at x
        // = 200 the column becomes 80 wide.
        const GridPoint at = ClampToSizingSpan(point);
        if (columns)
          SetColumnWidth(sizingIndex_, at.x - sizingEdge_);
        else
          SetRowHeight(sizingIndex_, at.y - sizingEdge_);
        ResetScrollBars();
        InvalidateAll();
      }
      break;
    }
    default:
      if (IsValid(down)) {
        SendMessageToParent(focusCell_.row, focusCell_.col, LVN_ITEMCHANGED);
        if (CDataGridCellBase* cell = GetCell(down.row, down.col)) cell->OnClick(RelativeToCell(down, point));
        SendMessageToParent(down.row, down.col, NM_CLICK);
      }
      break;
  }
  // Reset before the OnMouseMove below, which sets it anew if the pointer rests on a divider.
  mouseMode_ = GridMouseMode::kNothing;
  WindowSetCursor(GridCursor::kArrow);
  if (IsValid(down)) WindowPostCommand();
  // The pointer rests where it was let go; what it is over decides the next press.
  OnMouseMove(point, false);
}

// On a divider this sizes the column or row to its contents; on a cell it may open the editor and
// then reports the double click.
void CDataGridCore::OnLButtonDblClk(GridPoint point) {
  const CCellID cell = GetCellFromPt(point, true);
  GridPoint origin;
  if (mouseMode_ == GridMouseMode::kOverColDivide || mouseMode_ == GridMouseMode::kOverRowDivide) {
    if (!GetCellOrigin(cell, origin)) return;
    if (mouseMode_ == GridMouseMode::kOverColDivide) {
      // Just past the start of a cell the divider is that of the column before: a double click at
      // the left edge of column 3 sizes column 2.
      const int col = point.x - origin.x < kResizeCaptureRange && cell.col > 0 ? cell.col - 1 : cell.col;
      AutoSizeColumn(col, autoSizeStyle_, true);
    } else {
      const int row = point.y - origin.y < kResizeCaptureRange && cell.row > 0 ? cell.row - 1 : cell.row;
      AutoSizeRow(row, true);
    }
    InvalidateAll();
    return;
  }
  if (mouseMode_ != GridMouseMode::kNothing || !IsValid(cell)) return;
  const GridPoint relative = RelativeToCell(cell, point);
  GridRect textRect;
  // Only a double click on the text itself edits, and never in the fixed cells. The cell and the
  // parent are told of the double click either way.
  if (cell.row >= fixedRows_ && cell.col >= fixedCols_ && editable_ && GetCellRect(cell, textRect)) {
    CDataGridCellBase* target = GetCell(cell.row, cell.col);
    if (target && target->GetTextRect(textRect) && InsideInclusive(textRect, point))
      OnEditCell(cell.row, cell.col, relative, kKeyLButton);
  }
  if (CDataGridCellBase* target = GetCell(cell.row, cell.col)) target->OnDblClick(relative);
  SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
}

void CDataGridCore::OnRButtonUp(GridPoint point) {
  EndEditing();
  const CCellID cell = GetCellFromPt(point, true);
  if (!IsValid(cell)) {
    SendMessageToParent(-1, -1, NM_RCLICK);
    return;
  }
  SetFocusCell(-1, -1);
  // A right click on a header puts the focus on the nearest cell outside the fixed area: with one
  // fixed row, a click on (0, 3) focuses (1, 3). The cell and the parent still get the cell really
  // clicked.
  SetFocusCell(std::max(cell.row, fixedRows_), std::max(cell.col, fixedCols_));
  if (CDataGridCellBase* target = GetCell(cell.row, cell.col)) target->OnRClick(RelativeToCell(cell, point));
  SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

// Keeps a drag selection going while the pointer is held over the headers or outside the window,
// where OnMouseMove does not extend it. Both directions are checked on each tick, so a pointer
// past a corner scrolls diagonally.
void CDataGridCore::OnTimer(int id) {
  if (id != kAutoScrollTimer) return;
  const GridPoint pointer = WindowCursorPos();
  const GridSize client = WindowClientSize();
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  // Pulled into the client area so that the cell lookups below use a point inside it on this axis.
  const int x = std::clamp(pointer.x, 0, std::max(client.cx - 1, 0));
  const int y = std::clamp(pointer.y, 0, std::max(client.cy - 1, 0));
  if (pointer.y < fixedHeight) {
    // The key moves the focus and scrolls, but selects nothing while a mouse mode is active; the
    // next line extends the selection to the cell just below the fixed rows.
    OnKeyDown(kKeyUp, kModNone);
    OnSelecting(GetCellFromPt({x, fixedHeight + 1}, true));
  } else if (pointer.y >= client.cy) {
    OnKeyDown(kKeyDown, kModNone);
    OnSelecting(GetCellFromPt({x, client.cy - 1}, true));
  }
  if (pointer.x < fixedWidth) {
    OnKeyDown(kKeyLeft, kModNone);
    OnSelecting(GetCellFromPt({fixedWidth + 1, y}, true));
  } else if (pointer.x >= client.cx) {
    OnKeyDown(kKeyRight, kModNone);
    OnSelecting(GetCellFromPt({client.cx - 1, y}, true));
  }
}

// Losing the capture ends a divider drag without applying the new size, and stops the timer, which
// would otherwise go on sending arrow keys.
void CDataGridCore::OnCaptureChanged() {
  if (timerRunning_) {
    WindowKillTimer(kAutoScrollTimer);
    timerRunning_ = false;
  }
  if (IsSizingMode(mouseMode_)) {
    // The line would stay on the screen with nobody to take it away.
    WindowHideSizingLine();
    mouseMode_ = GridMouseMode::kNothing;
  }
  if (mouseMode_ == GridMouseMode::kDragging) mouseMode_ = GridMouseMode::kNothing;
}
