// The commands of the Maintenance and System categories and the wall's
// refresh and clear as the frame's table runs them, against the simulated
// controller without a display: each sends its request, and nothing without a
// connection or while the controller does not answer; the signal-name
// labels, factory defaults with their questions, and the controller's power
// on and off.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "CommandsOnController.h"
#include "ControllerCalls.h"
#include "ControllerPower.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"

using namespace frame_ids;
using namespace std::chrono_literals;

namespace {

// The controller's power service ("poweron", "poweroff") on the simulator's address.
class PowerService {
 public:
  explicit PowerService(const std::string& address) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    listen(fd_, 1);
    socklen_t size = sizeof local;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size);
    TheControllerPower().SetPowerCommandPort(std::to_string(ntohs(local.sin_port)));
    thread_ = std::thread([this] {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[16];
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got > 0) received_.assign(buffer, got);
      (void)!send(client, "ok", 2, MSG_NOSIGNAL);
      close(client);
    });
  }
  ~PowerService() {
    shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(fd_);
    TheControllerPower().SetPowerCommandPort("8888");
  }
  // What arrived, once the service has answered.
  std::string Received() {
    shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  int fd_;
  std::thread thread_;
  std::string received_;
};

// A command with what it must send.
struct CommandOnTheWire {
  const char* what;
  int id;
  const char* command;
  const char* members;  // JSON of members the request must carry
};

class CommandWire : public CommandsOnController, public ::testing::WithParamInterface<CommandOnTheWire> {
 protected:
  // Whether `command` was sent with at least these members.
  bool Sent(const std::string& command, const Json::Value& members) const {
    for (const Json::Value& args : ArgsSentFor(command)) {
      bool all = true;
      for (const std::string& name : members.getMemberNames()) all = all && args[name] == members[name];
      if (all) return true;
    }
    return false;
  }
};

TEST_P(CommandWire, SendsItsRequestAndNothingWithoutAConnectionOrAnAnswer) {
  const CommandOnTheWire& c = GetParam();
  Json::Value members;
  ASSERT_TRUE(Json::Reader().parse(c.members, members));
  // The factory defaults' question answered Yes; the other commands ask none.
  if (c.id == ID_REMOVE_ALL_SETTING) shell.answers = {true};
  EXPECT_TRUE(Command(c.id)) << "in the table";
  EXPECT_TRUE(Sent(c.command, members)) << c.what;
  shell.messages.clear();
  shell.answers.clear();

  // A call that comes back late, empty: the controller counts as not answering
  // until one is answered, and the command waits for nothing.
  ControllerCalls& calls = ControllerCalls::Instance();
  calls.Run([] {
    std::this_thread::sleep_for(ControllerCalls::kAnswerLate + 100ms);
    return 0;
  });
  ASSERT_TRUE(calls.NotAnswering());
  sim.ClearRequests();
  Command(c.id);
  EXPECT_TRUE(sim.Requests().empty()) << c.what;
  EXPECT_TRUE(shell.messages.empty()) << "a line in the output pane, no message box";
  calls.Run([] { return 1; });

  TheAppState().ConnectedFlag = 0;
  Command(c.id);
  EXPECT_TRUE(sim.Requests().empty()) << c.what;
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandWire,
    ::testing::Values(
        CommandOnTheWire{"refresh", ID_MODAL_REFRESH, "RefreshModal", R"({"ScreenGroup":1,"IsCloudScreen":0})"},
        CommandOnTheWire{"clear", ID_MODAL_CLEAR, "CloseWindow",
                         R"({"ScreenGroup":1,"WindowId":-1,"IsCloudScreen":0})"},
        CommandOnTheWire{"screens on", ID_BUTTON_TURNON_DISPLAY, "ScreenCtrl", R"({"ScreenGroup":1,"Control":"On"})"},
        CommandOnTheWire{"screens off", ID_BUTTON_TURNOFF_DISPLAY, "ScreenCtrl",
                         R"({"ScreenGroup":1,"Control":"Off"})"},
        CommandOnTheWire{"labels shown", ID_CAP_DISPLAY, "CaptionCtrl", R"({})"},
        CommandOnTheWire{"labels size up", ID_CAP_FONTSIZE_INC, "CaptionCtrl", R"({"Control":"IncSize"})"},
        CommandOnTheWire{"labels size down", ID_CAP_FONTSIZE_DEC, "CaptionCtrl", R"({"Control":"DecSize"})"},
        CommandOnTheWire{"factory defaults", ID_REMOVE_ALL_SETTING, "RemoveAllSettings", R"({})"}),
    [](const ::testing::TestParamInfo<CommandOnTheWire>& info) { return std::to_string(info.param.id); });

class MaintenanceCommands : public CommandsOnController {
 protected:
  // The texts of the questions asked, and of the other message boxes, in order.
  std::vector<std::wstring> Boxes(bool questions) const {
    std::vector<std::wstring> texts;
    for (const FakeShell::Box& box : shell.boxes) {
      if (box.question == questions) texts.push_back(box.text);
    }
    return texts;
  }
};

TEST_F(MaintenanceCommands, TheSignalNameSwitchShowsAndHidesTheLabelsInTurn) {
  const bool shownBefore = cards_.IsCaptionShown();
  Command(ID_CAP_DISPLAY);
  Command(ID_CAP_DISPLAY);
  const std::vector<Json::Value> sent = ArgsSentFor("CaptionCtrl");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["Control"], shownBefore ? "Hide" : "Show");
  EXPECT_EQ(sent[1]["Control"], shownBefore ? "Show" : "Hide");
  EXPECT_EQ(cards_.IsCaptionShown(), shownBefore);
}

