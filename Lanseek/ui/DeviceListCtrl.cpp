/*
 * Backs a virtual list control with rows_: the control knows only an item count and asks
 * OnGetItemText for the text of a cell it draws. The count has to follow the size of rows_, so
 * appended rows stay unseen until ShowAppended sets it, while Clear resets both.
 */
#include "DeviceListCtrl.h"

DeviceListCtrl::DeviceListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES) {}

void DeviceListCtrl::Append(wxUIntPtr rowId, lanseek::DeviceRowTexts texts) {
  rows_.push_back({rowId, std::move(texts)});
}

void DeviceListCtrl::ShowAppended() {
  if (static_cast<std::size_t>(GetItemCount()) != rows_.size()) SetItemCount(static_cast<long>(rows_.size()));
}

void DeviceListCtrl::Clear() {
  rows_.clear();
  // The memory of a flood goes back with its rows.
  rows_.shrink_to_fit();
  SetItemCount(0);
  Refresh();
}

// Searches from the top, so the cost grows with the list. The answer is -1 when no row has the id,
// as after Clear.
long DeviceListCtrl::RowOfId(wxUIntPtr rowId) const {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].id == rowId) return static_cast<long>(row);
  }
  return -1;
}

// Row and column must exist, since neither is checked; only the changed row is redrawn.
void DeviceListCtrl::SetText(long row, std::size_t column, std::string text) {
  rows_[static_cast<std::size_t>(row)].texts[column] = std::move(text);
  RefreshItem(row);
}

wxString DeviceListCtrl::OnGetItemText(long item, long column) const {
  const std::string& text = rows_[static_cast<std::size_t>(item)].texts[static_cast<std::size_t>(column)];
  return wxString::FromUTF8(text.data(), text.size());
}
