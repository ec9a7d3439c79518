// The device list as the main dialog shows it: 28 columns of text per device.
// The list is the only store of device data, so these texts are also what the
// set dialog is filled from and what a successful set writes back.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "lanseek/DeviceDatagram.h"

namespace lanseek {

inline constexpr std::size_t kDeviceColumnCount = 28;

struct DeviceColumn {
  const char* heading;
  int width;
};

// Headings and widths, in order; headings keep their odd blanks.
const std::array<DeviceColumn, kDeviceColumnCount>& DeviceColumns();

using DeviceRowTexts = std::array<std::string, kDeviceColumnCount>;

// Columns 0 to 26 of a valid reply; column 27 stays empty.
DeviceRowTexts FormatDeviceRow(const DeviceRecord& record);

// The serial number as the list shows it: each byte "%2x".
std::string FormatSerialNumber(const std::array<std::uint8_t, 8>& serial);

}  // namespace lanseek
