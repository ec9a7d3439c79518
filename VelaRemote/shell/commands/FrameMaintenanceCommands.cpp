// The commands of the Maintenance and System categories that call the
// controller: the signal-name labels, the screens' power, the controller's
// power on and off, and its factory defaults.
#include "AppState.h"
#include "CCardManager.h"
#include "CWindowManager.h"
#include "FrameCommands.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"

void FrameCommands::ToggleSignalNames() { wall_.cards.ToggleCaption(); }

void FrameCommands::ResizeSignalNames(bool larger) {
  if (larger) {
    wall_.cards.IncCaptionSize();
  } else {
    wall_.cards.DecCaptionSize();
  }
}

void FrameCommands::SwitchScreens(bool on) {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  CommandDrawView* main = view ? view->DrawView(0) : nullptr;
  if (!main) return;
  S_SCREEN_CTRL_PARA control{};
  control.Control = on ? SCREEN_CTRL_ON : SCREEN_CTRL_OFF;
  Vela_ScreenCtrl(main->ScreenGroup() + 1, control);
}

void FrameCommands::PowerOnController() { wall_.windows.PowerOn(); }

void FrameCommands::ShutDownController() {
  if (!ControllerTakesCommands()) return;
  if (!TheAppState().FTP_TRANSFER_FLAG) {
    Vela_ShutDownHost();
    host_.EndSession();
  } else {
    // In FTP device mode the power service switches the controller off once the session has ended.
    host_.EndSession();
    wall_.windows.PowerOff();
  }
}

void FrameCommands::RestoreFactoryDefaults() {
  if (!RequireConnection()) return;
  if (!TheAppState().userRole.UserManage) {
    Shell().ShowMessage(LoadResString(288));
    return;
  }
  if (!Shell().AskYesNo(LoadResString(292), MessageIcon::Question)) return;
  if (Vela_RemoveAllSettings() != 1) {
    // The controller refused: say why rather than report a success.
    Shell().ShowMessage(LastFailureReason());
    return;
  }
  if (TheAppState().FTP_TRANSFER_FLAG) {
    if (Shell().AskYesNo(LoadResString(523), MessageIcon::Question)) wall_.windows.PowerOn();
  } else {
    Shell().ShowMessage(LoadResString(293));
  }
}
