// The viewers' and the properties pane's world: a simulated controller, as
// after a log-in as "admin", whose frame holds every module type the source
// tree tells apart, an empty card slot, ports with and without a signal, two
// combined videos, two camera groups (besides the ungrouped one), the
// desktop, window, picture, media-file and media sources, and a main screen
// of 2 x 1 displays; the card and camera managers loaded from it, the wall
// model's screen group set, and the recording shell installed.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "ControllerSession.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "SimCameras.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"
#include "SourceId.h"
#include "TempFolder.h"

// The code of port `index` (from 0) of the card in slot `slot` (from 0).
inline SOURCE_ID PortCode(int slot, int index) { return PackPortSlot({0, slot, 0, index}); }

// The id the controller gives a camera of that name.
inline int CameraIdOf(const std::string& name) {
  return static_cast<int>(0x1C000000u | (MakeIpCamId(std::wstring(name.begin(), name.end())) & 0xFFFFFFu));
}

class ViewerWorld : public ModelOnController {
 public:
  // Card slots (from 0) and their two module types.
  static constexpr int kHdmiSlot = 0;     // HDMI, then "(No card)"
  static constexpr int kBnc4Slot = 1;     // BNC of two groups
  static constexpr int kVgaSdiSlot = 2;   // VGA and SDI
  static constexpr int kUhdSlot = 3;      // UHD twice
  static constexpr int kDecoderSlot = 4;  // IP decoder and 4K decoder
  static constexpr int kBnc3Slot = 5;     // BNC of one group
  // slot 6 stays empty
  static constexpr int kDviSlot = 7;  // a DVI card, which the tree gives no ports

