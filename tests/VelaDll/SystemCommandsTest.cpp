// System, maintenance and network address commands against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "GuardedRecord.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimWindows.h"

using namespace vela::test;

namespace {

// Runs the system, maintenance and address commands against a simulated controller and compares
// what was sent, what came back and what the simulator now holds. List results are copied and then
// freed through the library, but only when the count is above zero, since an empty list leaves the
// caller's pointer unset. Buffers are filled with a marker first, which separates fields the
// library clears from those it leaves to the caller. Many tests also watch the last-error text,
// because some commands set it and others must not touch it.
template <class Record, class Get>
std::vector<Record> ListOf(Get get) {
  Record* list = nullptr;
  int count = -1;
  EXPECT_EQ(get(&list, &count), 1);
  std::vector<Record> records(list, list + (count > 0 ? count : 0));
  if (count > 0) Vela_FreeFontList(list);
  return records;
}

// A bare array cannot be a vector element, so each fixed-size text is wrapped in a struct of the
// same size.
struct FontName {
  char text[512];
};
struct ComName {
  char text[8];
};

}  // namespace

class SystemCommands : public ControllerTest {
 protected:
  // Sets a last-error text that the commands keeping none must leave alone.
  void LeaveAMessage() {
    Vela_LoadBGImage(0);
    // ASSERT_EQ returns from this helper only; the calling test carries on after a failure here.
    ASSERT_EQ(LastError(), "Screen group not exist");
  }
};

TEST_F(SystemCommands, MachineFactsAndLists) {
  LogInAsAdmin();
  LeaveAMessage();
  int version[4] = {};
  ASSERT_EQ(Vela_GetVersion(version), 1);
  EXPECT_EQ(std::vector<int>(version, version + 4), (std::vector<int>{1, 2, 3, 4}));
  char mac[20];
  std::memset(mac, 'x', sizeof mac);
  ASSERT_EQ(Vela_GetMacAddress(mac), 1);
  // Six bytes, two hex digits each, joined by underscores: 17 characters and a terminator in a
  // buffer of 20.
  EXPECT_STREQ(mac, "00_1A_2B_3C_4D_5E");

  auto fonts = ListOf<FontName>([](FontName** list, int* count) {
    // The library hands out an array of char[512]. FontName has the same layout, so the cast only
    // changes how the elements are named.
    return Vela_GetSysFonts(reinterpret_cast<char(**)[512]>(list), count);
  });
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_STREQ(fonts[1].text, "KaiTi");
  auto ports = ListOf<ComName>([](ComName** list, int* count) {
    return Vela_GetCOMList(reinterpret_cast<char(**)[8]>(list), count);
  });
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_STREQ(ports[1].text, "COM2");
  auto displayModes = ListOf<int>(Vela_GetDisplayModeList);
  EXPECT_EQ(displayModes, (std::vector<int>{44, 45, 60}));
  auto videoModes = ListOf<S_VIDEO_MODE_INFO>(Vela_GetVideoModeList);
  ASSERT_EQ(videoModes.size(), 3u);
  EXPECT_STREQ(videoModes[0].ModeName, "1920*1080_60");
  EXPECT_EQ(videoModes[2].Height, 2160);

  char info[102400];
  std::memset(info, 'x', sizeof info);
  ASSERT_EQ(Vela_GetDebugInfo("show ports & fans", info), 1);
  EXPECT_STREQ(info, "> show ports & fans\nok");
  EXPECT_EQ(info[sizeof info - 1], '\0') << "the whole answer buffer is cleared";
  // The ampersand has to arrive as %26, otherwise it would end the parameter and cut the query
  // after "ports".
  EXPECT_EQ(OnlyRequestFor("GetDebugInfo").target, "/index2.html?Command=GetDebugInfo&DebugInfo=show%20ports%20%26%20fans");
  // The message set at the top has survived every read above. The failing debug query below is the
  // one that replaces it.
  EXPECT_EQ(LastError(), "Screen group not exist");

  EXPECT_EQ(Vela_GetDebugInfo("", info), 0);
  EXPECT_EQ(LastError(), "") << "a failed debug query leaves an empty message";
}

