// What the viewer window tests share: a top-level frame of their own holding
// the window under test, shown on the Xvfb screen, the X pointer, and
// screenshots kept beside the test program.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <chrono>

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
