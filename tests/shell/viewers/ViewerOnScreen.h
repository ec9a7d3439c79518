// What the viewer window tests share: ViewerWorld's controller with a
// top-level frame of the test's own holding the window under test, shown on
// the Xvfb screen, the main frame's hooks recorded, the X pointer, toolbar
// clicks, and screenshots kept beside the test program.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "RealPointer.h"
#include "RecordingFrame.h"
#include "ViewerWorld.h"
#include "WxTestSupport.h"
#include "WxTreeStructure.h"

template <class Window>
class ViewerOnScreen : public ViewerWorld {
 protected:
  // Makes the window (make(parent)) filling a frame of `size` and shows it at a fixed place.
  template <class Make>
  void ShowInFrame(wxSize size, Make&& make) {
    host = new wxFrame(nullptr, wxID_ANY, "viewer", wxPoint(40, 40), size);
    window = make(host);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    host->SetSizer(sizer);
    host->Layout();
    host->Show();
    ASSERT_TRUE(vela_test::PumpUntil([&] { return host->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(300));
  }

  void TearDown() override {
    if (host) host->Destroy();
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    ViewerWorld::TearDown();
  }

  RecordingFrame frame;
  wxFrame* host = nullptr;
  Window* window = nullptr;
  RealPointer pointer;
};

// A tree window's items below `parent` as "label|image", with "|data in hex"
// when asked, indented by depth.
inline std::vector<std::wstring> WindowTreeLines(const wxTreeCtrl& tree, const wxTreeItemId& parent, bool withData,
                                                 int depth = 0) {
  std::vector<std::wstring> lines;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId id = tree.GetFirstChild(parent, cookie); id.IsOk(); id = tree.GetNextChild(parent, cookie)) {
    std::wstring line = std::wstring(depth * 2, L' ') + tree.GetItemText(id).ToStdWstring() + L"|" +
                        std::to_wstring(tree.GetItemImage(id));
    if (withData) {
      wchar_t data[16];
      std::swprintf(data, 16, L"|%x", static_cast<unsigned>(GetTreeItemValue(tree, id)));
      line += data;
    }
    lines.push_back(line);
    for (const std::wstring& child : WindowTreeLines(tree, id, withData, depth + 1)) lines.push_back(child);
  }
  return lines;
}

inline wxString ScreenshotPath(const char* name) { return wxString(VELA_TEST_BINARY_DIR "/") + name + ".png"; }

// Clicks a tool of the bar. Buttons are found on the screen: runs of columns
// that differ from the bar's background, closer than 8 pixels joined (the
// words of one label), at least 4 pixels wide (separators are thinner), left
// out where a control of the bar stands; the n-th button is the n-th run.
inline void ClickTool(RealPointer& pointer, wxToolBar* tools, int id) {
  const wxImage bar = vela_test::GrabWindow(tools);
  std::vector<wxRect> controls;
  for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    if (tool->IsControl()) controls.push_back(tool->GetControl()->GetRect());
  }
  const int y0 = bar.GetHeight() / 4, y1 = bar.GetHeight() * 3 / 4;
  auto differs = [&](int x) {
    for (const wxRect& control : controls) {
      if (x >= control.x - 2 && x <= control.GetRight() + 2) return false;
    }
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
  std::erase_if(runs, [](const auto& run) { return run.second - run.first < 4; });
  std::size_t run = 0;
  for (int i = 0; i < static_cast<int>(tools->GetToolsCount()); ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(i);
    if (tool->IsSeparator() || tool->IsControl()) continue;
    ASSERT_LT(run, runs.size()) << "tool " << id << " is not on the bar";
    if (CommandOfWxId(tool->GetId()) == id) {
      const int x = (runs[run].first + runs[run].second) / 2;
      pointer.ClickAt(tools->ClientToScreen(wxPoint(x, bar.GetHeight() / 2)));
      return;
    }
    ++run;
  }
  ADD_FAILURE() << "no tool " << id;
}
