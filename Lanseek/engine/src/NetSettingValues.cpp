/*
 * Carries a device's settings from the texts of its list row to a set command and back to the row.
 * ValuesFromRow parses the texts into editable values, CheckSetValues tests those, and
 * BuildSetCommand turns them into the record to send. WrittenBackColumns runs the same build and
 * formats its record, so the row shows the values as converted for sending, not as typed.
 */
#include "lanseek/NetSettingValues.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "lanseek/MacText.h"
#include "platform/TextCodec.h"

namespace lanseek {

// Skips leading white space, takes one sign and stops at the first character that is no digit: "
// 42abc" gives 42, and text without a number gives 0. Values beyond the range of int end at its
// nearest limit.
int DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Capped at one above INT_MAX on each step, so that long input cannot overflow. The extra one
    // lets "-2147483648" come out exactly, while "2147483648" is clamped to 2147483647 below.
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string ComposeRtsp(const std::string& address, int port, const std::string& name) {
  return "rtsp://" + address + ":" + std::to_string(port) + "/" + name;
}

// Numeric columns that hold no number become 0. The user name, password and new password are not
// taken from the row and keep their defaults.
NetSettingValues ValuesFromRow(const DeviceRowTexts& row) {
  NetSettingValues values;
  values.deviceType = row[kDeviceTypeColumn];
  values.deviceIdText = row[kDeviceIdColumn];
  values.videoNumberText = row[kVideoNumberColumn];
  values.mac = row[kMacColumn];
  values.ipAddress = row[kIpAddressColumn];
  values.netMask = row[kNetMaskColumn];
  values.gateway = row[kGatewayColumn];
  values.mainStreamPort = DecimalValue(row[kMainStreamPortColumn]);
  values.webPort = DecimalValue(row[kWebPortColumn]);
  values.subStreamPort = DecimalValue(row[kSubStreamPortColumn]);
  values.otherPort = DecimalValue(row[kOtherPortColumn]);
  values.serialText = row[kSerialNumberColumn];
  values.mainStreamName = row[kMainStreamNameColumn];
  values.subStreamName = row[kSubStreamNameColumn];
  values.mainStreamSizeIndex = DecimalValue(row[kMainStreamSizeColumn]);
  values.mainFrameRateIndex = DecimalValue(row[kMainFrameRateColumn]);
  values.subStreamSizeIndex = DecimalValue(row[kSubStreamSizeColumn]);
  values.subFrameRateIndex = DecimalValue(row[kSubFrameRateColumn]);
  values.mainStreamSizeValue = DecimalValue(row[kMainStreamSizeValueColumn]);
  values.subStreamRateValue = DecimalValue(row[kSubStreamRateValueColumn]);
  values.h265Rate = DecimalValue(row[kH265RateColumn]);
  values.h265Port = DecimalValue(row[kH265PortColumn]);
  values.h265Name = row[kH265NameColumn];
  // Any number other than 0 counts as on; blank or non-numeric text counts as off.
  values.h264Audio = DecimalValue(row[kH264AudioColumn]) != 0;
  values.h265Audio = DecimalValue(row[kH265AudioColumn]) != 0;
  values.hdmiFrameIndex = DecimalValue(row[kHdmiFrameIndexColumn]);
  // Composed last, because the URLs use the address, ports and names filled in above.
  values.mainRtsp = ComposeRtsp(values.ipAddress, values.mainStreamPort, values.mainStreamName);
  values.subRtsp = ComposeRtsp(values.ipAddress, values.subStreamPort, values.subStreamName);
  values.h265Rtsp = ComposeRtsp(values.ipAddress, values.h265Port, values.h265Name);
  return values;
}

bool IsDecoderType(const std::string& deviceType) {
  // Both markers match anywhere in the type text, and case matters.
  return deviceType.find("kwDe") != std::string::npos ||
         deviceType.find(kRecordMagic) != std::string::npos;
}

bool IsIpv4Text(const std::string& text) {
  in_addr address;
  // inet_pton wants all four decimal parts, so blank text and short forms such as "192.168.1" are
  // refused.
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// Returns the message for the first fault found, or nothing when the values pass. The MAC comes
// first, then the addresses, then the encoding.
std::optional<std::string> CheckSetValues(const NetSettingValues& values) {
  if (CheckMacText(values.mac.c_str()) != 0) return "MAC err";
  const std::pair<const std::string*, const char*> addresses[] = {
      {&values.ipAddress, "IP address"}, {&values.netMask, "Net mask"}, {&values.gateway, "Gateway"}};
  for (const auto& [text, name] : addresses) {
    if (!IsIpv4Text(*text)) return std::string(name) + " is blank or invalid";
  }
  // A trial run with the same two functions that prepare a real set, so whatever EncodeSet refuses
  // is told here in its own words. The bytes are thrown away.
  std::vector<std::uint8_t> datagram;
  std::string error;
  if (!EncodeSet(BuildSetCommand(values), &datagram, &error)) return error;
  return std::nullopt;
}

// The limit applies to the ANSI form of the text, not to its UTF-8 length, hence the way there and
// back.
std::string FitReportedText(const std::string& utf8, std::size_t maxBytes) {
  return platform::AnsiToUtf8(platform::Utf8ToAnsi(utf8, maxBytes));
}

SetCommand BuildSetCommand(const NetSettingValues& values) {
  SetCommand command;
  command.userName = values.userName;
  command.password = values.password;
  DeviceRecord& record = command.record;
  // The type is read-only in the dialog; a device that filled all 16 bytes gets
  // its first 15 back rather than a refusal.
  record.deviceType = FitReportedText(values.deviceType, 15);
  // Blank or non-numeric text is sent as 0.
  record.deviceId = DecimalValue(values.deviceIdText);
  record.ipAddress = values.ipAddress;
  record.gateway = values.gateway;
  record.mac = values.mac;
  // The MAC goes out in capitals however it was typed: "0a:1b" becomes "0A:1B". The lambda takes
  // unsigned char because toupper is undefined for negative values.
  std::transform(record.mac.begin(), record.mac.end(), record.mac.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  record.netMask = values.netMask;
  record.webPort = static_cast<std::uint16_t>(values.webPort);
  record.videoNumber = static_cast<std::uint8_t>(DecimalValue(values.videoNumberText));
  record.subStreamPort = values.subStreamPort;
  record.mainStreamPort = values.mainStreamPort;
  record.otherPortToSet = values.otherPort;
  record.mainStreamName = values.mainStreamName;
  record.subStreamName = values.subStreamName;
  record.h265StreamName = values.h265Name;
  record.mainStreamSizeIndex = static_cast<std::uint8_t>(values.mainStreamSizeIndex);
  record.mainFrameRateIndex = static_cast<std::uint8_t>(values.mainFrameRateIndex);
  record.subStreamSizeIndex = static_cast<std::uint8_t>(values.subStreamSizeIndex);
  record.subFrameRateIndex = static_cast<std::uint8_t>(values.subFrameRateIndex);
  record.h265Rate = values.h265Rate;
  record.h265Port = values.h265Port;
  record.h264Audio = values.h264Audio ? 1 : 0;
  record.h265Audio = values.h265Audio ? 1 : 0;
  record.newPassword = values.newPassword;
  return command;
}

WrittenBackTexts WrittenBackColumns(const NetSettingValues& values) {
  // The row shows what the device was sent, as a reply would list it.
  DeviceRecord record = BuildSetCommand(values).record;
  // The record keeps the port to set apart from the reported one, and BuildSetCommand fills only
  // the former.
  record.otherPortReported = record.otherPortToSet;
  DeviceRowTexts row = FormatDeviceRow(record);
  WrittenBackTexts columns;
  // Only the leading columns, as many as WrittenBackTexts holds, are handed back; the caller
  // leaves the rest of the row as it was.
  std::copy_n(row.begin(), columns.size(), columns.begin());
  return columns;
}

}  // namespace lanseek
