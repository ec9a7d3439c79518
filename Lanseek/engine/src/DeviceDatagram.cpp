/*
 * Converts between DeviceRecord and the bytes on the wire, in both directions. The encoders write
 * into zeroed buffers, so gaps, unused fields and the NULs behind texts are zero without being
 * written. Texts go through the one table of RecordTextFields both ways, while numbers use the
 * offsets below, which EncodeRecord and DecodeRecord have to agree on. A result reaches the
 * caller's object only when the whole conversion succeeded, and no state is kept between calls.
 */
#include "lanseek/DeviceDatagram.h"

#include <algorithm>
#include <cstring>

#include "LittleEndian.h"
#include "platform/TextCodec.h"

namespace lanseek {

namespace {

// Record offsets of the fields that are not texts.
constexpr std::size_t kDeviceIdAt = 16;
// Two bytes, 136 and 137; byte 138 is neither written nor read here.
constexpr std::size_t kWebPortAt = 136;
constexpr std::size_t kVideoNumberAt = 139;
constexpr std::size_t kSubStreamPortAt = 140;
constexpr std::size_t kMainStreamPortAt = 144;
constexpr std::size_t kOtherPortReportedAt = 148;
constexpr std::size_t kOtherPortToSetAt = 152;
// Eight bytes, ending right where the main stream name begins at 168.
constexpr std::size_t kSerialNumberAt = 160;
constexpr std::size_t kMainStreamSizeAt = 264;
constexpr std::size_t kMainFrameRateAt = 265;
constexpr std::size_t kSubStreamSizeAt = 266;
constexpr std::size_t kSubFrameRateAt = 267;
constexpr std::size_t kH265RateAt = 276;
constexpr std::size_t kH265PortAt = 280;
constexpr std::size_t kH264AudioAt = 285;
constexpr std::size_t kH265AudioAt = 286;

// Header offsets.
constexpr std::size_t kStatusAt = 2;
// The length counts the header too: 60 for a query, 392 for a set command.
constexpr std::size_t kTotalLengthAt = 8;
constexpr std::size_t kUserNameAt = 12;
constexpr std::size_t kPasswordAt = 28;
// User name in bytes 12 to 27, password in 28 to 43, each at most 15 bytes and a NUL; header bytes
// 44 to 59 stay zero.
constexpr std::size_t kCredentialWidth = 16;

std::int32_t GetI32(const std::uint8_t* at) { return static_cast<std::int32_t>(GetU32(at)); }

// Converts UTF-8 into the field in the ANSI code page; false when the text and
// its NUL do not fit.
bool PutText(std::uint8_t* at, std::size_t width, const std::string& utf8, const char* name,
             std::string* error) {
  // The limit applies to the converted bytes, since a character outside ASCII can differ in length
  // between UTF-8 and the ANSI code page.
  std::string ansi = platform::Utf8ToAnsi(utf8);
  // ">=" keeps one byte for the NUL: a field of 16 takes 15 bytes and refuses 16.
  if (ansi.size() >= width) {
    if (error) {
      *error = std::string(name) + " is longer than " + std::to_string(width - 1) + " bytes";
    }
    return false;
  }
  // The NUL is not copied; it is there only because the caller zeroed the buffer.
  std::memcpy(at, ansi.data(), ansi.size());
  return true;
}

// A text as the field holds it: up to its NUL, or its whole width when it has
// none. Every control character (C0, DEL, C1) becomes "?", so that no text a
// device sends breaks a line of the list or the trace, or steers a terminal.
std::string GetText(const std::uint8_t* at, std::size_t width) {
  const char* field = reinterpret_cast<const char*>(at);
  // strnlen stops at the field's width, so a text that fills its field does not run on into the
  // next one.
  const std::string utf8 = platform::AnsiToUtf8(std::string_view(field, strnlen(field, width)));
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      shown += '?';
      // Skips the second byte, so the pair becomes a single "?" and no stray continuation byte is
      // left.
      if (c1) ++i;
    } else {
      shown += utf8[i];
    }
  }
  return shown;
}

}  // namespace

