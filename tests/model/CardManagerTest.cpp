// The card manager against the simulated controller: what each loader
// mirrors, the active-source poll, the input setters and the caption switch
// as the controller sees them afterwards, preview and stream addresses, and
// the connection check in front of every call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "CardsOnController.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "SimCaptions.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using ::testing::ElementsAre;

namespace {

// Drives a card manager against a simulated controller and compares its mirror, the controller's
// own state, and the requests, notices and messages that pass between them. Tests load the mirror
// first, because the setters and queries work on what the loaders stored, then change one side and
// read both back. Within a test the state carries over from one call to the next, so recorded
// requests are cleared before they are counted. CodesOf reduces the notices to their codes, in the
// order they came, so that number and order are checked together.
std::vector<int> CodesOf(const std::vector<MainFrameNotice>& notices) {
  std::vector<int> codes;
  for (const MainFrameNotice& notice : notices) codes.push_back(notice.code);
  return codes;
}

using CardManager = CardsOnController;

TEST_F(CardManager, LoadersMirrorTheController) {
  cards.ReloadVideoTree();
  EXPECT_THAT(CodesOf(shell.notices), ElementsAre(MFN_REFRESH_INPUTS));
  ASSERT_TRUE(cards.HasFrames());
  const S_FRAME_INFO& frame = cards.VideoTree().Frames[0];
  // The arrays are indexed from 0 while the records carry the controller's numbers from 1, so
  // Cards[0] holds card 1.
  EXPECT_EQ(frame.Cards[0].Card, 1);
  EXPECT_EQ(frame.Cards[2].Card, 0) << "a slot the controller does not list";
  EXPECT_EQ(cards.GetCardType(0, 0, 0), 1);
  EXPECT_EQ(cards.GetCardType(0, 1, 0), 9);
  EXPECT_EQ(FieldText(MirrorPort(0, 0, 0, 1).Name), L"VGA 1");
  EXPECT_EQ(FieldText(MirrorPort(0, 0, 1, 0).FullName), L"F1-UHD 1");
  ASSERT_EQ(cards.CvSettings().size(), 1u);
  EXPECT_EQ(cards.CvSettings()[0].CVId, 0x08000001);

  cards.LoadVoList();
  EXPECT_THAT(cards.VoList().FrameVOList[0].CardVOList[1].PortVOList, ElementsAre(5, 6, 7, 8));
  // Matrix modes 0 and 1: no inputs among the first eight slots, one among the second.
  EXPECT_EQ(FormatPortName(0, 0), L"O0");
  // Inputs and outputs are numbered apart. Slots 0 to 7 are the outputs O0 to O7 and slot 8 is the
  // first input, so slot 9 goes on with O8 and not O9.
  EXPECT_EQ(FormatPortName(0, 8), L"I0");
  EXPECT_EQ(FormatPortName(0, 9), L"O8");

  cards.LoadIpEncoders();
  ASSERT_EQ(cards.IpEncoders().size(), 2u);
  EXPECT_EQ(FieldText(cards.IpEncoders()[1].IpAddr), L"127.0.10.22");

  cards.LoadDecoders();
  ASSERT_EQ(cards.Decoders().size(), 2u);
  EXPECT_EQ(FieldText(cards.Decoders()[1].IP), L"127.0.10.32");
  EXPECT_EQ(cards.DecoderGeneral().UseInternalPort, 1);
  EXPECT_EQ(FieldText(cards.DecoderGeneral().DNS1), L"127.0.10.53");

  // WithState hands back what its function returns; here nothing is wanted, hence the plain 0.
  sim.WithState([](SimState& state) {
    SimCaptions& captions = state.Part<SimCaptions>();
    captions.show = false;
    captions.color = "FF8000";
    captions.fontName = "黑体";
    return 0;
  });
  cards.LoadCaptionParam();
  EXPECT_FALSE(cards.IsCaptionShown());
  // The text lists red, green and blue as FF, 80, 00; the number has blue highest, so the bytes
  // turn round to 00, 80, FF.
  EXPECT_EQ(cards.GetCaptionColor(), 0x0080FFu) << "red in the low byte";
  EXPECT_EQ(cards.GetCaptionFontName(), L"黑体");

  // Both flags start opposite to the result expected, which shows that the poll writes each of
  // them.
  bool inputs = true, others = false;
  cards.LoadActiveVideo(inputs, others);
  EXPECT_FALSE(inputs);
  EXPECT_TRUE(others);
  ASSERT_EQ(cards.ActiveVideos().size(), 2u);
  EXPECT_EQ(cards.GetActiveVideoName(0x14000001), L"Lobby loop");
  EXPECT_TRUE(shell.messages.empty());
}

TEST_F(CardManager, ReloadMarksTheSlotsThatNoReplyFills) {
  cards.ReloadVideoTree();
  bool inputs, others;
  cards.LoadActiveVideo(inputs, others);
  ASSERT_TRUE(cards.HasFrames());

  // A failed query: every card slot of frame 0 keeps the empty mark.
  sim.Script("GetViSettings", {.status = 404});
  cards.ReloadVideoTree();
  // This refers into the manager's own tree and is not a copy, so the loop at the end of the test
  // sees the next reload through it.
  const S_FRAME_INFO& frame = cards.VideoTree().Frames[0];
  EXPECT_FALSE(cards.HasFrames());
  EXPECT_EQ(frame.Frame, -1);
  for (const S_CARD_INFO& card : frame.Cards) {
    EXPECT_EQ(card.Card, -1);
    for (const S_SUB_CARD_INFO& sub : card.SubCards) {
      EXPECT_EQ(sub.CardType, -1);
      for (const S_VIDEO_PARAM& port : sub.Ports) EXPECT_EQ(port.Port, -1);
    }
  }
  EXPECT_TRUE(cards.CvSettings().empty());
  EXPECT_TRUE(cards.ActiveVideos().empty()) << "the next poll then refills the trees";
  // The failed reload sends its refresh notice too: two reloads, two notices.
  EXPECT_THAT(CodesOf(shell.notices), ElementsAre(MFN_REFRESH_INPUTS, MFN_REFRESH_INPUTS));

  // A tree of no frames: the library cleared it all.
  sim.Script("GetViSettings", {.body = R"({"IsChange":1})"});
  cards.ReloadVideoTree();
  EXPECT_FALSE(cards.HasFrames());
  // Here 0 and not -1: a reply was taken and listed no frames, while -1 stays where no reply
  // filled the slots.
  for (const S_CARD_INFO& card : frame.Cards) EXPECT_EQ(card.Card, 0);
}

TEST_F(CardManager, PollTellsInputsAndOtherSourcesApart) {
  const Json::Value hdmi = ActiveSource("HDMI", "HDMI 1", InputId(1, 1, 1, 1), 22);
  const Json::Value desktop = ActiveSource("Desktop", "Desktop", 0x10000001, 44);
  struct Case {
    const char* what;
    std::vector<Json::Value> now;
    bool inputs, others;
  };
  // The renamed copies keep their id and mode, so the name alone must count as a change.
  Json::Value renamedInput = hdmi;
  renamedInput["Name"] = "Lobby camera";
  Json::Value renamedDesktop = desktop;
  renamedDesktop["Name"] = "Desktop 2";
  const Case cases[] = {
      {"unchanged", {hdmi, desktop}, false, false},
      {"input added", {hdmi, desktop, ActiveSource("VGA", "VGA 1", InputId(1, 1, 1, 2), 30)}, true, false},
      {"input of the second input kind added", {hdmi, desktop, ActiveSource("SDI", "S", 0x0C000105, 22)}, true, false},
      {"input renamed", {renamedInput, desktop}, true, false},
      {"input gone", {desktop}, true, false},
      {"other source added", {hdmi, desktop, ActiveSource("Media", "Clip", 0x14000002, 44)}, false, true},
      {"other source renamed", {hdmi, renamedDesktop}, false, true},
      {"order changed only", {desktop, hdmi}, false, false},
      {"everything gone", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case polls twice. The first poll makes these two sources the list to compare with,
    // whatever the case before left there, and its flags are ignored; the second poll is the one
    // under test.
    SetActiveSources({hdmi, desktop});
    bool inputs, others;
    cards.LoadActiveVideo(inputs, others);
    SetActiveSources(c.now);
    cards.LoadActiveVideo(inputs, others);
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_EQ(others, c.others);
    // The new list is taken over even where neither flag is raised, as when only the order
    // changed.
    EXPECT_EQ(cards.ActiveVideos().size(), c.now.size());
  }

  // A poll without an answer changes nothing and reports nothing.
  SetActiveSources({hdmi, desktop});
  bool inputs, others;
  cards.LoadActiveVideo(inputs, others);
  // Two ways to get no usable answer: an HTTP error, and a reply that arrives but can't be parsed.
  for (const ScriptedReply& failure : {ScriptedReply{.status = 500}, ScriptedReply{.body = "not json"}}) {
    sim.Script("GetActiveVideo", failure);
    // Set to true beforehand, so a failed poll has to clear both flags; leaving them alone would
    // make the caller refresh for nothing.
    inputs = others = true;
    cards.LoadActiveVideo(inputs, others);
    EXPECT_FALSE(inputs);
    EXPECT_FALSE(others);
    EXPECT_EQ(cards.GetActiveVideoMode(InputId(1, 1, 1, 1)), 22) << "the list is kept";
  }
}

TEST_F(CardManager, SettersStoreThenSendWithIndexesFromOne) {
  cards.ReloadVideoTree();
  // The VGA input: frame 1, card 1, sub-card 1, port 2 on the controller.
  struct Case {
    const char* command;
    std::function<bool(CCardManager&)> set;
    std::function<void(const Json::Value& controller, const S_VIDEO_PARAM& mirror)> check;
  };
  // The cases share one port and run in this order, each on the values the earlier ones left. The
  // automatic mode expects the 22 of the first case, and SetVgaParam expects the brightness 10
  // that SetViProperty stored, so moving a case can break another.
  const Case cases[] = {
      {"SetViMode", [](CCardManager& m) { return m.SetViMode(0, 0, 0, 1, 1, 22); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["ManualVideoFormat"], 1);
         EXPECT_EQ(port["VideoMode"], 22);
         EXPECT_EQ(mirror.ManualVideoFormat, 1);
         EXPECT_EQ(mirror.VideoMode, 22);
       }},
      {"SetViMode", [](CCardManager& m) { return m.SetViMode(0, 0, 0, 1, 0, 5); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["ManualVideoFormat"], 0);
         // The 5 passed along is dropped: with the manual format off, both sides keep the mode
         // they had.
         EXPECT_EQ(port["VideoMode"], 22) << "an automatic mode is the controller's to find";
         EXPECT_EQ(mirror.VideoMode, 22);
       }},
      {"SetViClip", [](CCardManager& m) { return m.SetViClip(0, 0, 0, 1, 1, 2, 3, 4); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["LeftClip"], 1);
         EXPECT_EQ(port["TopClip"], 2);
         EXPECT_EQ(port["RightClip"], 3);
         EXPECT_EQ(port["BottomClip"], 4);
         EXPECT_EQ(mirror.LeftClip, 1);
         EXPECT_EQ(mirror.TopClip, 2);
         EXPECT_EQ(mirror.RightClip, 3);
         EXPECT_EQ(mirror.BottomClip, 4);
       }},
      {"SetViProperty", [](CCardManager& m) { return m.SetViProperty(0, 0, 0, 1, 10, 20, 30, 40); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["Bright"], 10);
         EXPECT_EQ(port["Contrast"], 20);
         EXPECT_EQ(port["Hue"], 30);
         EXPECT_EQ(port["Saturation"], 40);
         EXPECT_EQ(mirror.Bright, 10);
         EXPECT_EQ(mirror.Saturation, 40);
       }},
      {"SetViPhase", [](CCardManager& m) { return m.SetViPhase(0, 0, 0, 1, 7); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["Phase"], 7);
         EXPECT_EQ(mirror.Phase, 7);
       }},
      {"SetVgaParam", [](CCardManager& m) { return m.SetVgaParam(0, 0, 0, 1, 9, 11, 12); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         // Replaces the phase 7 of the case before, so this command writes the phase as well as
         // the two positions.
         EXPECT_EQ(port["Phase"], 9);
         EXPECT_EQ(port["Horz"], 11);
         EXPECT_EQ(port["Vert"], 12);
         EXPECT_EQ(port["Bright"], 10) << "the brightness stays as it was";
         EXPECT_EQ(mirror.Phase, 9);
       }},
      {"SetViName", [](CCardManager& m) { return m.SetViName(0, 0, 0, 1, L"大厅 VGA"); },
       [](const Json::Value& port, const S_VIDEO_PARAM& mirror) {
         EXPECT_EQ(port["Name"], "大厅 VGA");
         EXPECT_EQ(FieldText(mirror.Name), L"大厅 VGA");
         // Only the name changes; the full name in the mirror keeps its old text.
         EXPECT_EQ(FieldText(mirror.FullName), L"F1-VGA 1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Two cases use the same command, so without this the second would count the first one's
    // request too.
    sim.ClearRequests();
    ASSERT_TRUE(c.set(cards));
    const std::vector<Json::Value> sent = ArgsSentFor(c.command);
    ASSERT_EQ(sent.size(), 1u);
    // The setters were called with the indexes 0, 0, 0, 1, which must arrive as 1, 1, 1, 2.
    EXPECT_EQ(sent[0]["Frame"], 1);
    EXPECT_EQ(sent[0]["Card"], 1);
    EXPECT_EQ(sent[0]["Sub"], 1);
    EXPECT_EQ(sent[0]["Port"], 2);
    c.check(ControllerPort(1, 1, 1, 2), MirrorPort(0, 0, 0, 1));
  }

  // A port that is no record of the tree: nothing stored, nothing sent.
  sim.ClearRequests();
  // Each call puts one index outside the tree and keeps the others valid, so each bound is checked
  // by itself: port 16, sub-card 2, card 16, and for the frame both -1 and 4.
  EXPECT_FALSE(cards.SetViPhase(0, 0, 0, 16, 1));
  EXPECT_FALSE(cards.SetViPhase(0, 0, 2, 0, 1));
  EXPECT_FALSE(cards.SetViPhase(0, 16, 0, 0, 1));
  EXPECT_FALSE(cards.SetViPhase(-1, 0, 0, 0, 1));
  EXPECT_FALSE(cards.SetViName(4, 0, 0, 0, L"x"));
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(CardManager, NamesTooLongForTheRecordAreRefusedWhole) {
  cards.ReloadVideoTree();
  cards.LoadCaptionParam();
  struct Case {
    std::wstring name;
    bool taken;
  };
  // As many Chinese characters as 511 bytes of the ANSI code page hold, and one more.
  const std::size_t fitting = 511 / platform::WideToAnsi(L"名").size();
  const Case cases[] = {
      {std::wstring(511, L'n'), true},
      {std::wstring(512, L'n'), false},
      {std::wstring(fitting, L'名'), true},
      {std::wstring(fitting + 1, L'名'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    // Read before the setters run, because a refused name must leave the earlier one in place: the
    // 512 letters of the second case must not replace, even in part, the 511 stored by the first.
    const std::wstring portBefore = FieldText(MirrorPort(0, 0, 0, 0).Name);
    const std::wstring fontBefore = cards.GetCaptionFontName();
    sim.ClearRequests();
    EXPECT_EQ(cards.SetViName(0, 0, 0, 0, c.name), c.taken);
    EXPECT_EQ(cards.SetCaptionFont(c.name), c.taken);
    EXPECT_EQ(FieldText(MirrorPort(0, 0, 0, 0).Name), c.taken ? c.name : portBefore);
    EXPECT_EQ(cards.GetCaptionFontName(), c.taken ? c.name : fontBefore);
    // A refusal is decided before anything is sent, so the controller and the mirror can't come to
    // differ over a shortened name.
    EXPECT_EQ(sim.RequestsFor("SetViName").size(), c.taken ? 1u : 0u);
    EXPECT_EQ(sim.RequestsFor("CaptionCtrl").size(), c.taken ? 1u : 0u);
  }
}

TEST_F(CardManager, CaptionControlsChangeTheControllersCaptionState) {
  cards.LoadCaptionParam();
  ASSERT_TRUE(cards.IsCaptionShown());
  // Returns a copy of the controller's caption state as it is now, so it has to be called again
  // after each control.
  auto controller = [&] { return sim.WithState([](SimState& state) { return state.Part<SimCaptions>(); }); };

  // The toggle goes by the shown state in the mirror, so the caption parameters must have been
  // loaded first: shown becomes hidden, then shown again.
  ASSERT_TRUE(cards.ToggleCaption());
  EXPECT_FALSE(cards.IsCaptionShown());
  EXPECT_FALSE(controller().show);
  ASSERT_TRUE(cards.ToggleCaption());
  EXPECT_TRUE(controller().show);

  ASSERT_TRUE(cards.SetCaptionColor(0x0000FF));
  // The low byte of 0x0000FF is red, which goes first in the controller's text.
  EXPECT_EQ(controller().color, "FF0000");
  ASSERT_TRUE(cards.SetCaptionFont(L"文泉驿正黑"));
  EXPECT_EQ(controller().fontName, "文泉驿正黑");
  // Taken before the steps, so the test doesn't depend on the size the simulator starts with: two
  // up and one down leave it one larger.
  const int size = controller().fontSize;
  ASSERT_TRUE(cards.IncCaptionSize());
  ASSERT_TRUE(cards.IncCaptionSize());
  ASSERT_TRUE(cards.DecCaptionSize());
  EXPECT_EQ(controller().fontSize, size + 1);

  // Each control sends the one member its code needs.
  std::vector<std::string> controls;
  for (const Json::Value& args : ArgsSentFor("CaptionCtrl")) controls.push_back(args["Control"].asString());
  EXPECT_THAT(controls, ElementsAre("Hide", "Show", "SetColor", "SetFont", "IncSize", "IncSize", "DecSize"));
  // Two toggles, the colour, the font and three size steps make seven controls with one wait
  // cursor each; a depth of 0 means that each was taken away again.
  EXPECT_EQ(shell.waitCursorsShown, 7);
  EXPECT_EQ(shell.waitDepth, 0);

  // Read back, the controller's colour text FF0000 is red: 0x0000FF.
  cards.LoadCaptionParam();
  EXPECT_EQ(cards.GetCaptionColor(), 0x0000FFu);
  EXPECT_EQ(cards.GetCaptionFontName(), L"文泉驿正黑");
}

TEST_F(CardManager, PreviewAddressAndTileFromTheController) {
  // The text and the tile number start with values that the answer doesn't give, so the checks can
  // tell a written result from an untouched one.
  std::wstring url = L"before";
  int tile = 99;
  // The VGA input is the second of the controller's preview mosaic.
  ASSERT_TRUE(QueryPreviewUrl(InputId(1, 1, 1, 2), url, tile));
  EXPECT_EQ(url, L"rtsp://127.0.0.1:554/preview/" + std::to_wstring(InputId(1, 1, 1, 2)));
  // Tiles count from 0, so the second picture is tile 1.
  EXPECT_EQ(tile, 1);

  url = L"before";
  tile = 99;
  // For an id the controller has no preview of, the call fails and leaves both outputs as the
  // caller set them.
  EXPECT_FALSE(QueryPreviewUrl(0x0000FFFF, url, tile));
  EXPECT_EQ(url, L"before");
  EXPECT_EQ(tile, 99);
}

TEST_F(CardManager, EncoderStreamsAndPictureSizes) {
  sim.WithState([](SimState& state) {
    Json::Value& encoders = state.Part<SimIpCodecs>().encoders;
    encoders[0]["Mode"] = 22;
    encoders[1]["Mode"] = 57;  // no mode of the table
    // Copied after the mode was set, so the third encoder has mode 22 as well and differs from the
    // first only in its source group and its empty address.
    Json::Value third = encoders[0];
    third["SrcGroup"] = 2;
    third["IpAddr"] = "";
    encoders.append(third);
    return 0;
  });
  cards.LoadIpEncoders();
  ASSERT_EQ(cards.IpEncoders().size(), 3u);

  struct Case {
    int index;
    bool made;
    std::wstring url;
  };
  // The stream address is looked up by source group, which is the index plus 1, and not by
  // position in the list: index 1 finds the added third encoder, though the second one in the list
  // has an address.
  const Case cases[] = {
      {0, true, L"rtsp://127.0.10.21:554/stream1"},  // source group 1: the first encoder of type 1
      {1, false, L""},                               // its address is empty
      {2, false, L""},                               // no encoder has source group 3
      {-1, false, L""},
  };
  for (const Case& c : cases) {
    std::wstring url = L"kept";
    EXPECT_EQ(cards.MakeEncoderRtspUrl(c.index, url), c.made) << c.index;
    // On failure the caller's text is left alone and not cleared.
    EXPECT_EQ(url, c.made ? c.url : L"kept") << c.index;
  }

  // Mode 22 stands for 1920 by 1080 in the mode table; a mode that the table doesn't have gives a
  // width of 0.
  EXPECT_EQ(cards.GetEncoderWidth(0), 1920);
  EXPECT_EQ(cards.GetEncoderHeight(0), 1080);
  EXPECT_EQ(cards.GetEncoderWidth(1), 0);
  // One below the first, one past the last of three, and an index so large that its byte offset
  // would not fit in 32 bits.
  for (int outside : {-1, 3, 1 << 30}) {
    IP_ENC_PARA encoder;
    EXPECT_FALSE(cards.GetEncoder(encoder, outside));
    EXPECT_EQ(cards.GetEncoderWidth(outside), 0);
    EXPECT_EQ(cards.GetEncoderHeight(outside), 0);
  }
  IP_ENC_PARA second;
  // Unlike the stream address, this goes by position: index 1 is the second encoder of the list.
  ASSERT_TRUE(cards.GetEncoder(second, 1));
  EXPECT_EQ(second.ID, 2);
}

TEST_F(CardManager, DecodersByPositionAndAddressesInUse) {
  cards.LoadDecoders();
  S_DECODER_INFO decoder;
  // The numbers are compared with those in the entries, which count from 1; the address check
  // further down takes the same position as 0, 1, 0, 1.
  ASSERT_TRUE(cards.FindDecoder(1, 2, 1, 2, decoder));
  EXPECT_EQ(FieldText(decoder.Name), L"Decoder 2");
  EXPECT_FALSE(cards.FindDecoder(1, 2, 1, 3, decoder));
  EXPECT_FALSE(cards.FindDecoder(0, 1, 0, 1, decoder)) << "the entries carry numbers from 1";

  const std::uint32_t second = ParseDottedIp(L"127.0.10.32");
  // Card 2, channel 1 (indexes from 0) is the entry that holds .32 itself.
  EXPECT_FALSE(cards.IsDecoderIpInUse(0, 1, 0, 1, second));
  // The position asked about is left out of the search, so a decoder may keep its own address,
  // while from another position the same address counts as taken.
  EXPECT_TRUE(cards.IsDecoderIpInUse(0, 1, 0, 0, second));
  EXPECT_TRUE(cards.IsDecoderIpInUse(0, 5, 0, 0, second));
  EXPECT_FALSE(cards.IsDecoderIpInUse(0, 5, 0, 0, ParseDottedIp(L"127.0.10.33")));
  EXPECT_FALSE(cards.IsDecoderIpInUse(0, 5, 0, 0, 0)) << "an entry without an address holds none";
}

TEST_F(CardManager, NothingReachesTheControllerWithoutAConnection) {
  cards.ReloadVideoTree();
  bool inputs, others;
  cards.LoadActiveVideo(inputs, others);
  cards.LoadVoList();
  cards.LoadIpEncoders();
  cards.LoadDecoders();
  cards.LoadCaptionParam();
  // Taken while still connected and after each loader has run, so there is content to lose: a
  // loader that cleared its data before checking the connection would show up in the comparisons
  // at the end.
  auto tree = std::make_unique<S_VIDEO_TREE>(cards.VideoTree());
  const S_CAPTION_PARA caption = cards.CaptionParam();
  const bool shown = cards.IsCaptionShown();

  // Only the program's flag is dropped. The simulator goes on running and could still answer, so
  // an empty request list proves that the calls were held back on this side.
  TheAppState().ConnectedFlag = 0;
  sim.ClearRequests();
  shell.notices.clear();
  // Each entry pairs a name for the trace with one call. The setters check their own false result;
  // the loaders return nothing and are judged by the message and by the data compared afterwards.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"ReloadVideoTree", [&] { cards.ReloadVideoTree(); }},
      {"LoadActiveVideo", [&] { cards.LoadActiveVideo(inputs, others); }},
      {"LoadVoList", [&] { cards.LoadVoList(); }},
      {"LoadIpEncoders", [&] { cards.LoadIpEncoders(); }},
      {"LoadDecoders", [&] { cards.LoadDecoders(); }},
      {"LoadCaptionParam", [&] { cards.LoadCaptionParam(); }},
      {"SetViMode", [&] { EXPECT_FALSE(cards.SetViMode(0, 0, 0, 0, 1, 3)); }},
      {"SetViClip", [&] { EXPECT_FALSE(cards.SetViClip(0, 0, 0, 0, 1, 1, 1, 1)); }},
      {"SetViProperty", [&] { EXPECT_FALSE(cards.SetViProperty(0, 0, 0, 0, 1, 1, 1, 1)); }},
      {"SetViPhase", [&] { EXPECT_FALSE(cards.SetViPhase(0, 0, 0, 0, 1)); }},
      {"SetVgaParam", [&] { EXPECT_FALSE(cards.SetVgaParam(0, 0, 0, 0, 1, 1, 1)); }},
      {"SetViName", [&] { EXPECT_FALSE(cards.SetViName(0, 0, 0, 0, L"x")); }},
      {"ToggleCaption", [&] { EXPECT_FALSE(cards.ToggleCaption()); }},
      {"SetCaptionColor", [&] { EXPECT_FALSE(cards.SetCaptionColor(0x123456)); }},
      {"SetCaptionFont", [&] { EXPECT_FALSE(cards.SetCaptionFont(L"x")); }},
      {"IncCaptionSize", [&] { EXPECT_FALSE(cards.IncCaptionSize()); }},
      {"DecCaptionSize", [&] { EXPECT_FALSE(cards.DecCaptionSize()); }},
      {"QueryPreviewUrl",
       [&] {
         std::wstring url;
         int tile = 0;
         EXPECT_FALSE(QueryPreviewUrl(InputId(1, 1, 1, 1), url, tile));
       }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    // Cleared for each operation, so the check below demands exactly one message from every call,
    // neither none nor two.
    shell.messages.clear();
    operation();
    EXPECT_THAT(shell.messages, ElementsAre(L"Disconnect from the server, please log in again!"));
  }
  EXPECT_TRUE(sim.Requests().empty());
  // ReloadVideoTree sends no refresh notice here, unlike after a query that failed, because it
  // stops before touching the tree.
  EXPECT_TRUE(shell.notices.empty());
  // Compared byte for byte, so a change in any field of the tree is caught without naming the
  // fields.
  EXPECT_EQ(std::memcmp(tree.get(), &cards.VideoTree(), sizeof *tree), 0);
  EXPECT_EQ(std::memcmp(&caption, &cards.CaptionParam(), sizeof caption), 0);
  EXPECT_EQ(cards.IsCaptionShown(), shown);
  // The lists are compared by their size alone, which is enough to show that none was emptied.
  EXPECT_EQ(cards.ActiveVideos().size(), 2u);
  EXPECT_EQ(cards.CvSettings().size(), 1u);
  EXPECT_EQ(cards.IpEncoders().size(), 2u);
  EXPECT_EQ(cards.Decoders().size(), 2u);
}

}  // namespace
