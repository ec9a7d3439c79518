/*
 * Passes account requests on to the protocol library and its result back to the caller. Each text
 * first becomes an AnsiName, and its bytes are used only when its fits flag is set. Where a call
 * takes several texts, one that does not fit stops the whole request.
 */
#include "UserAccounts.h"

#include "LibraryRecords.h"
#include "ShellServices.h"

int AddUser(const std::wstring& name, const std::wstring& password, S_USER_ROLE role) {
  const AnsiName ansiName(name), ansiPassword(password);
  if (!ansiName.fits || !ansiPassword.fits) return 0;
  return Vela_AddUser(ansiName.bytes, ansiPassword.bytes, role);
}

int ModifyPassword(const std::wstring& name, const std::wstring& oldPassword, const std::wstring& newPassword) {
  const AnsiName ansiName(name), ansiOld(oldPassword), ansiNew(newPassword);
  if (!ansiName.fits || !ansiOld.fits || !ansiNew.fits) return 0;
  return Vela_ModifyPwd(ansiName.bytes, ansiOld.bytes, ansiNew.bytes);
}

int ModifyUserRole(const std::wstring& name, S_USER_ROLE role) {
  const AnsiName ansiName(name);
  if (!ansiName.fits) return 0;
  return Vela_ModifyUserRole(ansiName.bytes, role);
}

int DeleteUser(const std::wstring& name) {
  const AnsiName ansiName(name);
  // A name that does not fit and a refusal by the library end in the same message.
  if (ansiName.fits && Vela_DeleteUser(ansiName.bytes)) return 1;
  Shell().ShowMessage(LoadResString(189));
  return 0;
}

int GetUserRole(const std::wstring& name, S_USER_ROLE* role) {
  // A name cut short, or left empty, would ask about another user than the one meant.
  const AnsiName ansiName(name);
  if (!ansiName.fits) return 0;
  return Vela_GetUserRole(ansiName.bytes, role);
}

int LoadUsers(std::vector<std::wstring>& names) {
  // The library sets this to an array of 512-byte name fields. The names are turned into wide
  // strings before the list is released, and the release is reached after a failed call too.
  char(*list)[512] = nullptr;
  int count = 0;
  const int loaded = Vela_GetAllUsers(&list, &count);
  if (loaded) {
    for (int i = 0; i < count; ++i) names.push_back(FieldText(list[i]));
  }
  Vela_FreeUsersList(list);
  return loaded ? 1 : 0;
}

std::wstring GetUserRoleName(int role) {
  // Administrator, Operator, Web control, Subtitle control.
  constexpr unsigned kFirstRoleString = 147;
  // Checked before the cast, which would turn a negative role into a huge number. Role 2 gives
  // string 149.
  if (role < 0 || role > 3) return {};
  return LoadResString(kFirstRoleString + static_cast<unsigned>(role));
}