TEST_F(SystemCommands, SerialPortAndScreenPowerTexts) {
  LogInAsAdmin();
  ASSERT_EQ(Vela_SetCOMPara(1, 0, 9600, 1), 1);
  const Json::Value sent = BodyOf(OnlyRequestFor("SetComParam"));
  // The arguments go port, parity, baud rate, stop bit; apart from the port and the stop bit, both
  // 1 here, a swap would show.
  EXPECT_EQ(sent["ComPort"].asInt(), 1);
  EXPECT_EQ(sent["ComParity"].asInt(), 0);
  EXPECT_EQ(sent["ComBaudrate"].asInt(), 9600);
  EXPECT_EQ(sent["ComStopBit"].asInt(), 1);

  S_POWER_SWITCH_INFO info;
  std::memset(&info, 0, sizeof info);
  info.ComPort = 2;
  info.ComParity = 1;
  info.ComBaudrate = 19200;
  info.ComStopBit = 2;
  // The control bytes around the text have to survive JSON escaping in both directions.
  std::strcpy(info.PowerOff, "\x02OFF\x03");
  std::memset(info.PowerOn, 'N', sizeof info.PowerOn);  // no terminator: read to the field's end
  ASSERT_EQ(Vela_SetScreenPowerSwitchInfo(info), 1);
  S_POWER_SWITCH_INFO read;
  std::memset(&read, 0x7E, sizeof read);
  ASSERT_EQ(Vela_GetScreenPowerSwitchInfo(&read), 1);
  EXPECT_EQ(read.ComBaudrate, 19200);
  EXPECT_EQ(read.ComParity, 1);
  EXPECT_STREQ(read.PowerOff, "\x02OFF\x03");
  // The field was filled without a terminator; on reading, its last byte goes to the terminator,
  // which leaves 255 characters.
  EXPECT_EQ(std::string(read.PowerOn), std::string(255, 'N')) << "cut to its field";

  S_SYSTEM_STATUS status;
  std::memset(&status, 0x11, sizeof status);
  ASSERT_EQ(Vela_GetSystemStatus(&status), 1);
  EXPECT_EQ(status.RemoteCtrlStatus, 1);
  EXPECT_EQ(status.RemoteCtrlPort, 5000);
  EXPECT_EQ(status.MediaStatus, 0);
  EXPECT_EQ(status.Reserved, 0x11111111) << "never written";
  EXPECT_EQ(status.ComStatus, 1);
  // The status shows the port, parity and stop bit of the power-switch record, not those of the
  // earlier SetCOMPara call with port 1.
  EXPECT_EQ(status.ComPort, 2);
  EXPECT_EQ(status.ComParity, 1);
  EXPECT_EQ(status.ComStopBit, 2);
  sim.Script("GetServerStatus", {.body = R"({"Status":"Ok","ComStatus":"on"})"});
  ASSERT_EQ(Vela_GetSystemStatus(&status), 1);
  EXPECT_EQ(status.ComStatus, 0) << "compared exactly";
}

