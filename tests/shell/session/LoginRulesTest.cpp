// Start-up's log-in, without a display.
#include "LoginRules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "AppState.h"
#include "ControllerSim.h"
#include "FakeShell.h"

using vela::test::ControllerSim;

TEST(MainFrame, TitleNamesProgramVersionAndUser) { EXPECT_EQ(MainFrameTitle(L"admin"), L"VLRemote V1.2.3.4(admin)"); }

// The controller is simulated on a real socket, while the session lives in the process-wide
// TheAppState(), so both ends of each test have to put that state back for the next one.
class StartupLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When this assertion fails, gtest skips the test body but still runs TearDown.
    ASSERT_TRUE(sim.Start(80)) << "port 80 on a loopback address is needed";
    TheAppState() = AppState();
  }
  void TearDown() override {
    // Disconnects while sim still exists, since the members are destroyed only after TearDown.
    Vela_DisConnect();
    TheAppState() = AppState();
  }

  // The dialog stand-in: counts its runs and answers as told.
  std::function<std::optional<LoginDialogResult>()> Dialog(std::optional<LoginDialogResult> answer) {
    // The answer is copied into the lambda but the counter is reached through this, so the
    // callable must not outlive the fixture. An answer of nullopt plays a cancelled dialog.
    return [this, answer] {
      ++dialogRuns;
      return answer;
    };
  }

  void StoreAutoLogin(const std::wstring& host, const std::wstring& password) {
    shell.settings[L"AutoLogin"] = L"1";
    shell.settings[L"HostIp"] = host;
    shell.settings[L"LoginName"] = L"admin";
    shell.settings[L"Password"] = password;
  }

  // Widens char by char, which is enough for the plain ASCII of an address.
  std::wstring SimHost() const { return std::wstring(sim.Address().begin(), sim.Address().end()); }

  ControllerSim sim;
  FakeShell shell;
  int dialogRuns = 0;
};

TEST_F(StartupLoginTest, StoredLogInOpensTheSessionWithoutTheDialog) {
  sim.WithState([](vela::test::SimState& state) { state.users.deviceMode = 4; });
  StoreAutoLogin(SimHost(), L"admin");
  // The first argument is this PC's own address. It differs from the simulator's, hence
  // g_bHostIsLocal 0 below. The nullopt answer would make start-up fail if the dialog were needed.
  ASSERT_TRUE(StartupLogin(L"10.9.9.9", Dialog(std::nullopt)));
  EXPECT_EQ(dialogRuns, 0);
  EXPECT_TRUE(shell.messages.empty());
  const AppState& state = TheAppState();
  EXPECT_EQ(state.ConnectedFlag, 1);
  EXPECT_EQ(state.loginName, L"admin");
  EXPECT_EQ(state.password, L"admin");
  EXPECT_EQ(state.FTP_TRANSFER_FLAG, 1) << "device mode 4 moves files by FTP";
  EXPECT_EQ(state.g_bHostIsLocal, 0);
}

TEST_F(StartupLoginTest, UnreachableHostIsReportedOnceThenTheDialog) {
  // An address of 127/8 where nothing listens: the connection is refused.
  StoreAutoLogin(L"127.0.0.3", L"admin");
  ASSERT_TRUE(StartupLogin(L"", Dialog(LoginDialogResult{SimHost(), L"admin", L"admin"})));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Connect host error!"});
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_EQ(TheAppState().ConnectedFlag, 1);
}

TEST_F(StartupLoginTest, WrongStoredPasswordGoesStraightToTheDialog) {
  StoreAutoLogin(SimHost(), L"wrong");
  EXPECT_FALSE(StartupLogin(L"", Dialog(std::nullopt))) << "the dialog was cancelled";
  // A refusal by a reachable controller raises no message box, unlike a refused connection.
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_EQ(TheAppState().ConnectedFlag, 0);
}

TEST_F(StartupLoginTest, WithoutAutoLoginOnlyTheDialogLogsIn) {
  StoreAutoLogin(SimHost(), L"admin");
  shell.settings[L"AutoLogin"] = L"0";
  // The password "pw" differs from the stored "admin", so finding it in the state shows that the
  // dialog's answer was recorded and not the settings.
  ASSERT_TRUE(StartupLogin(SimHost(), Dialog(LoginDialogResult{SimHost(), L"admin", L"pw"})));
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_TRUE(sim.RequestsFor("Login").empty()) << "the dialog logs in, not start-up";
  EXPECT_EQ(TheAppState().password, L"pw");
  EXPECT_EQ(TheAppState().g_bHostIsLocal, 1) << "the host is this PC's own address";
}

TEST(HostIsLocal, ComparesTheAddressText) {
  struct Case {
    const wchar_t* local;
    const wchar_t* host;
    int expected;
  };
  for (const Case& c : {Case{L"10.0.0.5", L"10.0.0.5", 1}, Case{L"10.0.0.5", L"010.0.0.5", 0}, Case{L"", L"", 0},
                        Case{L"10.0.0.5", L"10.0.0.6", 0}}) {
    RecordSession(c.host, L"u", L"p", c.local);
    EXPECT_EQ(TheAppState().g_bHostIsLocal, c.expected) << c.local << " / " << c.host;
  }
  TheAppState() = AppState();
}

TEST(DeviceMode, EachLogInDecidesTheFtpFlag) {
  // The modes are ordered so that the flag goes 1, 0, 1, 0. A flag that was set once and never
  // cleared would fail at mode 1.
  for (auto [mode, flag] : {std::pair{4, 1}, std::pair{1, 0}, std::pair{2, 1}, std::pair{0, 0}}) {
    S_USER_ROLE rights{};
    rights.DeviceMode = mode;
    TheAppState().TakeLoginRights(rights);
    EXPECT_EQ(TheAppState().FTP_TRANSFER_FLAG, flag) << "device mode " << mode;
  }
  TheAppState() = AppState();
}

TEST_F(StartupLoginTest, AboutBoxShowsTheControllersVersionOnlyWhileConnected) {
  AboutTexts offline = MakeAboutTexts();
  EXPECT_EQ(offline.caption, L"About VLRemote");
  EXPECT_FALSE(offline.showTexts);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});

  ASSERT_EQ(ConnectAndLogIn(SimHost(), L"admin", L"admin"), LoginVerdict::kLoggedIn);
  TheAppState().ConnectedFlag = 1;
  // The four numbers are joined with dots after a "V", so [3,1,0,7] becomes V3.1.0.7.
  sim.Script("GetVersion", {.body = R"({"Version":[3,1,0,7]})"});
  AboutTexts online = MakeAboutTexts();
  EXPECT_TRUE(online.showTexts);
  EXPECT_EQ(online.program, L"VLRemote V1.2.3.4");
  EXPECT_EQ(online.server, L"Server version: V3.1.0.7");
  sim.Script("GetVersion", {.status = 500});
  EXPECT_EQ(MakeAboutTexts().server, L"Server version: ") << "nothing is appended when the query fails";
}
