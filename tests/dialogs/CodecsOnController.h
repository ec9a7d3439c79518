// The IP decoders and encoders of the decoder and encoder dialogs' tests: the
// commands the decoder dialog sends for the simulated controller's two
// decoders of card 2; the controller's two encoders and a third one of its
// own, loaded into the card manager with the main screen enabled, and a main
// frame that records what the encoder dialog asks of it.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "CCardManager.h"
#include "ControllerSession.h"
#include "IpEncFrameHooks.h"
#include "MainScreenSwitch.h"
#include "SimVideo.h"

// A decoder channel's new address as the decoder dialog sends it.
inline Json::Value SubDecoderCommand(int channel, const char* ip) {
  Json::Value command(Json::objectValue);
  command["Command"] = "SetSubDecoderList";
  command["Frame"] = 1;
  command["Card"] = 2;
  command["Sub"] = 1;
  command["ViSub"] = channel;
  command["IP"] = ip;
  return command;
}

// The decoders' shared settings with a new mask and second DNS, the rest as the controller has them.
inline Json::Value DecoderGeneralCommand(const char* mask, const char* dns2) {
  Json::Value command(Json::objectValue);
  command["Command"] = "SetDecoderGeneral";
  command["DHCP"] = 0;
  command["UseInternalPort"] = 1;
  command["Gateway"] = "127.0.10.1";
  command["Mask"] = mask;
  command["DNS1"] = "127.0.10.53";
  command["DNS2"] = dns2;
  return command;
}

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
