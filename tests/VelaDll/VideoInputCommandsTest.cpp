// Input port settings, custom input sizes, EDID and input previews against the
// simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "ControllerFixture.h"
#include "GuardedRecord.h"
#include "RequestBody.h"
#include "SimVideo.h"

using namespace vela::test;

namespace {

// The simulated controller's ports, as source identifiers.
constexpr int kVgaPort = 1;  // frame 1, card 1, sub-card 1, port 2
constexpr int kDviPort = 2;  // port 3

// These are the six UTF-8 bytes expected in the request. The next array holds the same two
// characters as the four CP936 bytes a caller passes in and gets back.
const char kHallNameUtf8[] = "\xE5\xA4\xA7\xE5\x8E\x85";  // 大厅
const char kHallNameCp936[] = "\xB4\xF3\xCC\xFC";

// Each byte is preset to 0x33, so an int the query neither writes nor clears reads as 0x33333333
// instead of passing for 0. A failed query is reported with its id but does not stop the test, and
// the record is returned either way.
S_VIDEO_PARAM ReadPort(int id) {
  S_VIDEO_PARAM param;
  std::memset(&param, 0x33, sizeof param);
  EXPECT_EQ(Vela_GetVideoParam(id, &param), 1) << id;
  return param;
}

}  // namespace

class VideoInputCommands : public ControllerTest {};

// Each setter's values differ from one another, so two swapped members would show when the port is
// read again.
TEST_F(VideoInputCommands, ChangesAreReadBackFromThePortAndFromTheTree) {
  // The names cross the API in the ANSI code page and the wire in UTF-8, so the page has to be
  // fixed before a name is sent or compared.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  LogInAsAdmin();

  S_VIDEO_PARAM vga = ReadPort(kVgaPort);
  EXPECT_STREQ(vga.Type, "VGA");
  EXPECT_EQ(vga.Port, 2);
  EXPECT_EQ(vga.Bright, 50);
  EXPECT_STREQ(vga.Name, "VGA 1");
  EXPECT_EQ(vga.Id, kVgaPort);

  // The empty braces zero the name field, and the four numbers address the VGA port in the order
  // frame, card, sub-card, port.
  S_VI_NAME name{1, 1, 1, 2, {}};
  std::strcpy(name.VideoName, kHallNameCp936);
  ASSERT_EQ(Vela_SetViName(name), 1) << LastError();
  EXPECT_EQ(SentJson(OnlyRequestFor("SetViName"))["VideoName"].asString(), kHallNameUtf8);
  ASSERT_EQ(Vela_SetViMode({1, 1, 1, 2, 1, 33}), 1) << LastError();
  ASSERT_EQ(Vela_SetViProperty({1, 1, 1, 2, 10, 20, 30, 40}), 1) << LastError();
  // The order here is left, top, right, bottom.
  ASSERT_EQ(Vela_SetViClip({1, 1, 1, 2, 4, 5, 6, 7}), 1) << LastError();
  // The phase goes to port 3 because the reader takes a phase only for the DVI and UHD types. On
  // the VGA port the value could not be read back.
  ASSERT_EQ(Vela_SetViPhase(1, 1, 1, 3, 9), 1) << LastError();

  vga = ReadPort(kVgaPort);
  EXPECT_STREQ(vga.Name, kHallNameCp936);
  EXPECT_EQ(vga.ManualVideoFormat, 1);
  EXPECT_EQ(vga.VideoMode, 33);
  EXPECT_EQ(vga.Bright, 10);
  EXPECT_EQ(vga.Contrast, 20);
  EXPECT_EQ(vga.Hue, 30);
  EXPECT_EQ(vga.Saturation, 40) << "sent as \"Sat\", read back as \"Saturation\"";
  EXPECT_EQ(vga.LeftClip, 4);
  EXPECT_EQ(vga.TopClip, 5);
  EXPECT_EQ(vga.RightClip, 6);
  EXPECT_EQ(vga.BottomClip, 7);
  EXPECT_EQ(ReadPort(kDviPort).Phase, 9);

  // The first of the four values is the same brightness that SetViProperty set to 10 above. The
  // other three have no field that is read for a VGA port.
  ASSERT_EQ(Vela_SetVgaParam({1, 1, 1, 2, 77, 1, 2, 3}), 1) << LastError();
  EXPECT_EQ(ReadPort(kVgaPort).Bright, 77);

  // Back to an automatic format: no mode is sent and the controller keeps the last one.
  ASSERT_EQ(Vela_SetViMode({1, 1, 1, 2, 0, 12}), 1) << LastError();
  // Two SetViMode requests are on record by now, and the last one is meant. The 12 passed with
  // manual set to 0 is dropped before sending, which is why the mode still reads 33 below.
  EXPECT_FALSE(SentJson(sim.RequestsFor("SetViMode").back()).isMember("Mode"));
  vga = ReadPort(kVgaPort);
  EXPECT_EQ(vga.ManualVideoFormat, 0);
  EXPECT_EQ(vga.VideoMode, 33);

  // The tree shows the same port, without the members only the single query carries.
  auto tree = std::make_unique<S_VIDEO_TREE>();
  S_CV_SETTING* cvs = nullptr;
  int cvCount = 0;
  ASSERT_EQ(Vela_GetVideoTreeList(tree.get(), &cvs, &cvCount), 1);
  // Only the list belongs to the library. The tree lies in the caller's own record and stays
  // readable after this call.
  Vela_FreeVideoTreeList(cvs);
  // The flag is 1 after the changes above; the tree test that changes nothing first gets 0.
  EXPECT_EQ(tree->IsChange, 1);
  // Slots are numbers less one, so frame 1, card 1, sub-card 1, port 2 is found at 0, 0, 0, 1.
  S_VIDEO_PARAM inTree = tree->Frames[0].Cards[0].SubCards[0].Ports[1];
  vga.VGAZoom = 0;
  vga.Phase = 0;
  // Comparing raw bytes also covers what lies behind the end of each text. It holds only because
  // both calls clear the whole record first, which removes the 0x33 filling of ReadPort.
  EXPECT_EQ(std::memcmp(&inTree, &vga, sizeof vga), 0);
}

