// The log-in dialog driven as a user would, inside a network namespace of the
// test's own (so discovery really goes through the multicast group), against
// the simulated controller on 127.0.0.1:80.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "AppState.h"
#include "CDialogHostList.h"
#include "ControllerSim.h"
#include "FakeShell.h"
#include "IpAddressCtrl.h"
#include "LoginRules.h"
#include "OwnNetworkNamespace.h"
#include "WxTestSupport.h"
#include "resources/StringTable.h"

using vela::test::ControllerSim;
using vela_test::Click;
using vela_test::PumpUntil;

namespace {

// Controllers on the LAN: they hear the discovery request in the group and
// answer into it. One without "HostType"; the second answers twice.
class DiscoveryResponders {
 public:
  DiscoveryResponders() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(5000);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ip_mreq group{};
    inet_pton(AF_INET, "239.255.255.250", &group.imr_multiaddr);
    inet_pton(AF_INET, "127.0.0.1", &group.imr_interface);
    setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group);
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &group.imr_interface, sizeof group.imr_interface);
    timeval wait{0, 200000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    thread_ = std::thread([this] { Answer(); });
  }
  ~DiscoveryResponders() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string request() const { return request_; }

 private:
  void Answer() {
    char buffer[1500];
    while (!stop_) {
      ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) continue;
      std::string text(buffer, got);
      if (text.find("FindViewTop") == std::string::npos) continue;
      request_ = text;
      for (const char* answer :
           {R"({"Command":"ResponseToFind","HostName":"Wall-A","HostIp":"127.0.0.1","HostType":5})",
            R"({"Command":"ResponseToFind","HostName":"Wall-B","HostIp":"127.0.0.2"})",
            R"({"Command":"ResponseToFind","HostName":"Wall-B","HostIp":"127.0.0.2"})"}) {
        sockaddr_in group{};
        group.sin_family = AF_INET;
        group.sin_port = htons(5000);
        inet_pton(AF_INET, "239.255.255.250", &group.sin_addr);
        sendto(fd_, answer, std::strlen(answer), 0, reinterpret_cast<sockaddr*>(&group), sizeof group);
      }
    }
  }

  int fd_;
  std::atomic<bool> stop_{false};
  std::string request_;
  std::thread thread_;
};

template <class Control>
Control* Find(wxWindow* dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog->FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

// Each test runs in a network namespace of its own, with multicast on its
// loopback and the simulated controller at 127.0.0.1:80.
class LoginDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    inside_ = vela_test::InsideOwnNetworkNamespace();
    if (!inside_) return;
    ASSERT_EQ(std::system("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"), 0);
    ASSERT_TRUE(sim.Start(80, "127.0.0.1"));
    TheAppState() = AppState();
  }

  // False outside the namespace, after the test has run again inside one.
  bool Inside() {
    if (!inside_) vela_test::RerunInOwnNetworkNamespace();
    return inside_;
  }

  ControllerSim sim;
  FakeShell shell;

 private:
  bool inside_ = false;
};

}  // namespace

