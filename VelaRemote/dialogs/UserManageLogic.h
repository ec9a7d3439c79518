// What the user dialog ("User management") does without its window: it lists
// the controller's user accounts, shows one user's role and rights, and adds,
// changes or deletes a user on the controller at once. The name in the
// user-name box, not the selected row, names the user acted on; the account
// "admin" is never changed or deleted here, however its name got into the box.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VelaDll.h"

class UserManageLogic {
 public:
  // The check boxes of the rights, by control id.
  enum RightBox {
    kScreenGroup1 = 1123,
    kWebSwitch = 1127,
    kWebControl = 1128,
    kModalManage = 1129,
    kScreenSetting = 1130,
    kBackground = 1131,
    kOsdText = 1132,
    kVideoInput = 1133,
    kUserManage = 1138,
  };
  static const std::vector<int>& RightBoxes();

  // Runs the password dialog for a new user of that name: the password after
  // OK, nothing when it was closed otherwise.
  using PasswordAsker = std::function<std::optional<std::wstring>(const std::wstring& userName)>;
  explicit UserManageLogic(PasswordAsker askPassword);

  // The roles offered, the controller's users, and the rights of an Administrator.
  void Init();
  // The role names, in the order of their codes 0-3.
  const std::vector<std::wstring>& RoleNames() const { return roleNames_; }

  // A role chosen in the role list: its rights checked, the others cleared.
  void ApplyRoleTemplate(int roleCode);
  // A row selected in the list (-1: none): the user's role and rights shown.
  void SelectRow(int row);

  // "Add": true when the user was added (a row appended to `rows`).
  bool Add();
  // "Delete": the index of the row taken out of `rows`, -1 when none was.
  int Delete();
  // "Modify": true when the controller took the rights.
  bool Modify();

  // The list's rows, one user name each.
  std::vector<std::wstring> rows;
  // The "Role" column of a row: the name of the role the controller holds for
  // its user, as last read or set here; empty when the controller knows none.
  std::wstring RoleText(int row) const;
  std::wstring userName;
  // The role list's code; one outside 0-3 is shown without a choice and kept.
  int role = 0;
  std::map<int, bool> checked;
  bool screenGroup1Enabled = false;
  bool userManageEnabled = false;
  // "Delete" and "Modify".
  bool changeButtonsEnabled = false;
  // "Video source jurisdiction" and "Modal jurisdiction".
  bool jurisdictionEnabled = false;

 private:
  // The name box, checked before an operation: not empty and not "admin".
  bool NameMayBeActedOn(bool mayBeAdmin) const;
  S_USER_ROLE RightsRecord() const;
  void ShowRights(const S_USER_ROLE& rights);

  PasswordAsker askPassword_;
  std::vector<std::wstring> roleNames_;
  std::map<std::wstring, int> roleOf_;  // by user name
};

// The account that this dialog neither changes nor deletes.
bool IsAdminAccount(const std::wstring& name);
