#include "lanseek/DeviceColumns.h"

#include <cstdio>

namespace lanseek {

const std::array<DeviceColumn, kDeviceColumnCount>& DeviceColumns() {
  static const std::array<DeviceColumn, kDeviceColumnCount> columns{{
      {"Device type", 200},  {"Device ID", 80},    {"Video number", 80}, {"MAC ", 80},
      {"IP  ", 200},         {"NET MASK ", 80},    {"GATE WAY", 80},     {"Control port", 80},
      {"Web Port ", 80},     {"Mobile Port ", 80}, {"Other port ", 80},  {"SERNNO", 80},
      {"Address1", 80},      {"Address2", 80},     {"Address3", 80},     {"Stream 1 ", 80},
      {"Frame 1", 80},       {"Frame 2", 80},      {" Speed 2", 80},     {"Stream 1", 80},
      {"Stream 2", 80},      {"H265 Stream", 80},  {"h265 Port ", 80},   {"H265 name", 80},
      {"H264 Audio", 80},    {"H265 audio", 80},   {" new password ", 80}, {"HDMI Frame", 80},
  }};
  return columns;
}

std::string FormatSerialNumber(const std::array<std::uint8_t, 8>& serial) {
  char text[8 * 2 + 1];
  std::snprintf(text, sizeof text, "%2x%2x%2x%2x%2x%2x%2x%2x", serial[0], serial[1], serial[2],
                serial[3], serial[4], serial[5], serial[6], serial[7]);
  return text;
}

DeviceRowTexts FormatDeviceRow(const DeviceRecord& record) {
  auto number = [](long long value) { return std::to_string(value); };
  DeviceRowTexts row;
  row[0] = record.deviceType;
  row[1] = number(record.deviceId);
  row[2] = number(record.videoNumber);
  row[3] = record.mac;
  row[4] = record.ipAddress;
  row[5] = record.netMask;
  row[6] = record.gateway;
  row[7] = number(record.mainStreamPort);
  row[8] = number(record.webPort);
  row[9] = number(record.subStreamPort);
  row[10] = number(record.otherPortReported);
  row[11] = FormatSerialNumber(record.serialNumber);
  row[12] = record.mainStreamName;
  row[13] = record.subStreamName;
  row[14] = record.h265StreamName;
  row[15] = number(record.mainStreamSizeIndex);
  row[16] = number(record.mainFrameRateIndex);
  row[17] = number(record.subStreamSizeIndex);
  row[18] = number(record.subFrameRateIndex);
  // The two stream columns show fixed texts, whatever the device reports.
  row[19] = "3";
  row[20] = "2";
  row[21] = number(record.h265Rate);
  row[22] = number(record.h265Port);
  row[23] = record.h265StreamName;
  row[24] = number(record.h264Audio);
  row[25] = number(record.h265Audio);
  row[26] = "1";
  return row;
}

}  // namespace lanseek
