// What the server address dialog ("Server ip set") does without its window:
// it shows the controller's own address, mask and gateway and sets them at OK,
// then offers to restart the controller so that they take effect.
//
// The restarted controller is reached at the address set here, so only a
// complete address other than 0.0.0.0, a complete gateway and one of the
// three masks are sent; a refused setting keeps the dialog open with the
// controller's answer shown.
#pragma once

#include <string>

class ServerIpSetLogic {
 public:
  // The controller's settings; all blank when it cannot be asked.
  void Init();
  // OK with the texts of the three address boxes (empty while a box is
  // blank): true when the dialog may end.
  bool Apply();

  std::wstring ip;
  std::wstring mask;
  std::wstring gateway;
};
