/*
 * Answers for one cell's values and runs the editor over it. A format, font or margin left unset
 * is looked up in the grid's default cell at each call, so a later change there shows without
 * touching this cell. Edit asks the grid for an editor, and the pointer to it stays here until
 * OnEndEdit or Reset drops it.
 */
#include "CDataGridCell.h"

#include "CDataGridCore.h"

void CDataGridCell::SetFont(const GridFont* font) {
  if (font)
    font_ = std::make_unique<GridFont>(*font);
  else
    font_.reset();
}

// Without this check the default cell would ask itself for an unset value and recurse without end.
const CDataGridCellBase* CDataGridCell::Fallback() const {
  const CDataGridCellBase* fallback = GetDefaultCell();
  return fallback == this ? nullptr : fallback;
}

std::uint32_t CDataGridCell::GetFormat() const {
  if (format_ != kUnset) return format_;
  const CDataGridCellBase* fallback = Fallback();
  return fallback ? fallback->GetFormat() : format_;
}

const GridFont* CDataGridCell::GetFont() const {
  if (font_) return font_.get();
  const CDataGridCellBase* fallback = Fallback();
  return fallback ? fallback->GetFont() : nullptr;
}

unsigned CDataGridCell::GetMargin() const {
  if (margin_ != kUnset) return margin_;
  const CDataGridCellBase* fallback = Fallback();
  return fallback ? fallback->GetMargin() : margin_;
}

// The grid pointer is not cleared here, so the cell can still reach its default cell afterwards.
void CDataGridCell::Reset() {
  CDataGridCellBase::Reset();
  text_.clear();
  image_ = -1;
  format_ = kUnset;
  margin_ = kUnset;
  data_ = 0;
  editing_ = false;
  editWindow_ = nullptr;
  textColour_ = kClrDefault;
  backColour_ = kClrDefault;
  font_.reset();
}

bool CDataGridCell::Edit(int row, int col, const GridRect& rect, GridPoint point, int id, unsigned character) {
  if (editing_ && editWindow_) {
    editWindow_->SendChar(character);
    return true;
  }
  const std::uint32_t format = GetFormat();
  std::uint32_t alignment = GridFormat::kLeft;
  // Right is tested first, so it wins when both bits are set.
  if (format & GridFormat::kRight)
    alignment = GridFormat::kRight;
  else if (format & GridFormat::kCenter)
    alignment = GridFormat::kCenter;
  if (!grid_) return true;
  // Without a window to put an editor on, the cell is simply not editing.
  editWindow_ = grid_->WindowCreateEditor(row, col, rect, alignment, id, text_, character);
  editing_ = editWindow_ != nullptr;
  return true;
}

// Only asks the editor to finish; clearing the editing state is left to OnEndEdit.
void CDataGridCell::EndEdit() {
  if (editWindow_) editWindow_->EndEdit();
}

void CDataGridCell::OnEndEdit() {
  editing_ = false;
  editWindow_ = nullptr;
}