TEST_F(LoginDialog, DiscoversControllersAndLogsIn) {
  if (!Inside()) return;
  DiscoveryResponders controllers;
  shell.settings[L"HostIp"] = L"127.0.0.1";
  shell.settings[L"LoginName"] = L"";
  shell.settings[L"Password"] = L"kept";

  CDialogHostList dialog;
  dialog.Show();
  auto* list = Find<wxListBox>(&dialog, CDialogHostList::IDC_HOST_LIST);
  ASSERT_TRUE(PumpUntil([&] { return list->GetCount() >= 3; })) << "entries: " << list->GetCount();
  EXPECT_TRUE(shell.messages.empty()) << "the discovery socket opened";
  EXPECT_NE(controllers.request().find("\"Command\" : \"FindViewTop\""), std::string::npos);
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(0), "127.0.0.1 Wall-A");
  EXPECT_EQ(list->GetString(1), "127.0.0.2 Wall-B");
  EXPECT_EQ(list->GetString(2), "127.0.0.2 Wall-B") << "an answer heard twice is listed twice";
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(list->GetClientData(0)), 5);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(list->GetClientData(1)), 3) << "no HostType means 3";

  // The stored settings opened the dialog: an empty name shows "admin", no password without Remember.
  auto* user = Find<wxTextCtrl>(&dialog, CDialogHostList::IDC_USERNAME);
  auto* password = Find<wxTextCtrl>(&dialog, CDialogHostList::IDC_PASSWORD);
  auto* address = Find<IpAddressCtrl>(&dialog, CDialogHostList::IDC_HOST_IP);
  EXPECT_EQ(user->GetValue(), "admin");
  EXPECT_EQ(password->GetValue(), "");
  EXPECT_EQ(address->GetAddressText(), "127.0.0.1");

  // Choosing an entry puts its address into the address box.
  list->SetSelection(1);
  wxCommandEvent select(wxEVT_LISTBOX, CDialogHostList::IDC_HOST_LIST);
  select.SetInt(1);
  list->GetEventHandler()->ProcessEvent(select);
  EXPECT_EQ(address->GetAddressText(), "127.0.0.2");

  // Remote power on without a stored MAC address.
  Click(&dialog, CDialogHostList::IDC_POWER_ON);
  EXPECT_EQ(dialog.MessageText(), "You must connect to the host to get the MAC address before using the remote boot!");
  // A stored MAC address that does not parse would wake nothing either; the setting is left as it was.
  shell.settings[L"Mac"] = L"00:1A:2B:3C:4D:5E";
  Find<wxStaticText>(&dialog, CDialogHostList::IDC_MESSAGE)->SetLabel("");
  Click(&dialog, CDialogHostList::IDC_POWER_ON);
  EXPECT_EQ(dialog.MessageText(), "You must connect to the host to get the MAC address before using the remote boot!");
  EXPECT_EQ(shell.settings[L"Mac"], L"00:1A:2B:3C:4D:5E");
  shell.settings.erase(L"Mac");

  // A refused log-in shows the controller's message in the red line.
  address->SetAddressText("");  // empty: the stored host is used
  password->ChangeValue("wrong");
  Click(&dialog, wxID_OK);
  EXPECT_EQ(dialog.MessageText(), "User name or password error");
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_TRUE(shell.messages.empty());

  // A refusal without a message shows "Login failed!".
  sim.Script("Login", {.body = R"({"Status":"Error"})"});
  Click(&dialog, wxID_OK);
  EXPECT_EQ(dialog.MessageText(), "Login failed!");

  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/login-dialog.png");

  // The right password closes the dialog with OK; without Remember the stored password leaves.
  password->ChangeValue("admin");
  Find<wxCheckBox>(&dialog, CDialogHostList::IDC_AUTO_LOGIN)->SetValue(true);
  Click(&dialog, wxID_OK);
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetUserName(), L"admin");
  EXPECT_EQ(dialog.GetPassword(), L"admin");
  EXPECT_EQ(dialog.GetHostText(), L"127.0.0.1");
  EXPECT_EQ(shell.settings[L"HostIp"], L"127.0.0.1");
  EXPECT_EQ(shell.settings[L"LoginName"], L"admin");
  EXPECT_EQ(shell.settings[L"RememberPassword"], L"0");
  EXPECT_EQ(shell.settings[L"AutoLogin"], L"1");
  EXPECT_EQ(shell.settings.count(L"Password"), 0u);
  EXPECT_EQ(sim.RequestsFor("Login").size(), 3u);

  // The next start's automatic log-in has no password to send: refused, the dialog comes.
  int dialogs = 0;
  EXPECT_FALSE(StartupLogin(L"", [&] {
    ++dialogs;
    return std::optional<LoginDialogResult>();
  }));
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(sim.RequestsFor("Login").size(), 4u);
  EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("Login").back())["Password"], "d41d8cd98f00b204e9800998ecf8427e")
      << "the digest of no text";
}

