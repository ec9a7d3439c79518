/*
 * Compares the two new password entries exactly and remembers whether the caller supplied a user
 * name.
 */
#include "ModifyPasswordLogic.h"

#include "GlobalHelpers.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kPasswordsDifferText = 255;

}  // namespace

void ModifyPasswordLogic::PresetUserName(const std::wstring& name) {
  userName = name;
  // An empty preset leaves the name editable.
  presetName_ = !name.empty();
}

bool ModifyPasswordLogic::Apply() const {
  if (newPassword == confirmPassword) return true;
  Shell().ShowMessageBox(LoadResString(kPasswordsDifferText), MessageIcon::Error);
  return false;
}
