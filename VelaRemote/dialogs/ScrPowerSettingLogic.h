// What the screen power command dialog ("Screen control command") does
// without its window: it shows the serial line and the two command texts with
// which the controller switches the screens, and sets them at OK. A fetch that
// fails chooses nothing, and OK waits until every list has a choice, so no
// setting is sent that nobody chose; a refused setting keeps the dialog open.
#pragma once

#include <string>

#include "SerialPortChoices.h"

class ScrPowerSettingLogic {
 public:
  // The controller's settings.
  void Init();
  // OK: true when the controller took the settings and the dialog may end.
  bool Apply();

  SerialPortChoices choices;
  // Typed as hexadecimal byte values separated by blanks, passed on unchanged.
  std::wstring powerOn;
  std::wstring powerOff;
};