TEST_F(SystemCommands, ServicesFansPowerAndFrames) {
  LogInAsAdmin();
  // Types 1 and 2 have a server of their own; 0 and 3 both end up at ComServer, so any other
  // number tried here falls back to it.
  for (int type : {1, 2, 0, 3}) ASSERT_EQ(Vela_ResetSystemServer(type), 1);
  EXPECT_EQ(sim.WithState([](SimState& s) { return s.Part<SimSystem>().restartedServers; }),
            (std::vector<std::string>{"RemoteServer", "MediaServer", "ComServer", "ComServer"}));

  ASSERT_EQ(Vela_SetFan(1, 80), 1);
  EXPECT_EQ(Vela_SetFan(2, 80), 0) << "no frame 2";
  S_FRAME_STATUS frame;
  std::memset(&frame, 0x22, sizeof frame);
  ASSERT_EQ(Vela_GetFrameInfo(1, &frame), 1);
  EXPECT_EQ(frame.Reserved, 0x22222222);
  // The percentage set by SetFan above, read back through the frame record.
  EXPECT_EQ(frame.RpmPercent, 80);
  EXPECT_EQ(frame.Fan3, 4800);
  EXPECT_EQ(frame.MatrixStatus[0], 1);
  EXPECT_EQ(frame.MatrixStatus[1], 2) << "an empty matrix";
  EXPECT_EQ(frame.MatrixStatus[2], 0x22222222) << "beyond the reply: the caller's";
  // A slot has four entries, a pair for each sub-card; the pair of a sub-card the reply does not
  // mention keeps the caller's values.
  EXPECT_EQ(std::vector<int>(frame.PortStatus[0], frame.PortStatus[0] + 4), (std::vector<int>{1, 0, 0x22222222, 0x22222222}))
      << "signal on the second input only";
  EXPECT_EQ(std::vector<int>(frame.PortStatus[1], frame.PortStatus[1] + 2), (std::vector<int>{3, 3})) << "empty slot";
  EXPECT_EQ(frame.PortStatus[2][0], 0x22222222);

  S_POWER_STATUS supplies[VELA_POWER_SUPPLY_SLOTS];
  std::memset(supplies, 0x33, sizeof supplies);
  ASSERT_EQ(Vela_GetPowerStatus(supplies), 1);
  EXPECT_EQ(supplies[0].Temperature, 41);
  EXPECT_EQ(supplies[1].Temperature, 0x33333333) << "a supply that did not answer Ok keeps the caller's entry";
  // The skipped supply does not shift the later ones: an entry's position in the reply is its
  // index in the array.
  EXPECT_EQ(supplies[2].Temperature, 45);
  EXPECT_EQ(supplies[2].InputPower, 350);

  ASSERT_EQ(Vela_ShutDownHost(), 1);
  EXPECT_TRUE(sim.WithState([](SimState& s) { return s.Part<SimSystem>().shutDown; }));
}

TEST_F(SystemCommands, FramePortsAsTheirTypesReportThem) {
  LogInAsAdmin();
  const std::string sixteen = "[44,44,44,44,44,44,44,44,44,44,44,44,44,44,5,44]";
  // Lists 25 port entries, more than the record has slots. Those of type 15 are the filler that
  // runs past the end, and the last of them lacks even a SubId.
  sim.Script("GetFrameStatus",
             {.body = R"({"Status":"Ok","FanStatus":{"RpmPercent":7},"MatrixStatus":[15,1,15,15,15,15,15,15,15,15],)"
                      R"("PortStatus":[{"Type":9,"SubId":2,"Ports":[1,44]},)"
                      R"({"Type":4,"SubId":1,"Ports":)" + sixteen + R"(},)"
                      R"({"Type":4,"SubId":2,"Ports":[1]},)"
                      R"({"Type":2,"SubId":1,"Ports":[44,44]},)" + [] {
                        std::string more;
                        for (int i = 0; i < 20; ++i) more += R"({"Type":15,"SubId":1},)";
                        return more;
                      }() + R"({"Type":15}]})"});
  // The words in after lie directly behind the record, so a write past its last slot changes one
  // of them.
  struct Guarded {
    S_FRAME_STATUS frame;
    int after[16];
  };
  auto guarded = std::make_unique<Guarded>();
  std::memset(guarded.get(), 0x44, sizeof *guarded);
  ASSERT_EQ(Vela_GetFrameInfo(1, &guarded->frame), 1);
  const S_FRAME_STATUS& frame = guarded->frame;
  EXPECT_EQ(frame.MatrixStatus[7], 2);
  // The reply's fan object holds only RpmPercent; a fan speed it lacks reads as 0 and not as the
  // marker.
  EXPECT_EQ(frame.Fan1, 0);
  auto slot = [&](int i) { return std::vector<int>(frame.PortStatus[i], frame.PortStatus[i] + 4); };
  const int k = 0x44444444;
  EXPECT_EQ(slot(0), (std::vector<int>{k, k, 3, 1})) << "type 9 on sub-card 2";
  // The single value that is not 44 stands at index 14, in the second half, and appears as the 1
  // in the last entry.
  EXPECT_EQ(slot(1), (std::vector<int>{0, 0, 0, 1})) << "16 ports: the other pair, halves 0-7 and 8-15";
  EXPECT_EQ(slot(2), (std::vector<int>{k, k, 0, 0})) << "type 4 without 16 ports";
  EXPECT_EQ(slot(3), (std::vector<int>{0, 0, k, k})) << "no signal on either input";
  EXPECT_EQ(slot(15), (std::vector<int>{3, 3, k, k}));
  for (int word : guarded->after) EXPECT_EQ(word, k) << "ports beyond the record's slots are not stored";
}