// Each setter is checked for the exact set of members it sends, so an extra member fails as surely
// as a missing one.
TEST_F(VideoInputCommands, ChangeCommandsSendTheirOwnMembers) {
  LogInAsAdmin();
  struct Case {
    const char* command;
    std::function<int()> call;
    std::set<std::string> members;
    const char* valueMember;  // one member and the value it must carry
    int value;
  };
  const std::set<std::string> address = {"Command", "Frame", "Card", "Sub", "Port"};
  // Takes its set by value and merges the five address members into that copy. The automatic
  // SetViMode case thus expects six members: the address and Manual, but no Mode.
  auto with = [&](std::set<std::string> more) {
    more.insert(address.begin(), address.end());
    return more;
  };
  const Case cases[] = {
      {"SetViMode", [] { return Vela_SetViMode({1, 1, 1, 1, 1, 21}); }, with({"Manual", "Mode"}), "Mode", 21},
      {"SetViMode", [] { return Vela_SetViMode({1, 1, 1, 1, 0, 21}); }, with({"Manual"}), "Manual", 0},
      {"SetViProperty", [] { return Vela_SetViProperty({1, 1, 1, 1, 1, 2, 3, 4}); },
       with({"Bright", "Contrast", "Hue", "Sat"}), "Sat", 4},
      {"SetVgaParam", [] { return Vela_SetVgaParam({1, 1, 1, 2, 5, 6, 7, 8}); },
       with({"Bright", "Vert", "Horz", "Phase"}), "Bright", 5},
      {"SetViClip", [] { return Vela_SetViClip({1, 1, 1, 1, 1, 2, 3, 4}); }, with({"Left", "Top", "Right", "Bottom"}),
       "Top", 2},
      {"SetViPhase", [] { return Vela_SetViPhase(1, 1, 1, 3, 6); }, with({"Phase"}), "Phase", 6},
      {"SetViName", [] { return Vela_SetViName({1, 1, 2, 1, "UHD"}); }, with({"VideoName"}), "Sub", 2},
  };
  for (const Case& c : cases) {
    // SetViMode occurs twice in the table, so without this the second case would find two requests
    // where one is expected.
    sim.ClearRequests();
    ASSERT_EQ(c.call(), 1) << c.command << ": " << LastError();
    Json::Value sent = SentJson(OnlyRequestFor(c.command));
    EXPECT_EQ(MemberNames(sent), c.members) << c.command;
    EXPECT_EQ(sent[c.valueMember].asInt(), c.value) << c.command << " " << c.valueMember;
  }
  // One body in full: styled, members sorted by name.
  sim.ClearRequests();
  // The refusal comes from the simulator, so the request has already been recorded and its text
  // can still be compared.
  ASSERT_EQ(Vela_SetViProperty({1, 2, 1, 4, 10, 20, 30, 40}), 0) << "the simulator has no such port";
  EXPECT_EQ(LastError(), "Video input not exist");
  EXPECT_EQ(OnlyRequestFor("SetViProperty").body,
            "{\n\t\"Bright\" : 10,\n\t\"Card\" : 2,\n\t\"Command\" : \"SetViProperty\",\n\t\"Contrast\" : 20,\n"
            "\t\"Frame\" : 1,\n\t\"Hue\" : 30,\n\t\"Port\" : 4,\n\t\"Sat\" : 40,\n\t\"Sub\" : 1\n}\n");
}

