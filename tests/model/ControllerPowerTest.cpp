// Switching the controller on and off, and its MAC address.
#include "ControllerPower.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "AppState.h"
#include "FakeShell.h"
#include "OwnNetworkNamespace.h"
#include "SocketReceiver.h"

// A group may be one or two hex digits of either case, so "0_a_b_c_d_FF" parses. Colons, five or
// seven groups, a three-digit group and an empty text are refused.
TEST(ControllerPower, MacTextIsSixHexBytesJoinedByUnderscores) {
  struct Case {
    const wchar_t* text;
    bool parses;
    std::array<int, 6> mac;
  };
  const Case cases[] = {
      {L"00_1A_2B_3C_4D_5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
      {L"0_a_b_c_d_FF", true, {0, 0xA, 0xB, 0xC, 0xD, 0xFF}},
      {L"00:1A:2B:3C:4D:5E", false, {}},
      {L"00_1A_2B_3C_4D", false, {}},
      {L"00_1A_2B_3C_4D_5E_6F", false, {}},
      {L"100_1A_2B_3C_4D_5E", false, {}},
      {L"GG_1A_2B_3C_4D_5E", false, {}},
      {L"", false, {}},
  };
  for (const Case& c : cases) {
    // Filled with 7s so that a parse which returns true without writing every number fails the
    // comparison below.
    std::array<int, 6> mac{7, 7, 7, 7, 7, 7};
    EXPECT_EQ(ParseMacText(c.text, mac), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(mac, c.mac) << c.text;
    }
  }
}

TEST(ControllerPower, StoredMacIsReplacedOnlyByOneThatParses) {
  FakeShell shell;
  ControllerPower power;
  ASSERT_TRUE(power.SetMacAddress(L"00_11_22_33_44_55"));
  EXPECT_EQ(shell.settings[L"Mac"], L"00_11_22_33_44_55");
  // A refused text must leave both the stored setting and the numbers in use alone, so the last
  // number stays 0x55 from the first call.
  EXPECT_FALSE(power.SetMacAddress(L""));
  EXPECT_FALSE(power.SetMacAddress(L"00:11:22:33:44:66"));
  EXPECT_EQ(shell.settings[L"Mac"], L"00_11_22_33_44_55");
  EXPECT_EQ(power.Mac()[5], 0x55);
}

TEST(ControllerPower, WakeOnLanPacketLayout) {
  // 0x155 does not fit in a byte; the packet must carry its low byte, 0x55.
  auto packet = ControllerPower::MakeWakeOnLanPacket({0x00, 0x11, 0x22, 0x33, 0x44, 0x155});
  // 6 leading bytes, 16 copies of the 6-byte address and 6 trailing zeros make 6 + 96 + 6 = 108.
  ASSERT_EQ(packet.size(), 108u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(packet[i], 0xFF);
  for (int repeat = 0; repeat < 16; ++repeat) {
    // Copy n starts at 6 + n * 6, so the last one fills bytes 96 to 101 and the zeros begin at
    // 102.
    EXPECT_EQ(packet[6 + repeat * 6 + 1], 0x11);
    EXPECT_EQ(packet[6 + repeat * 6 + 5], 0x55) << "the low byte of each number";
  }
  for (int i = 102; i < 108; ++i) EXPECT_EQ(packet[i], 0x00);
}

TEST(ControllerPower, WakeOnLanIsBroadcastToPortSeven) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  // Broadcasts stay on this namespace's loopback.
  ASSERT_EQ(std::system("ip route add default dev lo"), 0);
  FakeShell shell;
  // The state is shared by the whole process. An FTP_TRANSFER_FLAG left at 1 would turn power-on
  // into the TCP command, and no datagram would come.
  TheAppState() = AppState();
  // Bound before PowerOn, because a datagram sent to a port nobody holds is lost.
  Receiver receiver(SOCK_DGRAM, "0.0.0.0", 7);
  ASSERT_TRUE(receiver.Bound());
  ControllerPower power;
  ASSERT_TRUE(power.SetMacAddress(L"00_11_22_33_44_55"));
  ASSERT_TRUE(power.PowerOn());
  std::string packet = receiver.ReceiveDatagram();
  ASSERT_EQ(packet.size(), 108u);
  auto expected = ControllerPower::MakeWakeOnLanPacket({0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
  EXPECT_EQ(packet, std::string(expected.begin(), expected.end()));
}

TEST(ControllerPower, PowerCommandsGoToTheLastHostOverTcp) {
  FakeShell shell;
  shell.settings[L"HostIp"] = L"127.0.0.1";
  Receiver listener(SOCK_STREAM, "127.0.0.1", 0);
  ControllerPower power;
  power.SetPowerCommandPort(std::to_string(listener.Port()));

  std::string received;
  // The listener serves on its own thread while PowerOff connects from this one. Joining comes
  // before reading the text, which both threads share.
  std::thread serve([&] { received = listener.ServeOneCommand(); });
  EXPECT_TRUE(power.PowerOff());
  serve.join();
  EXPECT_EQ(received, "poweroff");

  // In FTP device mode power-on is the TCP command too.
  TheAppState().FTP_TRANSFER_FLAG = 1;
  serve = std::thread([&] { received = listener.ServeOneCommand(); });
  EXPECT_TRUE(power.PowerOn());
  serve.join();
  EXPECT_EQ(received, "poweron");
  // Puts the shared flag back so that later tests see the default mode.
  TheAppState() = AppState();
}

TEST(ControllerPower, AHostTextLongerThanItsBufferIsRefusedNotCut) {
  FakeShell shell;
  Receiver listener(SOCK_STREAM, "127.0.0.2", 0);
  ASSERT_TRUE(listener.Bound());
  ControllerPower power;
  power.SetPowerCommandPort(std::to_string(listener.Port()));
  // Both texts name 127.0.0.2 in their first 15 bytes; the second names
  // 127.0.0.17 whole, and cut it would reach the first.
  shell.settings[L"HostIp"] = L"127.000.000.002";
  std::string received;
  std::thread serve([&] { received = listener.ServeOneCommand(); });
  EXPECT_TRUE(power.PowerOff());
  serve.join();
  EXPECT_EQ(received, "poweroff") << "15 bytes fit";

  // 16 characters, one too many. Read as octal, 00000021 is 17, but the first 15 characters end in
  // 0000002, which is 2.
  shell.settings[L"HostIp"] = L"127.0.0.00000021";
  EXPECT_FALSE(power.PowerOff());
  EXPECT_FALSE(listener.ConnectionWaiting(200)) << "a cut address reached another host";
}

TEST(ControllerPower, RefusedOrMissingHostIsReported) {
  FakeShell shell;
  ControllerPower power;
  EXPECT_FALSE(power.SendPowerCommand(true)) << "no host stored";
  shell.settings[L"HostIp"] = L"127.0.0.1";
  // A port that is bound but not listening refuses the connection.
  int bound = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one and getsockname reads it back. The
  // socket stays open until after PowerOff so that nobody else can take the port and listen on it.
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  socklen_t size = sizeof local;
  getsockname(bound, reinterpret_cast<sockaddr*>(&local), &size);
  power.SetPowerCommandPort(std::to_string(ntohs(local.sin_port)));
  EXPECT_FALSE(power.PowerOff());
  close(bound);
}
