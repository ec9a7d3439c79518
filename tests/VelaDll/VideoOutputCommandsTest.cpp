// The output table, output maps and output identification against the
// simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "ControllerFixture.h"
#include "GuardedRecord.h"
#include "RequestBody.h"
#include "SimVideo.h"

using namespace vela::test;

namespace {

// Screen kinds: the blocks of S_SCREEN_PARA's PortMap.
enum { kMain = 0, kDisplayBack = 1, kLeft = 2, kRight = 3 };

// Builds a record with one filled map. A block has 256 ints: columns, rows and 254 codes. The
// other three blocks get 0 x 0 and codes of -1.
S_SCREEN_PARA MapOf(int cols, int rows, int screen = kMain) {
  S_SCREEN_PARA para;
  std::memset(&para, 0, sizeof para);
  // The name and the two settings below are bait: sending a map must leave them out, which the
  // round trip checks by the members of the request.
  std::strcpy(para.Name, "never sent");
  para.LogCols = 4;
  para.DisplayMode[0] = 42;
  for (auto& block : para.PortMap) {
    for (int& code : block) code = -1;
    block[0] = block[1] = 0;
  }
  para.PortMap[screen][0] = cols;
  para.PortMap[screen][1] = rows;
  // All 254 codes are filled whatever the dimensions, so a 2 x 3 map is followed by 106, 107 and
  // so on. If the sender took more than six codes, these would appear in the request.
  for (int i = 0; i < 254; ++i) para.PortMap[screen][2 + i] = 100 + i;
  return para;
}

}  // namespace

class VideoOutputCommands : public ControllerTest {};

TEST_F(VideoOutputCommands, OutputTableOfTheController) {
  LogInAsAdmin();
  GuardedRecord<S_VO_LIST> list;
  // The call writes only what the reply reaches, so the zeros expected below for the third card
  // and the second frame come from this clearing.
  std::memset(list.get(), 0, sizeof(S_VO_LIST));
  ASSERT_EQ(Vela_GetVOList(list.get()), 1) << LastError();
  EXPECT_EQ(OnlyRequestFor("GetVOList").target, "/index2.html?Command=GetVOList");
  const S_VO_FRAME& frame = list->FrameVOList[0];
  EXPECT_EQ(frame.FrameNO, 1);
  EXPECT_EQ(frame.MatrixMode[1], 1);
  // Entries are stored in the order of the reply, so the second card sits in slot 1 because it is
  // listed second.
  EXPECT_EQ(frame.CardVOList[1].CardNO, 2);
  EXPECT_EQ(frame.CardVOList[1].PortVOList[3], 8);
  EXPECT_EQ(frame.CardVOList[2].CardNO, 0);
  EXPECT_EQ(list->FrameVOList[1].FrameNO, 0);
}