 protected:
  ViewerWorld() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    ModelOnController::SetUp();
    if (HasFatalFailure()) return;
    CreateDataFolders();
    sim.WithState([](vela::test::SimState& state) {
      BuildVideo(state.Part<vela::test::SimVideo>());
      auto& cameras = state.Part<vela::test::SimCameras>();
      cameras.groups = {vela::test::kDefaultCameraGroup, "Lobby", "Yard"};
      cameras.cameras = {Camera("Lobby", "cam lobby"), Camera("Lobby", "Desk"), Camera("Yard", "yard cam"),
                         Camera(vela::test::kDefaultCameraGroup, "Gate")};
      return 0;
    });
    Reload();
    shell.notices.clear();
    S_SCREEN_PARA para{};
    for (int& mode : para.DisplayMode) mode = 44;
    para.Enable[0] = 1;
    para.PhyCols[0] = 2;
    para.PhyRows[0] = 1;
    para.DisplayMode[0] = 22;  // 1920 x 1080
    para.LogCols = para.LogRows = 1;
    para.PortMap[0][0] = 2;
    para.PortMap[0][1] = 1;
    para.PortMap[0][2] = 0x0101;  // output card 1, port 1
    para.PortMap[0][3] = 0x0102;
    ASSERT_TRUE(TheWindowManager().SetScreenGroup(0, para));
    TheWindowManager().ClearWindows(0, -1);
    sim.ClearRequests();
  }

  void TearDown() override {
    TheWindowManager().ClearWindows(0, -1);
    ModelOnController::TearDown();
    TheAppState() = AppState{};
  }

  // The managers read the controller again.
  void Reload() {
    TheCardManager().ReloadVideoTree();
    bool inputs = false, others = false;
    TheCardManager().LoadActiveVideo(inputs, others);
    TheIpCamManager().LoadAll();
  }

  template <class Change>
  void ChangeVideo(Change&& change) {
    sim.WithState([&](vela::test::SimState& state) {
      change(state.Part<vela::test::SimVideo>());
      return 0;
    });
  }

  // The controller's port object (a copy) in slot and index from 0.
  Json::Value ControllerPort(int slot, int index) {
    return sim.WithState([&](vela::test::SimState& state) {
      const Json::Value* found = vela::test::FindSimPort(state.Part<vela::test::SimVideo>(), 1, slot + 1, 1, index + 1);
      return found ? *found : Json::Value();
    });
  }

  // The names of the controller's cameras, in its order.
  std::vector<std::string> CameraNamesOnController() {
    return sim.WithState([](vela::test::SimState& state) {
      std::vector<std::string> names;
      for (const Json::Value& camera : state.Part<vela::test::SimCameras>().cameras) {
        names.push_back(camera["Name"].asString());
      }
      return names;
    });
  }

  static Json::Value Port(const std::string& type, const std::string& name, int mode, int manual = 0) {
    Json::Value port(Json::objectValue);
    port["Type"] = type;
    port["ManualVideoFormat"] = manual;
    port["UseDecChns"] = 0;
    port["Bright"] = 50;
    port["Contrast"] = 60;
    port["Hue"] = 70;
    port["Saturation"] = 80;
    port["VGAZoom"] = 0;
    port["Phase"] = 5;
    port["VideoMode"] = mode;
    port["Name"] = name;
    port["FullName"] = "F-" + name;
    for (const char* clip : {"LeftClip", "RightClip", "TopClip", "BottomClip"}) port[clip] = 2;
    return port;
  }

  static Json::Value Camera(const std::string& group, const std::string& name) {
    Json::Value camera(Json::objectValue);
    camera["Group"] = group;
    camera["Name"] = name;
    camera["Id"] = CameraIdOf(name);
    camera["TransferMode"] = 2;
    camera["Url"] = "rtsp://127.0.0.1/" + name;
    camera["Width"] = 1920;
    camera["Height"] = 1080;
    camera["AuxUrl"] = "rtsp://127.0.0.1/sub/" + name;
    camera["AuxWidth"] = 640;
    camera["AuxHeight"] = 360;
    camera["AuthMode"] = 0;
    camera["AuthName"] = "";
    camera["AuthPwd"] = "";
    return camera;
  }

  static void BuildVideo(vela::test::SimVideo& video) {
    using vela::test::ActiveSource;
    video.frames = Json::Value(Json::arrayValue);
    video.cvSettings = Json::Value(Json::arrayValue);
    video.activeSources = Json::Value(Json::arrayValue);
    auto add = [&](int slot, int index, const Json::Value& settings) {
      vela::test::AddSimPort(video, 1, slot + 1, 1, index + 1, settings);
    };
    auto types = [&](int slot, int type, int type2) {
      Json::Value* sub = vela::test::FindSimSubCard(video, 1, slot + 1, 1);
      (*sub)["CardType"] = type;
      (*sub)["CardType2"] = type2;
    };
    add(kHdmiSlot, 0, Port("HDMI", "HDMI-A", 22));
    add(kHdmiSlot, 1, Port("HDMI", "HDMI-B", 44, 1));
    types(kHdmiSlot, 1, 15);
    for (int i = 0; i < 16; ++i) add(kBnc4Slot, i, Port("BNC", "BNC-" + std::to_string(i), i < 8 ? 3 : 44, i == 0));
    types(kBnc4Slot, 4, 15);
    add(kVgaSdiSlot, 0, Port("VGA", "VGA-A", 10));
    add(kVgaSdiSlot, 1, Port("VGA", "VGA-B", 10, 1));
    add(kVgaSdiSlot, 2, Port("SDI", "SDI-A", 22));
    add(kVgaSdiSlot, 3, Port("SDI", "SDI-B", 44));
    types(kVgaSdiSlot, 5, 6);
    add(kUhdSlot, 0, Port("UHD", "UHD-A", 41));
    add(kUhdSlot, 1, Port("UHD", "UHD-B", 41));
    types(kUhdSlot, 9, 9);
    add(kDecoderSlot, 0, Port("IPDec", "Dec-A", 44));
    add(kDecoderSlot, 1, Port("IPDec", "Dec-B", 44));
    add(kDecoderSlot, 2, Port("4KDec", "Dec4K-A", 44));
    types(kDecoderSlot, 7, 21);
    for (int i = 0; i < 8; ++i) add(kBnc3Slot, i, Port("BNC", "Cam-" + std::to_string(i), 3));
    types(kBnc3Slot, 3, 15);
    add(kDviSlot, 0, Port("DVI", "DVI-A", 22));
    add(kDviSlot, 1, Port("DVI", "DVI-B", 44));
    types(kDviSlot, 2, 15);

    // A signal on every port but the second HDMI port, the IP decoders, the
    // second SDI port and BNC ports 8-15 of the two-group card.
    auto signal = [&](int slot, int index, int mode) {
      video.activeSources.append(ActiveSource("Input", "in", static_cast<int>(PortCode(slot, index)), mode));
    };
    signal(kHdmiSlot, 0, 22);
    for (int i = 0; i < 8; ++i) signal(kBnc4Slot, i, 3);
    signal(kVgaSdiSlot, 0, 10);
    signal(kVgaSdiSlot, 1, 10);
    signal(kVgaSdiSlot, 2, 22);
    signal(kUhdSlot, 0, 41);
    signal(kUhdSlot, 1, 41);
    for (int i = 0; i < 8; ++i) signal(kBnc3Slot, i, 3);
    signal(kDviSlot, 0, 22);
    video.activeSources.append(ActiveSource("Desktop", "Desk PC", 0x10000001, 44));
    video.activeSources.append(ActiveSource("Window", "Browser", 0x14000002, 44));
    video.activeSources.append(ActiveSource("Picture", "Logo", 0x24000003, 44));
    video.activeSources.append(ActiveSource("MediaFile", "Clip", 0x24000004, 44));
    video.activeSources.append(ActiveSource("Media", "Loop", 0x24000005, 44));

    for (int n = 1; n <= 2; ++n) {
      Json::Value cv(Json::objectValue);
      cv["CVRows"] = 1;
      cv["CVCols"] = 2;
      cv["CVId"] = 0x08000000 + n;
      cv["Name"] = "Combined " + std::to_string(n);
      cv["Ports"] = Json::Value(Json::arrayValue);
      video.cvSettings.append(cv);
    }
  }

  TempFolder folder_;
  ScopedEnv data_;
};