TEST_F(SystemCommands, PowerStatusTouchesOnlyTheSuppliesTheReplyCarries) {
  LogInAsAdmin();
  // A caller sized to a controller of three supplies.
  struct ThreeSupplies {
    S_POWER_STATUS entries[3];
  };
  GuardedRecord<ThreeSupplies> three;
  // The function is not told the array's size, so it may write no more entries than the reply has;
  // clearing all eight slots first would overrun this caller.
  ASSERT_EQ(Vela_GetPowerStatus(three->entries), 1);
  EXPECT_EQ(three->entries[0].Temperature, 41);
  EXPECT_EQ(three->entries[2].Temperature, 45);
  EXPECT_TRUE(three.GuardIntact()) << "nothing past the reply's three entries";

  // Ten supplies reported: eight are stored.
  std::string ten;
  for (int i = 0; i < 10; ++i)
    ten += std::string(i ? "," : "") + R"({"Status":"Ok","Temperature":)" + std::to_string(30 + i) + "}";
  sim.Script("GetPowerStatus", {.body = "[" + ten + "]"});
  struct EightSupplies {
    S_POWER_STATUS entries[VELA_POWER_SUPPLY_SLOTS];
  };
  GuardedRecord<EightSupplies> eight;
  ASSERT_EQ(Vela_GetPowerStatus(eight->entries), 1);
  // Temperatures run from 30 + i, so the eighth entry is 37. Entries 8 and 9 of the reply would
  // land in the guard.
  EXPECT_EQ(eight->entries[7].Temperature, 37);
  EXPECT_TRUE(eight.GuardIntact());
}

