/*
 * Shows a user name and three password fields, filled and partly disabled by the logic object when
 * the dialog opens. At OK the texts go back into that object, and its Apply decides whether the
 * dialog closes.
 */
#include "CDialogModifyPassword.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "DialogLayout.h"

CDialogModifyPassword::CDialogModifyPassword(int mode, wxWindow* parent)
    : VelaDialog(parent, IDD, "Modify password"), logic_(mode) {
  DialogLayout layout(this);
  userName_ = layout.Edit(IDC_USER_NAME);
  oldPassword_ = layout.Edit(IDC_OLD_PASSWORD, wxTE_PASSWORD);
  newPassword_ = layout.Edit(IDC_NEW_PASSWORD, wxTE_PASSWORD);
  confirmPassword_ = layout.Edit(IDC_CONFIRM_PASSWORD, wxTE_PASSWORD);
  userName_->SetMinSize(wxSize(FromDIP(200), -1));
  layout.Row("Username:", {userName_});
  layout.Row("Odd password", {oldPassword_});
  layout.Row("New password:", {newPassword_});
  layout.Row("Confirm new password:", {confirmPassword_});
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  // The handler does not call Skip, so wxDialog's own handling of OK does not run and a press of
  // OK closes the dialog only through Finish.
  Bind(wxEVT_BUTTON, &CDialogModifyPassword::OnOK, this, wxID_OK);
}

void CDialogModifyPassword::InitControls() {
  userName_->ChangeValue(wxString(logic_.userName));
  userName_->Enable(logic_.NameEditable());
  oldPassword_->Enable(logic_.OldPasswordEditable());
}

void CDialogModifyPassword::OnOK(wxCommandEvent&) {
  logic_.userName = ControlText(userName_);
  // Without the old-password field nothing of it is handed on.
  logic_.oldPassword = logic_.OldPasswordEditable() ? ControlText(oldPassword_) : std::wstring();
  logic_.newPassword = ControlText(newPassword_);
  logic_.confirmPassword = ControlText(confirmPassword_);
  // When Apply returns false the dialog stays open with the entries as typed.
  if (logic_.Apply()) Finish(wxID_OK);
}
