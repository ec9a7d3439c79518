// The controller's user accounts of the user dialog's tests: "admin", the
// operator "op1" and the web user "web", with the test logged in as "admin";
// their rights as the controller keeps them, and the changes sent.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AppState.h"
#include "ControllerSession.h"

class UsersOnController : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    // Operators "op1" and "web" beside "admin"; the controller lists them by name.
    sim.WithState([](vela::test::SimState& state) {
      vela::test::SimUser op1;
      op1.rights = Rights(1, 1, {{"WebSwitch", 1}, {"Background", 1}, {"VideoInput", 1}, {"UserManage", 1}});
      state.users.users["op1"] = op1;
      vela::test::SimUser web;
      web.rights = Rights(2, 0, {{"WebSwitch", 1}, {"ModalManage", 1}});
      state.users.users["web"] = web;
      return 0;
    });
    TheAppState().loginName = L"admin";
  }
  void TearDown() override {
    TheAppState().loginName.clear();
    ModelOnController::TearDown();
  }

  static Json::Value Rights(int role, int screenGroup1, std::map<std::string, int> flags) {
    Json::Value rights(Json::objectValue);
    rights["Role"] = role;
    rights["ScreenGroup"] = Json::Value(Json::arrayValue);
    rights["ScreenGroup"].append(screenGroup1);
    for (int i = 0; i < 3; ++i) rights["ScreenGroup"].append(0);
    for (const char* flag : {"WebSwitch", "WebControl", "ModalManage", "ScreenSetting", "Background", "OsdText",
                             "VideoInput", "UserManage"}) {
      rights[flag] = flags.count(flag) ? flags[flag] : 0;
    }
    rights["VideoAuth"] = 0;
    return rights;
  }

  std::vector<std::string> UsersOnSim() {
    return sim.WithState([](vela::test::SimState& state) {
      std::vector<std::string> names;
      for (const auto& [name, user] : state.users.users) names.push_back(name);
      return names;
    });
  }

  // Commands that change users, in the order sent.
  std::vector<std::string> ChangesSent() const {
    std::vector<std::string> names;
    for (const vela::test::RecordedRequest& request : sim.Requests()) {
      const std::string name = vela::test::CommandOf(request);
      if (name == "AddUser" || name == "DeleteUser" || name == "ModifyUserRole") names.push_back(name);
    }
    return names;
  }
};
