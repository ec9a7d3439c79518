/*
 * Turns one decoded device record into the texts of a list row and holds the headings and widths
 * those texts stand under. Both arrays are indexed by DeviceColumnIndex, so the enum, the heading
 * table and FormatDeviceRow have to change together when a column is added or moved. Nothing is
 * kept between calls but the constant heading table.
 */
#include "lanseek/DeviceColumns.h"

#include <cstdio>

namespace lanseek {

const std::array<DeviceColumn, kDeviceColumnCount>& DeviceColumns() {
  // The entries are matched to the enum by position alone. One too many does not compile, but one
  // too few does, leaving the last column with a null heading and width 0.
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
  // Two characters per byte and the NUL, 17 in all. "%2x" pads with a blank, not a zero, so the
  // bytes 01 0A FF give " 1 aff"; a byte never needs more than two digits, so nothing is cut.
  char text[8 * 2 + 1];
  std::snprintf(text, sizeof text, "%2x%2x%2x%2x%2x%2x%2x%2x", serial[0], serial[1], serial[2],
                serial[3], serial[4], serial[5], serial[6], serial[7]);
  return text;
}

DeviceRowTexts FormatDeviceRow(const DeviceRecord& record) {
  // long long holds every numeric field of the record without loss, so a negative port from a
  // device shows with its sign.
  auto number = [](long long value) { return std::to_string(value); };
  DeviceRowTexts row;
  row[kDeviceTypeColumn] = record.deviceType;
  row[kDeviceIdColumn] = number(record.deviceId);
  row[kVideoNumberColumn] = number(record.videoNumber);
  row[kMacColumn] = record.mac;
  row[kIpAddressColumn] = record.ipAddress;
  row[kNetMaskColumn] = record.netMask;
  row[kGatewayColumn] = record.gateway;
  row[kMainStreamPortColumn] = number(record.mainStreamPort);
  row[kWebPortColumn] = number(record.webPort);
  row[kSubStreamPortColumn] = number(record.subStreamPort);
  // The port as the reply reports it; otherPortToSet has no column.
  row[kOtherPortColumn] = number(record.otherPortReported);
  row[kSerialNumberColumn] = FormatSerialNumber(record.serialNumber);
  row[kMainStreamNameColumn] = record.mainStreamName;
  row[kSubStreamNameColumn] = record.subStreamName;
  row[kAddress3Column] = record.h265StreamName;
  row[kMainStreamSizeColumn] = number(record.mainStreamSizeIndex);
  row[kMainFrameRateColumn] = number(record.mainFrameRateIndex);
  row[kSubStreamSizeColumn] = number(record.subStreamSizeIndex);
  row[kSubFrameRateColumn] = number(record.subFrameRateIndex);
  // The two stream columns show fixed texts, whatever the device reports.
  // (Numbers, not literals: g++ 12 at -O3 sees an overlapping copy in a
  // literal's assignment here that is not there.)
  row[kMainStreamSizeValueColumn] = number(3);
  row[kSubStreamRateValueColumn] = number(2);
  row[kH265RateColumn] = number(record.h265Rate);
  row[kH265PortColumn] = number(record.h265Port);
  row[kH265NameColumn] = record.h265StreamName;
  row[kH264AudioColumn] = number(record.h264Audio);
  row[kH265AudioColumn] = number(record.h265Audio);
  row[kHdmiFrameIndexColumn] = number(1);
  return row;
}

}  // namespace lanseek
