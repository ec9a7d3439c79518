// Any datagram on the answer port goes through the decoder; a device reply then
// takes the road of a list row into the set dialog and back into a set command.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lanseek/DeviceColumns.h"
#include "lanseek/DeviceDatagram.h"
#include "lanseek/MacText.h"
#include "lanseek/NetSettingValues.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A multi-byte code page, so that text fields are cut and converted the hard way.
  static const bool pageSet = platform::SetAnsiCodePage("CP936");
  (void)pageSet;
  using lanseek::ReceivedDatagram;
  ReceivedDatagram received = lanseek::DecodeDatagram(data, size);
  switch (received.kind) {
    case ReceivedDatagram::Kind::DeviceReply: {
      // A device is a reply whose record begins with the eight letters of the magic.
      if (size < lanseek::kHeaderSize + 8 || size > lanseek::kReceiveBufferSize) std::abort();
      lanseek::DeviceRowTexts row = lanseek::FormatDeviceRow(received.record);
      // No text of the list holds a control character.
      for (const std::string& text : row) {
        for (char c : text) {
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
        }
      }
      lanseek::NetSettingValues values = lanseek::ValuesFromRow(row);
      lanseek::CheckMacText(values.mac.c_str());
      lanseek::CheckSetValues(values);
      std::vector<std::uint8_t> datagram;
      std::string error;
      if (lanseek::EncodeSet(lanseek::BuildSetCommand(values), &datagram, &error) &&
          datagram.size() != lanseek::kDeviceDatagramSize) {
        std::abort();
      }
      lanseek::WrittenBackColumns(values);
      break;
    }
    case ReceivedDatagram::Kind::SetAnswer:
      if (size < 3) std::abort();
      lanseek::VerdictOfStatus(received.status);
      break;
    case ReceivedDatagram::Kind::Ignored:
      break;
  }
  return 0;
}
