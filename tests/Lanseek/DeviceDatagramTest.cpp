/*
 * Pins the layout of the datagrams that the encoder writes and the decoder reads: a 60-byte
 * header, then the record, with numbers low byte first. Encoding is checked field by field against
 * literal offsets, so a moved field fails by its offset. Decoding starts from a well-formed
 * simulated reply, spoils chosen bytes and looks at the kind and the record that come back.
 */
#include "lanseek/DeviceDatagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FullSetCommand.h"
#include "SimulatedDevice.h"
#include "platform/TextCodec.h"

using namespace lanseek;
using vela_test::Bytes;

namespace {

// Reads a text field up to its NUL, or to its full width when it has none, so a missing NUL never
// draws in the next field. The offset must lie inside the bytes.
std::string TextAt(const Bytes& bytes, std::size_t offset, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(&bytes[offset]);
  return std::string(text, strnlen(text, width));
}

}  // namespace

TEST(DeviceDatagram, QueryIsExactlyTheSixtyKnownBytes) {
  // Byte 8 begins the length field: 0x3C is 60, the size of the whole query. The set datagram
  // carries its own 392 at the same place.
  Bytes expected = {'Q', 0, 1, 0, 0, 0, 0, 0, 0x3C, 0, 0, 0};
  expected.resize(60, 0);
  EXPECT_EQ(EncodeQuery(), expected);
}

TEST(DeviceDatagram, SetPutsEveryFieldAtItsOffset) {
  Bytes datagram;
  std::string error;
  ASSERT_TRUE(EncodeSet(FullSetCommand(), &datagram, &error)) << error;
  // The 60-byte header and a 332-byte record.
  ASSERT_EQ(datagram.size(), 392u);

  struct Number {
    std::size_t offset;
    std::size_t width;
    std::uint32_t value;
  };
  // Offsets in the datagram: header first, then the record at 60.
  const Number numbers[] = {
      {0, 1, 'S'},           {1, 1, 0},         {2, 1, 1},          {3, 1, 0},
      {4, 4, 0},             {8, 4, 392},       {60 + 16, 4, 0xFFFFFFFE},
      {60 + 136, 2, 0x1F90}, {60 + 138, 1, 0},  {60 + 139, 1, 9},   {60 + 140, 4, 0x01020304},
      {60 + 144, 4, 554},    {60 + 148, 4, 0},  {60 + 152, 4, 8000}, {60 + 156, 4, 0},
      {60 + 160, 4, 0},      {60 + 164, 4, 0},  {60 + 264, 1, 2},   {60 + 265, 1, 6},
      {60 + 266, 1, 1},      {60 + 267, 1, 5},  {60 + 276, 4, 4096}, {60 + 280, 4, 556},
      {60 + 284, 1, 0},      {60 + 285, 1, 1},  {60 + 286, 1, 1},   {60 + 287, 1, 0},
  };
  for (const Number& n : numbers) {
    std::uint32_t value = 0;
    // Puts the number together low byte first: 0x90 and 0x1F at record offset 136 give 0x90 | 0x1F
    // << 8, which is 0x1F90. A field written high byte first would fail here.
    for (std::size_t i = 0; i < n.width; ++i) value |= std::uint32_t{datagram[n.offset + i]} << (8 * i);
    EXPECT_EQ(value, n.value) << "offset " << n.offset;
  }
  struct Text {
    std::size_t offset;
    std::size_t width;
    const char* value;
  };
  const Text texts[] = {
      {12, 16, "GWR"},        {28, 16, "730461"},          {60 + 0, 16, "kwolmain-kwDe"},
      {60 + 20, 32, "192.0.2.10"}, {60 + 52, 32, "192.0.2.1"}, {60 + 84, 20, "00:11:22:AA:BB:CC"},
      {60 + 104, 32, "255.255.255.0"}, {60 + 168, 32, "main"}, {60 + 200, 32, "sub"},
      {60 + 232, 32, "h265"}, {60 + 288, 16, "secret"},
  };
  for (const Text& t : texts) {
    // TextAt stops at the first NUL, so this check alone would miss leftovers behind it; the loop
    // below looks at the rest of the field.
    EXPECT_EQ(TextAt(datagram, t.offset, t.width), t.value) << "offset " << t.offset;
    // Padded with zeros to the end of the field.
    for (std::size_t i = std::strlen(t.value); i < t.width; ++i) {
      ASSERT_EQ(datagram[t.offset + i], 0) << "offset " << t.offset + i;
    }
  }
  // Reserved stretches stay zero.
  for (auto [from, to] : {std::pair{44, 60}, {60 + 268, 60 + 276}, {60 + 304, 392}}) {
    // Each pair is half open. The header's last text ends at 28 + 16 = 44, the four one-byte
    // numbers end before record offset 268, and the password ends at 288 + 16 = 304.
    for (int i = from; i < to; ++i) ASSERT_EQ(datagram[i], 0) << "offset " << i;
  }
}

