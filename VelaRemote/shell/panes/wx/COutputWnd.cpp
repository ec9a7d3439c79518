/*
 * Keeps log lines in three tabbed lists that can be copied, cleared and hidden. COutputWnd passes
 * a line on only while it is shown; the tab's COutputList then puts it both in its line store and
 * in the list box. Copying reads the store by the box's selection, so the two must stay in step.
 * Menu choices and shortcut keys both end in OnCommand.
 */
#include "COutputWnd.h"

#include <wx/accel.h>
#include <wx/aui/framemanager.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

#include "CommandIds.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "WallMenus.h"
#include "resources/ContextMenus.h"

namespace {

// Plain text on the clipboard, replacing what it held; false when it cannot be opened.
bool PutOnClipboard(const std::wstring& text) {
  // The locker closes the clipboard again on return, and the clipboard takes ownership of the data
  // object.
  wxClipboardLocker locker;
  if (!locker) return false;
  return wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
}

}  // namespace

COutputList::COutputList(wxWindow* parent, int id)
    : wxListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL) {
  SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
  Bind(wxEVT_CONTEXT_MENU, &COutputList::OnContextMenu, this);
  Bind(wxEVT_MENU, &COutputList::OnCommand, this);
  // The menu's shortcuts work without the menu: its texts name them.
  std::vector<wxAcceleratorEntry> keys;
  for (const resources::MenuItem& item : resources::OutputListMenu()[0].items) {
    wxAcceleratorEntry key;
    // Items whose text names no shortcut are left out of the table.
    if (!item.IsSeparator() && key.FromString(wxString(item.english.data(), item.english.size()))) {
      key.Set(key.GetFlags(), key.GetKeyCode(), WxIdOfCommand(static_cast<int>(item.id)));
      keys.push_back(key);
    }
  }
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

int COutputList::AddLine(const std::wstring& text) {
  const std::size_t before = lines_.Lines().size();
  const int index = lines_.AddLine(text);
  // A store that has not grown has let earlier lines go, so the box is emptied too. Otherwise its
  // selection index would point at the wrong stored line.
  if (lines_.Lines().size() <= before) Clear();
  Append(wxString(text));
  return index;
}

void COutputList::OnCopySelected() {
  std::optional<std::wstring> text = lines_.SelectedText(GetSelection());
  if (text && PutOnClipboard(*text)) Shell().ShowMessage(LoadResString(232));
}

void COutputList::OnCopyAll() {
  std::optional<std::wstring> text = lines_.AllText();
  if (text && PutOnClipboard(*text)) Shell().ShowMessage(LoadResString(233));
}

void COutputList::OnClear() {
  lines_.Clear();
  Clear();
}

void COutputList::OnHide() {
  // The pane that holds the list is the one the frame's manager knows.
  for (wxWindow* window = GetParent(); window; window = window->GetParent()) {
    // The list sits inside a notebook, so the walk goes up until it meets a window that the
    // manager knows as a pane.
    wxAuiManager* manager = wxAuiManager::GetManager(window);
    if (!manager) continue;
    wxAuiPaneInfo& pane = manager->GetPane(window);
    if (!pane.IsOk()) continue;
    pane.Hide();
    manager->Update();
    // The focus moves to the frame, as the hidden list may have held it.
    manager->GetManagedWindow()->SetFocus();
    return;
  }
}

void COutputList::OnContextMenu(wxContextMenuEvent&) {
  // PopupMenu returns only after the menu is closed, so the menu can be freed at the end of this
  // method.
  const std::unique_ptr<wxMenu> menu = BuildPopupMenu(resources::OutputListMenu()[0]);
  PopupMenu(menu.get());
  SetFocus();
}

void COutputList::OnCommand(wxCommandEvent& event) {
  switch (CommandOfWxId(event.GetId())) {
    case ID_EDIT_COPY: OnCopySelected(); break;
    case ID_COPY_ALL: OnCopyAll(); break;
    case ID_EDIT_CLEAR: OnClear(); break;
    case ID_VIEW_OUTPUTWND: OnHide(); break;
    default: event.Skip();
  }
}

COutputWnd::COutputWnd(wxWindow* parent, int id) : wxPanel(parent, id) {
  tabs_ = new wxNotebook(this, 1, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
  // Tab order and list ids: "Debug" 3, "Error" 2, "Run" 4.
  const struct {
    unsigned caption;
    int listId;
  } kTabs[] = {{301, 3}, {300, 2}, {302, 4}};
  // Pages are added in the order of the Tab values, which index both the notebook and lists_.
  for (std::size_t tab = 0; tab < lists_.size(); ++tab) {
    lists_[tab] = new COutputList(tabs_, kTabs[tab].listId);
    tabs_->AddPage(lists_[tab], wxString(LoadResString(kTabs[tab].caption)));
  }
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tabs_, 1, wxEXPAND);
  SetSizer(sizer);
}

void COutputWnd::ShowTab(int tab) {
  if (tab < 0 || tab >= static_cast<int>(lists_.size())) return;
  tabs_->SetSelection(tab);
  lists_[tab]->SetFocus();
}

void COutputWnd::AddErrorLine(const std::wstring& text) {
  // Checked here as well as in AddLine, so that a hidden pane does not switch tabs for a dropped
  // line.
  if (!IsShown()) return;
  AddLine(kErrorTab, text);
  // The operator sees the line arrive and goes on typing where they were:
  // wxGTK gives the page it selects the keyboard focus, which goes back.
  wxWindow* focus = wxWindow::FindFocus();
  // Unlike SetSelection, ChangeSelection sends no page-change events.
  tabs_->ChangeSelection(kErrorTab);
  if (focus != nullptr && wxWindow::FindFocus() != focus) focus->SetFocus();
}

void COutputWnd::AddLine(int tab, const std::wstring& text) {
  if (IsShown()) lists_[tab]->AddLine(text);
}
