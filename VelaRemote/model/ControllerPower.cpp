/*
 * Turns the controller on by a Wake-on-LAN datagram or a TCP command, as the FTP flag says, and
 * off by the TCP command alone. ParseMacText checks the address text before SetMacAddress keeps it
 * in mac_, from which each wake-up builds its packet. The TCP road needs no MAC and reads its host
 * from the settings on each call.
 */
#include "ControllerPower.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <cwctype>

#include "AppState.h"
#include "CSocketComm.h"
#include "ShellServices.h"
#include "TcpConnect.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kPowerTimeoutMs = 5000;
constexpr std::size_t kHostIpBytes = 15;

}  // namespace

// Fills a local array first, so a text that fails at its last number leaves `mac` as it was.
bool ParseMacText(std::wstring_view text, std::array<int, 6>& mac) {
  std::array<int, 6> parsed{};
  std::size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != L'_') return false;
      ++pos;
    }
    int value = 0;
    std::size_t digits = 0;
    // One or two digits make a number, so "0_1A_2B_3C_4D_5E" parses too; a third digit stays
    // unread and fails the test for "_" or for the end of the text.
    while (pos < text.size() && std::iswxdigit(text[pos]) && digits < 2) {
      wchar_t c = text[pos++];
      value = value * 16 + (c <= L'9' ? c - L'0' : (std::towupper(c) - L'A' + 10));
      ++digits;
    }
    if (digits == 0) return false;
    parsed[i] = value;
  }
  if (pos != text.size()) return false;
  mac = parsed;
  return true;
}

bool ControllerPower::SetMacAddress(std::wstring_view text) {
  std::array<int, 6> parsed;
  if (!ParseMacText(text, parsed)) return false;
  mac_ = parsed;
  Shell().WriteProfileString(L"Mac", text);
  return true;
}

ControllerPower::WakeOnLanPacket ControllerPower::MakeWakeOnLanPacket(const std::array<int, 6>& mac) {
  WakeOnLanPacket packet{};
  std::memset(packet.data(), 0xFF, 6);
  for (int repeat = 0; repeat < 16; ++repeat) {
    // The last copy ends at index 6 + 15 * 6 + 5 = 101.
    for (int i = 0; i < 6; ++i) packet[6 + repeat * 6 + i] = static_cast<std::uint8_t>(mac[i] & 0xFF);
  }
  // The last six bytes stay zero.
  return packet;
}

void ControllerPower::SetWakeOnLanDestination(std::string address, std::string port) {
  wakeAddress_ = std::move(address);
  wakePort_ = std::move(port);
}

bool ControllerPower::PowerOn() {
  if (TheAppState().FTP_TRANSFER_FLAG) return SendPowerCommand(true);
  return SendWakeOnLan();
}

bool ControllerPower::PowerOff() { return SendPowerCommand(false); }

bool ControllerPower::SendWakeOnLan() {
  CSocketComm socket;
  socket.SetPeerAddressing(false);
  socket.SetServerMode(false);
  if (!socket.OpenConnectedSocket(wakeAddress_.c_str(), wakePort_.c_str(), AF_INET, SOCK_DGRAM) ||
      !socket.StartThread()) {
    return false;
  }
  WakeOnLanPacket packet = MakeWakeOnLanPacket(mac_);
  return socket.WriteData(packet.data(), packet.size(), -1) == static_cast<int>(packet.size());
}

bool ControllerPower::SendPowerCommand(bool on) {
  // The address buffer holds 15 bytes: a longer text is refused whole, as a
  // cut one would name another host.
  bool cut = false;
  const std::string host = platform::WideToAnsi(Shell().GetProfileString(L"HostIp", L""), kHostIpBytes, &cut);
  if (cut) return false;
  int fd = ConnectTcp(host, powerPort_, kPowerTimeoutMs);
  if (fd < 0) return false;
  const char* command = on ? "poweron" : "poweroff";
  std::size_t length = std::strlen(command);
  std::size_t sent = 0;
  while (sent < length && WaitSocketReady(fd, POLLOUT, kPowerTimeoutMs)) {
    // A send may take only part of the command, so `sent` marks where the next round goes on.
    // Without MSG_NOSIGNAL, a connection closed by the peer could end the process by SIGPIPE.
    ssize_t written = send(fd, command + sent, length - sent, MSG_NOSIGNAL);
    if (written <= 0) break;
    sent += static_cast<std::size_t>(written);
  }
  // The answer does not change the result: a timeout here still returns true.
  if (sent == length && WaitSocketReady(fd, POLLIN, kPowerTimeoutMs)) {
    char ignored[100];
    recv(fd, ignored, sizeof ignored, 0);
  }
  close(fd);
  return sent == length;
}

ControllerPower& TheControllerPower() {
  static ControllerPower power;
  return power;
}
