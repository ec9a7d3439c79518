// What the credentials dialog of the camera search does without its window:
// it starts from the search record (the user name and password shown only
// when the record needs them) and, at OK, makes sure that texts the search
// will send fit the record's fields. The caller reads the three values.
#pragma once

#include <string>

#include "VelaDll.h"

class FindIpcSetLogic {
 public:
  explicit FindIpcSetLogic(const S_FIND_IPCAM& record);

  // OK: false, with a message naming the field, when the search needs
  // credentials and one of them is too long for the record.
  bool Apply() const;

  // The check box "Is need username and password"; the edits are enabled while it is set.
  int needUser = 0;
  std::wstring userName;
  std::wstring password;
};
