// Screen-group settings, screen control, brightness and backgrounds against
// the simulated controller.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "ControllerFixture.h"
#include "SimScreenGroups.h"

using namespace vela::test;

namespace {

// Drives the screen-group, screen-control and background calls against a simulated controller and
// checks both sides of the exchange: the request that arrived and the record the caller got back.
// The simulator keeps its state between calls, so a write followed by a read shows the round trip,
// while a scripted reply replaces one answer. Records are filled with a marker before a read so
// that an unwritten field shows. OnlyRequestFor is used again for a command only after
// ClearRequests.
std::vector<int> IntsOf(const Json::Value& array) {
  std::vector<int> ints;
  for (const Json::Value& value : array) ints.push_back(value.asInt());
  return ints;
}

// Passing the index behind the last code skips the used part of a block: two size entries and
// eight codes occupy 0 to 9, so the check starts at 10.
bool AllMinusOne(const int* block, int from = 0) {
  for (int i = from; i < 256; ++i) {
    if (block[i] != -1) return false;
  }
  return true;
}

}  // namespace

class ScreenGroupSettings : public ControllerTest {
 protected:
  // The 0x6B fill keeps an unwritten field from passing for a zero, and gives two reads identical
  // bytes wherever the library writes nothing, which the memcmp checks rely on. A failed read is
  // non-fatal and returns whatever the record then holds.
  S_SCREEN_PARA Read(int group) {
    S_SCREEN_PARA para;
    std::memset(&para, 0x6B, sizeof para);
    EXPECT_EQ(Vela_GetScreenPara(group, &para), 1) << LastError();
    return para;
  }
};

