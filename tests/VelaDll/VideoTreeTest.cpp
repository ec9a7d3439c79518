// The input tree with its combined-video sources, the active sources and the
// preview addresses, against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "ControllerFixture.h"
#include "GuardedRecord.h"
#include "SimVideo.h"
#include "Transport.h"

using namespace vela::test;

namespace {

// An address that is neither null nor usable tells a pointer left alone from one set to null. It
// is only compared, never followed or freed.
S_CV_SETTING* const kCallersCvList = reinterpret_cast<S_CV_SETTING*>(0x40);
S_ACTIVE_VIDEO* const kCallersActiveList = reinterpret_cast<S_ACTIVE_VIDEO*>(0x40);

// One call of Vela_GetVideoTreeList on a tree full of a byte pattern and a CV
// list and count the caller set beforehand.
struct TreeCall {
  GuardedRecord<S_VIDEO_TREE> tree;
  S_CV_SETTING* cvs = kCallersCvList;
  int cvCount = -7;
  int result = -1;

  // The query runs while the object is being built, after the presets above. A scripted reply must
  // therefore be in place before a TreeCall is declared.
  TreeCall() { result = Vela_GetVideoTreeList(tree.get(), &cvs, &cvCount); }
  ~TreeCall() {
    // The library hands over a list only if it replaced the pointer. With the preset still there
    // nothing is owned, and freeing it would pass an invalid address.
    if (cvs != kCallersCvList) Vela_FreeVideoTreeList(cvs);
  }
  // Takes slots, not numbers: Sub(1, 0, 0) is frame 2, card 1, sub-card 1.
  const S_SUB_CARD_INFO& Sub(int frame, int card, int sub) { return tree->Frames[frame].Cards[card].SubCards[sub]; }
};

// Looks at every byte, padding and text tails included, so it holds only for memory that was
// cleared as a whole.
bool AllZero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i]) return false;
  }
  return true;
}

// The builders below nest from the outside in, frame, card, sub-card, port, and each takes its
// children as ready JSON text. Several children are joined by the caller with commas.
std::string Frame(int number, const std::string& cards) {
  return R"({"Frame":)" + std::to_string(number) + R"(,"CardsArray":[)" + cards + "]}";
}
std::string Card(int number, const std::string& subs) {
  return R"({"Card":)" + std::to_string(number) + R"(,"CardName":"C)" + std::to_string(number) +
         R"(","SubCardArray":[)" + subs + "]}";
}
// The third argument is pasted in as it stands, so it must begin with its own comma, as in
// ,"CardType2":7.
std::string Sub(int number, const std::string& ports, const std::string& more = "") {
  return R"({"Sub":)" + std::to_string(number) + R"(,"CardName":"S","CardType":3)" + more + R"(,"PortsArray":[)" +
         ports + "]}";
}
// Carries channels, picture values, zoom and phase together, whatever the type, so the tests can
// see which of them are ignored. Port(3) is named P3 and has id 103.
std::string Port(int number, const std::string& type = "HDMI") {
  return R"({"Port":)" + std::to_string(number) + R"(,"Type":")" + type +
         R"(","UseDecChns":6,"Bright":1,"Contrast":2,"Hue":3,"Saturation":4,"VGAZoom":5,"Phase":6,"Name":"P)" +
         std::to_string(number) + R"(","Id":)" + std::to_string(100 + number) + "}";
}
// The second argument stands for the members about combined sources, by default a count of 0 with
// no list beside it.
std::string TreeReply(const std::string& frames, const std::string& cv = R"("CVCount":0)") {
  return R"({"IsChange":1,)" + cv + R"(,"CameraSetting":[)" + frames + "]}";
}

}  // namespace

class VideoTree : public ControllerTest {};

