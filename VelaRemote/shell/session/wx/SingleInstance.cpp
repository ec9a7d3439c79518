/*
 * Keeps a second copy from running by means of a lock file in the settings folder; the caller must
 * hold the returned checker, since destroying it releases the lock.
 */
#include "SingleInstance.h"

#include <filesystem>
#include <system_error>

#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "platform/SettingsStore.h"

std::unique_ptr<wxSingleInstanceChecker> ClaimSingleInstance(const wxString& programName) {
  // The lock file lies beside the settings, named after the program file.
  std::filesystem::path folder = platform::SettingsStore::ConfigFolder() / "Corvina Vela Series";
  // The error code form keeps a failed creation from throwing filesystem_error.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  auto checker = std::make_unique<wxSingleInstanceChecker>(programName + ".lock", folder.string());
  if (!checker->IsAnotherRunning()) return checker;
  Shell().ShowMessage(LoadResString(526));
  return nullptr;
}
