// A window manager of the test's own on a wall it describes: the data folder
// is a fresh temporary one (so no ziv.ini unless the test writes it), the
// random source and the clock are fixed, and the shell is the recording fake.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "AppState.h"
#include "CWindowManager.h"
#include "FakeShell.h"
#include "TempFolder.h"

// The settings record of a uniform screen: `cols` x `rows` displays of video
// mode `mode` (22 is 1920 x 1080) with the given borders.
inline void SetUniformScreen(S_SCREEN_PARA& para, int s, int cols, int rows, int mode = 22, int lr = 0, int tb = 0) {
  para.Enable[s] = 1;
  para.PhyCols[s] = cols;
  para.PhyRows[s] = rows;
  para.DisplayMode[s] = mode;
  para.LRBorders[s] = lr;
  para.TBBorders[s] = tb;
}

inline S_SCREEN_PARA EmptyPara() {
  S_SCREEN_PARA para;
  std::memset(&para, 0, sizeof para);
  for (int& mode : para.DisplayMode) mode = 44;
  return para;
}

// The main screen in custom mode with the given column widths and row heights.
inline S_SCREEN_PARA CustomPara(const std::vector<int>& widths, const std::vector<int>& heights, int splitCols = 1,
                                int splitRows = 1) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, static_cast<int>(widths.size()), static_cast<int>(heights.size()), 42);
  std::copy(widths.begin(), widths.end(), para.CustomWidths);
  std::copy(heights.begin(), heights.end(), para.CustomHeights);
  para.LogCols = splitCols;
  para.LogRows = splitRows;
  return para;
}

class WallTest : public ::testing::Test {
 protected:
  WallTest() : data_("VELA_DATA_DIR", folder_.Path().c_str()), tz_("TZ", "UTC") {}

  void SetUp() override {
    ::tzset();
    manager_ = std::make_unique<CWindowManager>();
    // Colours 64 + 1, 64 + 2, 64 + 3, ... per channel.
    manager_->SetRandomSource([n = 0]() mutable { return ++n; });
    // 12:34:56.789 UTC.
    manager_->SetClock([] {
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(45296789));
    });
  }

  CWindowManager& wm() { return *manager_; }

  // A window on screen s with the given rectangle; selected as AddWindow leaves it.
  bool Add(int s, int id, ShapeRect r, int kind = 0) {
    WindowDescription d;
    d.name = L"Window " + std::to_wstring(id);
    d.left = r.left;
    d.top = r.top;
    d.width = r.Width();
    d.height = r.Height();
    return wm().AddWindow(0, s, kind, id, d);
  }

  void Deselect(int s) {
    for (auto& shape : *wm().GetScreenWindowShapes(0, s)) shape->m_bSelected = 0;
  }

  HStrokeWindow* Window(int s, int id) {
    int g, screen;
    HStrokeWindow* found = wm().FindWindowById(id, g, screen);
    return found && screen == s ? found : nullptr;
  }

  std::vector<int> IdsOf(int s) {
    std::vector<int> ids;
    for (auto& shape : *wm().GetScreenWindowShapes(0, s)) ids.push_back(shape->m_nWindowId);
    return ids;
  }

  // The log lines posted to the main frame, in order.
  std::vector<std::wstring> LogLines() const {
    std::vector<std::wstring> lines;
    for (const MainFrameNotice& notice : shell_.notices) lines.push_back(std::get<std::wstring>(notice.payload));
    return lines;
  }

  TempFolder folder_;
  ScopedEnv data_;
  ScopedEnv tz_;
  FakeShell shell_;
  std::unique_ptr<CWindowManager> manager_;
};
