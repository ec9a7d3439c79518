// The controller's user accounts as the user-management and password dialogs
// reach them: each call converts the dialog's texts into the ANSI buffers the
// protocol library takes and returns the library's 1 or 0. A name or password
// longer than 511 ANSI bytes cannot be passed whole, so it is refused (0) and
// nothing is sent. Only DeleteUser tells the user of a failure itself; the
// callers of the others show their own message and the library's last error.
//
// User-interface thread only; each call waits for the controller's answer.
#pragma once

#include <string>
#include <vector>

#include "VelaDll.h"

int AddUser(const std::wstring& name, const std::wstring& password, S_USER_ROLE role);
// Old and new password travel as they are typed, not hashed.
int ModifyPassword(const std::wstring& name, const std::wstring& oldPassword, const std::wstring& newPassword);
int ModifyUserRole(const std::wstring& name, S_USER_ROLE role);
// On failure shows string 189 ("Delete user failed!") and returns 0.
int DeleteUser(const std::wstring& name);
// The record as the library leaves it: filled on success, untouched otherwise.
int GetUserRole(const std::wstring& name, S_USER_ROLE* role);
// Appends the controller's user names, in its order. 0, the list untouched,
// when the controller could not be asked or refused.
int LoadUsers(std::vector<std::wstring>& names);
// The name of a role code 0-3 in the interface language; empty for any other code.
std::wstring GetUserRoleName(int role);
