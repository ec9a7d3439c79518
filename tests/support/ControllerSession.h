// The model on a simulated controller of the test's own, as after a log-in:
// the library's session to it opened as "admin", the connected flag set and
// the rights taken; the recording shell installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "ControllerSim.h"
#include "FakeShell.h"
#include "RefusedNames.h"
#include "VelaDll.h"

// Connects the library to the started `sim` and logs in as the log-in dialog does.
inline void LogInAsAdmin(vela::test::ControllerSim& sim) {
  ASSERT_EQ(Vela_Connect(sim.Address().c_str(), sim.Port()), 1);
  S_USER_ROLE role;
  ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1);
  TheAppState().ConnectedFlag = 1;
  TheAppState().TakeLoginRights(role);
  // A new session says again which of the controller's names cannot be file names.
  ForgetRefusedNames();
  sim.ClearRequests();
}

// The disconnect path: the flag cleared, the session closed, the simulator stopped.
inline void Disconnect(vela::test::ControllerSim& sim) {
  TheAppState().ConnectedFlag = 0;
  Vela_DisConnect();
  sim.Stop();
}

class ModelOnController : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    LogInAsAdmin(sim);
  }
  void TearDown() override { Disconnect(sim); }

  // The arguments of every request for `command`, in the order sent.
  std::vector<Json::Value> ArgsSentFor(const std::string& command) const {
    std::vector<Json::Value> args;
    for (const vela::test::RecordedRequest& request : sim.RequestsFor(command))
      args.push_back(vela::test::ArgsOf(request));
    return args;
  }

  FakeShell shell;
  vela::test::ControllerSim sim;
};
