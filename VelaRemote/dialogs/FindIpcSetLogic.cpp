/*
 * Copies the credentials out of a search record and checks that they fit, both only while needUser
 * is not 0; Apply writes nothing back.
 */
#include "FindIpcSetLogic.h"

#include "DialogFields.h"
#include "LibraryRecords.h"

FindIpcSetLogic::FindIpcSetLogic(const S_FIND_IPCAM& record) : needUser(record.IsNeedUser) {
  if (needUser == 0) return;
  userName = FieldText(record.UserName);
  password = FieldText(record.Password);
}

bool FindIpcSetLogic::Apply() const {
  // A user name that is too long ends the check, so at most one message appears.
  return needUser == 0 || (CheckFieldFits<sizeof(S_FIND_IPCAM::UserName)>(userName, L"User name") &&
                           CheckFieldFits<sizeof(S_FIND_IPCAM::Password)>(password, L"Password"));
}
