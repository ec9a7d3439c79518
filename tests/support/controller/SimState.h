// The simulated controller's state. Each command family keeps its part here;
// commands change it and later queries read it back.
#pragma once

#include <json/value.h>

#include <map>
#include <set>
#include <string>

namespace vela::test {

struct SimUser {
  std::string passwordMd5;  // lower-case hex, as log-in sends it
  // The rights as the wire names them: "Role", "ScreenGroup" (array of four),
  // "WebSwitch" ... "UserManage", "VideoAuth", "VideoList".
  Json::Value rights{Json::objectValue};
};

struct SimUsers {
  std::map<std::string, SimUser> users;  // by UTF-8 name
  std::set<std::string> sessions;        // session ids issued and not logged out
  std::map<std::string, std::string> sessionUser;
  int nextSession = 1;
  int deviceMode = 0;  // what log-in and the role query report as "DeviceMode"
};

struct SimState {
  SimUsers users;

  // Back to the state of a new controller: one user "admin" with password "admin".
  void Reset();
};

}  // namespace vela::test
