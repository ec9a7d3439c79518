// The device list as the main dialog shows it: 28 columns of text per device.
// The list is the only store of device data, so these texts are also what the
// set dialog is filled from and what a successful set writes back.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "lanseek/DeviceDatagram.h"

namespace lanseek {

// The columns in list order, named after what they hold: some headings say otherwise.
enum DeviceColumnIndex : std::size_t {
  kDeviceTypeColumn,
  kDeviceIdColumn,
  kVideoNumberColumn,
  kMacColumn,
  kIpAddressColumn,
  kNetMaskColumn,
  kGatewayColumn,
  kMainStreamPortColumn,  // "Control port"
  kWebPortColumn,
  kSubStreamPortColumn,  // "Mobile Port "
  kOtherPortColumn,
  kSerialNumberColumn,
  kMainStreamNameColumn,  // "Address1"
  kSubStreamNameColumn,   // "Address2"
  kAddress3Column,        // the H.265 stream name once more
  kMainStreamSizeColumn,
  kMainFrameRateColumn,
  kSubStreamSizeColumn,        // "Frame 2"
  kSubFrameRateColumn,         // " Speed 2"
  kMainStreamSizeValueColumn,  // "Stream 1": always "3"
  kSubStreamRateValueColumn,   // "Stream 2": always "2"
  kH265RateColumn,
  kH265PortColumn,
  kH265NameColumn,
  kH264AudioColumn,
  kH265AudioColumn,
  kHdmiFrameIndexColumn,  // " new password ": always "1" from a reply
  kHdmiFrameColumn,       // always empty
  kDeviceColumnCount
};

struct DeviceColumn {
  const char* heading;
  int width;
};

// Headings and widths, in order; headings keep their odd blanks.
const std::array<DeviceColumn, kDeviceColumnCount>& DeviceColumns();

using DeviceRowTexts = std::array<std::string, kDeviceColumnCount>;

// Every column of a valid reply but the last, which stays empty.
DeviceRowTexts FormatDeviceRow(const DeviceRecord& record);

// The serial number as the list shows it: each byte "%2x".
std::string FormatSerialNumber(const std::array<std::uint8_t, 8>& serial);

}  // namespace lanseek
