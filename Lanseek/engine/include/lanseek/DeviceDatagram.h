// The one UDP datagram format spoken with encoder and decoder devices: a
// 60-byte header, followed in replies and set commands by a 332-byte device
// record. Numbers are little-endian; texts are NUL-terminated 8-bit text in the
// ANSI code page inside fixed fields. In memory, texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lanseek {

inline constexpr std::size_t kHeaderSize = 60;
inline constexpr std::size_t kRecordSize = 332;
inline constexpr std::size_t kDeviceDatagramSize = kHeaderSize + kRecordSize;  // 392
// Answers are received into a buffer of this size; anything longer is no answer
// of a device and is dropped rather than read cut off.
inline constexpr std::size_t kReceiveBufferSize = 1024;

inline constexpr std::uint8_t kQueryCommand = 'Q';
inline constexpr std::uint8_t kReplyCommand = 'R';
inline constexpr std::uint8_t kSetCommand = 'S';
inline constexpr std::uint8_t kSetAnswerCommand = 'T';

// Every device record begins with these eight letters.
inline constexpr char kRecordMagic[] = "kwolmain";

struct DeviceRecord {
  std::string deviceType;
  std::int32_t deviceId = 0;
  std::string ipAddress;
  std::string gateway;
  std::string mac;
  std::string netMask;
  std::uint16_t webPort = 0;
  std::uint8_t videoNumber = 0;
  std::int32_t subStreamPort = 0;
  std::int32_t mainStreamPort = 0;
  std::int32_t otherPortReported = 0;  // where a reply reports the other port
  std::int32_t otherPortToSet = 0;     // where a set command carries it
  std::array<std::uint8_t, 8> serialNumber{};
  std::string mainStreamName;
  std::string subStreamName;
  std::string h265StreamName;
  std::uint8_t mainStreamSizeIndex = 0;
  std::uint8_t mainFrameRateIndex = 0;
  std::uint8_t subStreamSizeIndex = 0;
  std::uint8_t subFrameRateIndex = 0;
  std::int32_t h265Rate = 0;
  std::int32_t h265Port = 0;
  std::uint8_t h264Audio = 0;
  std::uint8_t h265Audio = 0;
  std::string newPassword;
};

// Offset and width of a text field of the record, and its name for messages.
struct RecordTextField {
  std::size_t offset;
  std::size_t width;
  std::string DeviceRecord::*member;
  const char* name;
};
const std::array<RecordTextField, 9>& RecordTextFields();

// A set command: new parameters for one device, with the credentials it checks.
struct SetCommand {
  std::string userName;
  std::string password;
  DeviceRecord record;
};

// The query for all devices: exactly 60 bytes.
std::vector<std::uint8_t> EncodeQuery();

// The 392-byte set datagram. Fails, naming the field in `*error`, when a text
// does not fit its field with its terminating NUL; nothing is cut silently.
bool EncodeSet(const SetCommand& command, std::vector<std::uint8_t>* datagram, std::string* error);

// Writes the record into `out` (kRecordSize bytes, zeroed by the caller) with
// the fields a set command carries; same refusal as EncodeSet.
bool EncodeRecord(const DeviceRecord& record, std::uint8_t* out, std::string* error);

// Reads a record (kRecordSize bytes); false when it does not begin with the
// magic. Every other field is taken as the record holds it: a device that
// reports a garbled port is the one an operator must find and set right. A
// text without its NUL is read to its field's width, and a control character
// in a text becomes "?".
bool DecodeRecord(const std::uint8_t* in, DeviceRecord* record);

enum class SetVerdict {
  Applied,    // the device took the parameters
  Refused,    // the device said no
  NoAnswer,   // no answer came in time
  NoVerdict,  // it answered, but with a status that says neither
  NotSent,    // the command could not be sent
};

struct ReceivedDatagram {
  enum class Kind { Ignored, DeviceReply, SetAnswer } kind = Kind::Ignored;
  DeviceRecord record;      // DeviceReply
  std::uint8_t status = 0;  // SetAnswer
};

// Tells what one received datagram of `size` bytes (its real size, even when
// larger than what was read) means to the tool. A reply is a device when its
// record begins with the magic (bytes a short one lacks read as zeros; the
// header's length field is not read); anything longer than the receive
// buffer, records without the magic and answers too short to hold a status
// are ignored.
ReceivedDatagram DecodeDatagram(const std::uint8_t* data, std::size_t size);

// 1 is applied, 0 and 2 are refusals; other values carry no verdict (NoVerdict).
SetVerdict VerdictOfStatus(std::uint8_t status);

}  // namespace lanseek