TEST_F(LoginDialog, InTheChineseInterfaceItsTextsAreChinese) {
  if (!Inside()) return;
  resources::ApplyLanguageSetting(1);
  CDialogHostList dialog;
  dialog.Show();
  EXPECT_EQ(dialog.GetTitle(), wxString(L"登录"));
  EXPECT_EQ(Find<wxCheckBox>(&dialog, CDialogHostList::IDC_REMEMBER)->GetLabel(), wxString(L"记住密码"));
  EXPECT_EQ(Find<wxCheckBox>(&dialog, CDialogHostList::IDC_AUTO_LOGIN)->GetLabel(), wxString(L"自动登录"));
  EXPECT_EQ(Find<wxButton>(&dialog, CDialogHostList::IDC_POWER_ON)->GetLabel(), wxString(L"远程开机"));
  EXPECT_EQ(Find<wxButton>(&dialog, wxID_CANCEL)->GetLabel(), wxString(L"取消"));
  // No English word is left among the labels.
  for (wxWindow* child : dialog.GetChildren()) {
    if (dynamic_cast<wxStaticText*>(child) == nullptr) continue;
    EXPECT_EQ(child->GetLabel().find_first_of("abcdefghijklmnopqrstuvwxyz"), wxString::npos) << child->GetLabel();
  }
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/login-dialog-chinese.png");
  resources::ApplyLanguageSetting(0);
}

TEST_F(LoginDialog, RememberStoresThePasswordAndUnreachableHostsAreReported) {
  if (!Inside()) return;
  CDialogHostList dialog;
  dialog.Show();

  auto* address = Find<IpAddressCtrl>(&dialog, CDialogHostList::IDC_HOST_IP);
  address->SetAddressText("127.0.0.9");  // nothing listens there
  Find<wxTextCtrl>(&dialog, CDialogHostList::IDC_PASSWORD)->ChangeValue("admin");
  Click(&dialog, wxID_OK);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Connect host error!"});
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(shell.settings.count(L"HostIp"), 0u);

  address->SetAddressText("127.0.0.1");
  Find<wxCheckBox>(&dialog, CDialogHostList::IDC_REMEMBER)->SetValue(true);
  Click(&dialog, wxID_OK);
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(shell.settings[L"RememberPassword"], L"1");
  EXPECT_EQ(shell.settings[L"Password"], L"admin");
}

TEST_F(LoginDialog, ADatagramTooDeepToReadIsNoAnswerAndTheListenerGoesOn) {
  if (!Inside()) return;
  CDialogHostList dialog;
  dialog.Show();
  EXPECT_TRUE(shell.messages.empty()) << "the discovery socket opened";
  auto* list = Find<wxListBox>(&dialog, CDialogHostList::IDC_HOST_LIST);

  // Anyone on the LAN may send to the listening port. Nested deeper than the
  // JSON reader goes, a datagram made it throw on the socket's thread.
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in listener{};
  listener.sin_family = AF_INET;
  listener.sin_port = htons(5000);
  inet_pton(AF_INET, "127.0.0.1", &listener.sin_addr);
  for (const std::string& datagram :
       {std::string(1200, '['),
        std::string(R"({"Command":"ResponseToFind","HostName":"Wall-C","HostIp":"127.0.0.3"})")}) {
    ASSERT_EQ(
        sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&listener), sizeof listener),
        static_cast<ssize_t>(datagram.size()));
  }
  close(sender);

  // The answer sent after it arrives: the deep datagram was read first and listed nothing.
  ASSERT_TRUE(PumpUntil([&] { return list->GetCount() >= 1; })) << "the listener ended";
  EXPECT_EQ(list->GetCount(), 1u);
  EXPECT_EQ(list->GetString(0), "127.0.0.3 Wall-C");
}