TEST(DeviceDatagram, TextsThatDoNotFitTheirFieldsAreRefused) {
  struct Case {
    const char* what;
    // Spoils one field of a command that is otherwise accepted, so the refusal can only come from
    // that field.
    void (*spoil)(SetCommand&);
    const char* field;
  };
  // Each text is exactly as long as its field, which leaves no room for the closing NUL: the
  // shortest length that must be refused.
  const Case cases[] = {
      {"32-byte main stream name", [](SetCommand& c) { c.record.mainStreamName.assign(32, 'm'); },
       "Main stream name"},
      {"32-byte sub stream name", [](SetCommand& c) { c.record.subStreamName.assign(32, 's'); },
       "Sub stream name"},
      {"32-byte H.265 name", [](SetCommand& c) { c.record.h265StreamName.assign(32, 'h'); },
       "H265 stream name"},
      {"16-byte user name", [](SetCommand& c) { c.userName.assign(16, 'u'); }, "User name"},
      {"16-byte password", [](SetCommand& c) { c.password.assign(16, 'p'); }, "Password"},
      {"16-byte new password", [](SetCommand& c) { c.record.newPassword.assign(16, 'n'); },
       "New password"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, or the field spoilt before would cause the next refusal.
    SetCommand command = FullSetCommand();
    c.spoil(command);
    Bytes datagram;
    std::string error;
    EXPECT_FALSE(EncodeSet(command, &datagram, &error)) << c.what;
    // The message has to name the field at fault; a refusal over some other field fails here.
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    // A refused command leaves nothing half written that a caller could send.
    EXPECT_TRUE(datagram.empty()) << c.what;
  }
  // 31 bytes and the NUL fit exactly.
  SetCommand command = FullSetCommand();
  command.record.mainStreamName.assign(31, 'm');
  Bytes datagram;
  std::string error;
  EXPECT_TRUE(EncodeSet(command, &datagram, &error)) << error;
}

TEST(DeviceDatagram, TextsAreCarriedInTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  SetCommand command = FullSetCommand();
  command.record.mainStreamName = "主码流";  // 3 characters, 6 bytes in CP936, 9 in UTF-8
  command.record.subStreamPort = 555;        // read back as a reply: a port a device reports
  Bytes datagram;
  std::string error;
  ASSERT_TRUE(EncodeSet(command, &datagram, &error)) << error;
  // Two bytes for each of the three characters. The field's width counts these bytes, not
  // characters or UTF-8 bytes.
  EXPECT_EQ(TextAt(datagram, 60 + 168, 32), "\xd6\xf7\xc2\xeb\xc1\xf7");
  Bytes reply = datagram;
  // Set and reply share the record layout for the stream name, so changing the command letter is
  // enough to read the text back. The full command's device type begins with the magic, without
  // which the decoder would ignore the datagram.
  reply[0] = 'R';
  ReceivedDatagram received = DecodeDatagram(reply.data(), reply.size());
  ASSERT_EQ(received.kind, ReceivedDatagram::Kind::DeviceReply);
  EXPECT_EQ(received.record.mainStreamName, "主码流");
  platform::SetAnsiCodePage("");
}

TEST(DeviceDatagram, ReplyDecodesEveryField) {
  // The expectations below name the simulated device's own members, so its default values can
  // change without touching this test.
  vela_test::SimulatedDeviceInfo device;
  Bytes reply = vela_test::ReplyDatagram(device);
  ReceivedDatagram received = DecodeDatagram(reply.data(), reply.size());
  ASSERT_EQ(received.kind, ReceivedDatagram::Kind::DeviceReply);
  const DeviceRecord& r = received.record;
  EXPECT_EQ(r.deviceType, device.type);
  EXPECT_EQ(r.deviceId, device.id);
  EXPECT_EQ(r.ipAddress, device.ip);
  EXPECT_EQ(r.gateway, device.gateway);
  EXPECT_EQ(r.mac, device.mac);
  EXPECT_EQ(r.netMask, device.mask);
  EXPECT_EQ(r.webPort, device.webPort);
  EXPECT_EQ(r.videoNumber, device.videoNumber);
  EXPECT_EQ(r.subStreamPort, device.subStreamPort);
  EXPECT_EQ(r.mainStreamPort, device.mainStreamPort);
  // A device reports this port at record offset 148. A set command carries it at 152 and leaves
  // 148 zero, so the record keeps the two apart.
  EXPECT_EQ(r.otherPortReported, device.otherPort);
  EXPECT_EQ(r.serialNumber, device.serial);
  EXPECT_EQ(r.mainStreamName, device.mainStreamName);
  EXPECT_EQ(r.subStreamName, device.subStreamName);
  EXPECT_EQ(r.h265StreamName, device.h265Name);
  EXPECT_EQ(r.mainStreamSizeIndex, device.sizeAndRateIndexes[0]);
  EXPECT_EQ(r.mainFrameRateIndex, device.sizeAndRateIndexes[1]);
  EXPECT_EQ(r.subStreamSizeIndex, device.sizeAndRateIndexes[2]);
  EXPECT_EQ(r.subFrameRateIndex, device.sizeAndRateIndexes[3]);
  EXPECT_EQ(r.h265Rate, device.h265Rate);
  EXPECT_EQ(r.h265Port, device.h265Port);
  EXPECT_EQ(r.h264Audio, device.h264Audio);
  EXPECT_EQ(r.h265Audio, device.h265Audio);
}

// A reply is a device when its record begins with the magic, whatever its
// other fields hold: a device that reports a garbled port is the one an
// operator must find and set right. Numbers are taken as the record holds
// them, texts to their NUL or their field's width, control characters shown
// as "?".
TEST(DeviceDatagram, RepliesWithOddFieldsAreDevicesAsTheRecordHoldsThem) {
  auto put = [](Bytes& bytes, std::size_t offset, std::uint32_t value) { vela_test::PutU32(bytes, offset, value); };
  struct Case {
    const char* what;
    // A std::function, because some of the spoilers capture `put`, and a capturing lambda does not
    // convert to a plain function pointer.
    std::function<void(Bytes&)> spoil;
    std::function<void(const DeviceRecord&)> check;
  };
  const Case cases[] = {
      {"every port field using all 32 bits",
       [&](Bytes& r) {
         // The ports are read as signed 32-bit numbers and not cut to 16 bits: 0xFFFFFFFF comes
         // back as -1 and 0xFFFF0001 as -65535.
         put(r, 60 + 140, 0xFFFFFFFF);
         put(r, 60 + 144, 0x7FFFFFFF);
         put(r, 60 + 148, 0x80000000);
         put(r, 60 + 280, 0xFFFF0001);
       },
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.subStreamPort, -1);
         EXPECT_EQ(d.mainStreamPort, 2147483647);
         // Written as a difference because 2147483648 does not fit an int, so its negation would
         // not be an int constant.
         EXPECT_EQ(d.otherPortReported, -2147483647 - 1);
         EXPECT_EQ(d.h265Port, -65535);
       }},
      {"a length field of 0xFFFFFFFF", [&](Bytes& r) { put(r, 8, 0xFFFFFFFF); },
       [](const DeviceRecord& d) { EXPECT_EQ(d.ipAddress, "127.0.0.1"); }},
      {"a length field of 0", [&](Bytes& r) { put(r, 8, 0); },
       [](const DeviceRecord& d) { EXPECT_EQ(d.mainStreamPort, 554); }},
      {"a device type filling its field without a NUL", [](Bytes& r) { std::memcpy(&r[60], "kwolmain-kwDe-XY", 16); },
       [](const DeviceRecord& d) { EXPECT_EQ(d.deviceType, "kwolmain-kwDe-XY"); }},
      {"addresses without their NUL, each read to its width",
       [](Bytes& r) { std::memset(&r[60 + 20], '1', 32 + 32 + 20 + 32); },
       [](const DeviceRecord& d) {
         // One run of 116 bytes covers four neighbouring fields without a NUL between them. Each
         // text must still end at its own width instead of running on into the next.
         EXPECT_EQ(d.ipAddress, std::string(32, '1'));
         EXPECT_EQ(d.gateway, std::string(32, '1'));
         EXPECT_EQ(d.mac, std::string(20, '1'));
         EXPECT_EQ(d.netMask, std::string(32, '1'));
       }},
      {"stream names and new password without their NUL",
       [](Bytes& r) {
         // 96 bytes are the three 32-byte stream names in a row, at record offsets 168, 200 and
         // 232.
         std::memset(&r[60 + 168], 'h', 96);
         std::memset(&r[60 + 288], 'p', 16);
       },
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.mainStreamName, std::string(32, 'h'));
         EXPECT_EQ(d.h265StreamName, std::string(32, 'h'));
         EXPECT_EQ(d.newPassword, std::string(16, 'p'));
       }},
      {"control characters in texts",
       [](Bytes& r) {
         // Ten bytes take in the literal's own NUL, which ends the text there. Only the escape and
         // delete characters turn into "?"; the printable "[2J" between them stays.
         std::memcpy(&r[60 + 168], "ma\x1b[2Jin\x7f", 10);
         std::memcpy(&r[60 + 20], "127.0\t0.1\r\n", 12);
       },
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.mainStreamName, "ma?[2Jin?");
         EXPECT_EQ(d.ipAddress, "127.0?0.1??");
       }},
      {"a record cut short after its magic: the rest reads as zeros", [](Bytes& r) { r.resize(60 + 8); },
       [](const DeviceRecord& d) {
         // 68 bytes are the header and the eight letters of the magic, the shortest reply that is
         // still a device. One letter less is ignored, as a later test shows.
         EXPECT_EQ(d.deviceType, "kwolmain");
         EXPECT_EQ(d.ipAddress, "");
         EXPECT_EQ(d.mainStreamPort, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes reply = vela_test::ReplyDatagram({});
    c.spoil(reply);
    const ReceivedDatagram received = DecodeDatagram(reply.data(), reply.size());
    ASSERT_EQ(received.kind, ReceivedDatagram::Kind::DeviceReply);
    c.check(received.record);
  }
}

// A C1 control character, which a UTF-8 or Latin text may carry, is shown
// harmless too; text of the code page's upper half is kept.
TEST(DeviceDatagram, ControlCharactersOfEveryCodePageAreShownHarmless) {
  struct Case {
    const char* page;
    const char* bytes;
    const char* shown;
  };
  // The literals are split after the hex escapes because "\x85b" would read the b as another hex
  // digit. In UTF-8 the two bytes C2 85 are one character and give one "?". Latin-1's E9 is kept
  // and shown as the UTF-8 bytes C3 A9.
  const Case cases[] = {
      {"UTF-8",
       "a\xC2\x85"
       "b\xC3\xA9",
       "a?b\xC3\xA9"},
      {"CP936", "\xD6\xF7\x1B\xC2\xEB", "主?码"},
      {"ISO-8859-1",
       "a\x85"
       "b\xE9",
       "a?b\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_TRUE(platform::SetAnsiCodePage(c.page));
    Bytes reply = vela_test::ReplyDatagram({});
    // The bytes are copied without a NUL, so the field is cleared first; otherwise the rest of the
    // default name could follow them.
    std::memset(&reply[60 + 168], 0, 32);
    std::memcpy(&reply[60 + 168], c.bytes, std::strlen(c.bytes));
    const ReceivedDatagram received = DecodeDatagram(reply.data(), reply.size());
    ASSERT_EQ(received.kind, ReceivedDatagram::Kind::DeviceReply);
    EXPECT_EQ(received.record.mainStreamName, c.shown);
  }
  platform::SetAnsiCodePage("");
}

TEST(DeviceDatagram, WhatIsNoDeviceReplyOrSetAnswerIsIgnored) {
  Bytes valid = vela_test::ReplyDatagram({});
  struct Case {
    const char* what;
    Bytes datagram;
    // It may be larger than the bytes held: one case tells 1025 with 1024 behind it. The decoder
    // must judge the size before it reads that far.
    std::size_t realSize;  // as MSG_TRUNC reports it
  };
  Bytes wrongMagic = valid;
  // The last of the magic's eight letters, changed only in case: the comparison is exact.
  wrongMagic[60 + 7] = 'N';
  Bytes oversize = valid;
  // 1024 is the largest size still read. These same bytes are a reply when told as 1024 and
  // ignored when told as 1025.
  oversize.resize(1024, 0);
  const Case cases[] = {
      {"empty", {}, 0},
      {"reply header only", Bytes(valid.begin(), valid.begin() + 60), 60},
      {"reply with seven letters of the magic", Bytes(valid.begin(), valid.begin() + 67), 67},
      {"one-byte reply", {'R'}, 1},
      {"record without the magic", wrongMagic, wrongMagic.size()},
      {"reply longer than the receive buffer", oversize, 1025},
      {"set answer too long", vela_test::SetAnswerDatagram(1, 1024), 4000},
      {"one-byte set answer", {'T'}, 1},
      {"two-byte set answer", {'T', 0}, 2},
      {"a query", EncodeQuery(), 60},
      {"unknown command", {'X', 0, 1}, 3},
  };
  for (const Case& c : cases) {
    ReceivedDatagram received = DecodeDatagram(c.datagram.data(), c.realSize);
    EXPECT_EQ(received.kind, ReceivedDatagram::Kind::Ignored) << c.what;
  }
  // Trailing bytes within the buffer do not spoil a reply, nor does a record one byte short.
  EXPECT_EQ(DecodeDatagram(oversize.data(), oversize.size()).kind, ReceivedDatagram::Kind::DeviceReply);
  // The missing byte lies far behind the magic, so the record still counts.
  EXPECT_EQ(DecodeDatagram(valid.data(), valid.size() - 1).kind, ReceivedDatagram::Kind::DeviceReply);
}

TEST(DeviceDatagram, SetAnswerStatusGivesTheVerdict) {
  // Only 1 means applied, while 0 and 2 are refusals. The other values tried decide nothing, yet
  // they still decode as set answers, with the status kept as it came.
  const std::pair<std::uint8_t, SetVerdict> cases[] = {
      {1, SetVerdict::Applied},   {0, SetVerdict::Refused},   {2, SetVerdict::Refused},
      {3, SetVerdict::NoVerdict}, {7, SetVerdict::NoVerdict}, {255, SetVerdict::NoVerdict},
  };
  for (auto [status, verdict] : cases) {
    // Three bytes are enough for an answer; the two-byte one above is ignored.
    Bytes answer = vela_test::SetAnswerDatagram(status, 3);
    ReceivedDatagram received = DecodeDatagram(answer.data(), answer.size());
    ASSERT_EQ(received.kind, ReceivedDatagram::Kind::SetAnswer);
    EXPECT_EQ(received.status, status);
    // The braces turn the status into an int, since a std::uint8_t would be printed as a
    // character.
    EXPECT_EQ(VerdictOfStatus(received.status), verdict) << int{status};
  }
}
