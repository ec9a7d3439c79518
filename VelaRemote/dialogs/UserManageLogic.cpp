/*
 * Keeps the state of the user dialog (name box, role, rights boxes, enabled flags) and turns it
 * into account operations on the controller. Init fills the list and the role cache, then
 * SelectRow or ApplyRoleTemplate sets the boxes. Add and Modify send what the boxes hold through
 * RightsRecord, the reverse of ShowRights. Each operation checks the name first, and `rows` and
 * `roleOf_` change only after the controller has accepted it, so that the list follows the
 * accounts.
 */
#include "UserManageLogic.h"

#include <algorithm>
#include <iterator>

#include "AppState.h"
#include "CWindowManager.h"
#include "DialogFields.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "UserAccounts.h"

namespace {

constexpr unsigned kEnterNameText = 236;
constexpr unsigned kUserExistsText = 237;
constexpr unsigned kAddedText = 240;
constexpr unsigned kAddFailedText = 241;
constexpr unsigned kSureDeleteText = 242;
constexpr unsigned kUnknownUserText = 243;
constexpr unsigned kDeletedText = 244;
constexpr unsigned kSureModifyText = 246;
constexpr unsigned kModifiedText = 247;
constexpr unsigned kModifyFailedText = 248;
constexpr unsigned kAdminProtectedText = 602;

constexpr int kRoles = 4;
constexpr int kAdministrator = 0;

using Right = UserManageLogic::RightBox;

// The rights each role starts with; a box not named is cleared.
const std::vector<int> kRoleTemplates[kRoles] = {
    {Right::kScreenGroup1, Right::kWebSwitch, Right::kWebControl, Right::kModalManage, Right::kScreenSetting,
     Right::kBackground, Right::kOsdText, Right::kVideoInput, Right::kUserManage},
    {Right::kScreenGroup1, Right::kWebSwitch, Right::kWebControl, Right::kModalManage, Right::kScreenSetting,
     Right::kBackground, Right::kOsdText, Right::kVideoInput},
    {Right::kScreenGroup1, Right::kWebSwitch, Right::kModalManage},
    {Right::kScreenGroup1, Right::kOsdText},
};

// Each box beside the field of the rights record it stands for.
struct RightField {
  int box;
  // A pointer to member lets one table serve both directions: ShowRights reads the field through
  // it and RightsRecord writes it.
  int S_USER_ROLE::*field;
};
// kScreenGroup1 is not in this table because its right is an element of the ScreenGroup array,
// which a pointer to an int member cannot name. ShowRights and RightsRecord treat it separately; a
// new plain right needs only a row here to pass through both.
const RightField kRightFields[] = {
    {Right::kWebSwitch, &S_USER_ROLE::WebSwitch},     {Right::kWebControl, &S_USER_ROLE::WebControl},
    {Right::kModalManage, &S_USER_ROLE::ModalManage}, {Right::kScreenSetting, &S_USER_ROLE::ScreenSetting},
    {Right::kBackground, &S_USER_ROLE::Background},   {Right::kOsdText, &S_USER_ROLE::OsdText},
    {Right::kVideoInput, &S_USER_ROLE::VideoInput},   {Right::kUserManage, &S_USER_ROLE::UserManage},
};

void ShowStop(unsigned textId) { Shell().ShowMessageBox(LoadResString(textId), MessageIcon::Error); }

// The dialog's own word for a failure, then the controller's reason when there is one.
void ShowFailure(unsigned textId) {
  std::wstring text = LoadResString(textId);
  const std::wstring reason = LibraryLastError();
  if (!reason.empty()) text += L"\n" + reason;
  Shell().ShowMessageBox(text, MessageIcon::Error);
}

// The rights record is read only to learn whether the call succeeds, and is then dropped.
bool KnowsUser(const std::wstring& name) {
  S_USER_ROLE rights{};
  return GetUserRole(name, &rights) != 0;
}

}  // namespace

// Compared in lower case, so "Admin" and "ADMIN" count as the same protected account.
bool IsAdminAccount(const std::wstring& name) { return ToLowerString(name) == L"admin"; }

const std::vector<int>& UserManageLogic::RightBoxes() {
  static const std::vector<int> boxes = {Right::kScreenGroup1, Right::kWebSwitch,     Right::kWebControl,
                                         Right::kModalManage,  Right::kScreenSetting, Right::kBackground,
                                         Right::kOsdText,      Right::kVideoInput,    Right::kUserManage};
  return boxes;
}

UserManageLogic::UserManageLogic(PasswordAsker askPassword) : askPassword_(std::move(askPassword)) {
  // Every box gets an entry here because RightsRecord reads them with at(), which throws for a key
  // that is missing.
  for (int box : RightBoxes()) checked[box] = false;
}

void UserManageLogic::Init() {
  roleNames_.clear();
  for (int code = 0; code < kRoles; ++code) roleNames_.push_back(GetUserRoleName(code));
  rows.clear();
  LoadUsers(rows);
  roleOf_.clear();
  for (const std::wstring& name : rows) {
    S_USER_ROLE rights{};
    // A user whose rights cannot be read stays in the list but gets no cached role, so RoleText
    // returns an empty text for that row.
    if (GetUserRole(name, &rights)) roleOf_[name] = rights.Role;
  }
  screenGroup1Enabled = TheWindowManager().IsScreenEnabled(0, 0) != 0;
  ApplyRoleTemplate(kAdministrator);
  // No row is selected yet; SelectRow enables these again for an account that may be changed.
  changeButtonsEnabled = false;
  jurisdictionEnabled = false;
}

