// What the serial port dialog ("COM set") does without its window: it shows
// the controller's serial port settings and sets them at OK. OK waits until
// every list has a choice, and a refused setting keeps the dialog open with
// the controller's answer shown.
#pragma once

#include "SerialPortChoices.h"

class ComSettingsLogic {
 public:
  // Without a connection the user is told (string 503) and nothing is offered;
  // otherwise the lists are offered, chosen as the controller reports its
  // port (none chosen when it cannot be asked).
  void Init();
  // Whether the lists hold their items.
  bool Offered() const { return offered_; }

  // OK: true when the controller took the settings and the dialog may end.
  bool Apply();

  SerialPortChoices choices;

 private:
  bool offered_ = false;
};
