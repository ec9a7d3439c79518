// Modals of the simulated controller: named snapshots of a screen group's
// windows with the one now shown, and modal groups with their play settings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SimWindows.h"

namespace vela::test {

// The group every screen group starts with ("Default group").
inline constexpr char kDefaultModalGroup[] = "\xE9\xBB\x98\xE8\xAE\xA4\xE5\x88\x86\xE7\xBB\x84";  // 默认分组

struct SimModalGroup {
  std::string name;
  int playMode = 0;
  std::string startTime = "00:00:00";
  std::string endTime = "23:59:59";
  int playTime = 10;
  std::string playDate;
  std::vector<int> playDays;
  std::vector<std::string> modals;
};

struct SimScreenGroupModals {
  std::map<std::string, SimGroupWindows> modals;  // by name
  std::string current;
  std::vector<SimModalGroup> groups{SimModalGroup{kDefaultModalGroup}};
};

struct SimModals {
  std::map<int, SimScreenGroupModals> byScreenGroup;
};

}  // namespace vela::test