// The scripted reply carries every member whatever the type, so a 0 in the record means the reader
// skipped that member because of the type.
TEST_F(VideoInputCommands, PortReplyIsReadByItsType) {
  LogInAsAdmin();
  struct Case {
    const char* type;
    bool decoderChannels;  // UseDecChns instead of the four picture values
    bool zoom;
    bool phase;
  };
  // The two lower-case rows show that the type is matched by exact case: "ipdec" gets brightness
  // 11 and no channels, where "IPDec" gets 8 channels and brightness 0.
  const Case cases[] = {
      {"IPDec", true, false, false}, {"VGA", false, true, false}, {"DVI", false, false, true},
      {"UHD", false, false, true},   {"HDMI", false, false, false}, {"vga", false, false, false},
      {"ipdec", false, false, false},
  };
  for (const Case& c : cases) {
    // A script answers one request, so it is set anew for each case. The numbers 11 to 17 are all
    // different, which makes a value landing in the wrong field visible.
    sim.Script("GetViParam", {.body = std::string(R"({"Port":3,"Type":")") + c.type +
                                      R"(","ManualVideoFormat":1,"UseDecChns":8,"Bright":11,"Contrast":12,)"
                                      R"("Hue":13,"Saturation":14,"VGAZoom":15,"Phase":16,"VideoMode":17,)"
                                      R"("Name":"n","FullName":"fn","LeftClip":1,"RightClip":2,"TopClip":3,)"
                                      R"("BottomClip":4,"Id":99})"});
    S_VIDEO_PARAM param = ReadPort(99);
    SCOPED_TRACE(c.type);
    EXPECT_STREQ(param.Type, c.type);
    EXPECT_EQ(param.UseDecChns, c.decoderChannels ? 8 : 0);
    EXPECT_EQ(param.Bright, c.decoderChannels ? 0 : 11);
    EXPECT_EQ(param.Saturation, c.decoderChannels ? 0 : 14);
    EXPECT_EQ(param.VGAZoom, c.zoom ? 15 : 0);
    EXPECT_EQ(param.Phase, c.phase ? 16 : 0);
    EXPECT_EQ(param.VideoMode, 17);
    EXPECT_STREQ(param.FullName, "fn");
    EXPECT_EQ(param.BottomClip, 4);
    EXPECT_EQ(param.Id, 99);
  }
}

// A failed transfer or broken JSON returns 0 before the record is touched. Any readable object
// returns 1 after the record is cleared, even an error answer, and the last error stays as it was
// in all these cases.
TEST_F(VideoInputCommands, PortQueryKeepsNoErrorAndClearsOnlyAfterAnAnswer) {
  LogInAsAdmin();
  // This refused command leaves a known last error behind, against which the queries below are
  // checked.
  EXPECT_EQ(Vela_SetViPhase(9, 9, 9, 9, 1), 0);
  const std::string earlier = LastError();
  ASSERT_EQ(earlier, "Video input not exist");

  GuardedRecord<S_VIDEO_PARAM> param;
  sim.Script("GetViParam", {.status = 500});
  EXPECT_EQ(Vela_GetVideoParam(kVgaPort, param.get()), 0);
  EXPECT_TRUE(param.Untouched()) << "a failed query leaves the record alone";
  // The text breaks off inside the object, so parsing must be complete before the record is
  // cleared.
  sim.Script("GetViParam", {.body = "{\"Type\":"});
  EXPECT_EQ(Vela_GetVideoParam(kVgaPort, param.get()), 0);
  EXPECT_TRUE(param.Untouched());

  // An error answer carries none of the members: the record is left cleared.
  EXPECT_EQ(Vela_GetVideoParam(12345, param.get()), 1);
  S_VIDEO_PARAM zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(param.get(), &zero, sizeof zero), 0);
  // The controller did answer with an error just now, but the query does not pass its message on.
  EXPECT_EQ(LastError(), earlier);

  // Texts longer than their fields are cut inside them.
  sim.Script("GetViParam", {.body = R"({"Type":"ABCDEFGHIJKLMNOPQRSTUVWXYZ","Name":")" + std::string(700, 'n') +
                                    R"(","FullName":")" + std::string(513, 'f') + R"(","LeftClip":5})"});
  EXPECT_EQ(Vela_GetVideoParam(1, param.get()), 1);
  // Fifteen of the 26 letters remain, as the 16th byte of the field is the terminator. The names
  // keep 511 characters of 700 and of 513 in the same way.
  EXPECT_STREQ(param->Type, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(std::strlen(param->Name), 511u);
  EXPECT_EQ(std::strlen(param->FullName), 511u);
  // Cutting the texts does not stop the reading of the members after them.
  EXPECT_EQ(param->LeftClip, 5);
  EXPECT_TRUE(param.GuardIntact());
}

