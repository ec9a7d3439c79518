// The IP encoders of the encoder dialog's tests: the simulated controller's
// two encoders and a third one of its own, loaded into the card manager with
// the main screen enabled, and a main frame that records what the dialog asks
// of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCardManager.h"
#include "ControllerSession.h"
#include "IpEncFrameHooks.h"
#include "MainScreenSwitch.h"
#include "SimVideo.h"

// The main frame as the encoder dialog sees it: every call, and how many
// encoder settings had been sent when it came.
class RecordingFrame : public IpEncFrameHooks {
 public:
  explicit RecordingFrame(const vela::test::ControllerSim& sim) : sim_(sim) {}
  void SetBusyFlag() override { Record("busy"); }
  void ClearBusyFlag() override { Record("idle"); }
  void StopPreview() override { Record("stop preview"); }
  void StopGroupPreview(int group) override { Record("stop group " + std::to_string(group)); }

  std::vector<std::string> calls;

 private:
  void Record(const std::string& call) {
    calls.push_back(call + " @" + std::to_string(sim_.RequestsFor("SetIpencPara").size()));
  }
  const vela::test::ControllerSim& sim_;
};

class EncodersOnController : public ModelOnController {
 protected:
  // Encoders 1 (display back of group 1), 2 (cloud screen, mode 47) and 3 (signal preview).
  void SetUp() override {
    ModelOnController::SetUp();
    sim.WithState([](vela::test::SimState& state) {
      Json::Value& encoders = state.Part<vela::test::SimIpCodecs>().encoders;
      encoders[1]["Mode"] = 47;
      Json::Value preview = encoders[0];
      preview["ID"] = 3;
      preview["Card"] = 5;
      preview["Type"] = 3;
      preview["SrcGroup"] = 0;
      preview["EncName"] = "Encoder 3";
      preview["IpAddr"] = "127.0.10.23";
      encoders.append(preview);
      return 0;
    });
    SetMainScreenEnabled(true);
    TheCardManager().LoadIpEncoders();
    sim.ClearRequests();
  }

  Json::Value EncoderOnSim(int index) {
    return sim.WithState(
        [&](vela::test::SimState& state) { return state.Part<vela::test::SimIpCodecs>().encoders[index]; });
  }

  RecordingFrame frame{sim};
};