TEST_F(MaintenanceCommands, FactoryDefaultsAskFirstAndTellTheOutcome) {
  // No: nothing is sent.
  shell.answers = {false};
  Command(ID_REMOVE_ALL_SETTING);
  EXPECT_EQ(Boxes(true), (std::vector<std::wstring>{LoadResString(292)}));
  EXPECT_TRUE(sim.RequestsFor("RemoveAllSettings").empty());

  // Yes: outside FTP mode the operator is told to restart the program.
  shell.boxes.clear();
  shell.answers = {true};
  Command(ID_REMOVE_ALL_SETTING);
  EXPECT_EQ(sim.RequestsFor("RemoveAllSettings").size(), 1u);
  EXPECT_EQ(Boxes(false), (std::vector<std::wstring>{LoadResString(293)}));

  // A refusal is reported as the controller gave it, not as a success.
  shell.boxes.clear();
  shell.answers = {true};
  sim.Script("RemoveAllSettings", {.body = R"({"Status":"Error","Message":"Busy restoring"})"});
  Command(ID_REMOVE_ALL_SETTING);
  EXPECT_EQ(Boxes(false), (std::vector<std::wstring>{L"Busy restoring"}));

  // Without the right on users: "No operation permissions!" and nothing asked.
  shell.boxes.clear();
  TheAppState().userRole.UserManage = 0;
  sim.ClearRequests();
  Command(ID_REMOVE_ALL_SETTING);
  EXPECT_EQ(Boxes(false), (std::vector<std::wstring>{LoadResString(288)}));
  EXPECT_TRUE(Boxes(true).empty());
  EXPECT_TRUE(sim.RequestsFor("RemoveAllSettings").empty());
}

TEST_F(MaintenanceCommands, FactoryDefaultsInFtpModeOfferToRestartTheController) {
  TheAppState().FTP_TRANSFER_FLAG = 1;
  shell.WriteProfileString(L"HostIp", std::wstring(sim.Address().begin(), sim.Address().end()));
  PowerService power(sim.Address());
  shell.answers = {true, true};
  Command(ID_REMOVE_ALL_SETTING);
  EXPECT_EQ(sim.RequestsFor("RemoveAllSettings").size(), 1u);
  EXPECT_EQ(Boxes(true), (std::vector<std::wstring>{LoadResString(292), LoadResString(523)}));
  EXPECT_EQ(power.Received(), "poweron");
  EXPECT_TRUE(Boxes(false).empty());
}

TEST_F(MaintenanceCommands, PowerOnWakesTheControllerByItsAddress) {
  ASSERT_TRUE(TheControllerPower().SetMacAddress(L"00_11_22_33_44_55"));
  // The wake-up goes to a receiver of the test's own on loopback, not to the LAN.
  const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, sim.Address().c_str(), &local.sin_addr);
  ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  socklen_t size = sizeof local;
  getsockname(receiver, reinterpret_cast<sockaddr*>(&local), &size);
  TheControllerPower().SetWakeOnLanDestination(sim.Address(), std::to_string(ntohs(local.sin_port)));
  timeval wait{3, 0};
  setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

  Command(ID_DEV_POWER_ON);
  unsigned char packet[256];
  const ssize_t got = recv(receiver, packet, sizeof packet, 0);
  close(receiver);
  TheControllerPower().SetWakeOnLanDestination("255.255.255.255", "7");
  ASSERT_EQ(got, 108);
  EXPECT_EQ(packet[0], 0xFF);
  EXPECT_EQ(packet[6], 0x00);
  EXPECT_EQ(packet[11], 0x55);
}

TEST_F(MaintenanceCommands, ShutDownSwitchesTheControllerOffThenEndsTheSession) {
  std::size_t shutDownsAtTheEnd = 0;
  frame.onEndSession = [&] { shutDownsAtTheEnd = sim.RequestsFor("ShutDown").size(); };
  Command(ID_DEV_POWER_OFF);
  EXPECT_EQ(sim.RequestsFor("ShutDown").size(), 1u);
  EXPECT_EQ(frame.sessionEnds, 1);
  EXPECT_EQ(shutDownsAtTheEnd, 1u) << "the session ends after the controller was told";

  // In FTP device mode the power service switches it off once the session has ended.
  TheAppState().FTP_TRANSFER_FLAG = 1;
  shell.WriteProfileString(L"HostIp", std::wstring(sim.Address().begin(), sim.Address().end()));
  PowerService power(sim.Address());
  sim.ClearRequests();
  frame.onEndSession = nullptr;
  Command(ID_DEV_POWER_OFF);
  EXPECT_EQ(frame.sessionEnds, 2);
  EXPECT_EQ(power.Received(), "poweroff");
  EXPECT_TRUE(sim.RequestsFor("ShutDown").empty());

  // Not while the controller does not answer: the session stays.
  TheAppState().FTP_TRANSFER_FLAG = 0;
  ControllerCalls& calls = ControllerCalls::Instance();
  calls.Run([] {
    std::this_thread::sleep_for(ControllerCalls::kAnswerLate + 100ms);
    return 0;
  });
  Command(ID_DEV_POWER_OFF);
  calls.Run([] { return 1; });
  EXPECT_TRUE(sim.RequestsFor("ShutDown").empty());
  EXPECT_EQ(frame.sessionEnds, 2);
}

}  // namespace
