// The wall views on the screen as after a log-in: the simulated wall
// (SimulatedWall.h), the window manager and the card manager loaded from it,
// and a plain frame holding the screen group's page (CChildFrame) with its main
// view and drawing views, as the main frame would hand them their shape lists.
// The shell records message boxes and notices.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "CChildFrame.h"
#include "CHDrawView.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"
#include "ControllerSession.h"
#include "ControllerSim.h"
#include "DataFolder.h"
#include "FakeShell.h"
#include "RealPointer.h"
#include "SimulatedWall.h"
#include "WxTestSupport.h"
#include "platform/IniFile.h"

namespace wall_test {

class WallOnScreen : public ::testing::Test {
 protected:
  void SetUp() override { SetUpWall({}); }

  // The wall with these windows open on the controller, shown at `zoomRatio` percent.
  void SetUpWall(const std::vector<OpenWindow>& windows, int zoomRatio = 20) {
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    ConfigureSimulatedWall(sim, windows);
    LogInAsAdmin(sim);
    ASSERT_FALSE(HasFatalFailure());
    CreateDataFolders();
    S_SCREEN_PARA para;
    ASSERT_EQ(Vela_GetScreenPara(1, &para), 1);
    ASSERT_TRUE(TheWindowManager().SetScreenGroup(0, para));
    TheWindowManager().LoadWindowList(0);
    TheCardManager().ReloadVideoTree();
    TheCardManager().LoadVoList();
    bool inputsChanged, othersChanged;
    TheCardManager().LoadActiveVideo(inputsChanged, othersChanged);
    // The settings file outlives each test: side views start hidden in every one.
    platform::WriteIniInt(SettingsFilePath(), ScreenGroupSection(0), kZoomRatioKey, zoomRatio);
    platform::WriteIniInt(SettingsFilePath(), ScreenGroupSection(0), kShowLeftScreenKey, 0);
    platform::WriteIniInt(SettingsFilePath(), ScreenGroupSection(0), kShowRightScreenKey, 0);

    frame = new wxFrame(nullptr, wxID_ANY, "Wall", wxPoint(0, 0), wxSize(1400, 900));
    frame->CreateStatusBar();
    page = new CChildFrame(frame);
    frame->Show();
    view = page->GetView();
    view->SetScreenGroup(0);
    HandShapes();
    vela_test::PumpUntil([&] { return main()->IsShownOnScreen(); });
    RealPointer::Settle(std::chrono::milliseconds(200));
    sim.ClearRequests();
    shell.notices.clear();
  }

  // What the main frame does when it loads the group.
  void HandShapes() {
    CWindowManager& wm = TheWindowManager();
    for (CHDrawView* drawing : {view->GetMainDrawView(), view->GetLeftDrawView(), view->GetRightDrawView()}) {
      drawing->SetWindowShapes(wm.GetScreenWindowShapes(0, drawing->Kind()));
      drawing->SetMatrixMode(wm.GetMatrixMode(0) != 0);
    }
  }

  void TearDown() override {
    if (frame) frame->Destroy();
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    TheWindowManager().ReleaseAll();
    TheWindowManager().SetShowDate(0, true, 0);
    TheWindowManager().SetMatrixMode(0, true, 0);
    Disconnect(sim);
    TheAppState() = AppState{};
  }

  CHDrawView* main() const { return view->GetMainDrawView(); }
  CHDrawView* left() const { return view->GetLeftDrawView(); }

  // Where a drawing view lies in the main view's client area, as the user sees it.
  wxRect Placed(CHDrawView* drawing) const {
    return wxRect(view->ScreenToClient(drawing->GetScreenPosition()), drawing->GetSize());
  }

  // A point of a drawing view on the screen.
  static wxPoint OnScreen(CHDrawView* drawing, wxPoint client) { return drawing->ClientToScreen(client); }

  // The arguments of every request for `command`, in the order sent.
  std::vector<Json::Value> ArgsSentFor(const std::string& command) const {
    std::vector<Json::Value> args;
    for (const auto& request : sim.RequestsFor(command)) args.push_back(vela::test::ArgsOf(request));
    return args;
  }

  // The names of the commands sent, in order.
  std::vector<std::string> CommandsSent() const {
    std::vector<std::string> names;
    for (const auto& request : sim.Requests()) names.push_back(vela::test::CommandOf(request));
    return names;
  }

  std::vector<int> NoticeCodes() const {
    std::vector<int> codes;
    for (const MainFrameNotice& notice : shell.notices) codes.push_back(notice.code);
    return codes;
  }

  HStrokeWindow* Window(int screen, int id) {
    int g, s;
    HStrokeWindow* found = TheWindowManager().FindWindowById(id, g, s);
    return found && s == screen ? found : nullptr;
  }

  FakeShell shell;
  vela::test::ControllerSim sim;
  wxFrame* frame = nullptr;
  CChildFrame* page = nullptr;
  CVelaRemoteView* view = nullptr;
};

}  // namespace wall_test
