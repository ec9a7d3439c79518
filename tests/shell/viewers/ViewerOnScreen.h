// What the viewer window tests share: a top-level frame of their own holding
// the window under test, shown on the Xvfb screen, the X pointer, and
// screenshots kept beside the test program.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "RealPointer.h"
#include "WxTestSupport.h"

// Shows `window`'s frame at a fixed place and waits until it is on the screen.
inline void ShowFrame(wxFrame* frame) {
  frame->SetPosition(wxPoint(40, 40));
  frame->Show();
  ASSERT_TRUE(vela_test::PumpUntil([&] { return frame->IsShownOnScreen(); }));
  RealPointer::Settle(std::chrono::milliseconds(300));
}

// A frame of `size` holding one child made by `make(frame)`, which fills it.
template <class Window, class Make>
Window* HostInFrame(wxFrame*& frame, wxSize size, Make&& make) {
  frame = new wxFrame(nullptr, wxID_ANY, "viewer", wxDefaultPosition, size);
  Window* window = make(frame);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(window, 1, wxEXPAND);
  frame->SetSizer(sizer);
  frame->Layout();
  return window;
}

inline wxString ScreenshotPath(const char* name) { return wxString(VELA_TEST_BINARY_DIR "/") + name + ".png"; }

// Clicks a tool of the bar. The tools are found on the screen: runs of
// columns that differ from the bar's background, closer than 8 pixels
// joined (the words of one label), the n-th run being the n-th tool.
inline void ClickTool(RealPointer& pointer, wxToolBar* tools, int id) {
  const wxImage bar = vela_test::GrabWindow(tools);
  const int y0 = bar.GetHeight() / 4, y1 = bar.GetHeight() * 3 / 4;
  auto differs = [&](int x) {
    for (int y = y0; y < y1; ++y) {
      const int d = std::abs(bar.GetRed(x, y) - bar.GetRed(1, 1)) + std::abs(bar.GetGreen(x, y) - bar.GetGreen(1, 1)) +
                    std::abs(bar.GetBlue(x, y) - bar.GetBlue(1, 1));
      if (d > 40) return true;
    }
    return false;
  };
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < bar.GetWidth(); ++x) {
    if (!differs(x)) continue;
    if (!runs.empty() && x - runs.back().second < 8) {
      runs.back().second = x;
    } else {
      runs.emplace_back(x, x);
    }
  }
  const int index = tools->GetToolPos(id);
  ASSERT_GE(index, 0);
  ASSERT_LT(index, static_cast<int>(runs.size()));
  const int x = (runs[index].first + runs[index].second) / 2;
  pointer.ClickAt(tools->ClientToScreen(wxPoint(x, bar.GetHeight() / 2)));
}