// Each case pairs a scripted reply with the result and the state of a fresh, pattern-filled
// record. Only a reply with Status Ok may write to it.
TEST_F(VideoOutputCommands, OutputTableReplyEdgeCases) {
  LogInAsAdmin();
  std::string manyCards;
  // Twenty cards with six ports, in six frames with three modes, exceed each list of the record,
  // which holds 4 frames, 2 modes, 16 cards and 4 ports.
  for (int i = 1; i <= 20; ++i) {
    manyCards += (i > 1 ? "," : "") + (R"({"CardNO":)" + std::to_string(i) + R"(,"PortVOList":[1,2,3,4,5,6]})");
  }
  std::string manyFrames;
  for (int i = 1; i <= 6; ++i) {
    manyFrames += (i > 1 ? "," : "") + (R"({"FrameNO":)" + std::to_string(i) + R"(,"MatrixMode":[7,8,9],"CardVOList":[)" +
                                        manyCards + "]}");
  }
  struct Case {
    const char* what;
    std::string reply;
    int result;
    std::function<void(GuardedRecord<S_VO_LIST>&)> check;
  };
  const Case cases[] = {
      {"a frame lands by its position, not its number",
       R"({"Status":"Ok","FrameVOList":[{"FrameNO":3,"MatrixMode":[5],"CardVOList":[{"CardNO":2,"PortVOList":[9]}]}]})", 1,
       [](GuardedRecord<S_VO_LIST>& list) {
         const S_VO_FRAME& frame = list->FrameVOList[0];
         // Frame number 3 is the first entry of the reply and goes to slot 0. The input tree
         // differs here: it places its entries by number.
         EXPECT_EQ(frame.FrameNO, 3);
         EXPECT_EQ(frame.MatrixMode[0], 5);
         EXPECT_EQ(frame.CardVOList[0].CardNO, 2);
         EXPECT_EQ(frame.CardVOList[0].PortVOList[0], 9);
         // What the reply does not reach keeps the caller's bytes.
         EXPECT_EQ(frame.MatrixMode[1], static_cast<int>(0xA5A5A5A5));
         EXPECT_EQ(frame.CardVOList[0].PortVOList[1], static_cast<int>(0xA5A5A5A5));
         EXPECT_EQ(frame.CardVOList[1].CardNO, static_cast<int>(0xA5A5A5A5));
         EXPECT_EQ(list->FrameVOList[2].FrameNO, static_cast<int>(0xA5A5A5A5));
       }},
      {"Ok without a table changes nothing", R"({"Status":"Ok"})", 1,
       [](GuardedRecord<S_VO_LIST>& list) { EXPECT_TRUE(list.Untouched()); }},
      {"a table of another type is no table", R"({"Status":"Ok","FrameVOList":{"FrameNO":1}})", 1,
       [](GuardedRecord<S_VO_LIST>& list) { EXPECT_TRUE(list.Untouched()); }},
      {"longer lists are cut at the record's slots", R"({"Status":"Ok","FrameVOList":[)" + manyFrames + "]}", 1,
       [](GuardedRecord<S_VO_LIST>& list) {
         // These are the last slots of each list, filled with the fourth frame, the 16th card and
         // the fourth port. The entries after them are dropped.
         EXPECT_EQ(list->FrameVOList[3].FrameNO, 4);
         EXPECT_EQ(list->FrameVOList[3].MatrixMode[1], 8);
         EXPECT_EQ(list->FrameVOList[3].CardVOList[15].CardNO, 16);
         EXPECT_EQ(list->FrameVOList[3].CardVOList[15].PortVOList[3], 4);
       }},
      {"a refusal changes nothing", R"({"Status":"Error","Message":"no output card","FrameVOList":[{"FrameNO":1}]})",
       0, [](GuardedRecord<S_VO_LIST>& list) {
         // The reply brings a table along with its error, so the status has to be judged before
         // anything is copied.
         EXPECT_TRUE(list.Untouched());
         EXPECT_EQ(ControllerTest::LastError(), "no output card");
       }},
      {"a reply without a verdict is a failure", R"({"FrameVOList":[{"FrameNO":1}]})", 0,
       [](GuardedRecord<S_VO_LIST>& list) {
         // Without a status the call fails although a table is there, and with no message to take
         // over the last error is empty.
         EXPECT_TRUE(list.Untouched());
         EXPECT_EQ(ControllerTest::LastError(), "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.Script("GetVOList", {.body = c.reply});
    // A new record for each case keeps one reply's values from being taken for the next one's.
    GuardedRecord<S_VO_LIST> list;
    EXPECT_EQ(Vela_GetVOList(list.get()), c.result);
    EXPECT_TRUE(list.GuardIntact());
    c.check(list);
  }
}

TEST_F(VideoOutputCommands, OutputMapsRoundTripThroughTheScreenGroup) {
  LogInAsAdmin();
  S_SCREEN_PARA para = MapOf(2, 3);
  para.PortMap[kRight][0] = 1;
  para.PortMap[kRight][1] = 1;
  // The code 0x4001 is 16385 in the request text below.
  para.PortMap[kRight][2] = 0x4001;
  para.PortMap[kLeft][0] = -2;  // no map, however odd its dimensions
  para.PortMap[kLeft][1] = -3;
  ASSERT_EQ(Vela_SetVOMap(2, para), 1) << LastError();
  Json::Value sent = SentJson(OnlyRequestFor("SetVOMap"));
  EXPECT_EQ(MemberNames(sent), (std::set<std::string>{"Command", "ScreenGroup", "PortMap"}));
  EXPECT_EQ(sent["ScreenGroup"].asInt(), 2);
  // The main map sends its dimensions and 2 x 3 = 6 codes, the empty block just its two zeros. The
  // product of -2 and -3 is also 6, yet no codes follow, so each dimension must be positive by
  // itself.
  EXPECT_EQ(ControllerSim::RenderReply(sent["PortMap"]), "[[2,3,100,101,102,103,104,105],[0,0],[-2,-3],[1,1,16385]]");

  // The screen group's settings now carry the maps; what a map does not fill reads as -1.
  auto read = std::make_unique<S_SCREEN_PARA>();
  ASSERT_EQ(Vela_GetScreenPara(2, read.get()), 1) << LastError();
  for (int screen = 0; screen < 4; ++screen) {
    const int cols = para.PortMap[screen][0], rows = para.PortMap[screen][1];
    // Counts the ints of a block that carry something: 8 for the main map, 3 for the 1 x 1 map and
    // 2 for the others. The signs are tested before multiplying, for the same reason as in the
    // sender.
    const int used = 2 + (cols > 0 && rows > 0 ? cols * rows : 0);
    for (int i = 0; i < 256; ++i) {
      // Past the used part the record read back must hold -1, although the main block that was
      // sent still had codes there.
      ASSERT_EQ(read->PortMap[screen][i], i < used ? para.PortMap[screen][i] : -1) << screen << " " << i;
    }
  }

  // The largest map that fits its block is sent whole.
  ASSERT_EQ(Vela_SetVOMap(1, MapOf(2, 127, kDisplayBack)), 1) << LastError();
  ASSERT_EQ(Vela_GetScreenPara(1, read.get()), 1) << LastError();
  // 2 x 127 is exactly 254, so the last code, 100 + 253 = 353, lies in the last int of the block.
  EXPECT_EQ(read->PortMap[kDisplayBack][255], 100 + 253);
}

TEST_F(VideoOutputCommands, OutputMapLargerThanItsBlockIsRefused) {
  LogInAsAdmin();
  // The first two sizes need 255 codes, one more than a block has. 65536 x 65536 is 2 to the 32nd,
  // which is 0 in 32 bits, so a check on a wrapped product would let it through.
  for (auto [cols, rows] : {std::pair{15, 17}, std::pair{255, 1}, std::pair{65536, 65536}}) {
    EXPECT_EQ(Vela_SetVOMap(1, MapOf(cols, rows, kLeft)), 0) << cols << " x " << rows;
    EXPECT_NE(LastError().find("at most 254"), std::string::npos) << LastError();
  }
  // The size is checked before a request is built, so the controller sees none of the three maps.
  EXPECT_TRUE(sim.RequestsFor("SetVOMap").empty()) << "nothing read past a block is ever sent";
}

TEST_F(VideoOutputCommands, IdentificationOfOutputsSendsOnlyWhatCounts) {
  LogInAsAdmin();
  struct Case {
    int show, isCustom, minWidth, minHeight;
    const char* sent;  // what the simulator stored, compact
  };
  // The members depend on one another: IsCustom goes out only while showing, and the two minimum
  // sizes only if it is also custom. The 640 x 480 passed in the first two cases is therefore
  // dropped.
  const Case cases[] = {
      {0, 1, 640, 480, R"({"Show":0})"},
      {1, 0, 640, 480, R"({"IsCustom":0,"Show":1})"},
      {1, 1, 640, 480, R"({"IsCustom":1,"MinHeight":480,"MinWidth":640,"Show":1})"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Vela_ShowVODisplay(c.show, c.isCustom, c.minWidth, c.minHeight), 1) << LastError();
    // The value is copied out of the simulator's state, so this checks what arrived there and not
    // just what was sent.
    Json::Value shown = sim.WithState([](SimState& state) { return state.Part<SimVideo>().voDisplay; });
    EXPECT_EQ(ControllerSim::RenderReply(shown), c.sent);
  }
  sim.Script("ShowVODisplay", {.body = R"({"Status":"Error","Message":"no outputs"})"});
  EXPECT_EQ(Vela_ShowVODisplay(1, 0, 0, 0), 0);
  EXPECT_EQ(LastError(), "no outputs");
}
