/*
 * Edits the need-user flag, user name and password held in FindIpcSetLogic. The check box decides
 * whether the two text fields can be used, and OK copies all three controls into the logic before
 * applying them.
 */
#include "CDialogFindIpcSet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "DialogLayout.h"

CDialogFindIpcSet::CDialogFindIpcSet(const S_FIND_IPCAM& record, wxWindow* parent)
    : VelaDialog(parent, IDD, "Input username and password"), logic_(record) {
  DialogLayout layout(this);
  needUser_ = layout.Check(IDC_NEED_USER, "Is need username and password");
  userName_ = layout.Edit(IDC_USER_NAME);
  password_ = layout.Edit(IDC_PASSWORD, wxTE_PASSWORD);
  userName_->SetMinSize(wxSize(FromDIP(200), -1));
  layout.Wide(needUser_);
  layout.Row("User name:", {userName_});
  layout.Row("Password:", {password_});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  needUser_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // The flag is stored before EnableEdits runs, because that method reads the logic and not the
    // check box.
    logic_.needUser = needUser_->GetValue() ? 1 : 0;
    EnableEdits();
  });
  Bind(wxEVT_BUTTON, &CDialogFindIpcSet::OnOK, this, wxID_OK);
}

void CDialogFindIpcSet::InitControls() {
  needUser_->SetValue(logic_.needUser != 0);
  userName_->ChangeValue(logic_.userName);
  password_->ChangeValue(logic_.password);
  EnableEdits();
}

void CDialogFindIpcSet::EnableEdits() {
  userName_->Enable(logic_.needUser != 0);
  password_->Enable(logic_.needUser != 0);
}

void CDialogFindIpcSet::OnOK(wxCommandEvent&) {
  logic_.needUser = needUser_->GetValue() ? 1 : 0;
  logic_.userName = ControlText(userName_);
  logic_.password = ControlText(password_);
  // If Apply returns false, the dialog stays open with the typed values still in place.
  if (logic_.Apply()) Finish(wxID_OK);
}
