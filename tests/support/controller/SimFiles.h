// Files the simulated controller holds: what clients uploaded, what tests put
// there, and what commands leave (the layout files of saved modals), by path
// as the controller names them (the request's path percent-decoded). A
// factory reset ("RemoveAllSettings") removes them with the settings.
#pragma once

#include <map>
#include <string>

namespace vela::test {

struct SimFiles {
  std::map<std::string, std::string> byPath;
};

}  // namespace vela::test
