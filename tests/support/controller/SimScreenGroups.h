// The simulated controller's screen groups: their settings as
// "SetScrGroupSettings" sends them, the switch states and brightness of their
// displays, and the grid of display cells that windows are placed on.
#pragma once

#include <json/value.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "SimState.h"

namespace vela::test {

inline constexpr int kSimScreenGroups = 4;
// Screen kinds: 0 main, 1 display-back, 2 left, 3 right independent, 5 cloud.
inline constexpr int kCloudScreen = 5;
// Every display of the simulated wall shows 1920 x 1080 (video mode 44).
inline constexpr int kSimDisplayWidth = 1920;
inline constexpr int kSimDisplayHeight = 1080;
inline constexpr int kCustomDisplayMode = 42;

struct SimRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SimRect&) const = default;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Touching edges do not overlap.
  bool Overlaps(const SimRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The display cells of one screen in wall units: column c spans
// colStarts[c] .. colStarts[c + 1].
struct SimScreenGrid {
  std::vector<int> colStarts;
  std::vector<int> rowStarts;

  bool Empty() const { return colStarts.size() < 2 || rowStarts.size() < 2; }
  int Cols() const { return static_cast<int>(colStarts.size()) - 1; }
  int Rows() const { return static_cast<int>(rowStarts.size()) - 1; }
  SimRect Cell(int col, int row) const { return {colStarts[col], rowStarts[row], colStarts[col + 1], rowStarts[row + 1]}; }
  SimRect Whole() const { return {0, 0, colStarts.back(), rowStarts.back()}; }
  int ColAt(int x) const;  // the column holding x (clamped to the grid)
  int RowAt(int y) const;
};

struct SimScreenControl {
  bool screensOn = true;
  bool showBgPic = false;
  bool showDate = false;
  bool matrixMode = false;
  int stopOsd = 0;
  int backgroundLoads = 0;  // "LoadBGImage" commands received
  // Red, blue, green by (screen, display).
  std::map<std::pair<int, int>, std::array<int, 3>> brightness;
};

struct SimScreenGroups {
  SimScreenGroups();
  // Group number from 1 to 4 -> the settings members as the controller keeps
  // them (every member of "SetScrGroupSettings" but "Command" and "ScreenGroup").
  std::map<int, Json::Value> settings;
  std::map<int, SimScreenControl> control;
};

bool IsSimScreenGroup(int group);
// The cells of screen `screenType` of `group`; empty when that screen is not in use.
SimScreenGrid ScreenGridOf(SimState& state, int group, int screenType);

}  // namespace vela::test
