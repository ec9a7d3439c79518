// Log-in, log-out, passwords and user accounts.
#include <cstring>

#include "Envelope.h"
#include "Md5Digest.h"
#include "Transport.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// Ties a JSON member name to the record field that holds it, through a pointer to member, so that
// one table can drive both reading and writing.
struct Permission {
  const char* member;
  int S_USER_ROLE::*field;
};
// RoleFromReply and AddRoleMembers both loop over this table, so a new row is read from replies
// and sent in commands at once. "DeviceMode" and "VideoAuth" stay outside it because they don't
// follow that pattern: the first is only read, and the second decides whether "VideoList" is
// handled.
const Permission kPermissions[] = {
    {"WebSwitch", &S_USER_ROLE::WebSwitch},         {"WebControl", &S_USER_ROLE::WebControl},
    {"ModalManage", &S_USER_ROLE::ModalManage},     {"ScreenSetting", &S_USER_ROLE::ScreenSetting},
    {"Background", &S_USER_ROLE::Background},       {"OsdText", &S_USER_ROLE::OsdText},
    {"VideoInput", &S_USER_ROLE::VideoInput},       {"UserManage", &S_USER_ROLE::UserManage},
};

// The rights of a log-in or role reply. The caller's record is written only
// after the whole reply has been read.
S_USER_ROLE RoleFromReply(const Json::Value& reply, bool readRole) {
  S_USER_ROLE role;
  // Some fields may never be assigned below, such as Role when readRole is false or VideoList when
  // VideoAuth is 0. Without the clearing, the caller would receive indeterminate bytes in them.
  std::memset(&role, 0, sizeof role);
  // Log-in passes false, so the record it hands out has Role 0 whatever the reply says; only
  // Vela_GetUserRole fills it.
  if (readRole) role.Role = ReadInt(reply, "Role");
  ReadIntSlots(ReadArray(reply, "ScreenGroup"), role.ScreenGroup);
  for (const Permission& permission : kPermissions) role.*permission.field = ReadInt(reply, permission.member);
  role.DeviceMode = ReadInt(reply, "DeviceMode");
  role.VideoAuth = ReadInt(reply, "VideoAuth");
  // With VideoAuth 0 the list stays empty from the clearing above, even if the reply carries one.
  if (role.VideoAuth) Utf8ToAnsi(ReadText(reply, "VideoList"), role.VideoList);
  return role;
}

// "Role", "ScreenGroup", the permission flags, "VideoAuth" and, for a user
// limited to some videos, "VideoList". "DeviceMode" is the controller's and never sent.
void AddRoleMembers(Json::Value& command, const S_USER_ROLE& role) {
  command["Role"] = role.Role;
  command["ScreenGroup"] = IntArray(role.ScreenGroup);
  for (const Permission& permission : kPermissions) command[permission.member] = role.*permission.field;
  command["VideoAuth"] = role.VideoAuth;
  // The member is left out altogether for VideoAuth 0, even when the record still holds text in
  // VideoList.
  if (role.VideoAuth) command["VideoList"] = FieldToUtf8(role.VideoList);
}

// The digest covers the UTF-8 bytes, so callers convert from ANSI first; the same password with a
// non-ASCII letter would give another digest in another encoding. Log-in and Vela_AddUser both go
// through here, which keeps their digests of one password equal.
std::string PasswordDigest(const std::string& utf8Password) {
  return CMd5Digest::HashToHex(utf8Password.data(), static_cast<std::uint32_t>(utf8Password.size()));
}

}  // namespace

VELA_API int Vela_LogIn(const char *userName, const char *password, S_USER_ROLE *role) {
  return RunCommand([&](std::string& error) {
    std::string digest = PasswordDigest(AnsiToUtf8(password));
    Json::Value command = NewCommand("Login");
    command["UserName"] = AnsiToUtf8(userName);
    command["Password"] = digest;
    Json::Value reply;
    if (!PostAndParse(command, reply) || !CheckStatusKeepMessage(reply, error)) return false;
    // Held in a local until the session id is accepted, so a log-in that fails on the id leaves
    // the caller's record alone.
    S_USER_ROLE rights = RoleFromReply(reply, false);
    // The id goes back on the wire in a header line of every request.
    if (!transport::SetSessionId(ReadText(reply, "SessionId"))) {
      // The controller reported success at this point, so the message has to be supplied here. A
      // refused id, for instance one of 257 bytes, leaves the earlier id in use.
      error = "Invalid SessionId in the log-in reply";
      return false;
    }
    // A null role is allowed: the log-in still counts and the rights are dropped.
    if (role) *role = rights;
    return true;
  });
}

VELA_API int Vela_LogOut(const char *userName) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("Logout");
    command["UserName"] = AnsiToUtf8(userName);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_ModifyPwd(const char *userName, const char *oldPassword, const char *newPassword) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ModifyPwd");
    command["UserName"] = AnsiToUtf8(userName);
    command["OldPassword"] = AnsiToUtf8(oldPassword);
    command["NewPassword"] = AnsiToUtf8(newPassword);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_AddUser(const char *userName, const char *password, S_USER_ROLE role) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("AddUser");
    command["UserName"] = AnsiToUtf8(userName);
    command["Password"] = PasswordDigest(AnsiToUtf8(password));
    AddRoleMembers(command, role);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_DeleteUser(const char *userName) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("DeleteUser");
    command["UserName"] = AnsiToUtf8(userName);
    return PostSimpleCommand(command, error);
  });
}

// Sends the whole role, not a difference: a permission left at 0 in the record is sent as 0. To
// change one right, start from the record of Vela_GetUserRole; the one from Vela_LogIn has Role 0,
// which would be sent too. A changed DeviceMode has no effect, as it isn't sent.
VELA_API int Vela_ModifyUserRole(const char *userName, S_USER_ROLE role) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ModifyUserRole");
    command["UserName"] = AnsiToUtf8(userName);
    AddRoleMembers(command, role);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_GetAllUsers(char (**list)[512], int *count) {
  return RunCommand([&](std::string& error) {
    // Checked before anything is sent, since the result would have nowhere to go.
    if (!list || !count) return false;
    Json::Value reply;
    if (!GetAndParse("GetAllUsers", reply) || !HasStatus(reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    // Reached only after the status check, so a refused query leaves the caller's list and count
    // as they were.
    CommitTextList(ReadArray(reply, "UserList"), list, count);
    return true;
  });
}

VELA_API int Vela_GetUserRole(const char *userName, S_USER_ROLE *role) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    // The name becomes part of a query string here, not a JSON member, so it goes through
    // QueryValue: a bare "&" in it would begin another parameter.
    if (!GetAndParse("GetUserRole&UserName=" + QueryValue(userName), reply) || !HasStatus(reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    // True because this reply's "Role" is wanted, unlike at log-in.
    S_USER_ROLE rights = RoleFromReply(reply, true);
    if (role) *role = rights;
    return true;
  });
}
