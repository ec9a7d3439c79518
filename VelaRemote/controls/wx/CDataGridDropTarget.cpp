/*
 * Turns wx drag callbacks into calls on the grid core and its answers back into wx results. While
 * hovering, the grid decides from the text flag, the modifiers and the point; on a drop, OnData
 * fetches the data, checks its kind and hands over the text. The outcome stays in the static
 * lastDropEffect_, where a drag source in the same program reads it.
 */
#include "CDataGridDropTarget.h"

#include <wx/utils.h>

#include "CDataGridCore.h"

namespace {

unsigned HeldModifiers() {
  return (wxGetKeyState(WXK_CONTROL) ? kModCtrl : kModNone) | (wxGetKeyState(WXK_SHIFT) ? kModShift : kModNone);
}

// Move wins when both bits are set.
wxDragResult ToWx(int effect) {
  if (effect & kDropMove) return wxDragMove;
  if (effect & kDropCopy) return wxDragCopy;
  return wxDragNone;
}

}  // namespace

int CDataGridDropTarget::lastDropEffect_ = -1;

const wxDataFormat& CDataGridDropTarget::ColumnFormat() {
  static const wxDataFormat format("application/x-vela-grid-column");
  return format;
}

wxDataObject* CDataGridDropTarget::MakeData(const std::wstring& text, bool column) {
  if (!column) return new wxTextDataObject(wxString(text));
  auto* data = new wxCustomDataObject(ColumnFormat());
  // The column is known to the grid it comes from; the data only says what it is.
  data->SetData(1, "c");
  return data;
}

CDataGridDropTarget::CDataGridDropTarget(CDataGridCore& grid)
    : grid_(grid), text_(new wxTextDataObject), column_(new wxCustomDataObject(ColumnFormat())) {
  // The composite owns both parts and the drop target owns the composite; text_ and column_ merely
  // look into it.
  auto* data = new wxDataObjectComposite;
  data->Add(text_, true);
  data->Add(column_);
  SetDataObject(data);
}

bool CDataGridDropTarget::OffersText() {
  const wxDataFormat format = GetMatchingPair();
  return format.GetType() == wxDF_UNICODETEXT || format.GetType() == wxDF_TEXT;
}

wxDragResult CDataGridDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult) {
  return ToWx(grid_.OnDragEnter(OffersText(), HeldModifiers(), {x, y}));
}

wxDragResult CDataGridDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
  return ToWx(grid_.OnDragOver(OffersText(), HeldModifiers(), {x, y}));
}

void CDataGridDropTarget::OnLeave() { grid_.OnDragLeave(); }

bool CDataGridDropTarget::OnDrop(wxCoord x, wxCoord y) { return true; }

wxDragResult CDataGridDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
  const unsigned modifiers = HeldModifiers();
  const int effect = (modifiers & kModCtrl) ? kDropCopy : kDropMove;
  const bool column = grid_.GetDraggedColumn() >= 0;
  // Set before the first early return, so a refused drop reads as nothing taken rather than as no
  // drop here.
  lastDropEffect_ = kDropNone;
  if (!GetData()) {
    grid_.OnDragLeave();
    return wxDragNone;
  }
  const auto* data = static_cast<wxDataObjectComposite*>(GetDataObject());
  // The two flags must differ: a dragged column has to arrive as column data, and without one the
  // data has to be text.
  const bool gotText = data->GetReceivedFormat() != ColumnFormat();
  // A column drops only on its own grid, text only where text is taken.
  if (column == gotText) {
    grid_.OnDragLeave();
    return wxDragNone;
  }
  const std::wstring text = gotText ? text_->GetText().ToStdWstring() : std::wstring();
  if (!grid_.OnDrop(text, effect, {x, y})) return wxDragNone;
  lastDropEffect_ = effect;
  return ToWx(effect);
}
