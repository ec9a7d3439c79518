/*
 * Adapts wx's editable list so that new items come from picked snapshot files. Both button
 * handlers ask the replaceable chooser for paths and turn each path into an item name through
 * ModalGroupLogic. New items are appended by reading the whole list, extending it and setting it
 * again, while browsing rewrites the selected row alone. An empty answer from the chooser leaves
 * the list as it was.
 */
#include "VSListBoxEx.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "ModalGroupLogic.h"

namespace {

std::vector<std::wstring> ChooseWithFileDialog(wxWindow* parent, const std::wstring& folder, bool several) {
  wxFileDialog dialog(parent, wxFileSelectorPromptStr, wxString(folder), wxEmptyString, "Modal Files (*.jpg)|*.jpg",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST | (several ? wxFD_MULTIPLE : 0));
  std::vector<std::wstring> chosen;
  if (dialog.ShowModal() != wxID_OK) return chosen;
  wxArrayString paths;
  dialog.GetPaths(paths);
  for (const wxString& path : paths) chosen.push_back(path.ToStdWstring());
  return chosen;
}

}  // namespace

VSListBoxEx::VSListBoxEx(wxWindow* parent, int id, const wxString& label)
    : wxEditableListBox(parent, id, label, wxDefaultPosition, wxDefaultSize,
                        wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE),
      choose_(&ChooseWithFileDialog) {
  // The browse button joins the list's own buttons, after them.
  wxWindow* bar = GetNewButton()->GetParent();
  browse_ = new wxBitmapButton(bar, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_FOLDER_OPEN, wxART_BUTTON));
  browse_->SetToolTip("Browse");
  bar->GetSizer()->Add(browse_, 0, wxALIGN_CENTRE_VERTICAL);
  // Drops the cached size, which was worked out without the browse button.
  bar->InvalidateBestSize();
  // Handled at the button, the click never reaches the list's own handler, which would start an empty item.
  GetNewButton()->Bind(wxEVT_BUTTON, &VSListBoxEx::OnNewItems, this);
  browse_->Bind(wxEVT_BUTTON, &VSListBoxEx::OnBrowse, this);
}

std::vector<std::wstring> VSListBoxEx::GetItems() const {
  wxArrayString strings;
  GetStrings(strings);
  std::vector<std::wstring> items;
  for (const wxString& item : strings) items.push_back(item.ToStdWstring());
  return items;
}

void VSListBoxEx::SetItems(const std::vector<std::wstring>& items) {
  wxArrayString strings;
  for (const std::wstring& item : items) strings.Add(wxString(item));
  SetStrings(strings);
}

long VSListBoxEx::SelectedItem() const {
  const long item = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  // The last row is the list's empty row for new items.
  return item >= 0 && item < m_listCtrl->GetItemCount() - 1 ? item : -1;
}

void VSListBoxEx::OnNewItems(wxCommandEvent&) {
  const std::vector<std::wstring> paths = choose_(this, folder_, true);
  if (paths.empty()) return;
  std::vector<std::wstring> items = GetItems();
  for (const std::wstring& path : paths) items.push_back(ModalGroupLogic::ModalNameOfSnapshot(path));
  SetItems(items);
  // At least one path was added, so this is a valid row: the last new item, just above the empty
  // row.
  const long last = static_cast<long>(items.size()) - 1;
  m_listCtrl->SetItemState(last, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_listCtrl->EnsureVisible(last);
}

void VSListBoxEx::OnBrowse(wxCommandEvent&) {
  const long item = SelectedItem();
  // With no item selected there is no row to take the name, so the chooser is not even opened.
  if (item < 0) return;
  const std::vector<std::wstring> paths = choose_(this, folder_, false);
  if (paths.empty()) return;
  m_listCtrl->SetItemText(item, wxString(ModalGroupLogic::ModalNameOfSnapshot(paths.front())));
}
