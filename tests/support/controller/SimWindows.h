// The windows open on the simulated controller's wall: per screen group and
// screen, each with its identifier, source, rectangle and place in the stack.
#pragma once

#include <json/value.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimScreenGroups.h"

namespace vela::test {

struct SimWindow {
  int id = 0;
  std::string name;
  std::string videoName;
  bool isLocal = true;  // a source of the controller named by videoId; else a stream
  int videoId = 0;
  std::string url;
  int transferMode = 0;
  int videoWidth = 0;
  int videoHeight = 0;
  SimRect rect;
  std::optional<SimRect> beforeResize;  // where "RestoreWindow" puts it back
};

// The colour the controller's layout files give a window ("PenColor", a
// COLORREF 0x00BBGGRR), and a snapshot of the wall shows it in: each window a
// colour of its own, so that a drawing tells the windows apart, and a modal's
// thumbnail shows the colours the wall shows when the modal is recalled.
inline unsigned WindowColour(const SimWindow& window) {
  constexpr unsigned kColours[] = {0x3050C0, 0x40A040, 0xC04040, 0xA040A0, 0x30A0A0, 0xC0A030};
  return kColours[static_cast<unsigned>(window.id) % (sizeof kColours / sizeof kColours[0])];
}

// Windows of one screen group by screen kind, the bottom of the stack first.
using SimGroupWindows = std::map<int, std::vector<SimWindow>>;

struct SimWindows {
  std::map<int, SimGroupWindows> groups;
};

// One window as "GetCurrentModal" lists it.
Json::Value WindowListEntry(const SimWindow& window);

}  // namespace vela::test
