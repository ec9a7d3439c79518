// In-place editing with the owner's consent, the validated text change, and
// the clipboard text of cut, copy and paste.
#include <algorithm>
#include <cwctype>

#include "CDataGridCore.h"

namespace {

std::wstring_view Trimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The parts of `text` between the separators (one part more than separators).
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
    if (end == std::wstring_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

// --- editing ----------------------------------------------------------------------------

void CDataGridCore::OnEditCell(int row, int col, GridPoint point, unsigned character) {
  WindowHideTitleTip();
  if (!IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  GridRect rect;
  if (!IsCellVisible(row, col) || !GetCellRect(row, col, rect)) return;
  if (SendMessageToParent(row, col, LVN_BEGINLABELEDIT) < 0) return;
  if (CDataGridCellBase* cell = GetCell(row, col)) cell->Edit(row, col, rect, point, kEditControlId, character);
}

bool CDataGridCore::ValidateEdit(int row, int col, std::wstring_view text) {
  CDataGridCellBase* cell = GetCell(row, col);
  return cell ? cell->ValidateEdit(text) : true;
}

// The cell and the owner agree before anything is marked: a refused text
// leaves the old one, the modified marks and the sort mark as they were.
// The owner sees the new text in the cell while it decides.
bool CDataGridCore::ApplyEditedText(int row, int col, std::wstring_view text) {
  CDataGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  const std::wstring old = cell->GetText();
  if (old == text) return true;
  if (!ValidateEdit(row, col, text)) return false;
  if (!virtualMode_) cell->SetText(text);
  const long answer = WindowExists() ? WindowNotifyEndEdit(row, col, text) : 0;
  if (answer < 0) {
    if (!virtualMode_) cell->SetText(old);
    return false;
  }
  SetModified(true, row, col);
  RedrawCell(row, col);
  return true;
}

void CDataGridCore::OnEndEditCell(int row, int col, std::wstring_view text) {
  ApplyEditedText(row, col, text);
  if (CDataGridCellBase* cell = GetCell(row, col)) cell->OnEndEdit();
}

void CDataGridCore::EndEditing() {
  if (!IsValid(focusCell_)) return;
  if (CDataGridCellBase* cell = GetCell(focusCell_.row, focusCell_.col)) cell->EndEdit();
}

void CDataGridCore::OnEditorEnded(int row, int col, std::wstring_view text, int lastKey, unsigned modifiers) {
  OnEndEditCell(row, col, text);
  if (lastKey != kKeyTab && (lastKey < kKeyPageUp || lastKey > kKeyDown)) return;
  const CCellID before = focusCell_;
  OnKeyDown(lastKey, modifiers);
  // At the last cell, or when Tab went to the next control, the edit is over.
  if (focusCell_ == before) return;
  OnEditCell(focusCell_.row, focusCell_.col, {-1, -1}, static_cast<unsigned>(lastKey) | kEditAfterKey);
}

bool CDataGridCore::SetItemTextValidated(int row, int col, std::wstring_view text) {
  if (!IsCellEditable(row, col)) return false;
  if (SendMessageToParent(row, col, LVN_BEGINLABELEDIT) < 0) return false;
  return ApplyEditedText(row, col, text);
}

// --- the clipboard ----------------------------------------------------------------------

void CDataGridCore::CutSelectedText() {
  if (!editable_) return;
  for (const CCellID& cell : GetSelectedCells()) SetItemTextValidated(cell.row, cell.col, L"");
}

std::optional<std::wstring> CDataGridCore::CopyTextFromGrid() {
  const CCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return std::nullopt;
  if (virtualMode_) SendCacheHintToParent(range);
  // Separators go only between shown rows and columns: a hidden last one
  // leaves nothing behind.
  std::wstring text;
  bool firstRow = true;
  for (int row = range.minRow; row <= range.maxRow; ++row) {
    if (GetRowHeight(row) <= 0) continue;
    if (!firstRow) text += L"\r\n";
    firstRow = false;
    bool firstCol = true;
    for (int col = range.minCol; col <= range.maxCol; ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      if (!firstCol) text += L'\t';
      firstCol = false;
      if (GetItemState(row, col) & kCellSelected) text += GetItemText(row, col);
    }
  }
  if (virtualMode_) SendCacheHintToParent(CCellRange());
  return text;
}

bool CDataGridCore::PasteTextToGrid(int row, int col, std::wstring_view text, bool selectPasted) {
  return PasteText(row, col, text, selectPasted, nullptr);
}

bool CDataGridCore::PasteText(int row, int col, std::wstring_view text, bool selectPasted,
                              std::vector<CCellID>* written) {
  if (!IsCellEditable(row, col)) return false;
  CCellID last(row, col);
  int target = row;
  for (std::wstring_view line : Split(text, L'\n')) {
    while (target < rows_ && GetRowHeight(target) == 0) ++target;
    if (target >= rows_) break;
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    // An empty line keeps its row as it is.
    if (!line.empty()) {
      // A copied text holds tabs between its fields; only a line without one
      // is taken as separated by commas.
      const wchar_t separator = line.find(L'\t') != std::wstring_view::npos ? L'\t' : L',';
      int targetCol = col;
      for (std::wstring_view field : Split(line, separator)) {
        while (targetCol < cols_ && GetColumnWidth(targetCol) == 0) ++targetCol;
        if (targetCol >= cols_) break;
        if (SetItemTextValidated(target, targetCol, Trimmed(field)) && written)
          written->push_back(CCellID(target, targetCol));
        SetItemState(target, targetCol, GetItemState(target, targetCol) & ~kCellSelected);
        last = CCellID(std::max(last.row, target), std::max(last.col, targetCol));
        ++targetCol;
      }
    }
    ++target;
  }
  if (selectPasted) {
    SetSelectedRange(row, col, last.row, last.col, true);
  } else {
    previousSelected_.clear();
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    InvalidateAll();
  }
  return true;
}

void CDataGridCore::OnEditCopy() {
  if (const std::optional<std::wstring> text = CopyTextFromGrid()) WindowSetClipboardText(*text);
}

void CDataGridCore::OnEditCut() {
  if (!editable_) return;
  const std::optional<std::wstring> text = CopyTextFromGrid();
  if (!text) return;
  WindowSetClipboardText(*text);
  CutSelectedText();
}

void CDataGridCore::OnEditPaste() {
  if (!editable_) return;
  const CCellRange range = GetSelectedCellRange();
  const CCellID target = IsValid(range)        ? range.GetTopLeft()
                         : IsValid(focusCell_) ? focusCell_
                                               : GetTopleftNonFixedCell();
  CDataGridCellBase* cell = GetCell(target.row, target.col);
  if (cell && cell->IsEditing() && cell->GetEditWnd()) {
    cell->GetEditWnd()->Paste();
    return;
  }
  if (const std::optional<std::wstring> text = WindowGetClipboardText())
    PasteTextToGrid(target.row, target.col, *text, true);
}
