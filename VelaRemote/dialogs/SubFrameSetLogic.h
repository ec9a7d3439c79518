// What the sub-frame dialog ("Sub frame set") does without its window: it
// shows which of the sub-frames 2, 3 and 4 exist and at which address each is
// reached, as the controller has them, and sets the whole table at OK; then
// it offers to restart the controller so that the table takes effect. A
// refused table keeps the dialog open with the controller's answer shown.
#pragma once

#include <array>
#include <string>

class SubFrameSetLogic {
 public:
  struct SubFrame {
    bool exists = false;
    // The address box's text: empty while blank.
    std::wstring ip;
  };

  // The controller's table; all clear and blank when it cannot be asked.
  void Init();
  // OK: true when the dialog may end. The address of a sub-frame that exists
  // must be complete (a blank box reads 0.0.0.0).
  bool Apply();

  // Sub-frames 2, 3 and 4.
  std::array<SubFrame, 3> subFrames;
};
