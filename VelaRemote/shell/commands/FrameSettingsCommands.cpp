// Settings: what the frame checks before the screen settings and password
// dialogs and does after them.
#include "AppState.h"
#include "CWindowManager.h"
#include "FrameCommands.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "UserAccounts.h"

void FrameCommands::ScreenSettings() {
  const AppState& app = TheAppState();
  if (!app.userRole.ScreenSetting) {
    Shell().ShowMessage(LoadResString(288));
    return;
  }
  const std::optional<bool> changed = host_.RunScreenSettings();
  if (!changed) return;
  constexpr int g = 0;
  if (wall_.windows.IsScreenEnabled(g, 0) && *changed) {
    // The windows stood on the old displays; the background is made anew for the new ones.
    wall_.windows.MarkBackgroundChanged(g);
    wall_.windows.ClearWindows(g, -1);
    if (CommandMainView* view = host_.ViewInSlot(g)) view->Relayout();
    host_.ReloadModals(g);
    host_.SetActiveScreenGroup(g);
  }
  if (!wall_.windows.IsScreenEnabled(g, 0) || !app.userRole.ScreenGroup[g]) {
    host_.CloseGroupView(g);
  } else {
    host_.OpenGroupView(g);
  }
}

void FrameCommands::ModifyPassword() {
  AppState& app = TheAppState();
  const std::optional<PasswordChoice> choice = host_.AskNewPassword(app.loginName);
  if (!choice) return;
  if (choice->oldPassword != app.password) {
    Shell().ShowMessageBox(LoadResString(289), MessageIcon::Error);
    return;
  }
  if (::ModifyPassword(app.loginName, choice->oldPassword, choice->newPassword) != 1) {
    // The controller's reason, as the change itself reports nothing.
    Shell().ShowMessageBox(LastFailureReason(), MessageIcon::Error);
    return;
  }
  app.password = choice->newPassword;
  // A remembered password of this user would log in with the old one next time.
  ShellServices& shell = Shell();
  if (shell.GetProfileInt(L"RememberPassword", 0) && shell.GetProfileString(L"LoginName", L"") == app.loginName) {
    shell.WriteProfileString(L"Password", choice->newPassword);
  }
}
