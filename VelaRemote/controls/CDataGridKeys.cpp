// The keyboard: moving the focus cell (skipping hidden rows and columns),
// selecting with Shift, the shortcuts, and typing that starts an edit.
#include <algorithm>

#include "CDataGridCore.h"

// Walks from one index in the given direction and returns the first row or column whose size is
// above 0, or -1 when the walk leaves the range. A start outside the range also gives -1, so
// callers may pass current + 1 or current - 1 unchecked. With column widths 50, 0, 0, 40, a step
// right from column 0 starts at 1 and returns 3.
int CDataGridCore::NextVisible(bool rows, int from, int step, int limitLow) const {
  const int count = rows ? rows_ : cols_;
  for (int index = from; index >= limitLow && index < count; index += step) {
    if (SizeOf(rows, index) > 0) return index;
  }
  return -1;
}

void CDataGridCore::OnKeyDown(int key, unsigned modifiers) {
  const bool shift = modifiers & kModShift;
  const bool ctrl = modifiers & kModCtrl;
  if (ctrl) {
    switch (key) {
      case kKeyC:
      case kKeyInsert: OnEditCopy(); return;
      case kKeyX: OnEditCut(); return;
      case kKeyV: OnEditPaste(); return;
      case kKeyA: OnEditSelectAll(); return;
      // The 0 makes AutoSizeColumn use autoSizeStyle_. AutoSize does not repaint, so that is done
      // here.
      case kKeyNumpadAdd:
        AutoSize(0);
        InvalidateAll();
        return;
      default: break;
    }
  }
  if (shift && key == kKeyInsert) {
    OnEditPaste();
    return;
  }
  if (key == kKeyDelete) {
    CutSelectedText();
    return;
  }
  if (key == kKeyF2) {
    OnEditCell(focusCell_.row, focusCell_.col, {-1, -1}, kKeyLButton);
    return;
  }
  // Keys that do not navigate leave here, before the missing-focus case below; otherwise any key
  // would put the focus on a cell.
  switch (key) {
    case kKeyDown:
    case kKeyUp:
    case kKeyRight:
    case kKeyLeft:
    case kKeyTab:
    case kKeyPageDown:
    case kKeyPageUp:
    case kKeyHome:
    case kKeyEnd: break;
    default: return;
  }
  // Shift+Tab is not handed to the dialog; it still moves back through the cells.
  if (key == kKeyTab && !shift && quitFocusOnTab_) {
    WindowNextDialogControl();
    return;
  }
  if (!IsValid(focusCell_)) {
    // Without a focus cell the first move only puts the focus on the first cell in view.
    const CCellID first = GetTopleftNonFixedCell();
    if (IsValid(first)) MoveFocusByKey(first, key, modifiers, false);
    return;
  }

  const CCellID current = focusCell_;
  CCellID next = current;
  bool wrapped = false;
  // A failed search leaves the coordinate as it was, so a move off the edge ends with next equal
  // to current and MoveFocusByKey does nothing.
  const auto keep = [](int found, int& into) {
    if (found >= 0) into = found;
  };
  switch (key) {
    case kKeyDown: keep(NextVisible(true, current.row + 1, 1, fixedRows_), next.row); break;
    case kKeyUp: keep(NextVisible(true, current.row - 1, -1, fixedRows_), next.row); break;
    case kKeyRight: keep(NextVisible(false, current.col + 1, 1, fixedCols_), next.col); break;
    case kKeyLeft: keep(NextVisible(false, current.col - 1, -1, fixedCols_), next.col); break;
    case kKeyTab: {
      const int step = shift ? -1 : 1;
      const int col = NextVisible(false, current.col + step, step, fixedCols_);
      if (col >= 0) {
        next.col = col;
        break;
      }
      // Past the end of a row: the other end of the next row; the last cell stays.
      const int row = NextVisible(true, current.row + step, step, fixedRows_);
      const int wrapCol =
          shift ? NextVisible(false, cols_ - 1, -1, fixedCols_) : NextVisible(false, fixedCols_, 1, fixedCols_);
      // With one fixed column and four columns in all, Tab on (2, 3) finds nothing from column 4
      // on and goes to (3, 1). Without a further row, next stays on the current cell.
      if (row >= 0 && wrapCol >= 0) {
        next = CCellID(row, wrapCol);
        wrapped = true;
      }
      break;
    }
    case kKeyPageDown:
    case kKeyPageUp: {
      const bool down = key == kKeyPageDown;
      // The focus moves by as many rows as the view did: if the top row goes from 10 to 30, a
      // focus on row 12 goes to 32. When the view cannot scroll further, the focus goes to the
      // last or first row instead.
      const int before = GetTopleftNonFixedCell().row;
      OnVScroll(down ? GridScroll::kPageDown : GridScroll::kPageUp);
      const int after = GetTopleftNonFixedCell().row;
      if (after != before)
        next.row = std::clamp(current.row + after - before, fixedRows_, rows_ - 1);
      else
        next.row = down ? rows_ - 1 : fixedRows_;
      break;
    }
    case kKeyHome:
      OnHScroll(GridScroll::kTop);
      keep(NextVisible(false, fixedCols_, 1, fixedCols_), next.col);
      if (ctrl) {
        OnVScroll(GridScroll::kTop);
        keep(NextVisible(true, fixedRows_, 1, fixedRows_), next.row);
      }
      break;
    case kKeyEnd:
      OnHScroll(GridScroll::kBottom);
      keep(NextVisible(false, cols_ - 1, -1, fixedCols_), next.col);
      if (ctrl) {
        OnVScroll(GridScroll::kBottom);
        keep(NextVisible(true, rows_ - 1, -1, fixedRows_), next.row);
      }
      break;
    default: return;
  }
  MoveFocusByKey(next, key, modifiers, wrapped);
}

