/*
 * Moves the controller's power switch record into the dialog's lists and texts and back. Init
 * fills them, and Apply tests the connection, the four lists and the two texts before a single
 * call sends the whole record.
 */
#include "ScrPowerSettingLogic.h"

#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kChooseEveryListText = 600;

}  // namespace

void ScrPowerSettingLogic::Init() {
  S_POWER_SWITCH_INFO info{};
  if (!Vela_GetScreenPowerSwitchInfo(&info)) return;
  choices.ChooseFromController(info.ComPort, info.ComBaudrate, info.ComStopBit, info.ComParity);
  powerOn = FieldText(info.PowerOn);
  powerOff = FieldText(info.PowerOff);
}

bool ScrPowerSettingLogic::Apply() {
  if (!RequireConnection()) return false;
  if (!choices.Complete()) {
    Shell().ShowMessageBox(LoadResString(kChooseEveryListText), MessageIcon::Warning);
    return false;
  }
  S_POWER_SWITCH_INFO info{};
  // The || stops at the first text that FillField turns down, and nothing has been sent by then.
  if (!FillField(info.PowerOn, powerOn, L"Open command") || !FillField(info.PowerOff, powerOff, L"Close command")) {
    return false;
  }
  // The port goes out as its number, so list index 0 becomes 1, while parity and stop bits go out
  // as the index itself.
  info.ComPort = choices.ComPort();
  info.ComParity = choices.parity;
  info.ComBaudrate = choices.ComBaudRate();
  info.ComStopBit = choices.stopBit;
  // The library keeps no text of this refusal: a last-error text would be an older one.
  if (!Vela_SetScreenPowerSwitchInfo(info)) {
    Shell().ShowMessageBox(LoadResString(kSettingsRefusedText), MessageIcon::Error);
    return false;
  }
  return true;
}