// An entry goes to the slot one below its number, and a slot nothing was sent for reads as zeros.
TEST_F(VideoTree, TreeOfTheControllerLandsInSlotsByNumber) {
  LogInAsAdmin();
  TreeCall call;
  ASSERT_EQ(call.result, 1);
  EXPECT_TRUE(call.tree.GuardIntact());
  EXPECT_EQ(OnlyRequestFor("GetViSettings").target, "/index2.html?Command=GetViSettings");
  EXPECT_EQ(call.tree->IsChange, 0);
  EXPECT_EQ(call.tree->Frames[0].Frame, 1);
  EXPECT_EQ(call.tree->Frames[1].Frame, 0);
  EXPECT_EQ(call.tree->Frames[0].Cards[0].Card, 1);
  EXPECT_STREQ(call.tree->Frames[0].Cards[0].CardName, "Input card 1");
  const S_SUB_CARD_INFO& inputs = call.Sub(0, 0, 0);
  EXPECT_EQ(inputs.Sub, 1);
  EXPECT_EQ(inputs.CardType, 1);
  EXPECT_STREQ(inputs.Ports[1].Type, "VGA");
  EXPECT_EQ(inputs.Ports[1].Port, 2);
  // The id is independent of the place: port 2 of this sub-card has source id 1.
  EXPECT_EQ(inputs.Ports[1].Id, 1);
  EXPECT_EQ(inputs.Ports[3].Port, 0);
  EXPECT_STREQ(call.Sub(0, 0, 1).Ports[0].Type, "UHD");
  const S_VIDEO_PARAM& decoder = call.Sub(0, 1, 0).Ports[0];
  EXPECT_STREQ(decoder.Type, "IPDec");
  EXPECT_EQ(decoder.UseDecChns, 4);
  EXPECT_EQ(decoder.Bright, 0) << "a decoder input has no picture values";
  EXPECT_EQ(call.Sub(0, 1, 0).CardType, 9);

  ASSERT_EQ(call.cvCount, 1);
  EXPECT_EQ(call.cvs[0].CVCols, 2);
  EXPECT_EQ(call.cvs[0].CVId, 0x08000001);
  EXPECT_STREQ(call.cvs[0].Name, "Combined 1");
  EXPECT_EQ(call.cvs[0].Ports[0], 0);
  EXPECT_EQ(call.cvs[0].Ports[1], 2);
  EXPECT_EQ(call.cvs[0].Ports[2], 0);
}