// A row here is enough to have a text both encoded and decoded, but its range must stay clear of
// the numeric offsets above. The magic occupies the first eight bytes of the device type field: a
// decoded type begins with it, and EncodeRecord does not add it, so the type passed in has to
// bring it.
const std::array<RecordTextField, 9>& RecordTextFields() {
  static const std::array<RecordTextField, 9> fields{{
      {0, 16, &DeviceRecord::deviceType, "Device type"},
      {20, 32, &DeviceRecord::ipAddress, "IP address"},
      {52, 32, &DeviceRecord::gateway, "Gateway"},
      {84, 20, &DeviceRecord::mac, "MAC"},
      {104, 32, &DeviceRecord::netMask, "Net mask"},
      {168, 32, &DeviceRecord::mainStreamName, "Main stream name"},
      {200, 32, &DeviceRecord::subStreamName, "Sub stream name"},
      {232, 32, &DeviceRecord::h265StreamName, "H265 stream name"},
      {288, 16, &DeviceRecord::newPassword, "New password"},
  }};
  return fields;
}

std::vector<std::uint8_t> EncodeQuery() {
  std::vector<std::uint8_t> datagram(kHeaderSize, 0);
  datagram[0] = kQueryCommand;
  datagram[kStatusAt] = 1;
  PutU32(&datagram[kTotalLengthAt], kHeaderSize);
  return datagram;
}

bool EncodeRecord(const DeviceRecord& record, std::uint8_t* out, std::string* error) {
  for (const RecordTextField& field : RecordTextFields()) {
    // A refusal leaves the texts before it already written to `out`; EncodeSet then discards its
    // whole buffer.
    if (!PutText(out + field.offset, field.width, record.*field.member, field.name, error)) {
      return false;
    }
  }
  PutU32(out + kDeviceIdAt, static_cast<std::uint32_t>(record.deviceId));
  // Low byte first: port 8080, 0x1F90, goes out as 90 1F.
  out[kWebPortAt] = static_cast<std::uint8_t>(record.webPort);
  out[kWebPortAt + 1] = static_cast<std::uint8_t>(record.webPort >> 8);
  out[kVideoNumberAt] = record.videoNumber;
  PutU32(out + kSubStreamPortAt, static_cast<std::uint32_t>(record.subStreamPort));
  PutU32(out + kMainStreamPortAt, static_cast<std::uint32_t>(record.mainStreamPort));
  // The reported other port and the serial number belong to replies only.
  PutU32(out + kOtherPortToSetAt, static_cast<std::uint32_t>(record.otherPortToSet));
  out[kMainStreamSizeAt] = record.mainStreamSizeIndex;
  out[kMainFrameRateAt] = record.mainFrameRateIndex;
  out[kSubStreamSizeAt] = record.subStreamSizeIndex;
  out[kSubFrameRateAt] = record.subFrameRateIndex;
  PutU32(out + kH265RateAt, static_cast<std::uint32_t>(record.h265Rate));
  PutU32(out + kH265PortAt, static_cast<std::uint32_t>(record.h265Port));
  out[kH264AudioAt] = record.h264Audio;
  out[kH265AudioAt] = record.h265Audio;
  return true;
}

bool EncodeSet(const SetCommand& command, std::vector<std::uint8_t>* datagram, std::string* error) {
  std::vector<std::uint8_t> bytes(kDeviceDatagramSize, 0);
  bytes[0] = kSetCommand;
  bytes[kStatusAt] = 1;
  PutU32(&bytes[kTotalLengthAt], kDeviceDatagramSize);
  // Credentials first, then the record, so `error` names the first field that does not fit, and
  // `datagram` keeps its old content on failure.
  if (!PutText(&bytes[kUserNameAt], kCredentialWidth, command.userName, "User name", error) ||
      !PutText(&bytes[kPasswordAt], kCredentialWidth, command.password, "Password", error) ||
      !EncodeRecord(command.record, &bytes[kHeaderSize], error)) {
    return false;
  }
  *datagram = std::move(bytes);
  return true;
}

