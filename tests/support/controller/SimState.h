// The simulated controller's state. Commands change it and later queries read
// it back. The users (with the sessions every command is checked against) are
// kept here directly; every other command family keeps a part of its own type,
// made on first use from its default constructor, which is the state of a new
// controller:  state.Part<SimWindows>().
#pragma once

#include <json/value.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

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

// Back to a new controller's users: one user "admin" with password "admin".
void ResetUsers(SimUsers& users);

struct SimState {
  SimUsers users;

  template <class PartType>
  PartType& Part() {
    auto& slot = parts_[std::type_index(typeid(PartType))];
    if (!slot) slot = std::make_shared<PartType>();
    return *static_cast<PartType*>(slot.get());
  }

  // Back to the state of a new controller.
  void Reset() {
    ResetUsers(users);
    ResetSettings();
  }

  // A factory reset: every setting as on a new controller, the users kept.
  void ResetSettings() { parts_.clear(); }

 private:
  std::map<std::type_index, std::shared_ptr<void>> parts_;
};

}  // namespace vela::test