void UserManageLogic::ApplyRoleTemplate(int roleCode) {
  // Stored before the range check, so a code outside 0-3 is kept and goes into RightsRecord
  // unchanged.
  role = roleCode;
  userManageEnabled = false;
  checked[Right::kUserManage] = false;
  // For an unknown code only the user-management box has been cleared; the other boxes keep their
  // state.
  if (roleCode < 0 || roleCode >= kRoles) return;
  userManageEnabled = roleCode == kAdministrator;
  const std::vector<int>& granted = kRoleTemplates[roleCode];
  // Walks all the boxes, not just the granted ones, so rights left from the previous role are
  // cleared. Role 3, for example, ends with only kScreenGroup1 and kOsdText checked.
  for (int box : RightBoxes()) checked[box] = std::find(granted.begin(), granted.end(), box) != granted.end();
}

void UserManageLogic::SelectRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    userName.clear();
    changeButtonsEnabled = false;
    jurisdictionEnabled = false;
    return;
  }
  const std::wstring name = rows[row];
  // Decided from the row's name alone, before the rights are asked for.
  changeButtonsEnabled = !IsAdminAccount(name);
  // Needs both conditions: the selected account is not "admin", and the one logged in is.
  jurisdictionEnabled = changeButtonsEnabled && ToLowerString(TheAppState().loginName) == L"admin";
  S_USER_ROLE rights{};
  if (!GetUserRole(name, &rights)) return;
  userName = name;
  // Refreshes the cached role with the answer just read, so the "Role" column agrees with the
  // boxes.
  roleOf_[name] = rights.Role;
  ShowRights(rights);
}

std::wstring UserManageLogic::RoleText(int row) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  const auto known = roleOf_.find(rows[row]);
  // Uses find rather than operator[], which would add an entry with role 0 and make an unknown
  // user look like an Administrator.
  return known == roleOf_.end() ? std::wstring() : GetUserRoleName(known->second);
}

void UserManageLogic::ShowRights(const S_USER_ROLE& rights) {
  role = rights.Role;
  checked[Right::kScreenGroup1] = rights.ScreenGroup[0] != 0;
  // Any nonzero value counts as granted; RightsRecord writes it back as 1.
  for (const RightField& right : kRightFields) checked[right.box] = rights.*right.field != 0;
  // Only an Administrator may manage users.
  userManageEnabled = role == kAdministrator;
  if (role != kAdministrator) checked[Right::kUserManage] = false;
}

S_USER_ROLE UserManageLogic::RightsRecord() const {
  // Starts from zeros, so whatever has no box in this dialog is sent as 0.
  S_USER_ROLE rights{};
  rights.Role = role;
  rights.ScreenGroup[0] = checked.at(Right::kScreenGroup1) ? 1 : 0;
  for (const RightField& right : kRightFields) rights.*right.field = checked.at(right.box) ? 1 : 0;
  return rights;
}

// Shows the reason itself, so callers just stop on false. Add passes true and skips the "admin"
// check; Delete and Modify pass false.
bool UserManageLogic::NameMayBeActedOn(bool mayBeAdmin) const {
  if (userName.empty()) {
    ShowStop(kEnterNameText);
    return false;
  }
  if (!mayBeAdmin && IsAdminAccount(userName)) {
    ShowStop(kAdminProtectedText);
    return false;
  }
  return true;
}

bool UserManageLogic::Add() {
  // A name the controller's records cannot hold would be asked about, and added, cut short.
  if (!NameMayBeActedOn(true) || !CheckFieldFits<sizeof(AnsiName::bytes)>(userName, L"Username")) return false;
  // Checked before the password is asked for, so nobody types one for a name that is already
  // taken.
  if (KnowsUser(userName)) {
    ShowStop(kUserExistsText);
    return false;
  }
  const std::optional<std::wstring> password = askPassword_(userName);
  // A closed password dialog ends the operation without a message.
  if (!password || !CheckFieldFits<sizeof(AnsiName::bytes)>(*password, L"New password")) return false;
  if (!AddUser(userName, *password, RightsRecord())) {
    ShowFailure(kAddFailedText);
    return false;
  }
  Shell().ShowMessageBox(LoadResString(kAddedText), MessageIcon::None);
  rows.push_back(userName);
  roleOf_[userName] = role;
  return true;
}

int UserManageLogic::Delete() {
  if (!NameMayBeActedOn(false)) return -1;
  if (!Shell().AskYesNo(LoadResString(kSureDeleteText), MessageIcon::Question)) return -1;
  if (!KnowsUser(userName)) {
    ShowStop(kUnknownUserText);
    return -1;
  }
  // DeleteUser tells the user of its own failure.
  if (!DeleteUser(userName)) return -1;
  Shell().ShowMessageBox(LoadResString(kDeletedText), MessageIcon::None);
  // The name comes from the box and may be missing from the list; the result is then -1 although
  // the account was deleted.
  const auto row = std::find(rows.begin(), rows.end(), userName);
  if (row == rows.end()) return -1;
  // The index is taken before erase, which invalidates the iterator.
  const int index = static_cast<int>(std::distance(rows.begin(), row));
  rows.erase(row);
  return index;
}

bool UserManageLogic::Modify() {
  if (!NameMayBeActedOn(false)) return false;
  if (!Shell().AskYesNo(LoadResString(kSureModifyText), MessageIcon::Question)) return false;
  if (!KnowsUser(userName)) {
    ShowStop(kUnknownUserText);
    return false;
  }
  // Sends the complete record built from the boxes, not just the rights that changed.
  if (!ModifyUserRole(userName, RightsRecord())) {
    ShowFailure(kModifyFailedText);
    return false;
  }
  Shell().ShowMessageBox(LoadResString(kModifiedText), MessageIcon::None);
  roleOf_[userName] = role;
  return true;
}