TEST_F(ScreenGroupSettings, ReadWriteReadGivesTheSameRecord) {
  LogInAsAdmin();
  S_SCREEN_PARA first = Read(1);
  EXPECT_EQ(OnlyRequestFor("GetScrGroupSettings").target, "/index2.html?Command=GetScrGroupSettings&GroupId=1");
  EXPECT_STREQ(first.Name, "Screen group 1");
  EXPECT_EQ(first.PhyCols[0], 4);
  // Entries 0 and 1 of a block are columns and rows and the codes start at 2, so the eighth code
  // sits at index 9.
  EXPECT_EQ(first.PortMap[0][9], 8);
  EXPECT_TRUE(AllMinusOne(first.PortMap[0], 10));
  EXPECT_TRUE(AllMinusOne(first.PortMap[1])) << "a screen without a map";

  ASSERT_EQ(Vela_SetScreenPara(1, first), 1) << LastError();
  const Json::Value sent = BodyOf(OnlyRequestFor("SetScrGroupSettings"));
  EXPECT_EQ(IntsOf(sent["PhyCols"]), (std::vector<int>{4, 0, 1, 1}));
  EXPECT_EQ(IntsOf(sent["DisplayMode"]), (std::vector<int>{44, 44, 44, 44}));
  // A null map was read as a block of -1; written back, its column count of -1 turns it into null
  // again.
  EXPECT_TRUE(sent["PortMap"][1].isNull());
  // Only the used part travels: 1 x 1 gives two sizes and one code, three numbers instead of 256.
  EXPECT_EQ(IntsOf(sent["PortMap"][2]), (std::vector<int>{1, 1, 9}));
  EXPECT_TRUE(sent["CustomWidths"].isNull());

  S_SCREEN_PARA second = Read(1);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);

  // A change made on one read comes back on the next.
  std::memset(second.Name, 0, sizeof second.Name);
  // The name field is zeroed first because the memcmp below also compares the bytes behind the
  // terminator.
  std::strcpy(second.Name, "Hall");
  second.Enable[1] = 1;
  second.PhyRows[1] = 1;
  second.PhyCols[1] = 2;
  // Two columns by one row make entries 2 and 3 the codes. The -1 in entry 3 lies inside the map,
  // so it has to survive as a code and not end the map early.
  second.PortMap[1][0] = 2;
  second.PortMap[1][1] = 1;
  second.PortMap[1][2] = 11;
  second.PortMap[1][3] = -1;
  ASSERT_EQ(Vela_SetScreenPara(1, second), 1) << LastError();
  S_SCREEN_PARA third = Read(1);
  EXPECT_EQ(std::memcmp(&second, &third, sizeof second), 0);

  S_GROUPS_SETTINGS groups;
  std::memset(&groups, 0x33, sizeof groups);
  ASSERT_EQ(Vela_GetGroupsSettings(&groups), 1) << LastError();
  // The group list is a separate command, so the new name showing here means the write reached the
  // controller's own state.
  EXPECT_STREQ(groups.GroupName[0], "Hall");
  EXPECT_STREQ(groups.GroupName[3], "Screen group 4");
  EXPECT_EQ(std::vector<int>(groups.GroupEnable, groups.GroupEnable + 4), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(ScreenGroupSettings, CustomSizesTravelOnlyInTheCustomMode) {
  LogInAsAdmin();
  S_SCREEN_PARA para = Read(1);
  // Mode 42 in the first entry is what makes the library send custom sizes; the other screens keep
  // their modes.
  para.DisplayMode[0] = 42;
  para.PhyCols[0] = 25;  // more columns than sizes: the twenty there are
  para.PhyRows[0] = 2;
  for (int i = 0; i < 20; ++i) {
    para.CustomWidths[i] = 1000 + i;
    para.CustomHeights[i] = 500 + i;
  }
  para.PortMap[0][0] = 2;  // keep the map within its block
  ASSERT_EQ(Vela_SetScreenPara(1, para), 1) << LastError();
  Json::Value sent = BodyOf(OnlyRequestFor("SetScrGroupSettings"));
  // The count is the column count capped at the array: 25 asked, 20 sent, the last being 1000 +
  // 19. Heights follow the row count, here 2.
  EXPECT_EQ(sent["CustomWidths"].size(), 20u);
  EXPECT_EQ(sent["CustomWidths"][19].asInt(), 1019);
  EXPECT_EQ(IntsOf(sent["CustomHeights"]), (std::vector<int>{500, 501}));
  S_SCREEN_PARA read = Read(1);
  EXPECT_EQ(read.CustomWidths[19], 1019);
  EXPECT_EQ(read.CustomHeights[1], 501);
  // A height the reply did not carry reads as 0, not as the 0x6B marker.
  EXPECT_EQ(read.CustomHeights[2], 0);

  sim.ClearRequests();
  // A negative count is treated as zero and gives an empty array, which differs from the null sent
  // outside the custom mode.
  para.PhyCols[0] = -3;
  ASSERT_EQ(Vela_SetScreenPara(1, para), 1) << LastError();
  sent = BodyOf(OnlyRequestFor("SetScrGroupSettings"));
  EXPECT_TRUE(sent["CustomWidths"].isArray() && sent["CustomWidths"].empty()) << "no columns, no widths";

  sim.ClearRequests();
  // The sizes are still in the record; the mode alone keeps them from being sent.
  para.DisplayMode[0] = 44;
  ASSERT_EQ(Vela_SetScreenPara(1, para), 1) << LastError();
  sent = BodyOf(OnlyRequestFor("SetScrGroupSettings"));
  EXPECT_TRUE(sent["CustomWidths"].isNull());
  EXPECT_TRUE(sent["CustomHeights"].isNull());

  // Sizes a reply carries outside the custom mode are not taken.
  sim.Script("GetScrGroupSettings",
             {.body = R"({"Status":"Ok","DisplayMode":[41,42],"CustomWidths":[1,2],"CustomHeights":[3]})"});
  // The scripted reply has 42 only in its second entry, so this also pins that the first display
  // mode decides.
  read = Read(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(read.CustomWidths[i] | read.CustomHeights[i], 0) << i;
}

TEST_F(ScreenGroupSettings, ReplyIsCutToTheRecord) {
  LogInAsAdmin();
  struct Case {
    const char* what;
    std::string reply;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*check)(const S_SCREEN_PARA&);
  };
  const Case cases[] = {
      {"no map at all", R"({"Status":"Ok","Name":"x"})",
       [](const S_SCREEN_PARA& p) {
         for (const auto& block : p.PortMap) EXPECT_TRUE(AllMinusOne(block));
         // The reply has no such member, so it reads as 0 and the marker is overwritten.
         EXPECT_EQ(p.LogCols, 0);
       }},
      {"two maps", R"({"Status":"Ok","PortMap":[[1,1,5],[2,3,1,2,3,4,5,6]]})",
       [](const S_SCREEN_PARA& p) {
         EXPECT_EQ(p.PortMap[0][2], 5);
         // A 2 x 3 map has six codes in entries 2 to 7; the -1 filling has to begin right behind
         // them, at 8.
         EXPECT_EQ(p.PortMap[1][7], 6);
         EXPECT_TRUE(AllMinusOne(p.PortMap[1], 8));
         EXPECT_TRUE(AllMinusOne(p.PortMap[2]));
         EXPECT_TRUE(AllMinusOne(p.PortMap[3]));
       }},
      {"too many screens, displays and sizes",
       R"({"Status":"Ok","Enable":[1,1,1,1,7],"DisplayMode":[42,0,0,0,9],"CustomWidths":[)" + std::string(30, '7') +
           std::string(",1") + R"(],"PortMap":[[],[],[],[1],[9,9]],"GroupEnable":1})",
       [](const S_SCREEN_PARA& p) {
         // The reply lists five screens and the record holds four, so the trailing 7 has no place.
         // Its first display mode is 42, without which the widths checked next would not be taken
         // at all.
         EXPECT_EQ(p.Enable[3], 1);
         EXPECT_EQ(p.CustomWidths[0], 0) << "a number too large for an int reads as absent";
         EXPECT_EQ(p.CustomWidths[1], 1);
         EXPECT_EQ(p.PortMap[3][0], 1);
       }},
      {"a map longer than its block", R"({"Status":"Ok","PortMap":[[)" + [] {
         // Builds 401 numbers for a block of 256, so index 255 is the last one that may be stored.
         std::string codes = "1";
         for (int i = 0; i < 400; ++i) codes += ",2";
         return codes;
       }() + "]]}",
       [](const S_SCREEN_PARA& p) {
         EXPECT_EQ(p.PortMap[0][255], 2);
         EXPECT_EQ(p.CustomWidths[0], 0);
         EXPECT_EQ(p.PortMap[1][0], -1) << "the next block is untouched";
       }},
  };
  for (const Case& c : cases) {
    // Each scripted reply is used up by the Read that follows, so the read of group 7 further down
    // gets the simulator's own refusal.
    sim.Script("GetScrGroupSettings", {.body = c.reply});
    SCOPED_TRACE(c.what);
    c.check(Read(1));
  }

  sim.Script("GetGroupsSettings", {.body = R"({"Status":"Ok","GroupName":["a","b","c","d","e"],"GroupEnable":[1,0,1,0,1]})"});
  S_GROUPS_SETTINGS groups;
  ASSERT_EQ(Vela_GetGroupsSettings(&groups), 1);
  EXPECT_STREQ(groups.GroupName[3], "d");
  EXPECT_EQ(groups.GroupEnable[2], 1);

  S_SCREEN_PARA kept;
  std::memset(&kept, 0x6B, sizeof kept);
  EXPECT_EQ(Vela_GetScreenPara(7, &kept), 0);
  EXPECT_EQ(LastError(), "Screen group not exist");
  // A refused read leaves the caller's record as it was, unlike a successful one, which clears
  // what the reply lacks.
  EXPECT_EQ(kept.LogCols, 0x6B6B6B6B);
}

TEST_F(ScreenGroupSettings, MapsLargerThanTheirBlockAreRefusedUnsent) {
  LogInAsAdmin();
  S_SCREEN_PARA para = Read(1);
  struct Case {
    int screen, cols, rows;
  };
  // 15 x 17 and 255 x 1 are both 255, one above the limit. The other two would slip through a
  // product taken in 32 bits: 65536 x 65536 wraps to 0 and INT_MAX x 2 to -2.
  const Case refused[] = {{0, 15, 17}, {3, 255, 1}, {1, 65536, 65536}, {2, INT_MAX, 2}};
  for (const Case& c : refused) {
    // A fresh copy for each case, so an earlier oversized map cannot be what causes the refusal.
    S_SCREEN_PARA changed = para;
    changed.PortMap[c.screen][0] = c.cols;
    changed.PortMap[c.screen][1] = c.rows;
    EXPECT_EQ(Vela_SetScreenPara(1, changed), 0) << c.cols << "x" << c.rows;
    EXPECT_NE(LastError().find("at most 254"), std::string::npos) << LastError();
  }
  EXPECT_TRUE(sim.RequestsFor("SetScrGroupSettings").empty());

  // 254 displays fill the block exactly.
  S_SCREEN_PARA full = para;
  full.PortMap[2][0] = 2;
  // 2 x 127 is 254 codes, and with the two size entries exactly 256.
  full.PortMap[2][1] = 127;
  for (int i = 2; i < 256; ++i) full.PortMap[2][i] = i;
  ASSERT_EQ(Vela_SetScreenPara(1, full), 1) << LastError();
  const Json::Value sent = BodyOf(OnlyRequestFor("SetScrGroupSettings"))["PortMap"][2];
  EXPECT_EQ(sent.size(), 256u);
  EXPECT_EQ(sent[255].asInt(), 255);

  // A map with no columns or rows is sent as null.
  sim.ClearRequests();
  full.PortMap[2][0] = 0;
  // A zero or negative size counts as no map and is not refused, as an oversized one is.
  full.PortMap[3][1] = -4;
  Vela_SetScreenPara(1, full);
  const Json::Value maps = BodyOf(OnlyRequestFor("SetScrGroupSettings"))["PortMap"];
  EXPECT_TRUE(maps[2].isNull());
  EXPECT_TRUE(maps[3].isNull());
  // The first screen's map still travels whole beside the nulls: two sizes and eight codes.
  EXPECT_EQ(maps[0].size(), 10u);
}

// --- screen control ---

class ScreenControl : public ControllerTest {
 protected:
  // The values after the code are screen type, screen index, red, blue and green, in that order.
  static S_SCREEN_CTRL_PARA Control(int code) { return S_SCREEN_CTRL_PARA{code, 2, 3, 64, 32, 16}; }

  // The result of the call is ignored and the fields start at -1, so a test can tell a record left
  // alone from one read as zeros.
  S_SCR_CONTROL State(int group = 1) {
    S_SCR_CONTROL state{-1, -1, -1, -1};
    Vela_GetScrControl(group, &state);
    return state;
  }
};

TEST_F(ScreenControl, EachCodeSendsItsControl) {
  LogInAsAdmin();
  const char* const controls[] = {"On", "Off", "BgOn", "BgOff", "TimeOn", "TimeOff",
                                  "MatOn", "MatOff", "SetBrightness", "StopOSDOn", "StopOSDOff"};
  for (int code = 1; code <= 11; ++code) {
    sim.ClearRequests();
    ASSERT_EQ(Vela_ScreenCtrl(1, Control(code)), 1) << code << LastError();
    const Json::Value sent = BodyOf(OnlyRequestFor("ScreenCtrl"));
    // Codes start at 1 and the table at 0, hence code - 1.
    EXPECT_EQ(sent["Control"].asString(), controls[code - 1]);
    // Only code 9, SetBrightness, carries the colours and the screen they are for.
    EXPECT_EQ(sent.isMember("Red"), code == 9) << code;
    EXPECT_EQ(sent.isMember("ScrType"), code == 9) << code;
  }
  sim.ClearRequests();
  // An unknown code is not stopped in the library: the command goes out without a Control member
  // and the controller refuses it.
  EXPECT_EQ(Vela_ScreenCtrl(1, Control(12)), 0);
  EXPECT_EQ(MembersSentFor("ScreenCtrl"), (std::vector<std::string>{"Command", "ScreenGroup"}));
  EXPECT_EQ(LastError(), "Unknown control");
}

TEST_F(ScreenControl, SwitchesAndBrightnessReadBack) {
  LogInAsAdmin();
  S_SCR_CONTROL state = State();
  EXPECT_EQ(state.MatrixMode | state.ShowBgPic | state.ShowDate | state.StopOSD, 0);

  for (int code : {SCREEN_CTRL_BG_ON, SCREEN_CTRL_MAT_ON, SCREEN_CTRL_STOP_OSD_ON}) {
    ASSERT_EQ(Vela_ScreenCtrl(1, Control(code)), 1);
  }
  state = State();
  EXPECT_EQ(state.ShowBgPic, 1);
  EXPECT_EQ(state.MatrixMode, 1);
  EXPECT_EQ(state.ShowDate, 0);
  EXPECT_EQ(state.StopOSD, 1);
  EXPECT_EQ(State(2).ShowBgPic, 0) << "another group keeps its own switches";

  ASSERT_EQ(Vela_ScreenCtrl(1, S_SCREEN_CTRL_PARA{SCREEN_CTRL_SET_BRIGHTNESS, 0, 5, 64, 32, 16}), 1);
  const Json::Value sent = BodyOf(sim.RequestsFor("ScreenCtrl").back());
  // Three different values, so that swapping blue and green anywhere on the way would show.
  EXPECT_EQ(sent["Red"].asInt(), 64);
  EXPECT_EQ(sent["Blue"].asInt(), 32);
  EXPECT_EQ(sent["Green"].asInt(), 16);
  int rgb[3] = {-1, -1, -1};
  ASSERT_EQ(Vela_GetScrBrightness(1, 0, 5, rgb), 1);
  EXPECT_EQ(sim.RequestsFor("GetScrBrightness").back().target,
            "/index2.html?Command=GetScrBrightness&ScrGroup=1&ScrType=0&ScrIdx=5");
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{64, 32, 16})) << "red, blue, green";

  ASSERT_EQ(Vela_LoadBGImage(1), 1);
  EXPECT_EQ(sim.WithState([](SimState& s) { return s.Part<SimScreenGroups>().control[1].backgroundLoads; }), 1);
  EXPECT_EQ(Vela_LoadBGImage(0), 0);
  EXPECT_EQ(LastError(), "Screen group not exist");
}