// The replies cover the change flag, placement by number, and how the combined list's length is
// settled. Each runs on a record full of a pattern, so cleared and untouched memory can be told
// apart.
TEST_F(VideoTree, TreeReplyEdgeCases) {
  LogInAsAdmin();
  struct Case {
    const char* what;
    std::string reply;
    std::function<void(TreeCall&)> check;
  };
  const Case cases[] = {
      {"without a change flag nothing is touched", R"({"CVCount":2,"CVSettings":[{},{}],"CameraSetting":[]})",
       [](TreeCall& call) {
         // The flag decides whether the reply counts as a tree at all. The two combined records in
         // this reply are ignored along with the rest.
         EXPECT_EQ(call.result, 0);
         EXPECT_TRUE(call.tree.Untouched());
         EXPECT_EQ(call.cvCount, -7);
         EXPECT_EQ(call.cvs, kCallersCvList);
       }},
      {"a change flag of another type is no flag", R"({"IsChange":"1","CameraSetting":[]})",
       [](TreeCall& call) { EXPECT_TRUE(call.tree.Untouched()); }},
      {"only frame 2", TreeReply(Frame(2, Card(1, Sub(1, Port(1))))),
       [](TreeCall& call) {
         EXPECT_EQ(call.tree->IsChange, 1);
         // The pattern is gone from frame 1 although the reply never mentions it, so the whole
         // tree is cleared before it is filled.
         EXPECT_TRUE(AllZero(&call.tree->Frames[0], sizeof(S_FRAME_INFO)));
         EXPECT_EQ(call.tree->Frames[1].Frame, 2);
         EXPECT_EQ(call.Sub(1, 0, 0).Ports[0].Id, 101);
         EXPECT_EQ(call.cvCount, 0);
         // With a count of 0 the pointer is left as it was, so a caller must go by the count
         // before reading or freeing the list.
         EXPECT_EQ(call.cvs, kCallersCvList);
       }},
      {"ports 3 and 1 fill slots 2 and 0", TreeReply(Frame(1, Card(4, Sub(2, Port(3) + "," + Port(1))))),
       [](TreeCall& call) {
         // Card 4 and sub-card 2 are slots 3 and 1. The order of the ports in the reply plays no
         // part, and port 2, which is missing, leaves a cleared gap.
         const S_SUB_CARD_INFO& sub = call.Sub(0, 3, 1);
         EXPECT_EQ(sub.Sub, 2);
         EXPECT_EQ(sub.Ports[2].Port, 3);
         EXPECT_EQ(sub.Ports[0].Port, 1);
         EXPECT_TRUE(AllZero(&sub.Ports[1], sizeof(S_VIDEO_PARAM)));
         for (int p = 3; p < 16; ++p) EXPECT_TRUE(AllZero(&sub.Ports[p], sizeof(S_VIDEO_PARAM))) << p;
         EXPECT_EQ(sub.Ports[2].Hue, 3);
         EXPECT_EQ(sub.Ports[2].VGAZoom, 0) << "the tree carries no zoom";
         EXPECT_EQ(sub.Ports[2].Phase, 0) << "nor a phase";
         EXPECT_EQ(sub.CardType2, 0);
       }},
      {"decoder ports have channels and no picture", TreeReply(Frame(1, Card(1, Sub(1, Port(5, "IPDec"), R"(,"CardType2":7)")))),
       [](TreeCall& call) {
         const S_VIDEO_PARAM& port = call.Sub(0, 0, 0).Ports[4];
         EXPECT_EQ(port.UseDecChns, 6);
         EXPECT_EQ(port.Bright + port.Contrast + port.Hue + port.Saturation, 0);
         EXPECT_EQ(call.Sub(0, 0, 0).CardType2, 7);
       }},
      {"numbers outside the slots are skipped with all they hold",
       TreeReply(Frame(0, Card(1, Sub(1, Port(1)))) + "," + Frame(5, Card(1, Sub(1, Port(1)))) + "," +
                 Frame(-1, "") + "," + Frame(4, Card(17, Sub(1, Port(1))) + "," + Card(16, Sub(3, Port(1)) + "," +
                 Sub(2, Port(0) + "," + Port(17) + "," + Port(16)))) + R"(,"x",7,{"Frame":"1"},{"Frame":2.5})"),
       [](TreeCall& call) {
         // Frame 5, card 17 and port 17 are each one past the last slot, where a missing check
         // would write outside their array.
         EXPECT_TRUE(call.tree.GuardIntact());
         // Frames 0 and -1 have no slot, and the frame whose number is the text "1" is not taken
         // for frame 1 either.
         EXPECT_TRUE(AllZero(&call.tree->Frames[0], sizeof(S_FRAME_INFO)));
         EXPECT_EQ(call.tree->Frames[1].Frame, 2) << "2.5 reads as 2";
         EXPECT_EQ(call.tree->Frames[3].Frame, 4);
         const S_CARD_INFO& card = call.tree->Frames[3].Cards[15];
         EXPECT_EQ(card.Card, 16);
         // Sub-card 3 is dropped with its port, so slot 0 stays cleared and only sub-card 2 is
         // filled.
         EXPECT_TRUE(AllZero(&card.SubCards[0], sizeof(S_SUB_CARD_INFO)));
         // Of ports 0, 17 and 16 the last one alone fits, which shows that a bad entry is passed
         // over without ending the list.
         EXPECT_EQ(card.SubCards[1].Ports[15].Port, 16);
         for (int p = 0; p < 15; ++p) EXPECT_EQ(card.SubCards[1].Ports[p].Port, 0) << p;
       }},
      {"lists where objects were expected read as empty",
       R"({"IsChange":0,"CVCount":1,"CVSettings":{"0":{"CVId":1}},"CameraSetting":{"Frame":1}})",
       [](TreeCall& call) {
         // A flag of 0 is still a flag: the call succeeds and clears the tree. It is the presence
         // of a number that counts, not its value.
         EXPECT_EQ(call.result, 1);
         EXPECT_TRUE(AllZero(call.tree.get(), sizeof(S_VIDEO_TREE)));
         EXPECT_EQ(call.cvCount, 0);
         EXPECT_EQ(call.cvs, kCallersCvList);
       }},
      // The count beside the list never stands for more records than the list holds.
      {"a count above the list gives the list's records",
       TreeReply("", R"("CVCount":3,"CVSettings":[{"CVId":7,"Name":"a"},{"CVId":8}])"),
       [](TreeCall& call) {
         // The smaller of the two lengths is used: a count of 3 and a list of 2 give 2.
         ASSERT_EQ(call.cvCount, 2);
         EXPECT_EQ(call.cvs[0].CVId, 7);
         EXPECT_STREQ(call.cvs[0].Name, "a");
         EXPECT_EQ(call.cvs[1].CVId, 8);
       }},
      {"a huge count allocates for the list only", TreeReply("", R"("CVCount":2147483647,"CVSettings":[{"CVId":9}])"),
       [](TreeCall& call) {
         // Reserving room by the count alone would ask for over two thousand million records here.
         ASSERT_EQ(call.cvCount, 1);
         EXPECT_EQ(call.cvs[0].CVId, 9);
       }},
      {"a count below the list cuts it", TreeReply("", R"("CVCount":1,"CVSettings":[{"CVId":1},{"CVId":2}])"),
       [](TreeCall& call) { EXPECT_EQ(call.cvCount, 1); }},
      {"a negative count is no list", TreeReply("", R"("CVCount":-4,"CVSettings":[{"CVId":1}])"),
       [](TreeCall& call) {
         EXPECT_EQ(call.cvCount, 0);
         EXPECT_EQ(call.cvs, kCallersCvList);
       }},
      {"CV ports beyond sixteen are cut",
       TreeReply("", R"("CVCount":1,"CVSettings":[{"CVRows":4,"CVCols":5,"Ports":[)" + [] {
         // Makes twenty ports numbered from 1 for a record that has sixteen, so the last slot must
         // hold 16 and the other four are dropped.
         std::string ports;
         for (int i = 1; i <= 20; ++i) ports += (i > 1 ? "," : "") + (R"({"Port":)" + std::to_string(i) + "}");
         return ports;
       }() + "]}]"),
       [](TreeCall& call) {
         ASSERT_EQ(call.cvCount, 1);
         EXPECT_EQ(call.cvs[0].CVRows, 4);
         EXPECT_EQ(call.cvs[0].Ports[0], 1);
         EXPECT_EQ(call.cvs[0].Ports[15], 16);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This has to come before the next line, since declaring the TreeCall sends the request.
    sim.Script("GetViSettings", {.body = c.reply});
    TreeCall call;
    EXPECT_TRUE(call.tree.GuardIntact());
    c.check(call);
  }
}

TEST_F(VideoTree, FailedQueriesLeaveEverythingAsTheCallerSetIt) {
  LogInAsAdmin();
  // A last error of an earlier command, which neither query may replace or clear.
  S_VI_NAME absent{4, 16, 2, 16, "x"};
  ASSERT_EQ(Vela_SetViName(absent), 0);
  const std::string earlierError = LastError();
  ASSERT_FALSE(earlierError.empty());
  // In turn: an HTTP failure, a body that is no JSON, JSON that breaks off, and a name of 3 x 1024
  // x 1024 characters that overruns the buffer.
  const ScriptedReply failures[] = {
      {.status = 404},
      {.body = "Error"},
      {.body = R"({"IsChange":1,"CameraSetting":[)"},
      // A reply longer than the reply buffer is cut there, and is then no JSON.
      {.body = TreeReply("", R"("CVCount":1,"CVSettings":[{"Name":")" + std::string(3 << 20, 'x') + "\"}]")},
  };
  for (const ScriptedReply& failure : failures) {
    // Each failure is scripted once for either query, as both must leave the caller's pointer and
    // count alone.
    sim.Script("GetViSettings", failure);
    TreeCall call;
    EXPECT_EQ(call.result, 0);
    EXPECT_TRUE(call.tree.Untouched());
    EXPECT_EQ(call.cvCount, -7);
    EXPECT_EQ(call.cvs, kCallersCvList);

    sim.Script("GetActiveVideo", failure);
    S_ACTIVE_VIDEO* list = kCallersActiveList;
    int count = -7;
    EXPECT_EQ(Vela_GetActiveVideo(&list, &count), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(list, kCallersActiveList);
  }
  EXPECT_EQ(LastError(), earlierError) << "neither query touches the last error";
}

TEST_F(VideoTree, WholeTreeNearTheReplyBufferLimit) {
  LogInAsAdmin();
  // The simulator's own tree is replaced by a full one and its reply rendered here just to learn
  // its size, before the real query fetches it.
  std::size_t replySize = sim.WithState([](SimState& state) {
    SimVideo& video = state.Part<SimVideo>();
    video.frames = Json::Value(Json::arrayValue);
    FillWholeSimTree(video, kSimNameBytesNearReplyLimit);
    return ControllerSim::RenderReply(SimTreeReply(video)).size();
  });
  // The two bounds keep the test meaningful: a smaller reply would no longer strain the buffer,
  // and a larger one would be cut and fail to parse.
  ASSERT_GT(replySize, 2'050'000u);
  ASSERT_LT(replySize, vela::transport::kReplyBufferSize - 128);

  TreeCall call;
  ASSERT_EQ(call.result, 1);
  EXPECT_TRUE(call.tree.GuardIntact());
  // 4 x 16 x 2 x 16 makes 2048 ports, each of which must have arrived in its slot.
  for (int f = 0; f < 4; ++f) {
    ASSERT_EQ(call.tree->Frames[f].Frame, f + 1);
    for (int c = 0; c < 16; ++c) {
      for (int s = 0; s < 2; ++s) {
        const S_SUB_CARD_INFO& sub = call.Sub(f, c, s);
        ASSERT_EQ(sub.Sub, s + 1);
        for (int p = 0; p < 16; ++p) ASSERT_EQ(sub.Ports[p].Port, p + 1) << f << c << s << p;
      }
    }
  }
  const S_VIDEO_PARAM& last = call.Sub(3, 15, 1).Ports[15];
  // The last port is the one most exposed to a cut reply. Its name begins with its own numbers,
  // ten characters with the blank.
  EXPECT_EQ(std::string(last.Name, 10), "4-16-2-16 ");
  EXPECT_EQ(std::strlen(last.Name), kSimNameBytesNearReplyLimit);
  EXPECT_EQ(std::strlen(last.FullName), kSimNameBytesNearReplyLimit);
  EXPECT_STREQ(last.Type, "IPDec");
  // The id packs the slots, not the numbers: 49152 + 3840 + 32 + 15 = 53039.
  EXPECT_EQ(last.Id, (3 << 14) | (15 << 8) | (1 << 5) | 15);
}

TEST_F(VideoTree, ActiveSourcesFollowTheController) {
  LogInAsAdmin();
  S_ACTIVE_VIDEO* list = kCallersActiveList;
  int count = -1;
  ASSERT_EQ(Vela_GetActiveVideo(&list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0].Type, "Desktop");
  EXPECT_EQ(list[0].Id, 0x10000001);
  EXPECT_STREQ(list[1].Type, "Media");
  EXPECT_STREQ(list[1].Name, "Lobby loop");
  EXPECT_STREQ(list[1].URL, "file:///media/lobby.mp4");
  EXPECT_EQ(list[1].Mode, 44);
  Vela_FreeVideoList(list);

  // A picture opened on the controller, the media file closed.
  sim.WithState([](SimState& state) {
    Json::Value& sources = state.Part<SimVideo>().activeSources;
    Json::Value picture(Json::objectValue);
    picture["Type"] = "Picture";
    picture["Name"] = "Floor plan";
    picture["Id"] = 0x24000003;
    picture["URL"] = "file:///pictures/plan.png";
    // The second entry is replaced as a whole, so the count stays 2 and the new one has no Mode,
    // which then reads as 0.
    sources[1] = picture;
  });
  list = kCallersActiveList;
  ASSERT_EQ(Vela_GetActiveVideo(&list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].Name, "Floor plan");
  EXPECT_STREQ(list[1].URL, "") << "only a media file carries its address";
  EXPECT_EQ(list[1].Mode, 0);
  Vela_FreeVideoList(list);

  // All of these are valid JSON without list entries, so the query succeeds with a count of 0. An
  // error object is treated the same way and its message is not evaluated.
  const char* const empty[] = {"[]", R"({"Status":"Error","Message":"busy"})", "5", R"("Media")"};
  for (const char* reply : empty) {
    sim.Script("GetActiveVideo", {.body = reply});
    list = kCallersActiveList;
    count = -1;
    EXPECT_EQ(Vela_GetActiveVideo(&list, &count), 1) << reply;
    EXPECT_EQ(count, 0) << reply;
    // No list was allocated, so there is nothing to free in this loop.
    EXPECT_EQ(list, kCallersActiveList) << reply;
  }

  sim.Script("GetActiveVideo", {.body = R"([{"Type":"Media","Name":")" + std::string(600, 'm') + R"(","URL":")" +
                                        std::string(1100, 'u') + R"(","Id":5},"junk",null])"});
  ASSERT_EQ(Vela_GetActiveVideo(&list, &count), 1);
  // Entries that are no objects still take a record each, with its fields empty, so the count
  // matches the length of the array.
  ASSERT_EQ(count, 3);
  // One byte of each field is kept for the terminator: 600 characters are cut to 511 and 1100 to
  // 1023.
  EXPECT_EQ(std::strlen(list[0].Name), 511u);
  EXPECT_EQ(std::strlen(list[0].URL), 1023u);
  EXPECT_EQ(list[0].Id, 5);
  EXPECT_STREQ(list[1].Name, "");
  Vela_FreeVideoList(list);
}