TEST_F(SystemCommands, RepliesOutsideTheProtocolChangeNothing) {
  LogInAsAdmin();
  LeaveAMessage();
  int version[4] = {9, 9, 9, 9};
  // Exactly four numbers are accepted. Three and five are both refused, and the caller's version
  // stays at its nines.
  sim.Script("GetVersion", {.body = R"({"Version":[1,2,3]})"});
  EXPECT_EQ(Vela_GetVersion(version), 0);
  sim.Script("GetVersion", {.body = R"({"Version":[1,2,3,4,5]})"});
  EXPECT_EQ(Vela_GetVersion(version), 0);
  EXPECT_EQ(version[0], 9);

  char mac[20];
  // Five bytes, a negative one and one above 255: each breaks the rule of six values that fit a
  // byte.
  for (const char* reply : {R"({"Status":"Ok","Addr":[1,2,3,4,5]})", R"({"Status":"Ok","Addr":[-1,2,3,4,5,6]})",
                            R"({"Status":"Ok","Addr":[1,2,3,4,5,4096]})"}) {
    std::memset(mac, 'x', sizeof mac);
    sim.Script("GetMacAddress", {.body = reply});
    EXPECT_EQ(Vela_GetMacAddress(mac), 0) << reply;
    // Unlike the version, the address buffer is cleared on failure. The explicit length makes the
    // comparison cover all 20 bytes instead of stopping at the first zero.
    EXPECT_EQ(std::string(mac, sizeof mac), std::string(sizeof mac, '\0')) << reply;
  }

  sim.Script("GetSystemFontName", {.body = "[]"});
  // A marker address that is only compared, not dereferenced. An empty list is a success with
  // count 0 that leaves the pointer as it was, so there is nothing to free.
  FontName* fonts = reinterpret_cast<FontName*>(0x10);
  int count = -1;
  EXPECT_EQ(Vela_GetSysFonts(reinterpret_cast<char(**)[512]>(&fonts), &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fonts, reinterpret_cast<FontName*>(0x10));

  S_POWER_STATUS supplies[VELA_POWER_SUPPLY_SLOTS] = {};
  sim.Script("GetPowerStatus", {.body = R"([{"Status":"Error","Temperature":5}])"});
  // With no supply answering Ok the call as a whole fails, and the 5 from the reply is not stored.
  EXPECT_EQ(Vela_GetPowerStatus(supplies), 0);
  EXPECT_EQ(supplies[0].Temperature, 0);
  EXPECT_EQ(LastError(), "Screen group not exist") << "these commands keep no message";
}

TEST_F(SystemCommands, FactoryResetKeepsOnlyTheUsers) {
  LogInAsAdmin();
  S_WINDOW_PARA window;
  std::memset(&window, 0, sizeof window);
  window.Type = 1;
  window.WindowId = 1;
  const int rect[4] = {0, 0, 100, 100};
  std::memcpy(window.WindowRect, rect, sizeof rect);
  ASSERT_EQ(Vela_NewVelaWindow(1, 0, window, 0), 1);
  // A baud rate other than the default, so that reading 9600 after the reset means something.
  ASSERT_EQ(Vela_SetCOMPara(3, 0, 115200, 1), 1);

  ASSERT_EQ(Vela_RemoveAllSettings(), 1) << LastError();
  EXPECT_EQ(Vela_KeepAlive(), 1) << "the session and the users stay";
  // Looks into the simulator's own state, where the window made above in group 1 has to be gone.
  EXPECT_EQ(sim.WithState([](SimState& s) { return s.Part<SimWindows>().groups[1][0].size(); }), 0u);
  S_SYSTEM_STATUS status{};
  ASSERT_EQ(Vela_GetSystemStatus(&status), 1);
  EXPECT_EQ(status.ComBaudrate, 9600);

  sim.Script("RemoveAllSettings", {.body = R"({"Status":"Error","Message":"busy"})"});
  EXPECT_EQ(Vela_RemoveAllSettings(), 0);
  // This command does keep a message: the controller's text reaches the last error.
  EXPECT_EQ(LastError(), "busy");
}

// --- network addresses ---

class NetworkAddresses : public ControllerTest {};

TEST_F(NetworkAddresses, OwnAndSubFrameAddressesRoundTrip) {
  LogInAsAdmin();
  S_SERVER_IP ip;
  std::memset(&ip, 'x', sizeof ip);
  ASSERT_EQ(Vela_GetServerIpAddr(&ip), 1);
  EXPECT_STREQ(ip.IP, "127.0.0.100");
  EXPECT_STREQ(ip.Gateway, "127.0.0.1");
  EXPECT_STREQ(ip.Mask, "255.0.0.0");
  // The members go address, gateway, mask.
  S_SERVER_IP changed{"127.0.0.5", "127.0.0.254", "255.255.255.0"};
  ASSERT_EQ(Vela_SetServerIpAddr(changed), 1) << LastError();
  ASSERT_EQ(Vela_GetServerIpAddr(&ip), 1);
  EXPECT_STREQ(ip.Gateway, "127.0.0.254");
  EXPECT_STREQ(ip.Mask, "255.255.255.0");
  S_SERVER_IP wrong{"127.0.0.300", "127.0.0.1", "255.0.0.0"};
  EXPECT_EQ(Vela_SetServerIpAddr(wrong), 0);
  EXPECT_EQ(LastError(), "IP invalid");

  S_SUBFRAME_IP frames;
  std::memset(&frames, 'x', sizeof frames);
  ASSERT_EQ(Vela_GetSubFrameIpAddr(&frames), 1) << LastError();
  // Numbering starts at 2, so slot i describes frame i + 2.
  EXPECT_EQ(frames.SubList[0].Frame, 2);
  EXPECT_STREQ(frames.SubList[0].IP, "127.0.0.102");
  EXPECT_EQ(frames.SubList[1].Exist, 0);
  EXPECT_STREQ(frames.SubList[1].IP, "");
  frames.SubList[0].Exist = 0;  // its address text is no longer sent
  frames.SubList[2].Exist = 1;
  std::strcpy(frames.SubList[2].IP, "127.0.0.104");
  ASSERT_EQ(Vela_SetSubFrameIpAddr(frames), 1) << LastError();
  const Json::Value sent = BodyOf(OnlyRequestFor("SetSubFrameIpAddr"))["SubList"];
  // The stale address is still in the record; Exist being 0 is what keeps it off the wire.
  EXPECT_FALSE(sent[0].isMember("IP"));
  EXPECT_EQ(sent[2]["IP"].asString(), "127.0.0.104");
  S_SUBFRAME_IP read;
  ASSERT_EQ(Vela_GetSubFrameIpAddr(&read), 1);
  EXPECT_EQ(read.SubList[0].Exist, 0);
  EXPECT_STREQ(read.SubList[2].IP, "127.0.0.104");
}

TEST_F(NetworkAddresses, SubFrameReplyIsTakenOnlyWhole) {
  LogInAsAdmin();
  const std::string entry = R"({"Frame":3,"Exist":1,"IP":"127.0.0.103"})";
  struct Case {
    std::string list;
    int result;
  };
  // Only a list of exactly three is accepted. In the last case frames 1 and 5 have no slot and are
  // passed over, while frame 3, though third in the reply, goes to slot 3 - 2 = 1.
  const Case cases[] = {
      {"[" + entry + "," + entry + "]", 0},
      {"[" + entry + "," + entry + "," + entry + "," + entry + "]", 0},
      {R"([{"Frame":1,"Exist":1,"IP":"127.0.0.101"},{"Frame":5,"Exist":1},)" + entry + "]", 1},
  };
  for (const Case& c : cases) {
    sim.Script("GetSubFrameIpAddr", {.body = R"({"Status":"Ok","SubList":)" + c.list + "}"});
    S_SUBFRAME_IP frames;
    std::memset(&frames, 'x', sizeof frames);
    EXPECT_EQ(Vela_GetSubFrameIpAddr(&frames), c.result) << c.list;
    // The record is cleared even when the reply is refused, so none of the filling is left behind.
    EXPECT_EQ(frames.SubList[0].Frame, 0) << "cleared";
    EXPECT_EQ(frames.SubList[1].Frame, c.result ? 3 : 0);
    EXPECT_STREQ(frames.SubList[1].IP, c.result ? "127.0.0.103" : "");
    EXPECT_EQ(LastError(), "") << c.list;
  }
  sim.Script("GetIpAddr", {.body = R"({"Status":"Ok","Mask":"255.255.255.255.255","IP":"1.2.3.4"})"});
  S_SERVER_IP ip;
  ASSERT_EQ(Vela_GetServerIpAddr(&ip), 1);
  // The scripted mask has 19 characters; 15 of them and the terminator fill the field.
  EXPECT_STREQ(ip.Mask, "255.255.255.255") << "cut to its 16 bytes";
  // The reply has no gateway, which reads as an empty text although the record was not
  // initialised.
  EXPECT_STREQ(ip.Gateway, "");
}
