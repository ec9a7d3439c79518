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

// Windows of one screen group by screen kind, the bottom of the stack first.
using SimGroupWindows = std::map<int, std::vector<SimWindow>>;

struct SimWindows {
  std::map<int, SimGroupWindows> groups;
};

// One window as "GetCurrentModal" lists it.
Json::Value WindowListEntry(const SimWindow& window);

}  // namespace vela::test
