// A card manager of the test's own on a simulated controller, as after a
// log-in, with a fresh data folder; and the simulated controller's sources
// described the way it answers them.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "ControllerSession.h"
#include "DataFolder.h"
#include "FtpTestServer.h"
#include "ModelTestPump.h"
#include "SimVideo.h"
#include "SourceId.h"
#include "TempFolder.h"
#include "TextCanvas.h"
#include "platform/TextCodec.h"

// The source id of a card input, frame, card, sub-card and port counted from 1.
inline int InputId(int frame, int card, int sub, int port) {
  return static_cast<int>(PackPortSlot({frame - 1, card - 1, sub - 1, port - 1}));
}

class CardsOnController : public ModelOnController {
 protected:
  CardsOnController() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    ModelOnController::SetUp();
    if (HasFatalFailure()) return;
    CreateDataFolders();
  }
  void TearDown() override {
    ModelOnController::TearDown();
    TheAppState() = AppState{};
  }

  // Changes the simulated controller's sources.
  template <class Change>
  void ChangeVideo(Change&& change) {
    sim.WithState([&](vela::test::SimState& state) {
      change(state.Part<vela::test::SimVideo>());
      return 0;
    });
  }
  void SetActiveSources(const std::vector<Json::Value>& sources) {
    ChangeVideo([&](vela::test::SimVideo& video) {
      video.activeSources = Json::Value(Json::arrayValue);
      for (const Json::Value& source : sources) video.activeSources.append(source);
    });
  }
  // The controller's own port object (a copy), numbered from 1.
  Json::Value ControllerPort(int frame, int card, int sub, int port) {
    return sim.WithState([&](vela::test::SimState& state) {
      const Json::Value* found = vela::test::FindSimPort(state.Part<vela::test::SimVideo>(), frame, card, sub, port);
      return found ? *found : Json::Value();
    });
  }

  const S_VIDEO_PARAM& MirrorPort(int frame, int card, int sub, int port) const {
    return cards.VideoTree().Frames[frame].Cards[card].SubCards[sub].Ports[port];
  }

  TempFolder folder_;
  ScopedEnv data_;
  CCardManager cards;
  ReadWhileCallsWait drawn_{[this] { return ReadAsDrawn(cards); }};
};

// The same for a controller in FTP device mode, with a real FTP server on
// the simulator's address; pages to draw on are the test's to install.
class CardsOverFtp : public CardsOnController {
 protected:
  void SetUp() override {
    CardsOnController::SetUp();
    if (HasFatalFailure()) return;
    TheAppState().FTP_TRANSFER_FLAG = 1;
    shell.settings[L"HostIp"] = platform::Utf8ToWide(sim.Address());
    VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
    // The controller's FTP service has these folders.
    ftp.PutFile("VideoName/.keep", "");
    ftp.PutFile("DisplayNO/.keep", "");
  }
  void TearDown() override {
    InstallTextCanvasFactory(nullptr);
    CardsOnController::TearDown();
  }

  vela::test::FtpTestServer ftp;
};
