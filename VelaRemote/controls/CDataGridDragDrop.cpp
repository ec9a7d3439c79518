// Drag and drop of cell texts and header columns: starting a drag, the
// effect a drag over the grid would have, and what a drop does. A drop of
// the grid's own cells on itself is done here whole (a row move, or the
// texts pasted and the rest of the moved cells emptied); the grid the cells
// were dragged from empties them only after a move elsewhere.
#include <algorithm>

#include "CDataGridCore.h"

namespace {

int EffectOf(unsigned modifiers) { return (modifiers & kModCtrl) ? kDropCopy : kDropMove; }

// Moves the entry at `from` so that it ends at `to`.
template <class Entries>
void MoveEntry(Entries& entries, int from, int to) {
  auto entry = std::move(entries[from]);
  entries.erase(entries.begin() + from);
  entries.insert(entries.begin() + to, std::move(entry));
}

}  // namespace

void CDataGridCore::OnBeginDrag() {
  const bool column = draggedColumn_ >= 0;
  if (!dragAndDrop_ && !column) return;
  std::wstring text;
  if (!column) {
    const std::optional<std::wstring> copied = CopyTextFromGrid();
    if (!copied) return;
    text = *copied;
  }
  // A column drag has cleared the selection: the owner hears of the column's header.
  const CCellRange range = GetSelectedCellRange();
  const CCellID from = column ? leftClickDownCell_ : range.GetTopLeft();
  SendMessageToParent(from.row, from.col, LVN_BEGINDRAG);
  mouseMode_ = GridMouseMode::kDragging;
  leftButtonDown_ = false;
  WindowReleaseMouse();

  dragSourceCells_ = column ? std::vector<CCellID>() : GetSelectedCells();
  ownDrag_ = true;
  droppedOnSelf_ = false;
  const int effect = WindowDoDragDrop(text, column);
  ownDrag_ = false;
  // The texts go from where they were taken, not from whatever the drop left selected.
  if ((effect & kDropMove) && !droppedOnSelf_) {
    for (const CCellID& cell : dragSourceCells_) SetItemTextValidated(cell.row, cell.col, L"");
  }
  dragSourceCells_.clear();
  draggedColumn_ = -1;
  if (mouseMode_ == GridMouseMode::kDragging) mouseMode_ = GridMouseMode::kNothing;
}

void CDataGridCore::SetDropHighlight(const CCellID& cell, bool on) {
  if (!IsValid(cell)) return;
  const std::uint32_t state = GetItemState(cell.row, cell.col);
  SetItemState(cell.row, cell.col, on ? state | kCellDropHighlighted : state & ~kCellDropHighlighted);
  RedrawCell(cell);
}

int CDataGridCore::OnDragEnter(bool offersText, unsigned modifiers, GridPoint point) {
  const bool columnDrag = draggedColumn_ >= 0;
  dragOverCell_ = GetCellFromPt(point, columnDrag);
  if (columnDrag) {
    // Anywhere but a header the drag goes on without a mark.
    if (!IsValid(dragOverCell_) || dragOverCell_.row >= fixedRows_ || dragOverCell_.col < fixedCols_)
      return EffectOf(modifiers);
  } else if (!dragAndDrop_ || !offersText || !IsCellEditable(dragOverCell_)) {
    return kDropNone;
  }
  SetDropHighlight(dragOverCell_, true);
  return EffectOf(modifiers);
}

int CDataGridCore::OnDragOver(bool offersText, unsigned modifiers, GridPoint point) {
  const bool columnDrag = draggedColumn_ >= 0;
  // A column goes between headers, so they count here as they did on entering.
  const CCellID cell = GetCellFromPt(point, columnDrag);
  bool accepted;
  if (columnDrag)
    accepted = IsValid(cell) && cell.row < fixedRows_ && cell.col >= fixedCols_;
  else if (MovesRowsOnDrop())
    accepted = IsValid(cell) && !IsCellFixed(cell.row, cell.col);
  else
    accepted = dragAndDrop_ && offersText && IsCellEditable(cell);
  if (!accepted) {
    OnDragLeave();
    return kDropNone;
  }
  if (cell != dragOverCell_) {
    SetDropHighlight(dragOverCell_, false);
    dragOverCell_ = cell;
    SetDropHighlight(cell, true);
  }
  return EffectOf(modifiers);
}

void CDataGridCore::OnDragLeave() {
  SetDropHighlight(dragOverCell_, false);
  dragOverCell_ = CCellID();
}

bool CDataGridCore::OnDrop(const std::wstring& text, int effect, GridPoint point) {
  mouseMode_ = GridMouseMode::kNothing;
  // Some desktops say the drag left just before it drops: the point then tells the cell.
  const CCellID target = IsValid(dragOverCell_) ? dragOverCell_ : GetCellFromPt(point, false);
  OnDragLeave();
  if (draggedColumn_ >= 0) return DropColumn(point);
  if (!dragAndDrop_) return false;
  // Rows move only within the grid they were dragged in; texts from
  // elsewhere are pasted.
  if (MovesRowsOnDrop()) {
    droppedOnSelf_ = DropRow(lastPressedRow_, target.row);
    return droppedOnSelf_;
  }
  std::vector<CCellID> written;
  if (!PasteText(target.row, target.col, text, false, &written)) return false;
  if (ownDrag_) {
    droppedOnSelf_ = true;
    if (effect & kDropMove) {
      for (const CCellID& cell : dragSourceCells_) {
        if (std::find(written.begin(), written.end(), cell) == written.end())
          SetItemTextValidated(cell.row, cell.col, L"");
      }
    }
  }
  return true;
}

// The dragged row goes after the row it was dropped on, with its cells and
// height (outside virtual mode the cells are what is shown; in virtual mode
// the row order).
bool CDataGridCore::DropRow(int from, int to) {
  if (from < fixedRows_ || to < fixedRows_ || from >= rows_ || to >= rows_) return false;
  if (from == to) return true;
  const int at = from < to ? to : to + 1;
  previousSelected_.clear();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
  if (virtualMode_) {
    MoveEntry(rowOrder_, from, at);
  } else {
    MoveEntry(rowData_, from, at);
    rowHeights_.Move(from, at);
  }
  topLeftCache_ = CCellID();
  InvalidateAll();
  return true;
}

// The dragged column is shown where it was dropped, with its width and cells.
bool CDataGridCore::DropColumn(GridPoint point) {
  const int dragged = draggedColumn_;
  const CCellID cell = GetCellFromPt(point, true);
  if (!IsValid(cell) || cell.row >= fixedRows_ || cell.col < fixedCols_ || cell.col == dragged) return false;
  const int sortedPhysical = sortColumn_ >= 0 ? colOrder_[sortColumn_] : -1;
  MoveEntry(colOrder_, dragged, cell.col);
  // The sort mark stays on the column it was given to.
  if (sortedPhysical >= 0)
    sortColumn_ = static_cast<int>(std::find(colOrder_.begin(), colOrder_.end(), sortedPhysical) - colOrder_.begin());
  draggedColumn_ = -1;
  topLeftCache_ = CCellID();
  InvalidateAll();
  return true;
}
