// The "Output" pane: the program's log lines in three tabs, "Debug", "Error"
// and "Run", each a list that can copy its lines to the clipboard, be
// cleared, and hide the pane. Lines reach it through the main frame's
// notifications only; while the pane is hidden they are dropped. An error
// line brings the "Error" tab to the front, wherever the pane is docked or
// floats, and leaves the keyboard focus where the operator works.
#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>

#include <array>
#include <string>

#include "OutputLines.h"

class wxNotebook;

// One tab's list of lines.
class COutputList : public wxListBox {
 public:
  // Commands of the list's context menu.
  enum { ID_EDIT_COPY = 57634, ID_COPY_ALL = 32911, ID_EDIT_CLEAR = 57632, ID_VIEW_OUTPUTWND = 149 };

  COutputList(wxWindow* parent, int id);

  int AddLine(const std::wstring& text);
  const OutputLines& Lines() const { return lines_; }

  void OnCopySelected();
  void OnCopyAll();
  void OnClear();
  void OnHide();

 private:
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCommand(wxCommandEvent& event);

  OutputLines lines_;
};

class COutputWnd : public wxPanel {
 public:
  enum Tab { kDebugTab = 0, kErrorTab = 1, kRunTab = 2 };

  COutputWnd(wxWindow* parent, int id);

  // Dropped unless the pane is shown.
  void AddDebugLine(const std::wstring& text) { AddLine(kDebugTab, text); }
  void AddErrorLine(const std::wstring& text);
  void AddRunLine(const std::wstring& text) { AddLine(kRunTab, text); }
  void ShowTab(int tab);

  COutputList* List(int tab) const { return lists_[tab]; }
  wxNotebook* Tabs() const { return tabs_; }

 private:
  void AddLine(int tab, const std::wstring& text);

  wxNotebook* tabs_ = nullptr;
  std::array<COutputList*, 3> lists_{};
};
