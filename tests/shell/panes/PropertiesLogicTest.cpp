/*
 * Drives the properties pane against a simulated controller and checks three things: the rows a
 * page builds, the corrected value left in a row after an edit, and the command arguments that
 * reach the controller. A test first shows a page, which selects it and replaces the rows, then
 * changes a row and notifies the pane, and finally reads back the row, the requests recorded by
 * the simulator or the simulated state. Requests pile up within a test, so a check on a single
 * command needs the record cleared after earlier commands of that name. Window pages use a derived
 * fixture that puts one window on the wall first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "PropertiesLogic.h"
#include "ViewerWorld.h"

namespace {

using P = PropertiesLogic;

// GoogleTest builds a new fixture object for each test, so every test starts with a pane on which
// nothing has been shown yet.
class PropertiesPane : public ViewerWorld {
 protected:
  // Writes an edit into the row as the grid does and hands it to the pane.
  void Edit(int id, long long value) {
    // A fatal assertion here leaves only this helper. The calling test runs on, so its later
    // checks can fail as a consequence of the missing row.
    ASSERT_NE(pane.Row(id), nullptr) << id;
    // The raw value goes in first because the pane judges what it finds in the row. It may
    // overwrite the number during the notification, which is why tests read it back through
    // Value() instead of assuming the value they wrote.
    pane.Row(id)->number = value;
    EXPECT_TRUE(pane.OnPropertyChanged(id));
  }
  long long Value(int id) {
    // A missing row gives -1, so a failed comparison with -1 on one side usually means that the
    // page has no such row.
    const PropertyRow* row = pane.Row(id);
    return row ? row->number : -1;
  }
  // Names of the top-level groups.
  std::vector<std::wstring> Groups() const {
    std::vector<std::wstring> names;
    for (const auto& row : pane.Rows()) names.push_back(row->name);
    return names;
  }
  // A row by its name, depth first.
  static const PropertyRow* Named(const PropertyPageRows& rows, const std::wstring& name) {
    // A parent is tested before its children and the first match ends the search. If two groups
    // hold rows of the same name, the one in the earlier group is returned.
    for (const auto& row : rows) {
      if (row->name == name) return row.get();
      if (const PropertyRow* found = Named(row->children, name)) return found;
    }
    return nullptr;
  }
  const PropertyRow* Named(const std::wstring& name) const { return Named(pane.Rows(), name); }

  // Counts every request of this name since the last ClearRequests(), so two edits without
  // clearing in between fail the count. The check is non-fatal because a function that returns a
  // value cannot use ASSERT; after a wrong count the last arguments, or a null value, still go
  // back to the caller.
  Json::Value OnlyArgs(const std::string& command) {
    auto sent = ArgsSentFor(command);
    EXPECT_EQ(sent.size(), 1u) << command;
    return sent.empty() ? Json::Value() : sent.back();
  }

  PropertiesLogic pane;
};

TEST_F(PropertiesPane, PageSelectorHoldsTheSevenPagesWithTheCameraPageLast) {
  const auto texts = PropertiesLogic::PageSelectorTexts();
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0], L"Image attributes");
  EXPECT_EQ(texts[4], L"Matrix attritbutes");
  EXPECT_EQ(texts[6], L"IpCam" + LoadResString(160));
}

TEST_F(PropertiesPane, BrightnessIsLimitedByTheCardTypeNotByTheTypeText) {
  // The DVI input is shown as HDMI, with the HDMI layout, but its card takes 0-15.
  pane.ShowVideoSourceProperties(PortCode(kDviSlot, 0));
  EXPECT_EQ(Named(LoadResString(420))->text, L"HDMI");
  ASSERT_NE(pane.Row(P::kContrast), nullptr);
  // 200 is cut to the card's maximum of 15. One edit sends the whole set of picture values, so the
  // untouched contrast of 60 travels along. Card and port are counted from zero in the source id
  // and from one in the command: port 0 is sent as 1.
  Edit(P::kBrightness, 200);
  EXPECT_EQ(Value(P::kBrightness), 15);
  auto sent = OnlyArgs("SetViProperty");
  EXPECT_EQ(sent["Bright"].asInt(), 15);
  EXPECT_EQ(sent["Contrast"].asInt(), 60);
  EXPECT_EQ(sent["Frame"].asInt(), 1);
  EXPECT_EQ(sent["Card"].asInt(), kDviSlot + 1);
  EXPECT_EQ(sent["Port"].asInt(), 1);

  // Drops the DVI request, so that the last SetViProperty below belongs to the HDMI card.
  sim.ClearRequests();
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  Edit(P::kBrightness, 200);
  Edit(P::kSaturation, 300);
  EXPECT_EQ(Value(P::kBrightness), 200);
  EXPECT_EQ(Value(P::kSaturation), 255);
  // The last request is the one sent by the saturation edit. Finding 200 in it shows that the
  // earlier brightness edit is kept in the page and sent again.
  EXPECT_EQ(ArgsSentFor("SetViProperty").back()["Bright"].asInt(), 200);
  EXPECT_EQ(ArgsSentFor("SetViProperty").back()["Sat"].asInt(), 255);
}

TEST_F(PropertiesPane, ClipsLeaveSixteenPixelsOfTheMode) {
  // The expected numbers below rest on this width. The left clip may reach 1920 - 16 = 1904, and
  // with 100 cut on the left the right clip may reach 1920 - 100 - 16 = 1804.
  ASSERT_EQ(VideoModeWidth(22), 1920);
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  Edit(P::kLeftClip, 1910);
  EXPECT_EQ(Value(P::kLeftClip), 1904);
  // Brings the left clip down before the right one is tried, because each side's limit depends on
  // what the opposite side already takes.
  Edit(P::kLeftClip, 100);
  Edit(P::kRightClip, 1900);
  EXPECT_EQ(Value(P::kRightClip), 1804);
  Edit(P::kTopClip, -3);
  EXPECT_EQ(Value(P::kTopClip), 0);
  Edit(P::kBottomClip, 2000);
  EXPECT_EQ(Value(P::kBottomClip), 1080 - 16);
  auto sent = ArgsSentFor("SetViClip");
  // Each of the five edits sends one command, also where the value had to be corrected. The first
  // carries 1904, not the 1910 that was typed.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0]["Left"].asInt(), 1904);
  // Left, top, right, bottom as the page holds them after the last correction.
  EXPECT_EQ(sent[4]["Left"].asInt(), 100);
  EXPECT_EQ(sent[4]["Right"].asInt(), 1804);
  EXPECT_EQ(sent[4]["Top"].asInt(), 0);
  EXPECT_EQ(sent[4]["Bottom"].asInt(), 1064);
}

TEST_F(PropertiesPane, AnEmptiedNameBecomesTheDefaultNameAndIsStillSent) {
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  EXPECT_EQ(pane.Row(P::kSignalName)->text, L"F-HDMI-A");
  pane.Row(P::kSignalName)->text.clear();
  EXPECT_TRUE(pane.OnPropertyChanged(P::kSignalName));
  // The name is taken from the card manager rather than written out here. The check that it is not
  // empty keeps the comparison below from passing on two empty texts.
  const std::wstring fallback = TheCardManager().GetPortName(0, kHdmiSlot, 0, 0);
  ASSERT_FALSE(fallback.empty());
  EXPECT_EQ(pane.Row(P::kSignalName)->text, fallback);
  // Narrowing character by character is correct only for ASCII names, which suffices for this
  // default name.
  EXPECT_EQ(OnlyArgs("SetViName")["VideoName"].asString(), std::string(fallback.begin(), fallback.end()));
  // Exactly one notice goes to the shell, telling it to refresh its inputs under the new name.
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_REFRESH_INPUTS);
}

TEST_F(PropertiesPane, VideoFormatFollowsTheManualSwitch) {
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  // This pointer is used again after the edits below, so an edit has to change the row in place.
  // Only showing a page again may replace it, and from there on the row is looked up anew.
  PropertyRow* format = pane.Row(P::kVideoFormat);
  ASSERT_NE(format, nullptr);
  EXPECT_FALSE(format->enabled);
  // An option's text is the mode number, a dash and the mode's name, and the number equals the
  // option's position in the list.
  EXPECT_EQ(format->text, L"22-" + std::wstring(VideoModeName(22)));
  // 42 modes and the custom one, offered on HDMI and UHD inputs only.
  ASSERT_EQ(format->options.size(), 43u);
  EXPECT_EQ(format->options[0], L"0-800*600_56");
  EXPECT_EQ(format->options[41], L"41-3840*2160_30");
  EXPECT_EQ(format->options[42], L"42-Custom resolution");
  EXPECT_FALSE(pane.Row(P::kCustomWidth)->enabled);

  Edit(P::kManualFormat, 1);
  EXPECT_TRUE(format->enabled);
  // The choice is made through the text, not the number, so Edit() does not fit here. Option 30
  // begins with "30-" and is sent as mode 30.
  format->text = format->options[30];
  EXPECT_TRUE(pane.OnPropertyChanged(P::kVideoFormat));
  auto sent = ArgsSentFor("SetViMode");
  // Turning the manual switch on already sends one SetViMode; choosing the format sends the
  // second, which carries both the switch and the mode.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]["Manual"].asInt(), 1);
  EXPECT_EQ(sent[1]["Mode"].asInt(), 30);

  pane.ShowVideoSourceProperties(PortCode(kVgaSdiSlot, 0));
  EXPECT_EQ(pane.Row(P::kVideoFormat)->options.size(), 42u);
  EXPECT_EQ(pane.Row(P::kCustomWidth), nullptr);
}

TEST_F(PropertiesPane, LayoutsOfThePageByInputType) {
  // The source to show, the row ids its page must have and those it must not have.
  struct Case {
    SOURCE_ID id;
    std::vector<int> present;
    std::vector<int> absent;
  };
  const Case cases[] = {
      // VGA: the four picture integers carry phase and offsets.
      {PortCode(kVgaSdiSlot, 0),
       {P::kBrightness, P::kVgaPhase, P::kVgaHorizontal, P::kVgaVertical, P::kLeftClip},
       {P::kContrast, P::kPhase}},
      // UHD: only the sample phase besides the cut.
      {PortCode(kUhdSlot, 0), {P::kPhase, P::kTopClip, P::kCustomHeight}, {P::kBrightness, P::kContrast}},
      // BNC: the picture values, no phase.
      {PortCode(kBnc4Slot, 0), {P::kBrightness, P::kSaturation}, {P::kPhase, P::kCustomWidth}},
      // Without a signal (mode 44) there is no picture cut.
      {PortCode(kHdmiSlot, 1), {P::kBrightness, P::kPhase}, {P::kLeftClip, P::kBottomClip}},
  };
  // The same pane goes through all sources, so a row left over from the previous layout would show
  // up in the absent list.
  for (const Case& c : cases) {
    pane.ShowVideoSourceProperties(c.id);
    EXPECT_EQ(pane.SelectedPage(), P::kPageVideoSource);
    for (int id : c.present) EXPECT_NE(pane.Row(id), nullptr) << std::hex << c.id << std::dec << " " << id;
    for (int id : c.absent) EXPECT_EQ(pane.Row(id), nullptr) << std::hex << c.id << std::dec << " " << id;
  }
  pane.ShowVideoSourceProperties(PortCode(kVgaSdiSlot, 0));
  // The offset may use what the line has beyond its visible pixels, less one. The spin control's
  // maximum, the corrected row and the value sent must all agree on that limit, so 100000 ends at
  // the same number in all three.
  const int total = VideoModeHorizontalTotal(10), width = VideoModeWidth(10);
  EXPECT_EQ(pane.Row(P::kVgaHorizontal)->spinMax, total - width - 1);
  Edit(P::kVgaHorizontal, 100000);
  EXPECT_EQ(Value(P::kVgaHorizontal), total - width - 1);
  EXPECT_EQ(OnlyArgs("SetVgaParam")["Horz"].asInt(), total - width - 1);

  pane.ShowVideoSourceProperties(PortCode(kBnc4Slot, 5));
  EXPECT_EQ(Named(L"DeviceID")->number, 1);
  EXPECT_EQ(Named(L"DeviceAddr")->number, 82);
}

TEST_F(PropertiesPane, UndoWritesTheDefaultsOfTheCardType) {
  // The source to show and the complete list of commands that undo sends for it, in order.
  struct Case {
    SOURCE_ID id;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {PortCode(kHdmiSlot, 0), {"SetViClip", "SetViProperty", "SetViPhase"}},
      // No signal: no picture cut, so no clip is sent.
      {PortCode(kHdmiSlot, 1), {"SetViProperty", "SetViPhase"}},
      {PortCode(kUhdSlot, 0), {"SetViClip", "SetViPhase"}},
      {PortCode(kBnc4Slot, 0), {"SetViClip", "SetViProperty"}},
      {PortCode(kVgaSdiSlot, 0), {"SetViClip", "SetVgaParam", "SetViProperty"}},
      {PortCode(kDviSlot, 0), {"SetViClip"}},
      {PortCode(kDecoderSlot, 0), {}},
  };
  for (const Case& c : cases) {
    pane.ShowVideoSourceProperties(c.id);
    // Showing the page may itself send requests; clearing here leaves only those of the undo.
    sim.ClearRequests();
    pane.OnUndo();
    std::vector<std::string> sent;
    // All requests are compared, not just the expected names, so an extra command or another order
    // fails. For the decoder the list is empty: undo must send nothing.
    for (const auto& request : sim.Requests()) sent.push_back(vela::test::CommandOf(request));
    EXPECT_EQ(sent, c.commands) << std::hex << c.id;
  }

  pane.ShowVideoSourceProperties(PortCode(kUhdSlot, 0));
  pane.OnUndo();
  EXPECT_EQ(Value(P::kPhase), 24);
  EXPECT_EQ(Value(P::kTopClip), 0);
  // Read from the simulated controller, not from the page, which shows that the default arrived
  // there. The phase default differs by card: 24 here, 3 on HDMI below.
  EXPECT_EQ(ControllerPort(kUhdSlot, 0)["Phase"].asInt(), 24);
  // The picture values stay as they were.
  EXPECT_EQ(ControllerPort(kUhdSlot, 0)["Bright"].asInt(), 50);

  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  pane.OnUndo();
  for (auto [id, value] : {std::pair{P::kBrightness, 128}, {P::kContrast, 128}, {P::kHue, 0}, {P::kPhase, 3}}) {
    EXPECT_EQ(Value(id), value) << id;
  }
  const Json::Value port = ControllerPort(kHdmiSlot, 0);
  // The port's record spells out the name that the SetViProperty command shortens to "Sat".
  EXPECT_EQ(port["Saturation"].asInt(), 128);
  EXPECT_EQ(port["LeftClip"].asInt(), 0);
}

TEST_F(PropertiesPane, DecoderPagesOfBothTypes) {
  sim.WithState([](vela::test::SimState& state) {
    auto& details = state.Part<vela::test::SimIpCodecs>().decoderDetails;
    Json::Value channels(Json::objectValue);
    channels["Type"] = 2;
    channels["IP"] = "127.0.10.31";
    channels["UseDecChns"] = 2;
    Json::Value list(Json::arrayValue);
    // The -1 stands between two used channels on purpose: a page that merely took the first two
    // entries would show 3 and -1 instead of 3 and 7.
    for (int id : {3, -1, 7}) {
      Json::Value channel(Json::objectValue);
      channel["ChnId"] = id;
      channel["ChnName"] = "chn" + std::to_string(id);
      channel["ChnUrl"] = "rtsp://127.0.0.1/" + std::to_string(id);
      list.append(channel);
    }
    channels["DecoderChnList"] = list;
    // The details are keyed by the whole source id, so the third decoder port, which gets no entry
    // here, is unknown to the controller.
    details[static_cast<int>(PortCode(kDecoderSlot, 0))] = channels;
    Json::Value sprites(Json::objectValue);
    sprites["Type"] = 1;
    sprites["UsedMpChns"] = 2;
    Json::Value mp(Json::arrayValue);
    // The same -1 in this list is treated differently: the entry keeps its row and shows a text
    // from the resources in place of a number.
    for (auto [id, pic] : {std::pair{4, 2}, {-1, 0}}) {
      Json::Value sprite(Json::objectValue);
      sprite["MpChnId"] = id;
      sprite["SubPic"] = pic;
      mp.append(sprite);
    }
    sprites["MpChnList"] = mp;
    details[static_cast<int>(PortCode(kDecoderSlot, 2))] = sprites;
    return 0;
  });
  pane.ShowVideoSourceProperties(PortCode(kDecoderSlot, 0));
  EXPECT_EQ(Groups(), (std::vector<std::wstring>{LoadResString(366), LoadResString(450)}));
  EXPECT_EQ(Named(LoadResString(451))->text, L"127.0.10.31");
  const PropertyRow* channels = Named(LoadResString(459));
  ASSERT_NE(channels, nullptr);
  // Three channels went in and two come out. The unused one is skipped, which moves channel 7 up
  // to index 1.
  ASSERT_EQ(channels->children.size(), 2u);
  EXPECT_EQ(channels->children[1]->name, L"7");
  EXPECT_EQ(channels->children[1]->text, L"chn7");
  EXPECT_EQ(channels->children[1]->description, L"rtsp://127.0.0.1/7");
  EXPECT_EQ(pane.Row(P::kVideoFormat), nullptr);

  pane.ShowVideoSourceProperties(PortCode(kDecoderSlot, 2));
  const PropertyRow* sprites = Named(LoadResString(460));
  ASSERT_NE(sprites, nullptr);
  ASSERT_EQ(sprites->children.size(), 2u);
  EXPECT_EQ(sprites->children[0]->text, L"2");
  EXPECT_EQ(sprites->children[1]->text, LoadResString(461));

  // A decoder the controller does not know: the page stands on a cleared record.
  pane.ShowVideoSourceProperties(PortCode(kDecoderSlot, 1));
  // The rows are there but hold empty values, so nothing of the decoder shown just before may
  // remain. The channel list is left out altogether.
  EXPECT_EQ(Named(LoadResString(451))->text, L"");
  EXPECT_EQ(Named(LoadResString(453))->number, 0);
  EXPECT_EQ(Named(LoadResString(459)), nullptr);
}

TEST_F(PropertiesPane, OtherKindsLeaveTheSourcePagesAlone) {
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  // Neither this id nor a card port handed to the camera page is accepted, and a refused call must
  // keep both the selected page and its rows.
  pane.ShowVideoSourceProperties(0x08000001);
  pane.ShowIpCamProperties(PortCode(kHdmiSlot, 1));
  EXPECT_EQ(pane.SelectedPage(), P::kPageVideoSource);
  EXPECT_EQ(pane.Row(P::kSignalName)->text, L"F-HDMI-A");
}

TEST_F(PropertiesPane, EditsNeedTheVideoInputRight) {
  // Set before the page is shown, because the check reads the rows that showing builds. For the
  // same reason the page is shown again once the right is granted.
  TheAppState().userRole.VideoInput = 0;
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  for (int id : {P::kSignalName, P::kManualFormat, P::kLeftClip, P::kBrightness, P::kPhase}) {
    EXPECT_FALSE(pane.Row(id)->editable) << id;
  }
  TheAppState().userRole.VideoInput = 1;
  pane.ShowVideoSourceProperties(PortCode(kHdmiSlot, 0));
  EXPECT_TRUE(pane.Row(P::kBrightness)->editable);
}

TEST_F(PropertiesPane, CameraPage) {
  pane.ShowIpCamProperties(static_cast<SOURCE_ID>(CameraIdOf("Desk")));
  EXPECT_EQ(pane.SelectedPage(), P::kPageIpCam);
  EXPECT_EQ(Groups(), (std::vector<std::wstring>{LoadResString(366), LoadResString(409), LoadResString(410)}));
  EXPECT_EQ(Named(L"Id")->number, CameraIdOf("Desk"));
  // Addressed by position: the third group holds the camera's second stream, with its address
  // first and its width after it.
  EXPECT_EQ(pane.Rows()[2]->children[0]->text, L"rtsp://127.0.0.1/sub/Desk");
  EXPECT_EQ(pane.Rows()[2]->children[1]->number, 640);

  pane.ShowIpCamProperties(0x1C00ABCD);
  // For an unknown camera the page is still selected but left empty, so the rows of "Desk" cannot
  // be taken for the new camera's.
  EXPECT_EQ(pane.SelectedPage(), P::kPageIpCam);
  EXPECT_TRUE(pane.Rows().empty());
}

TEST_F(PropertiesPane, GainsAreListedRedGreenBlueAndSentRedBlueGreen) {
  sim.WithState([](vela::test::SimState& state) {
    // Three different numbers make a swapped pair visible. The controller keeps red, blue, green,
    // so 20 must appear as blue and 30 as green. Its screen group 1 is the pane's group 0, while
    // the output index is the same on both sides.
    state.Part<vela::test::SimScreenGroups>().control[1].brightness[{0, 1}] = {10, 20, 30};
    return 0;
  });
  pane.ShowScreenProperties(0, 0, 1);
  EXPECT_EQ(pane.SelectedPage(), P::kPageScreen);
  const auto& adjust = pane.Rows().back()->children;
  ASSERT_EQ(adjust.size(), 3u);
  EXPECT_EQ(adjust[0]->name, L"Red gain");
  EXPECT_EQ(adjust[0]->number, 10);
  EXPECT_EQ(adjust[1]->name, L"Green gain");
  EXPECT_EQ(adjust[1]->number, 30);
  EXPECT_EQ(adjust[2]->name, L"Blue gain");
  EXPECT_EQ(adjust[2]->number, 20);
  EXPECT_EQ(Named(L"number")->number, 2);
  EXPECT_EQ(Named(L"Col")->number, 1);

  // A gain ends at 127. The command carries all three gains, so red and blue must go out with the
  // values that were read.
  Edit(P::kGreenGain, 200);
  EXPECT_EQ(Value(P::kGreenGain), 127);
  auto sent = OnlyArgs("ScreenCtrl");
  EXPECT_EQ(sent["Control"].asString(), "SetBrightness");
  EXPECT_EQ(sent["ScreenGroup"].asInt(), 1);
  EXPECT_EQ(sent["ScrIdx"].asInt(), 1);
  EXPECT_EQ(sent["Red"].asInt(), 10);
  EXPECT_EQ(sent["Blue"].asInt(), 20);
  EXPECT_EQ(sent["Green"].asInt(), 127);

  sim.ClearRequests();
  pane.OnUndo();
  // Undo sets all three gains to 64 and sends them in a single command.
  for (int id : {P::kRedGain, P::kGreenGain, P::kBlueGain}) EXPECT_EQ(Value(id), 64);
  sent = OnlyArgs("ScreenCtrl");
  EXPECT_EQ(sent["Red"].asInt(), 64);
  EXPECT_EQ(sent["Green"].asInt(), 64);
}

TEST_F(PropertiesPane, ScreenPageWithoutConnectionOrOutput) {
  // Without a connection the page reports it and stops after its first group, before it would ask
  // for the gains.
  TheAppState().ConnectedFlag = 0;
  pane.ShowScreenProperties(0, 0, 0);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(503)});
  EXPECT_EQ(Groups(), std::vector<std::wstring>{LoadResString(366)});
  EXPECT_TRUE(sim.RequestsFor("GetScrBrightness").empty());
  // Connected again, so that the empty page below comes from the output that does not exist.
  TheAppState().ConnectedFlag = 1;

  pane.ShowScreenProperties(0, 0, 5);
  EXPECT_EQ(pane.SelectedPage(), P::kPageScreen);
  EXPECT_TRUE(pane.Rows().empty());
}

TEST_F(PropertiesPane, AFailedBrightnessQueryShowsZeroGains) {
  // Has to be in place before the page is shown, since showing it sends the query. The failure
  // leaves the gain rows at zero and, unlike a lost connection, raises no message.
  sim.Script("GetScrBrightness", vela::test::ScriptedReply{500});
  pane.ShowScreenProperties(0, 0, 0);
  for (int id : {P::kRedGain, P::kGreenGain, P::kBlueGain}) EXPECT_EQ(Value(id), 0) << id;
  EXPECT_TRUE(shell.messages.empty());
}

// Adds one window, number 7, showing the first HDMI input, to the world of the base fixture.
class WindowPage : public PropertiesPane {
 protected:
  void SetUp() override {
    PropertiesPane::SetUp();
    // A fatal failure inside the base SetUp() returns only from that function, so it has to be
    // asked for here before the window is added to a half-built world.
    if (HasFatalFailure()) return;
    WindowDescription description;
    description.name = L"HDMI-A";
    description.sourceId = static_cast<int>(PortCode(kHdmiSlot, 0));
    description.left = 100;
    description.top = 50;
    description.width = 800;
    description.height = 600;
    ASSERT_TRUE(TheWindowManager().AddWindow(0, 0, 0, 7, description));
    int g = 0, s = 0;
    window = TheWindowManager().FindWindowById(7, g, s);
    // Puts the window on known edges: 100 + 800 = 900 and 50 + 600 = 650.
    window->m_rcReal = {100, 50, 900, 650};
  }
  // Borrowed from the window manager; the fixture never deletes it.
  HStrokeWindow* window = nullptr;
};

TEST_F(WindowPage, AnEditIsSnappedWithinFiveAndSent) {
  pane.ShowWindowProperties(0, 0, 7);
  EXPECT_EQ(pane.SelectedPage(), P::kPageWindow);
  EXPECT_EQ(Value(P::kWindowX), 100);
  EXPECT_EQ(Value(P::kWindowWidth), 800);
  EXPECT_EQ(Named(LoadResString(403))->text, std::wstring(GetCardTypeName(1)));

  // 3 units from the cell edge at 1920 snaps; 30 units does not.
  Edit(P::kWindowX, 1917);
  EXPECT_EQ(Value(P::kWindowX), 1920);
  // Moving X keeps the width, so the right edge follows: 1920 + 800 = 2720. The edges go out as
  // left, top, right, bottom, and the screen group is counted from one while the window number is
  // sent as it is.
  auto sent = OnlyArgs("MoveWindow");
  EXPECT_EQ(sent["WindowId"].asInt(), 7);
  EXPECT_EQ(sent["ScreenGroup"].asInt(), 1);
  Json::Value rect(Json::arrayValue);
  for (int edge : {1920, 50, 2720, 650}) rect.append(edge);
  EXPECT_EQ(sent["WindowRect"], rect) << sent.toStyledString();
  // The window in the model has to take the same snapped rectangle that was sent.
  EXPECT_EQ(window->m_rcReal, (ShapeRect{1920, 50, 2720, 650}));

  sim.ClearRequests();
  Edit(P::kWindowX, 1950);
  EXPECT_EQ(OnlyArgs("MoveWindow")["WindowRect"][0].asInt(), 1950);
}

TEST_F(WindowPage, HugeValuesStayWithinTheWallCoordinates) {
  pane.ShowWindowProperties(0, 0, 7);
  // The largest 32-bit integer: adding the width of 800 to it would overflow, so the edit has to
  // be limited before the right edge is computed.
  Edit(P::kWindowX, 2147483647);
  Edit(P::kWindowWidth, 2147483647);
  EXPECT_LE(window->m_rcReal.right, kCoordinateLimit);
  EXPECT_GE(window->m_rcReal.right, window->m_rcReal.left);
  // Goes through every message, because the first edit sends its rectangle before the second one
  // corrects anything.
  for (const Json::Value& sent : ArgsSentFor("MoveWindow")) {
    EXPECT_GE(sent["WindowRect"][2].asInt(), sent["WindowRect"][0].asInt());
    EXPECT_LE(sent["WindowRect"][2].asInt(), kCoordinateLimit);
  }
}

TEST_F(WindowPage, OtherSourcesAndMissingWindows) {
  // With a camera as its source the window has no card, so the card type row disappears from the
  // last group.
  window->m_nSourceId = CameraIdOf("Desk");
  pane.ShowWindowProperties(0, 0, 7);
  EXPECT_EQ(pane.Rows().back()->children.size(), 2u);
  EXPECT_EQ(Named(LoadResString(403)), nullptr);
  // Undo does nothing on this page.
  pane.OnUndo();
  // Nothing was cleared before, so this also requires that adding the window and showing its page
  // send no request.
  EXPECT_TRUE(sim.Requests().empty());

  // The window was added under 0, 0, so it is not found here; the page is selected without rows.
  pane.ShowWindowProperties(0, 2, 7);
  EXPECT_EQ(pane.SelectedPage(), P::kPageWindow);
  EXPECT_TRUE(pane.Rows().empty());
}

TEST_F(PropertiesPane, SaveIsOfferedOnlyOnTheSourcePageAndUndoNotOnCardPages) {
  // Holds for a new pane already, before any page has been shown.
  EXPECT_TRUE(pane.CanSave());
  pane.ShowScreenProperties(0, 0, 0);
  EXPECT_FALSE(pane.CanSave());
  EXPECT_TRUE(pane.CanUndo());
  // Undo before any page set an address does nothing.
  PropertiesLogic fresh;
  // A second pane is needed because the first one already has a screen address, which its undo
  // would use.
  fresh.OnUndo();
  EXPECT_TRUE(sim.RequestsFor("ScreenCtrl").empty());
}

}  // namespace
