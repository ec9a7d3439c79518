// What the set dialog holds for one device, and the rules around it that need
// no window: filling it from a list row, checking it, turning it into a set
// command, and the texts a successful set writes back into the row.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "lanseek/DeviceColumns.h"
#include "lanseek/DeviceDatagram.h"

namespace lanseek {

struct NetSettingValues {
  std::string deviceType;
  std::string deviceIdText;
  std::string videoNumberText;
  std::string mac;
  std::string ipAddress;
  std::string netMask;
  std::string gateway;
  int mainStreamPort = 0;
  int webPort = 0;
  int subStreamPort = 0;
  int otherPort = 0;
  std::string serialText;
  std::string mainStreamName;
  std::string mainRtsp;
  int mainStreamSizeIndex = 0;
  int mainFrameRateIndex = 0;
  int mainStreamSizeValue = 0;
  std::string subStreamName;
  std::string subRtsp;
  int subStreamSizeIndex = 0;
  int subFrameRateIndex = 0;
  int subStreamRateValue = 0;
  std::string h265Name;
  std::string h265Rtsp;
  int h265Port = 0;
  int h265Rate = 0;
  bool h264Audio = false;
  bool h265Audio = false;
  int hdmiFrameIndex = 0;
  std::string userName = "GWR";
  std::string password = "730461";
  std::string newPassword;
};

// Decimal value of the leading digits of a text, 0 when it starts with none.
int DecimalValue(std::string_view text);

// "rtsp://%s:%d/%s".
std::string ComposeRtsp(const std::string& address, int port, const std::string& name);

// The dialog's values as a row's texts give them, RTSP addresses included.
NetSettingValues ValuesFromRow(const DeviceRowTexts& row);

// Decoder devices get the short form of the set dialog.
bool IsDecoderType(const std::string& deviceType);

// True when the text is dotted-decimal IPv4 ("%d.%d.%d.%d", each 0..255).
bool IsIpv4Text(const std::string& text);

// The message to show when the values must not be sent, or nothing when they
// may: a MAC that fails CheckMacText, a blank or invalid address, a text that
// does not fit its field.
std::optional<std::string> CheckSetValues(const NetSettingValues& values);

// A text as a device reported it, cut to `maxBytes` bytes of the ANSI code
// page between characters: what its field takes back with its NUL. For texts
// the operator cannot change (the device type, fields the layout hides), so
// that one that filled its field does not keep the device from being set.
std::string FitReportedText(const std::string& utf8, std::size_t maxBytes);

// The set command for the values (MAC in upper case, device type cut to 15
// bytes of the ANSI code page, FitReportedText). Check the values first: texts too long for
// their fields make EncodeSet refuse the command.
SetCommand BuildSetCommand(const NetSettingValues& values);

// Texts of the first columns, device type to other port, after a successful set.
using WrittenBackTexts = std::array<std::string, kOtherPortColumn + 1>;
WrittenBackTexts WrittenBackColumns(const NetSettingValues& values);

}  // namespace lanseek
