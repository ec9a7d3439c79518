// Switching the controller on and off: the Wake-on-LAN packet (by UDP
// broadcast to port 7) or, in FTP device mode, the controller's own TCP power
// command ("poweron"/"poweroff" to port 8888 of the last log-in's host). Also
// keeps the controller's MAC address, remembered in the setting "Mac". The
// window manager offers these operations; destinations can be changed so that
// tests stay on loopback.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ControllerPower {
 public:
  static constexpr std::size_t kWakeOnLanPacketSize = 108;
  using WakeOnLanPacket = std::array<std::uint8_t, kWakeOnLanPacketSize>;

  // Reads six hexadecimal numbers joined by "_" ("00_1A_2B_3C_4D_5E"). On
  // success the MAC is kept and the text is stored unchanged in "Mac"; a text
  // that does not parse changes neither.
  bool SetMacAddress(std::wstring_view text);
  const std::array<int, 6>& Mac() const { return mac_; }

  // Wake-on-LAN, or the TCP "poweron" in FTP device mode. False when nothing
  // could be sent.
  bool PowerOn();
  bool PowerOff();
  // Connects to "HostIp" at the power port and sends "poweron" or "poweroff"
  // (no terminator); the answer, up to 100 bytes, is read and ignored. A host
  // text of more than 15 bytes in the ANSI code page is refused unsent.
  bool SendPowerCommand(bool on);

  // 6 bytes 0xFF, the MAC 16 times, 6 bytes 0x00.
  static WakeOnLanPacket MakeWakeOnLanPacket(const std::array<int, 6>& mac);

  void SetWakeOnLanDestination(std::string address, std::string port);
  void SetPowerCommandPort(std::string port) { powerPort_ = std::move(port); }

 private:
  bool SendWakeOnLan();

  std::array<int, 6> mac_{};
  std::string wakeAddress_ = "255.255.255.255";
  std::string wakePort_ = "7";
  std::string powerPort_ = "8888";
};

// The one instance of the program; the window manager and the log-in dialog share it.
ControllerPower& TheControllerPower();

// Parses "%X_%X_%X_%X_%X_%X"; false unless the whole text is six hex numbers of one byte each.
bool ParseMacText(std::wstring_view text, std::array<int, 6>& mac);
