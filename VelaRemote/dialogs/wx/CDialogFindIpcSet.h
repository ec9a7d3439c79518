// The credentials dialog of the camera search ("Input username and
// password"): whether the controller needs a user name and password to search
// the network for cameras, and which. The caller reads the three values after
// OK and puts them into its search record.
#pragma once

#include <string>

#include "FindIpcSetLogic.h"
#include "VelaDialog.h"

class wxCheckBox;
class wxTextCtrl;

class CDialogFindIpcSet : public VelaDialog {
 public:
  enum {
    IDD = 530,
    IDC_NEED_USER = 1191,
    IDC_USER_NAME = 1192,
    IDC_PASSWORD = 1193,
  };

  CDialogFindIpcSet(const S_FIND_IPCAM& record, wxWindow* parent);

  int GetNeedUser() const { return logic_.needUser; }
  const std::wstring& GetUserName() const { return logic_.userName; }
  const std::wstring& GetPassword() const { return logic_.password; }

 private:
  void InitControls() override;
  void EnableEdits();
  void OnOK(wxCommandEvent& event);

  FindIpcSetLogic logic_;
  wxCheckBox* needUser_;
  wxTextCtrl* userName_;
  wxTextCtrl* password_;
};
