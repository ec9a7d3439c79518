// The main frame in the test's own process, after a real log-in to the
// simulated controller: the program's shell services with their settings in a
// folder of the test's own (message boxes and questions recorded and answered
// here), stand-in views, viewers and panes attached.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>
#include <wx/weakref.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "ControllerSim.h"
#include "FrameFakes.h"
#include "LoginRules.h"
#include "Md5Digest.h"
#include "TempFolder.h"
#include "WxShellServices.h"
#include "WxTestSupport.h"

// The program's shell services, but message boxes and questions do not wait
// for a user: they are recorded, and questions answered from `answers` (No
// when they run out).
class RecordingShell : public WxShellServices {
 public:
  explicit RecordingShell(const std::filesystem::path& settingsFile)
      : WxShellServices(std::make_unique<platform::SettingsStore>(settingsFile)) {
    InstallShellServices(this);
  }
  ~RecordingShell() override { InstallShellServices(nullptr); }

  void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
  void ShowMessageBox(const std::wstring& text, MessageIcon) override { messages.push_back(text); }
  bool AskYesNo(const std::wstring& text, MessageIcon) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::wstring> messages;
  std::vector<std::wstring> questions;
  std::deque<bool> answers;
};

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheAppState() = AppState();
    ASSERT_TRUE(sim.Start(80)) << "port 80 on a loopback address is needed";
    host = Wide(sim.Address());
    shell.WriteProfileString(L"HostIp", host);
    AddSimUser("op", "op", /*background=*/false, /*osdText=*/true);
    ASSERT_EQ(ConnectAndLogIn(host, L"admin", L"admin"), LoginVerdict::kLoggedIn);
    RecordSession(host, L"admin", L"admin", L"");
    sim.ClearRequests();
  }

  void TearDown() override {
    CloseFrame();
    Vela_DisConnect();
    sim.Stop();
    TheAppState() = AppState();
  }

  // A user of the simulated controller with all rights but the two named.
  void AddSimUser(const std::string& name, const std::string& password, bool background, bool osdText) {
    sim.WithState([&](vela::test::SimState& state) {
      vela::test::SimUser user = state.users.users.at("admin");
      user.passwordMd5 = CMd5Digest::HashToHex(password.data(), static_cast<std::uint32_t>(password.size()));
      user.rights["Role"] = 1;
      user.rights["Background"] = background ? 1 : 0;
      user.rights["OsdText"] = osdText ? 1 : 0;
      state.users.users[name] = user;
    });
  }

  // The views of the notebook: stand-ins that record what the frame asks of them.
  static GroupViewPage MakeFakeView(wxWindow* notebook, int g) {
    auto* view = new FakeGroupView(notebook, g);
    return GroupViewPage{view, view};
  }

  CMainFrame* MakeFrame(CMainFrame::ViewFactory makeView = MakeFakeView) {
    frame = new CMainFrame(
        MainFrameTitle(TheAppState().loginName),
        [this]() -> std::optional<LoginDialogResult> {
          ++loginDialogs;
          if (!nextLogin) return std::nullopt;
          // The log-in dialog logs in before it ends with OK.
          if (ConnectAndLogIn(host, nextLogin->user, nextLogin->password) != LoginVerdict::kLoggedIn) {
            return std::nullopt;
          }
          return nextLogin;
        },
        std::move(makeView));
    frame->AttachSourceViewer(&sources);
    frame->AttachModalViewer(&modals);
    frame->AttachCameraViewer(&cameras);
    frame->AttachPreviewPane(&preview);
    frame->AttachPropertiesPane(&properties);
    frame->SetSize(1280, 800);
    shell.SetMainFrame(frame);
    frame->Show();
    return frame;
  }

  // What start-up does once the frame is there.
  void StartSession() {
    frame->LoadAfterLogin();
    frame->UpdateRibbonCategories(false, false);
    frame->StartKeepAliveTimer();
  }

  void CloseFrame() {
    if (!frame) return;
    frame->Destroy();
    vela_test::PumpUntil([this] { return !frame; });
  }

  void Command(int id) {
    wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(id));
    frame->ProcessWindowEvent(command);
  }

  FakeGroupView* View(int g = 0) const { return dynamic_cast<FakeGroupView*>(frame->ViewInSlot(g)); }

  // The commands asked of the controller, in order; files as "GET <path>" or "POST <path>".
  std::vector<std::string> RequestNames() const {
    std::vector<std::string> names;
    for (const vela::test::RecordedRequest& request : sim.Requests()) {
      std::string command = vela::test::CommandOf(request);
      names.push_back(command.empty() ? request.method + " " + request.target : command);
    }
    return names;
  }

  // Whether a command was sent with at least these members.
  bool Sent(const std::string& command, const Json::Value& members) const {
    for (const vela::test::RecordedRequest& request : sim.RequestsFor(command)) {
      const Json::Value args = vela::test::ArgsOf(request);
      bool all = true;
      for (const std::string& name : members.getMemberNames()) all = all && args[name] == members[name];
      if (all) return true;
    }
    return false;
  }

  TempFolder home;
  RecordingShell shell{home / "VelaRemote.ini"};
  vela::test::ControllerSim sim;
  std::wstring host;
  wxWeakRef<CMainFrame> frame;
  std::optional<LoginDialogResult> nextLogin;
  int loginDialogs = 0;

  FakeSourceViewer sources;
  FakeModalViewer modals;
  FakeCameraViewer cameras;
  FakePreviewPane preview;
  FakePropertiesPane properties;
};
