// What the password dialog ("Modify password") does without its window: it
// collects a user name, the old password (mode 1 only) and the new one twice,
// and lets OK through only when the two new entries agree, letter case
// included. Changing the password is its caller's work: the main frame's
// change-password command, or the user dialog setting a new user's password.
#pragma once

#include <string>

class ModifyPasswordLogic {
 public:
  // 1: the old password is asked for; 0: it is not.
  explicit ModifyPasswordLogic(int mode) : mode_(mode) {}

  // A user name given by the caller is shown and cannot be changed.
  bool NameEditable() const { return !presetName_; }
  bool OldPasswordEditable() const { return mode_ != 0; }
  void PresetUserName(const std::wstring& name);

  // OK: true when new password and confirmation agree; otherwise the user is
  // told (string 255) and the dialog keeps its input.
  bool Apply() const;

  std::wstring userName;
  std::wstring oldPassword;
  std::wstring newPassword;
  std::wstring confirmPassword;

 private:
  int mode_;
  bool presetName_ = false;
};
