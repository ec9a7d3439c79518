// An operator's day with the real program: VelaRemote (with its probe) under
// Xvfb against the simulated controller's populated wall, worked with the X
// server's own pointer and keyboard; each step is checked at the controller
// and on the screen. The screenshots of the steps are kept beside this
// program (road-NN.png; road-failed-NN.png for the step that failed), with
// the program's output (program.log).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ControllerSim.h"
#include "DemoWall.h"
#include "DiscoveryResponder.h"
#include "OwnNetworkNamespace.h"
#include "ProgramDriver.h"
#include "TempFolder.h"
#include "WxTestSupport.h"

using vela::test::ControllerSim;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ProgramTests"));

constexpr char kAddress[] = "127.0.0.1";
constexpr char kControllerName[] = "Lobby controller";
constexpr char kMainTitle[] = "VLRemote V1.2.3.4(admin)";

// Control ids of the log-in dialog.
constexpr int kHostList = 1160;
constexpr int kPassword = 1143;

int CountCommands(const ControllerSim& sim, const std::string& command) {
  return static_cast<int>(sim.RequestsFor(command).size());
}

bool Contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The road runs inside a network namespace of its own: the controller on
// 127.0.0.1:80, discovery's multicast on its loopback.
class OperatorDay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vela_test::InsideOwnNetworkNamespace()) return;
    ASSERT_EQ(std::system("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"), 0);
    vela::test::demo::StageDemoWall(sim);
    ASSERT_TRUE(sim.Start(80, kAddress));
    ASSERT_TRUE(discovery.Start(kAddress, kControllerName));
  }

  std::vector<std::string> ProgramEnvironment() const {
    return {"XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "VELA_DATA_DIR=" + (home / "data/Aviary-Series").string(),
            "LSAN_OPTIONS=suppressions=" VELA_LSAN_SUPPRESSIONS ":print_suppressions=0"};
  }

  ControllerSim sim;
  vela::test::DiscoveryResponder discovery;
  TempFolder home;
};

}  // namespace

TEST_F(OperatorDay, TheRoad) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  ProgramDriver program(VELA_PROGRAM_UNDER_TEST, VELA_TEST_BINARY_DIR, ProgramEnvironment(), home / "probe.socket");
  program.Start();
  vela_test::Road road(program);

  road.Step("log in by discovery", [&] {
    const std::string entry = std::string(kAddress) + " " + kControllerName;
    Control list;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      list = ProgramDriver::TopLevel(dump, "Login").FindId(kHostList);
      return Contains(list.Items(), entry);
    })) << "no stored log-in: the log-in dialog lists the controller that discovery found";
    EXPECT_GE(discovery.Answered(), 1);
    program.Screenshot("road-01-login");
    // The first entry of the list, then the password.
    program.Click(list.Rect().GetPosition() + wxPoint(40, 12));
    Control login = program.WaitForWindow("Login");
    EXPECT_EQ(login.FindId(kHostList).json["selection"].asInt(), 0);
    program.Click(login.FindId(kPassword).Centre());
    program.Type("admin");
    program.Click(login.FindId(wxID_OK).Centre());
    // The main window's title ends with the frame's own: the view in front names itself first.
    ASSERT_TRUE(program.WaitFor(
        [](const Json::Value& dump) {
          for (const Json::Value& window : dump["windows"]) {
            if (window["shown"].asBool() && window["label"].asString().ends_with(kMainTitle)) return true;
          }
          return false;
        },
        std::chrono::seconds(20)))
        << "the title names the user";
    ASSERT_EQ(CountCommands(sim, "Login"), 1);
    EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("Login")[0])["UserName"].asString(), "admin");
  });

  road.Step("close the program", [&] {
    const std::optional<int> status = program.Close(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
  });
}
