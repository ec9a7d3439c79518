/*
 * Carries serial port settings between the controller and the shared choices member: Init fills it
 * from the reported status, Apply sends it back, and both stop first when RequireConnection fails.
 */
#include "ComSettingsLogic.h"

#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kChooseEveryListText = 600;

}  // namespace

void ComSettingsLogic::Init() {
  if (!RequireConnection()) return;
  // Set before the status call, so the lists are offered even when that call fails.
  offered_ = true;
  S_SYSTEM_STATUS status{};
  if (Vela_GetSystemStatus(&status)) {
    choices.ChooseFromController(status.ComPort, status.ComBaudrate, status.ComStopBit, status.ComParity);
  }
}

bool ComSettingsLogic::Apply() {
  if (!RequireConnection()) return false;
  if (!choices.Complete()) {
    Shell().ShowMessageBox(LoadResString(kChooseEveryListText), MessageIcon::Warning);
    return false;
  }
  // The library keeps no text of this refusal: a last-error text would be an older one.
  if (!Vela_SetCOMPara(choices.ComPort(), choices.parity, choices.ComBaudRate(), choices.stopBit)) {
    Shell().ShowMessageBox(LoadResString(kSettingsRefusedText), MessageIcon::Error);
    return false;
  }
  return true;
}
