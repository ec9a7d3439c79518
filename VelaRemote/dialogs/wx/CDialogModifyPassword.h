// The password dialog ("Modify password"): a user name, the old password
// (mode 1 only) and the new one twice. It only checks that the two new
// entries agree; its caller reads them after OK and makes the change.
#pragma once

#include <string>

#include "ModifyPasswordLogic.h"
#include "VelaDialog.h"

class wxTextCtrl;

class CDialogModifyPassword : public VelaDialog {
 public:
  enum {
    IDD = 519,
    IDC_USER_NAME = 1113,
    IDC_OLD_PASSWORD = 1114,
    IDC_NEW_PASSWORD = 1115,
    IDC_CONFIRM_PASSWORD = 1116,
  };

  // Mode 1: the old password is asked for.
  explicit CDialogModifyPassword(wxWindow* parent) : CDialogModifyPassword(1, parent) {}
  // Mode 0: it is not (a new user's password).
  CDialogModifyPassword(int mode, wxWindow* parent);

  // Before the dialog is shown: the name, shown and not to be changed.
  void SetUserName(const std::wstring& name) { logic_.PresetUserName(name); }
  // After OK.
  const std::wstring& GetUserName() const { return logic_.userName; }
  const std::wstring& GetOldPassword() const { return logic_.oldPassword; }
  const std::wstring& GetNewPassword() const { return logic_.newPassword; }

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  ModifyPasswordLogic logic_;
  wxTextCtrl* userName_;
  wxTextCtrl* oldPassword_;
  wxTextCtrl* newPassword_;
  wxTextCtrl* confirmPassword_;
};