TEST_F(VideoTree, PreviewAddressOfAnInput) {
  LogInAsAdmin();
  char url[1024];
  // The filling shows whether the call clears the field to its end or stops after the terminator.
  std::memset(url, 'z', sizeof url);
  int viPoint = -1;
  ASSERT_EQ(Vela_GetVideoPreviewUrl(2, url, &viPoint), 1) << LastError();
  EXPECT_EQ(OnlyRequestFor("GetVideoPreviewUrl").target, "/index2.html?Command=GetVideoPreviewUrl&Video=2");
  EXPECT_STREQ(url, "rtsp://127.0.0.1:554/preview/2");
  EXPECT_EQ(viPoint, 3);
  for (std::size_t i = std::strlen(url); i < sizeof url; ++i) ASSERT_EQ(url[i], '\0') << "the whole field is cleared";

  std::memset(url, 'z', sizeof url);
  viPoint = -1;
  EXPECT_EQ(Vela_GetVideoPreviewUrl(4242, url, &viPoint), 0);
  EXPECT_EQ(LastError(), "Video not exist");
  // On a refusal neither output is written, so the clearing must wait until the answer is known to
  // be good.
  EXPECT_EQ(url[0], 'z');
  EXPECT_EQ(viPoint, -1);

  // The guard lies directly behind the address field, so a copy running past 1024 bytes would
  // change it.
  struct Guarded {
    char url[1024];
    char guard[16];
  } guarded;
  std::memset(&guarded, 'g', sizeof guarded);
  sim.Script("GetVideoPreviewUrl", {.body = R"({"Status":"Ok","URL":")" + std::string(2000, 'u') + R"(","ViPoint":7})"});
  ASSERT_EQ(Vela_GetVideoPreviewUrl(1, guarded.url, &viPoint), 1);
  // The call is given no buffer size and cuts at 1023 characters, so a caller has to provide 1024
  // bytes.
  EXPECT_EQ(std::strlen(guarded.url), 1023u);
  EXPECT_EQ(std::string(guarded.guard, 16), std::string(16, 'g'));
  EXPECT_EQ(viPoint, 7);
}
