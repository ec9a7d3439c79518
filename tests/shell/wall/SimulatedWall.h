// The wall the simulated controller drives in the wall-view tests: a main
// screen of 2 x 2 displays (1920 x 1080 with borders of 20 and 10 units, each
// split 2 x 2, three of them mapped to output ports) and a left screen of 1 x 2
// displays; and windows open on it.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "ControllerSim.h"
#include "ShapeGeometry.h"
#include "SimScreenGroups.h"
#include "SimWindows.h"

namespace wall_test {

inline constexpr int kBorderH = 20;
inline constexpr int kBorderV = 10;
inline constexpr int kCellW = 1920 + 2 * kBorderH;
inline constexpr int kCellH = 1080 + 2 * kBorderV;
// Sources the simulated controller reports as active, each with a name and a
// picture size once the card manager has loaded them: a desktop and a media file.
inline constexpr int kDesktopSource = 0x10000001;
inline constexpr int kMediaSource = 0x14000001;

inline Json::Value Ints(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int v : values) array.append(v);
  return array;
}

// The code of output port `port` of output card `card`, both from 0.
inline int OutputCode(int card, int port) { return (card << 8) | port; }

struct OpenWindow {
  int screen;
  int id;
  ShapeRect rect;
  int source = kDesktopSource;
};

inline void ConfigureSimulatedWall(vela::test::ControllerSim& sim, const std::vector<OpenWindow>& windows) {
  sim.WithState([&](vela::test::SimState& state) {
    Json::Value& group = state.Part<vela::test::SimScreenGroups>().settings[1];
    group["LogCols"] = 2;
    group["LogRows"] = 2;
    group["Enable"] = Ints({1, 0, 1, 0});
    group["PhyRows"] = Ints({2, 0, 2, 0});
    group["PhyCols"] = Ints({2, 0, 1, 0});
    group["LRBorders"] = Ints({kBorderH, 0, 0, 0});
    group["TBBorders"] = Ints({kBorderV, 0, 0, 0});
    group["DisplayMode"] = Ints({22, 44, 22, 44});
    group["PortMap"] = Json::Value(Json::arrayValue);
    group["PortMap"].append(Ints({2, 2, OutputCode(1, 0), OutputCode(1, 1), OutputCode(1, 2), -1}));
    group["PortMap"].append(Json::Value());
    group["PortMap"].append(Ints({1, 2, OutputCode(2, 0), OutputCode(2, 1)}));
    group["PortMap"].append(Json::Value());
    auto& open = state.Part<vela::test::SimWindows>().groups[1];
    for (const OpenWindow& w : windows) {
      vela::test::SimWindow window;
      window.id = w.id;
      window.name = "Window " + std::to_string(w.id);
      window.videoName = window.name;
      window.videoId = w.source;
      window.rect = {w.rect.left, w.rect.top, w.rect.right, w.rect.bottom};
      open[w.screen].push_back(window);
    }
    return 0;
  });
}

// Where the controller holds window `id` of screen `screen` now; an empty rectangle when it holds none.
inline ShapeRect HeldWindowRect(vela::test::ControllerSim& sim, int screen, int id) {
  return sim.WithState([&](vela::test::SimState& state) {
    for (const vela::test::SimWindow& w : state.Part<vela::test::SimWindows>().groups[1][screen]) {
      if (w.id == id) return ShapeRect{w.rect.left, w.rect.top, w.rect.right, w.rect.bottom};
    }
    return ShapeRect{};
  });
}

}  // namespace wall_test
