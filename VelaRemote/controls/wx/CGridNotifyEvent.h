// The grid's notice to its owner: the code (a list control's, see
// CGridNotify.h), the row and the column, for an ended edit the text the cell
// is to take, and for virtual mode the record to fill or the range about to
// be read. The owner handles it synchronously;
// vetoing it answers negatively (an edit refused), SetResult gives any other answer.
#pragma once

#include <wx/event.h>

#include <string>
#include <utility>

#include "CGridNotify.h"
#include "CellRange.h"

class CDataGridNotifyEvent : public wxNotifyEvent {
 public:
  CDataGridNotifyEvent(wxEventType type = wxEVT_NULL, int id = 0, int code = 0, int row = -1, int col = -1)
      : wxNotifyEvent(type, id), code_(code), row_(row), col_(col) {}

  int GetCode() const { return code_; }
  int GetRow() const { return row_; }
  int GetColumn() const { return col_; }
  // LVN_GETDISPINFO: the cell to fill in.
  GV_DISPINFO* GetDispInfo() const { return dispInfo_; }
  void SetDispInfo(GV_DISPINFO* info) { dispInfo_ = info; }
  // LVN_ODCACHEHINT: the cells about to be read, or an empty range when that is over.
  const CCellRange& GetCacheRange() const { return cacheRange_; }
  void SetCacheRange(const CCellRange& range) { cacheRange_ = range; }
  // LVN_ENDLABELEDIT: the edited text (the cell holds it already, outside virtual mode).
  const std::wstring& GetText() const { return text_; }
  void SetText(std::wstring text) { text_ = std::move(text); }
  long GetResult() const { return result_; }
  void SetResult(long result) { result_ = result; }

  wxEvent* Clone() const override { return new CDataGridNotifyEvent(*this); }

 private:
  int code_;
  int row_;
  int col_;
  GV_DISPINFO* dispInfo_ = nullptr;
  CCellRange cacheRange_;
  std::wstring text_;
  long result_ = 0;
};

wxDECLARE_EVENT(EVT_DATAGRID_NOTIFY, CDataGridNotifyEvent);
