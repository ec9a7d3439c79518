// The screen settings dialogs' world: the simulated controller's screen group
// 1 as "Lobby 大厅", a main screen of 2 x 2 displays in "1920*1080_60" (mode
// 23) and a display-back screen of 2 x 1 in "1280*720_60" (mode 19), the
// independent screens not in use; its output frame of two output cards with
// four ports each; the library logged in; the card manager holding the
// output list; and the window manager's working copy empty.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "CCardManager.h"
#include "CWindowManager.h"
#include "ControllerSession.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"
#include "VelaDll.h"

// Outputs of the simulated output frame (no input slots before the output
// cards): the card O0 in slot 0 with ports 0-3, O1 in slot 1 with ports 4-7.
constexpr int OutputCode(int slot, int port) { return slot << 8 | port; }
inline constexpr int kO0Port0 = OutputCode(0, 0);
inline constexpr int kO0Port1 = OutputCode(0, 1);
inline constexpr int kO0Port2 = OutputCode(0, 2);
inline constexpr int kO0Port3 = OutputCode(0, 3);
inline constexpr int kO1Port4 = OutputCode(1, 4);
inline constexpr int kO1Port5 = OutputCode(1, 5);

inline Json::Value JsonInts(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int value : values) array.append(value);
  return array;
}

// Every field of a settings record, one per line, for comparisons that show what differs.
inline std::string Describe(const S_SCREEN_PARA& record) {
  std::ostringstream out;
  out << "Name " << std::string(record.Name, strnlen(record.Name, sizeof record.Name)) << "\n";
  out << "LogCols " << record.LogCols << " LogRows " << record.LogRows << "\n";
  const auto four = [&](const char* name, const int(&values)[4]) {
    out << name;
    for (int value : values) out << " " << value;
    out << "\n";
  };
  four("Enable", record.Enable);
  four("PhyRows", record.PhyRows);
  four("PhyCols", record.PhyCols);
  four("LRBorders", record.LRBorders);
  four("TBBorders", record.TBBorders);
  four("DisplayMode", record.DisplayMode);
  four("PhyWidth", record.PhyWidth);
  four("PhyHeight", record.PhyHeight);
  out << "CustomWidths";
  for (int value : record.CustomWidths) out << " " << value;
  out << "\nCustomHeights";
  for (int value : record.CustomHeights) out << " " << value;
  out << "\n";
  for (int s = 0; s < 4; ++s) {
    out << "PortMap" << s;
    for (int value : record.PortMap[s]) out << " " << value;
    out << "\n";
  }
  return out.str();
}

class ScreenGroupOnController : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    CWindowManager& manager = TheWindowManager();
    manager.ReleaseAll();
    manager.ResetEditedSizes(0);
    for (int s = 0; s < 4; ++s) {
      manager.SetScreenOutputFlag(0, s, 0);
      manager.SetScreenOutputMode(0, s, 44);
    }
    g_nVoMinWidth = 1920;
    g_nVoMinHeight = 1080;
    SetGroupSettings(LobbyWall());
    // As after log-in: the window manager holds the group.
    manager.SetScreenGroup(0, FetchRecord());
    TheCardManager().LoadVoList();
    sim.ClearRequests();
  }

  // The fixture's group as the controller keeps it.
  static Json::Value LobbyWall() {
    Json::Value settings(Json::objectValue);
    settings["Name"] = "Lobby 大厅";
    settings["LogCols"] = 2;
    settings["LogRows"] = 3;
    settings["Enable"] = JsonInts({1, 1, 0, 0});
    settings["PhyRows"] = JsonInts({2, 1, 1, 1});
    settings["PhyCols"] = JsonInts({2, 2, 1, 1});
    settings["LRBorders"] = JsonInts({3, 5, 7, 7});
    settings["TBBorders"] = JsonInts({4, 6, 7, 7});
    settings["DisplayMode"] = JsonInts({23, 19, 12, 12});
    settings["CustomWidths"] = Json::Value();
    settings["CustomHeights"] = Json::Value();
    settings["PhyWidth"] = JsonInts({3840, 2560, 1024, 1024});
    settings["PhyHeight"] = JsonInts({2160, 720, 768, 768});
    Json::Value maps(Json::arrayValue);
    maps.append(JsonInts({2, 2, kO0Port0, -1, -1, -1}));
    maps.append(JsonInts({2, 1, -1, kO1Port4}));
    maps.append(Json::Value());
    maps.append(Json::Value());
    settings["PortMap"] = maps;
    return settings;
  }

  void SetGroupSettings(const Json::Value& settings) {
    sim.WithState([&](vela::test::SimState& state) {
      state.Part<vela::test::SimScreenGroups>().settings[1] = settings;
      return 0;
    });
  }

  Json::Value SettingsOnController() {
    return sim.WithState(
        [](vela::test::SimState& state) { return state.Part<vela::test::SimScreenGroups>().settings[1]; });
  }

  // The group's settings as the library reads them.
  static S_SCREEN_PARA FetchRecord() {
    S_SCREEN_PARA record{};
    EXPECT_EQ(Vela_GetScreenPara(1, &record), 1);
    return record;
  }

  // What a settings command carries besides its own members.
  static Json::Value WithoutCommand(Json::Value args) {
    args.removeMember("Command");
    args.removeMember("ScreenGroup");
    return args;
  }
};
