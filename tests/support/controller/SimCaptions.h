// Captions of the simulated controller: those stored on it, those shown on
// each screen group, and the global caption switch with its colour and font.
#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace vela::test {

struct SimCaptions {
  // Captions as "SetOsdText" sent them (without "Command" and "ScrGroup"), in
  // the order they were first stored.
  std::vector<Json::Value> stored;
  // Names of the captions shown, by screen group.
  std::map<int, std::vector<std::string>> shown;
  bool show = true;
  std::string color = "FFFFFF";
  std::string fontName = "SimSun";
  int fontSize = 24;
};

}  // namespace vela::test
