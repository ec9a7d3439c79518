// The user dialog ("User management"): lists the controller's users; adds a
// user with a password (asked in the password dialog) and rights, changes a
// user's rights or deletes a user, each at once on the controller. "Close"
// ends it; the main frame opens it.
#pragma once

#include <map>

#include "UserManageLogic.h"
#include "VelaDialog.h"

class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

class CDialogUserManage : public VelaDialog {
 public:
  enum {
    IDD = 522,
    IDC_ADD = 1134,
    IDC_DELETE = 1135,
    IDC_MODIFY = 1136,
    IDC_USER_LIST = 1139,
    IDC_USER_NAME = 1140,
    IDC_ROLE = 1141,
    IDC_SCREEN_GROUP2 = 1124,
    IDC_SCREEN_GROUP3 = 1125,
    IDC_SCREEN_GROUP4 = 1126,
    IDC_VIDEO_JURISDICTION = 1194,
    IDC_MODAL_JURISDICTION = 1195,
  };

  explicit CDialogUserManage(wxWindow* parent);

 private:
  void InitControls() override;
  void FieldsToControls();
  void ControlsToFields();
  void AppendRow(const std::wstring& name);
  // The "Role" column of every row, as the logic knows the users' roles.
  void ShowRoles();
  // The "Role" column as wide as its header and the longest role name, in the interface's language.
  void FitRoleColumn();
  void OnSelectionChanged();

  UserManageLogic logic_;
  wxListCtrl* users_;
  wxTextCtrl* userName_;
  wxChoice* role_;
  // The rights' boxes by their control ids.
  std::map<int, wxCheckBox*> rights_;
};
