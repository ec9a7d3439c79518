// The windows on the wall as Vela_GetWindowList reports them, in a form that
// whole lists can be compared in, and the windows the tests open.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "VelaDll.h"

namespace vela::test {

// One window as the list reports it; enough to compare whole lists.
struct Shown {
  int id;
  int isLocal;
  int videoId;
  std::string url;
  // Left, top, right and bottom, in the order RectOf produces.
  std::vector<int> rect;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this operator through the namespace and prints windows readably when a
// comparison fails.
inline std::ostream& operator<<(std::ostream& out, const Shown& w) {
  out << "{id " << w.id << (w.isLocal ? " video " + std::to_string(w.videoId) : " url " + w.url) << " rect";
  for (int edge : w.rect) out << ' ' << edge;
  return out << '}';
}

struct WallWindows {
  std::vector<Shown> main, left, right;
  bool operator==(const WallWindows&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WallWindows& wall) {
  // The first element spells out std::pair so that the list's type can be deduced; the others are
  // converted to it.
  for (const auto& [name, list] : {std::pair{"main", &wall.main}, {"left", &wall.left}, {"right", &wall.right}}) {
    out << name << ':';
    for (const Shown& w : *list) out << ' ' << w;
    out << '\n';
  }
  return out;
}

// Takes over the list: the entries are copied and the memory is released, so the caller must not
// use the pointer again.
inline std::vector<Shown> ShownOf(S_WINDOW_INFO* list, int count) {
  std::vector<Shown> shown;
  for (int i = 0; i < count; ++i) {
    const S_WINDOW_INFO& w = list[i];
    shown.push_back({w.WindowId, w.IsLocal, w.VideoId, w.Url, {w.WindowRect, w.WindowRect + 4}});
  }
  Vela_FreeWindowList(list);
  return shown;
}

inline WallWindows ListWindows(int screenGroup = 1) {
  // An empty list leaves its pointer as it was. It must start as null, because ShownOf passes it
  // to Vela_FreeWindowList in any case.
  S_WINDOW_INFO *main = nullptr, *left = nullptr, *right = nullptr;
  int mainCount = -1, leftCount = -1, rightCount = -1;
  EXPECT_EQ(Vela_GetWindowList(screenGroup, &main, &mainCount, &left, &leftCount, &right, &rightCount), 1);
  return {ShownOf(main, mainCount), ShownOf(left, leftCount), ShownOf(right, rightCount)};
}

inline S_WINDOW_PARA LocalWindow(int id, int videoId, std::vector<int> rect) {
  S_WINDOW_PARA window;
  // Clears everything not set below, including Url and the stream fields.
  std::memset(&window, 0, sizeof window);
  window.Type = 1;
  window.VideoId = videoId;
  window.WindowId = id;
  std::snprintf(window.VideoName, sizeof window.VideoName, "Input %d", videoId);
  std::snprintf(window.WindowName, sizeof window.WindowName, "Window %d", id);
  // Copies without a length check, so rect must not hold more than four values.
  std::copy(rect.begin(), rect.end(), window.WindowRect);
  return window;
}

inline S_WINDOW_PARA StreamWindow(int id, const char* url, std::vector<int> rect) {
  S_WINDOW_PARA window = LocalWindow(id, 0, rect);
  window.Type = 0;
  // The address must fit into Url with its terminating zero.
  std::strcpy(window.Url, url);
  window.TransferMode = 1;
  window.VideoWidth = 1280;
  window.VideoHeight = 720;
  return window;
}

inline std::vector<int> RectOf(const S_WINDOW_RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace vela::test
