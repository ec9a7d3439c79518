// What the screen settings dialog's OK does without its window. It first
// tests the output maps that the screen-group page left in the window
// manager: no output may feed two screens, and the two ports of a sub-card
// must feed screens of one video mode. Then it fetches the group's settings,
// has the page write its values into them and, when anything changed and the
// main screen's outputs suit its video mode (4K boards run only
// "3840*2160_30", 2K boards never), sends them and makes them the window
// manager's group.
//
// Each refusal tells the user why and sends nothing; the dialog stays open.
// So does a failure to fetch the settings (nothing would be known to send)
// and a refusal of the controller, after which the window manager keeps the
// group it had.
#pragma once

#include <array>
#include <functional>

#include "VelaDll.h"

class ScrSettingLogic {
 public:
  // The page's CollectSettings: writes its values into the record, sets the
  // changed flag, and answers 0 when it cannot.
  using Collector = std::function<int(S_SCREEN_PARA& record, int& changed)>;

  // OK of the dialog: true when it may end.
  bool Ok(const Collector& collect);

  // After OK: 1 when screen group `g` was sent changed settings.
  int GetGroupValue(int g) const;

  // Whether the logged-in user has the right on screen group `g`.
  static bool UserMayOpenGroup(int g);

 private:
  // The tests of the window manager's output maps; a refusal has been shown when false.
  static bool OutputsAreConsistent(int g);
  static bool MainOutputsSuitItsMode(int g);

  std::array<int, 1> changed_{};
};