TEST_F(ScreenControl, ReadsTakeTheReplyWithoutAVerdict) {
  LogInAsAdmin();
  Vela_LoadBGImage(0);  // a message the reads must leave alone
  // Each member tries another form: wrong case, exact text, a number where a text belongs, and a
  // number that is passed on as it is.
  sim.Script("GetScrControl", {.body = R"({"MatrixMode":"on","ShowBgPic":"On","ShowDate":1,"StopOSD":3})"});
  S_SCR_CONTROL state = State();
  EXPECT_EQ(state.MatrixMode, 0) << "compared exactly";
  EXPECT_EQ(state.ShowBgPic, 1);
  EXPECT_EQ(state.ShowDate, 0) << "not a text";
  EXPECT_EQ(state.StopOSD, 3);

  sim.Script("GetScrControl", {.body = R"({"Status":"Error","Message":"no"})"});
  state = State();
  EXPECT_EQ(state.StopOSD | state.ShowBgPic, 0) << "an error reads as zeros";

  sim.Script("GetScrBrightness", {.status = 500});
  int rgb[3] = {7, 8, 9};
  EXPECT_EQ(Vela_GetScrBrightness(1, 0, 0, rgb), 0);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{7, 8, 9}));
  sim.Script("GetScrControl", {.body = "not json"});
  EXPECT_EQ(State().MatrixMode, -1) << "an unreadable reply leaves the record";
  // Still the text left by the LoadBGImage call at the top: neither the error reply, the status
  // 500 nor the unreadable body replaced it.
  EXPECT_EQ(LastError(), "Screen group not exist");
}
