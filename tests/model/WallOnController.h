// A window manager of the test's own (WallTest) on a simulated controller of
// its own, as after a log-in in the device mode the test chooses before SetUp
// (2 or 4: files move by FTP): the data folders made, the setting "HostIp"
// naming the simulator's address, where a test's FTP server listens too.
#pragma once

#include <string>
#include <vector>

#include "ControllerSession.h"
#include "ControllerSim.h"
#include "DataFolder.h"
#include "ModelTestPump.h"
#include "WallFixture.h"
#include "platform/TextCodec.h"

class WallOnController : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    CreateDataFolders();
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    sim.WithState([&](vela::test::SimState& state) { return state.users.deviceMode = deviceMode_; });
    LogInAsAdmin(sim);
    if (HasFatalFailure()) return;
    shell_.settings[L"HostIp"] = platform::Utf8ToWide(sim.Address());
  }
  void TearDown() override {
    Disconnect(sim);
    TheAppState() = AppState{};
    platform::SetAnsiCodePage("");
  }

  // Method and target of the file requests (not commands) the simulator received.
  std::vector<std::string> FileRequests() const {
    std::vector<std::string> targets;
    for (const vela::test::RecordedRequest& request : sim.Requests()) {
      if (vela::test::CommandOf(request).empty()) targets.push_back(request.method + " " + request.target);
    }
    return targets;
  }

  vela::test::ControllerSim sim;
  int deviceMode_ = 0;
  ReadWhileCallsWait drawn_{[this] { return manager_ ? ReadAsDrawn(*manager_) : 0; }};
};
