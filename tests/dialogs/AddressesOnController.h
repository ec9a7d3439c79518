// The controller's own addresses as the server address and sub-frame dialogs
// find them, with the restart they offer going, in FTP device mode, as the TCP
// power command to a listener of the test's own on loopback.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "AppState.h"
#include "ControllerPower.h"
#include "ControllerSession.h"
#include "SimSystem.h"
#include "SocketReceiver.h"

class AddressesOnController : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    // The restart goes as the TCP power command to this listener.
    TheAppState().FTP_TRANSFER_FLAG = 1;
    shell.settings[L"HostIp"] = L"127.0.0.1";
    TheControllerPower().SetPowerCommandPort(std::to_string(powerListener.Port()));
  }
  void TearDown() override {
    TheAppState().FTP_TRANSFER_FLAG = 0;
    TheControllerPower().SetPowerCommandPort("8888");
    ModelOnController::TearDown();
  }

  // Runs `apply` while the listener takes one power command; answers the command.
  template <class Apply>
  std::string PowerCommandDuring(Apply&& apply) {
    std::string received;
    std::thread serve([&] { received = powerListener.ServeOneCommand(); });
    apply();
    serve.join();
    return received;
  }

  Json::Value OnSim(const char* part) {
    return sim.WithState([&](vela::test::SimState& state) {
      vela::test::SimSystem& system = state.Part<vela::test::SimSystem>();
      return std::string(part) == "address" ? system.address : system.subFrames;
    });
  }

  Receiver powerListener{SOCK_STREAM, "127.0.0.1", 0};
};
