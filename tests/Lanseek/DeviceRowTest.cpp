/*
 * Follows a device's answer through the list and the set dialog. A simulated reply is decoded and
 * formatted as row texts, and the dialog's values come from those texts, not from the record. They
 * are then checked and built into a set command whose fields and bytes are looked at again. The
 * order of the columns is thus a contract between formatting a row, reading it and writing it
 * back. The queue that holds answers for the list is tested at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SimulatedDevice.h"
#include "lanseek/DeviceColumns.h"
#include "lanseek/DeviceReplyQueue.h"
#include "lanseek/MacText.h"
#include "lanseek/NetSettingValues.h"
#include "platform/TextCodec.h"

using namespace lanseek;

namespace {

// Uses EXPECT because gtest's ASSERT returns without a value and does not compile in a function
// that returns one. After a failure the row is still formatted, from whatever record was decoded.
DeviceRowTexts RowOfReply(const vela_test::Bytes& reply) {
  ReceivedDatagram received = DecodeDatagram(reply.data(), reply.size());
  EXPECT_EQ(received.kind, ReceivedDatagram::Kind::DeviceReply);
  return FormatDeviceRow(received.record);
}

DeviceRowTexts RowOf(const vela_test::SimulatedDeviceInfo& device) {
  return RowOfReply(vela_test::ReplyDatagram(device));
}

}  // namespace

TEST(DeviceRow, ColumnHeadingsKeepTheirBlanks) {
  // The blanks count: "Stream 1 " at 15 and "Stream 1" at 19 are two different columns.
  const char* expected[kDeviceColumnCount] = {
      "Device type", "Device ID",  "Video number", "MAC ",        "IP  ",       "NET MASK ",
      "GATE WAY",    "Control port", "Web Port ",  "Mobile Port ", "Other port ", "SERNNO",
      "Address1",    "Address2",   "Address3",     "Stream 1 ",   "Frame 1",    "Frame 2",
      " Speed 2",    "Stream 1",   "Stream 2",     "H265 Stream", "h265 Port ", "H265 name",
      "H264 Audio",  "H265 audio", " new password ", "HDMI Frame"};
  for (std::size_t i = 0; i < kDeviceColumnCount; ++i) {
    EXPECT_STREQ(DeviceColumns()[i].heading, expected[i]) << "column " << i;
    // The device type and the IP address are 200 wide, all other columns 80.
    EXPECT_EQ(DeviceColumns()[i].width, i == 0 || i == 4 ? 200 : 80) << "column " << i;
  }
}

TEST(DeviceRow, ReplyFillsTheColumns) {
  vela_test::SimulatedDeviceInfo device;
  // The largest 16-bit port; read as a signed 16-bit number it would show as -1.
  device.webPort = 65535;
  DeviceRowTexts row = RowOf(device);
  // Columns 7 and 9 hold the main and the sub stream port, and "h265" stands in both 14 and 23.
  // The blanks inside the serial text belong to it.
  const char* expected[kDeviceColumnCount] = {
      "kwolmain-kwDe", "7", "4", "00:11:22:aa:bb:cc", "127.0.0.1", "255.255.255.0", "192.0.2.1",
      "554", "65535", "555", "8000", " 1ab 010ff 230 c", "main", "sub", "h265", "1", "2", "1", "3",
      "3", "2", "4096", "556", "h265", "1", "0", "1", ""};
  for (std::size_t i = 0; i < kDeviceColumnCount; ++i) {
    EXPECT_EQ(row[i], expected[i]) << "column " << i;
  }
}

// The list shows a garbled device's numbers as its record holds them (ints
// as "%d"), and its texts cut to their fields with control characters harmless.
TEST(DeviceRow, OddFieldsAreShownAsTheRecordHoldsThem) {
  vela_test::Bytes reply = vela_test::ReplyDatagram({});
  vela_test::PutU32(reply, 8, 0xFFFFFFFF);
  vela_test::PutU32(reply, 60 + 140, 0xFFFFFFFF);
  vela_test::PutU32(reply, 60 + 144, 0x80000000);
  vela_test::PutU32(reply, 60 + 148, 65536);
  vela_test::PutU32(reply, 60 + 280, 0x7FFFFFFF);
  // Sixteen bytes fill the field without a NUL, and the magic in front stays whole, so the reply
  // still decodes as a device.
  std::memcpy(&reply[60], "kwolmain\nkwDe\tXY", 16);
  const DeviceRowTexts row = RowOfReply(reply);
  EXPECT_EQ(row[kDeviceTypeColumn], "kwolmain?kwDe?XY");
  EXPECT_EQ(row[kSubStreamPortColumn], "-1");
  EXPECT_EQ(row[kMainStreamPortColumn], "-2147483648");
  // Not cut to 16 bits, which would have shown 0.
  EXPECT_EQ(row[kOtherPortColumn], "65536");
  EXPECT_EQ(row[kH265PortColumn], "2147483647");
}

TEST(DeviceRow, SetDialogIsFilledFromTheRowTexts) {
  DeviceRowTexts row = RowOf({});
  row[7] = "8554x";  // leading digits count
  row[9] = "none";   // no number: 0
  NetSettingValues values = ValuesFromRow(row);
  EXPECT_EQ(values.deviceType, "kwolmain-kwDe");
  EXPECT_EQ(values.deviceIdText, "7");
  EXPECT_EQ(values.videoNumberText, "4");
  EXPECT_EQ(values.mac, "00:11:22:aa:bb:cc");
  EXPECT_EQ(values.ipAddress, "127.0.0.1");
  EXPECT_EQ(values.netMask, "255.255.255.0");
  EXPECT_EQ(values.gateway, "192.0.2.1");
  EXPECT_EQ(values.mainStreamPort, 8554);
  EXPECT_EQ(values.webPort, 80);
  EXPECT_EQ(values.subStreamPort, 0);
  EXPECT_EQ(values.otherPort, 8000);
  EXPECT_EQ(values.serialText, " 1ab 010ff 230 c");
  EXPECT_EQ(values.mainStreamSizeIndex, 1);
  EXPECT_EQ(values.mainFrameRateIndex, 2);
  EXPECT_EQ(values.subStreamSizeIndex, 1);
  EXPECT_EQ(values.subFrameRateIndex, 3);
  EXPECT_EQ(values.mainStreamSizeValue, 3);
  EXPECT_EQ(values.subStreamRateValue, 2);
  EXPECT_EQ(values.h265Rate, 4096);
  EXPECT_EQ(values.h265Port, 556);
  EXPECT_EQ(values.h265Name, "h265");
  EXPECT_TRUE(values.h264Audio);
  EXPECT_FALSE(values.h265Audio);
  EXPECT_EQ(values.hdmiFrameIndex, 1);
  // The addresses are made from the parsed ports, not from the row's texts: "8554x" gives 8554
  // here, and "none" gives port 0 in the line below.
  EXPECT_EQ(values.mainRtsp, "rtsp://127.0.0.1:8554/main");
  EXPECT_EQ(values.subRtsp, "rtsp://127.0.0.1:0/sub");
  EXPECT_EQ(values.h265Rtsp, "rtsp://127.0.0.1:556/h265");
  EXPECT_EQ(values.userName, "GWR");
  EXPECT_EQ(values.password, "730461");
  EXPECT_TRUE(IsDecoderType(values.deviceType));
  // The mark "kwDe" counts behind other letters too.
  EXPECT_TRUE(IsDecoderType("xxkwDe"));
  EXPECT_FALSE(IsDecoderType("kwEncoder"));
}

TEST(DeviceRow, MacTextCheck) {
  // 0 accepts and -1 refuses. "1:22:33:44:55:666" and "11:22:33:44:5:566" are 17 characters long,
  // like a correct address, so the length alone cannot decide.
  const std::pair<const char*, int> cases[] = {
      {"11:22:33:44:55:66", 0},
      {"aa:BB:cc:DD:ee:FF", 0},
      {"00:00:00:00:00:00", 0},
      {"11-22-33-44-55-66", 0},  // no colon: only the first pair is looked at
      {"1:22:33:44:55:666", -1},
      {"GG:22:33:44:55:66", -1},
      {"11:22:33:44:55:6G", -1},
      {"11:22:33:44:5:566", -1},
      {"0G:22:33:44:55:66", -1},
      {"11:22:33:44:55:6", -1},
      {"11:22:33:44:55:667", -1},
      {"", -1},
  };
  for (auto [text, result] : cases) EXPECT_EQ(CheckMacText(text), result) << text;
  EXPECT_EQ(CheckMacText(nullptr), -1);
  EXPECT_EQ(HexToInt("1aF"), 0x1AF);
  // One bad digit makes the whole number 0 rather than 1, so the result cannot be told from a real
  // zero.
  EXPECT_EQ(HexToInt("1g"), 0);
}

TEST(DeviceRow, ValuesThatMustNotBeSentAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(NetSettingValues&);
    const char* message;
  };
  const Case cases[] = {
      {"bad MAC", [](NetSettingValues& v) { v.mac = "GG:22:33:44:55:66"; }, "MAC err"},
      {"blank IP", [](NetSettingValues& v) { v.ipAddress = ""; }, "IP address is blank or invalid"},
      {"IP out of range", [](NetSettingValues& v) { v.ipAddress = "192.168.1.256"; },
       "IP address is blank or invalid"},
      {"IP with three parts", [](NetSettingValues& v) { v.ipAddress = "10.0.1"; },
       "IP address is blank or invalid"},
      {"blank mask", [](NetSettingValues& v) { v.netMask = ""; }, "Net mask is blank or invalid"},
      {"gateway a name", [](NetSettingValues& v) { v.gateway = "router"; },
       "Gateway is blank or invalid"},
      {"long main stream name", [](NetSettingValues& v) { v.mainStreamName.assign(40, 'x'); },
       "Main stream name is longer than 31 bytes"},
      {"long sub stream name", [](NetSettingValues& v) { v.subStreamName.assign(63, 'x'); },
       "Sub stream name is longer than 31 bytes"},
  };
  for (const Case& c : cases) {
    NetSettingValues values = ValuesFromRow(RowOf({}));
    // The values must pass before they are spoilt; only then does the refusal below come from the
    // one change. No value means no objection.
    EXPECT_EQ(CheckSetValues(values), std::nullopt) << c.what;
    c.spoil(values);
    EXPECT_EQ(CheckSetValues(values), std::optional<std::string>(c.message)) << c.what;
  }
}

TEST(DeviceRow, SetCommandCarriesTheDialogValues) {
  vela_test::Bytes reply = vela_test::ReplyDatagram({});
  std::memcpy(&reply[60], "kwolmain-kwDe-X", 16);  // the whole field with its NUL
  NetSettingValues values = ValuesFromRow(RowOfReply(reply));
  values.videoNumberText = "260";  // only the low 8 bits travel
  values.webPort = 65536 + 81;     // only the low 16 bits travel
  SetCommand command = BuildSetCommand(values);
  EXPECT_EQ(command.record.deviceType, "kwolmain-kwDe-X");
  // The row shows the letters in lower case, and the command carries them in upper case.
  EXPECT_EQ(command.record.mac, "00:11:22:AA:BB:CC");
  // 260 is 0x104 and keeps 0x04. The web port 65617 is 0x10051 and keeps 0x0051, which is 81.
  EXPECT_EQ(command.record.videoNumber, 4);
  EXPECT_EQ(command.record.webPort, 81);
  // The port read from the row goes into the field for setting, and the reported one stays 0. In
  // the bytes these are record offsets 152 and 148.
  EXPECT_EQ(command.record.otherPortToSet, 8000);
  EXPECT_EQ(command.record.otherPortReported, 0);

  std::vector<std::uint8_t> datagram;
  std::string error;
  ASSERT_TRUE(EncodeSet(command, &datagram, &error)) << error;
  EXPECT_EQ(vela_test::GetU32(datagram, 60 + 152), 8000u);
  EXPECT_EQ(vela_test::GetU32(datagram, 60 + 148), 0u);

  // The list gets back what was sent, not what was typed: "260" returns as "4", the web port as
  // "81" and the MAC in upper case.
  WrittenBackTexts written = WrittenBackColumns(values);
  const char* expected[] = {"kwolmain-kwDe-X", "7", "4", "00:11:22:AA:BB:CC", "127.0.0.1",
                            "255.255.255.0", "192.0.2.1", "554", "81", "555", "8000"};
  for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "column " << i;
}

TEST(DeviceRow, LongDeviceTypeIsCutBetweenCharacters) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  NetSettingValues values;
  values.deviceType = "kwolmain-k主码流";  // 16 bytes in CP936; byte 15 is inside "流"
  // The field's 16 bytes must hold a NUL, which leaves 15 for the text. Ten letters and two
  // characters take 14, and the third character would need bytes 15 and 16, so it is dropped
  // whole.
  EXPECT_EQ(BuildSetCommand(values).record.deviceType, "kwolmain-k主码");
  platform::SetAnsiCodePage("");
}

// Answers wait for the list in one queue: one drain is scheduled however many
// come, the list takes them in batches, and past the bound they are counted
// and dropped.
TEST(DeviceReplyQueue, OneDrainAtATimeTakesBatchesUpToTheBound) {
  // Push answers true when the caller has to schedule a drain. Take sets `more` while answers
  // still wait, and that drain then has to go on.
  DeviceReplyQueue queue(5);
  DeviceRecord record;
  EXPECT_TRUE(queue.Push(record)) << "the first answer schedules the drain";
  EXPECT_FALSE(queue.Push(record));
  EXPECT_FALSE(queue.Push(record));
  bool more = false;
  EXPECT_EQ(queue.Take(2, &more).size(), 2u);
  EXPECT_TRUE(more) << "one still waits: the drain goes on";
  EXPECT_FALSE(queue.Push(record)) << "the drain is still scheduled";
  EXPECT_EQ(queue.Take(10, &more).size(), 2u);
  EXPECT_FALSE(more);
  EXPECT_TRUE(queue.Push(record)) << "drained: the next answer schedules again";
  // The bound covers answers already taken as well as waiting ones: 2 + 2 taken and 1 waiting make
  // five, so these four are dropped.
  for (int i = 0; i < 4; ++i) queue.Push(record);
  EXPECT_EQ(queue.Take(10, &more).size(), 1u) << "four listed and one waiting fill the bound of five";
  EXPECT_EQ(queue.Dropped(), 4u);
  EXPECT_TRUE(queue.Push(record)) << "a full list still schedules one drain, to tell of the dropped";
  EXPECT_TRUE(queue.Take(10, &more).empty());
  EXPECT_EQ(queue.Dropped(), 5u);

  // Starts the count towards the bound afresh along with the dropped count. Of the seven answers
  // that follow, five are kept and two dropped.
  queue.Restart();
  EXPECT_EQ(queue.Dropped(), 0u);
  for (int i = 0; i < 7; ++i) queue.Push(record);
  EXPECT_EQ(queue.Take(10, &more).size(), 5u) << "a new search lists up to the bound again";
  EXPECT_EQ(queue.Dropped(), 2u);
}