// Selects first, then moves the focus, then scrolls. The selection part runs only when no mouse
// action is under way; during a drag OnTimer comes here through OnKeyDown and extends the
// selection itself.
void CDataGridCore::MoveFocusByKey(const CCellID& next, int key, unsigned modifiers, bool wrapped) {
  if (next == focusCell_) return;
  const bool shift = modifiers & kModShift;
  if (mouseMode_ == GridMouseMode::kNothing) {
    previousSelected_.clear();
    mouseMode_ = listMode_ ? GridMouseMode::kSelectRows : GridMouseMode::kSelectCells;
    // With Shift the old anchor stays and the selection stretches from it. Tab always sets a new
    // anchor, because there Shift only means backwards.
    if (!shift || key == kKeyTab) selectionStart_ = next;
    SendMessageToParent(next.row, next.col, LVN_ITEMCHANGING);
    OnSelecting(next);
    SendMessageToParent(next.row, next.col, LVN_ITEMCHANGED);
    mouseMode_ = GridMouseMode::kNothing;
  }
  SetFocusCell(next);

  // Kept so that the closing kEndScroll goes only to the direction that really moved.
  const int horizontalBefore = GetScrollPos32(false);
  const int verticalBefore = GetScrollPos32(true);
  if (!IsCellVisible(next)) {
    switch (key) {
      case kKeyRight: OnHScroll(GridScroll::kLineDown); break;
      case kKeyLeft: OnHScroll(GridScroll::kLineUp); break;
      case kKeyDown: OnVScroll(GridScroll::kLineDown); break;
      case kKeyUp: OnVScroll(GridScroll::kLineUp); break;
      case kKeyTab:
        if (wrapped) {
          OnVScroll(shift ? GridScroll::kLineUp : GridScroll::kLineDown);
          OnHScroll(shift ? GridScroll::kBottom : GridScroll::kTop);
        } else {
          OnHScroll(shift ? GridScroll::kLineUp : GridScroll::kLineDown);
        }
        break;
      default: break;
    }
    // One line of scrolling may not be enough, for instance when the focus was out of view before
    // the key; this brings the cell in whatever the step above did.
    EnsureVisible(next);
    InvalidateAll();
  }
  if (GetScrollPos32(false) != horizontalBefore) OnHScroll(GridScroll::kEndScroll);
  if (GetScrollPos32(true) != verticalBefore) OnVScroll(GridScroll::kEndScroll);
}

// Turns a typed character into the start of an edit of the focus cell and passes the character on.
// Characters typed with Ctrl are left out, as OnKeyDown handles the shortcuts.
void CDataGridCore::OnChar(unsigned character, unsigned modifiers) {
  if ((modifiers & kModCtrl) || mouseMode_ != GridMouseMode::kNothing) return;
  if (character == kKeyEscape || (character == kKeyTab && handleTabKey_)) return;
  OnEditCell(focusCell_.row, focusCell_.col, {-1, -1}, character);
}