bool DecodeRecord(const std::uint8_t* in, DeviceRecord* record) {
  // Compares the eight letters without the NUL of the literal, as the device type may go on behind
  // them.
  if (std::memcmp(in, kRecordMagic, 8) != 0) return false;
  DeviceRecord decoded;
  for (const RecordTextField& field : RecordTextFields()) {
    decoded.*field.member = GetText(in + field.offset, field.width);
  }
  decoded.deviceId = GetI32(in + kDeviceIdAt);
  decoded.webPort = static_cast<std::uint16_t>(in[kWebPortAt] | (in[kWebPortAt + 1] << 8));
  decoded.videoNumber = in[kVideoNumberAt];
  // Ports are read as signed 32-bit numbers and not checked for range: FF FF FF FF becomes -1.
  decoded.subStreamPort = GetI32(in + kSubStreamPortAt);
  decoded.mainStreamPort = GetI32(in + kMainStreamPortAt);
  decoded.otherPortReported = GetI32(in + kOtherPortReportedAt);
  decoded.otherPortToSet = GetI32(in + kOtherPortToSetAt);
  std::memcpy(decoded.serialNumber.data(), in + kSerialNumberAt, decoded.serialNumber.size());
  decoded.mainStreamSizeIndex = in[kMainStreamSizeAt];
  decoded.mainFrameRateIndex = in[kMainFrameRateAt];
  decoded.subStreamSizeIndex = in[kSubStreamSizeAt];
  decoded.subFrameRateIndex = in[kSubFrameRateAt];
  decoded.h265Rate = GetI32(in + kH265RateAt);
  decoded.h265Port = GetI32(in + kH265PortAt);
  decoded.h264Audio = in[kH264AudioAt];
  decoded.h265Audio = in[kH265AudioAt];
  *record = std::move(decoded);
  return true;
}

ReceivedDatagram DecodeDatagram(const std::uint8_t* data, std::size_t size) {
  ReceivedDatagram result;
  // Has to come before data[0] is read and before anything is copied: an empty datagram has no
  // command byte, and for one larger than the buffer `size` exceeds the bytes actually held in
  // `data`.
  if (size == 0 || size > kReceiveBufferSize) return result;
  switch (data[0]) {
    case kReplyCommand: {
      // Bytes a short reply lacks read as zeros, as from a receive buffer
      // cleared before each datagram. The header's length field is not read.
      std::uint8_t record[kRecordSize] = {};
      // A reply of 100 bytes fills the first 40 bytes of the record and leaves the rest zero; one
      // of 60 or fewer leaves it all zero and fails the magic. Bytes beyond the record are
      // ignored.
      if (size > kHeaderSize) std::memcpy(record, data + kHeaderSize, std::min(size - kHeaderSize, kRecordSize));
      if (DecodeRecord(record, &result.record)) result.kind = ReceivedDatagram::Kind::DeviceReply;
      break;
    }
    case kSetAnswerCommand:
      // Three bytes are enough, as only the command and the status are looked at.
      if (size > kStatusAt) {
        result.kind = ReceivedDatagram::Kind::SetAnswer;
        result.status = data[kStatusAt];
      }
      break;
    // Queries and set commands end here as well, so the tool's own broadcasts, if received, stay
    // Ignored.
    default:
      break;
  }
  return result;
}

SetVerdict VerdictOfStatus(std::uint8_t status) {
  switch (status) {
    case 1:
      return SetVerdict::Applied;
    case 0:
    case 2:
      return SetVerdict::Refused;
    default:
      return SetVerdict::NoVerdict;
  }
}

}  // namespace lanseek
