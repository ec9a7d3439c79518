/*
 * Keeps a list control in step with the group names held by IpCamGroupLogic. Adding and deleting
 * change the logic and the list together, and OK has the logic apply the result.
 */
#include "CDialogIpCamGroupManage.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "DialogLayout.h"

CDialogIpCamGroupManage::CDialogIpCamGroupManage(wxWindow* parent) : VelaDialog(parent, IDD, "IPCAM group edit") {
  DialogLayout layout(this);
  name_ = layout.Edit(IDC_NEW_NAME);
  list_ = new wxListCtrl(this, IDC_GROUP_LIST, wxDefaultPosition, wxSize(FromDIP(280), FromDIP(180)),
                         wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_THEME);
  layout.Row("Group name:", {name_, layout.Button(IDC_ADD_GROUP, "Add group")});
  layout.Wide(list_, 1);
  layout.Buttons({layout.Button(IDC_DELETE_GROUP, "Delete group"), layout.Button(wxID_OK, "OK")});
  layout.Finish();

  Bind(wxEVT_BUTTON, &CDialogIpCamGroupManage::OnAddGroup, this, IDC_ADD_GROUP);
  Bind(wxEVT_BUTTON, &CDialogIpCamGroupManage::OnDeleteGroup, this, IDC_DELETE_GROUP);
  Bind(wxEVT_BUTTON, &CDialogIpCamGroupManage::OnOK, this, wxID_OK);
}

void CDialogIpCamGroupManage::InitControls() {
  list_->DeleteAllItems();
  for (const std::wstring& name : logic_.Init()) list_->InsertItem(list_->GetItemCount(), wxString(name));
}

void CDialogIpCamGroupManage::OnAddGroup(wxCommandEvent&) {
  const std::wstring name = ControlText(name_);
  // The name enters the list only when the logic accepts it, so a refused name leaves both
  // unchanged.
  if (logic_.AddGroup(name)) list_->InsertItem(list_->GetItemCount(), wxString(name));
}

void CDialogIpCamGroupManage::OnDeleteGroup(wxCommandEvent&) {
  const long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  // With nothing selected, GetNextItem returns -1 and there is nothing to delete.
  if (item < 0) return;
  // The logic finds the group by its name, so the text must be read before the item is removed.
  logic_.DeleteGroup(list_->GetItemText(item).ToStdWstring());
  list_->DeleteItem(item);
}

void CDialogIpCamGroupManage::OnOK(wxCommandEvent&) {
  // The field is kept as typed, whether or not the name was ever added as a group.
  newGroupName_ = ControlText(name_);
  logic_.Apply();
  Finish(wxID_OK);
}
