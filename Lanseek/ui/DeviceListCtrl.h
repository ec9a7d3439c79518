// The devices found, one row each, in a list that keeps its rows' texts itself
// and draws only those in view: a toolkit item per cell cost kilobytes a row
// and a repaint of the list per row added, which a flood of answers turned
// into hundreds of megabytes and a window that did not answer.
#pragma once

#include <wx/listctrl.h>

#include <vector>

#include "lanseek/DeviceColumns.h"

class DeviceListCtrl : public wxListCtrl {
 public:
  DeviceListCtrl(wxWindow* parent, wxWindowID id);

  // Appended rows show once `ShowAppended` is called: one repaint for a batch.
  void Append(wxUIntPtr rowId, lanseek::DeviceRowTexts texts);
  void ShowAppended();
  void Clear();

  // The id `Append` gave row `row`.
  wxUIntPtr RowId(long row) const { return rows_[static_cast<std::size_t>(row)].id; }
  long RowOfId(wxUIntPtr rowId) const;
  const lanseek::DeviceRowTexts& Texts(long row) const { return rows_[static_cast<std::size_t>(row)].texts; }
  void SetText(long row, std::size_t column, std::string text);

 private:
  wxString OnGetItemText(long item, long column) const override;

  struct Row {
    wxUIntPtr id;
    lanseek::DeviceRowTexts texts;
  };
  std::vector<Row> rows_;
};