TEST_F(VideoInputCommands, CustomSizesRoundTrip) {
  LogInAsAdmin();
  int width = -1, height = -1, uhdWidth = -1, uhdHeight = -1;
  ASSERT_EQ(Vela_GetViCustomWH(&width, &height, &uhdWidth, &uhdHeight), 1) << LastError();
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(uhdHeight, 2160);

  // Type 0 is the UHD pair, any other type the ordinary one.
  ASSERT_EQ(Vela_SetViCustomWH(0, 4096, 2160), 1) << LastError();
  ASSERT_EQ(Vela_SetViCustomWH(1, 1600, 1200), 1) << LastError();
  EXPECT_EQ(MemberNames(SentJson(sim.RequestsFor("SetViCustomWH").back())),
            (std::set<std::string>{"Command", "Type", "Width", "Height"}));
  ASSERT_EQ(Vela_GetViCustomWH(&width, &height, &uhdWidth, &uhdHeight), 1) << LastError();
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 1200);
  EXPECT_EQ(uhdWidth, 4096);
  EXPECT_EQ(uhdHeight, 2160);

  // A width of 0 is refused, and unlike the port query this command does report through the last
  // error.
  EXPECT_EQ(Vela_SetViCustomWH(1, 0, 1200), 0);
  EXPECT_EQ(LastError(), "Custom size error");

  sim.Script("GetViCustomWH", {.body = R"({"Status":"Ok","Width":800,"Height":600})"});
  // The UHD pair still holds 4096 and 2160 from the call before, so reading 0 proves the outputs
  // are overwritten and not merely left.
  ASSERT_EQ(Vela_GetViCustomWH(&width, &height, &uhdWidth, &uhdHeight), 1);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(uhdWidth, 0) << "an absent member reads as 0";
  EXPECT_EQ(uhdHeight, 0);

  // The reply below carries a width of 1 beside its error. The 7 must survive, because a refused
  // query may not store even the members it did receive.
  width = height = uhdWidth = uhdHeight = 7;
  sim.Script("GetViCustomWH", {.body = R"({"Status":"Error","Message":"busy","Width":1})"});
  EXPECT_EQ(Vela_GetViCustomWH(&width, &height, &uhdWidth, &uhdHeight), 0);
  EXPECT_EQ(LastError(), "busy");
  EXPECT_EQ(width, 7);
  EXPECT_EQ(uhdHeight, 7);
}

TEST_F(VideoInputCommands, EdidBytesTravelUnsigned) {
  LogInAsAdmin();
  S_EDID_BLOCK block;
  // From index 64 on the values exceed 127 (64 gives 129), so half of the block would turn
  // negative if the bytes were handled as signed characters.
  for (int i = 0; i < 128; ++i) block.Data[i] = static_cast<unsigned char>(i * 2 + 1);
  // A zero first byte would end the data at once if it were handled as text. 0xFF and 0x80 would
  // arrive as -1 and -128 if they were signed, where 255 and 128 are expected.
  block.Data[0] = 0x00;
  block.Data[7] = 0xFF;
  block.Data[127] = 0x80;
  ASSERT_EQ(Vela_ImportEdid(block), 1) << LastError();
  std::vector<int> stored = sim.WithState([](SimState& state) { return state.Part<SimVideo>().edid; });
  ASSERT_EQ(stored.size(), 128u);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(stored[i], block.Data[i]) << "byte " << i;
  EXPECT_EQ(stored[7], 255);
  EXPECT_EQ(stored[127], 128);
}

// The call takes no length: it reads columns times rows ids, so the caller's array must hold at
// least that many.
TEST_F(VideoInputCommands, PreviewGridSendsOneSourcePerTile) {
  LogInAsAdmin();
  const int ids[] = {1, 2, 0x10000001, 32, 99};
  ASSERT_EQ(Vela_PreviewViList(2, 2, ids), 1) << LastError();
  Json::Value sent = SentJson(OnlyRequestFor("PreviewViList"));
  EXPECT_EQ(sent["Cols"].asInt(), 2);
  EXPECT_EQ(sent["Rows"].asInt(), 2);
  ASSERT_EQ(sent["VideoList"].size(), 4u) << "the fifth id is not part of a 2 x 2 grid";
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(MemberNames(sent["VideoList"][i]), std::set<std::string>{"VideoId"});
    EXPECT_EQ(sent["VideoList"][i]["VideoId"].asInt(), ids[i]);
  }

  // Without a positive column count there are no tiles, and the null pointer passed here may not
  // be read. The command still goes out, with the list left off instead of empty.
  for (int cols : {0, -3}) {
    sim.ClearRequests();
    ASSERT_EQ(Vela_PreviewViList(cols, 2, nullptr), 1) << LastError();
    EXPECT_FALSE(SentJson(OnlyRequestFor("PreviewViList")).isMember("VideoList")) << cols;
  }
}
