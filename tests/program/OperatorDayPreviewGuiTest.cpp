// The operator's day, its preview and its screen settings: an input watched
// live in the "Preview" pane, played from the controller's preview stream (a
// clip made by ffmpeg, served over RTSP on the test's own loopback), and the
// screen group renamed through the screen settings dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "RtspClipServer.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"
#include "VideoClips.h"

using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

constexpr int kScreenSettings = 32782;
// Controls of the screen settings dialog's group page.
constexpr int kGroupName = 1048;

// The texts of a notebook's tabs, the one in front marked with a leading "*".
std::vector<std::string> Tabs(const Control& notebook) {
  std::vector<std::string> texts;
  for (const Json::Value& tab : notebook.json["tabs"]) {
    // Appended rather than "*" + text: g++ 12 at -O3 then warns of a copy it cannot bound.
    std::string text = tab["selected"].asBool() ? "*" : "";
    text += tab["text"].asString();
    texts.push_back(text);
  }
  return texts;
}

// The notebook of the side pane, whose tabs are the properties and the preview.
Control SideTabs(const Control& frame) {
  return frame.Find([](const Json::Value& c) {
    for (const Json::Value& child : c["children"]) {
      if (child["id"].asInt() == kPreviewSlot) return c.isMember("tabs");
    }
    return false;
  });
}

// The notebook of the screen groups' views, each named after its group.
Control ViewTabs(const Control& frame) {
  return frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxAuiNotebook"; });
}

}  // namespace

TEST_F(OperatorDay, PreviewAnInputAndSeeItMove) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  // The controller's preview stream of the inputs: a mosaic whose every tile moves.
  const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  vela_test::RtspClipServer stream;
  ASSERT_TRUE(stream.Start(clip, "preview"));
  const vela::test::demo::DemoInput& input = vela::test::demo::Inputs()[0];
  const int inputId = vela::test::demo::InputId(input);
  Json::Value ask(Json::objectValue);
  ask["Command"] = "GetVideoPreviewUrl";
  ask["Video"] = inputId;
  const int tile = sim.Run(ask)["ViPoint"].asInt();
  ASSERT_GE(tile, 1) << "the input has a tile in the controller's mosaic";
  sim.WithState([&](vela::test::SimState& state) {
    state.Part<vela::test::SimVideo>().previews[inputId] = {stream.Url(), tile};
    return 0;
  });

  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  road.Step("an input previewed from the source tree plays in the preview pane", [&] {
    const Control frame = program.WaitForWindow(kMainTitle, true);
    const Control tree = frame.FindId(kVideoViewer).FindId(kSourceTree);
    const Json::Value item = tree.TreeItem(input.name);
    ASSERT_FALSE(item.isNull()) << "the source tree lists " << input.name;
    const int asked = CountCommands(sim, "GetVideoPreviewUrl");
    const Control pane = PreviewFromSourceTree(program, item, input.name);
    ASSERT_TRUE(pane.Found()) << "the pane shown, named after the input";
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "GetVideoPreviewUrl") > asked; }));
    // A query: its arguments are texts.
    EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("GetVideoPreviewUrl").back())["Video"].asString(),
              std::to_string(inputId));
    // Its tab, in front, names the input too.
    EXPECT_EQ(Tabs(SideTabs(program.WaitForWindow(kMainTitle, true))),
              (std::vector<std::string>{"Attribute", std::string("*") + input.name}));
    // Two pictures of the pane some frames apart: both show video, and it moves.
    ExpectMovingPicture(program, pane.Rect(), "road-02-preview");
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

TEST_F(OperatorDay, RenameTheScreenGroupInTheScreenSettings) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  road.Step("the screen settings rename the group: one request, the new name shown", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    // No modal on the wall: the view is named after its group alone.
    EXPECT_EQ(Tabs(ViewTabs(frame)), std::vector<std::string>{"*Lobby"});
    program.Click(CategoryTab(frame, "Maintenance").GetPosition() + wxPoint(20, 8));
    frame = program.WaitForWindow(kMainTitle, true);
    const wxRect button = RibbonButton(frame, kScreenSettings);
    ASSERT_FALSE(button.IsEmpty());
    const Json::Value fetched = sim.WithState(
        [](vela::test::SimState& state) { return state.Part<vela::test::SimScreenGroups>().settings[1]; });
    const int fetches = CountCommands(sim, "GetScrGroupSettings"), sets = CountCommands(sim, "SetScrGroupSettings");
    program.Click(button.GetPosition() + wxPoint(button.width / 2, button.height / 3));
    Control dialog = program.WaitForWindow("Screen set");
    ASSERT_TRUE(dialog.Found());
    EXPECT_GT(CountCommands(sim, "GetScrGroupSettings"), fetches) << "the dialog fetches the group's settings";
    const Control name = dialog.FindId(kGroupName);
    EXPECT_EQ(name.Value(), "Lobby");
    program.Screenshot("road-02-screen-settings");
    // The name's text replaced: the end of the line, then every character back to its start.
    program.Click(name.Centre());
    program.Key(WXK_END);
    for (std::size_t i = 0; i < std::string("Lobby").size(); ++i) program.Key(WXK_BACK);
    program.Type("Atrium");
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, "Screen set").FindId(kGroupName).Value() == "Atrium";
    }));
    program.Click(dialog.FindId(wxID_OK).Centre());
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return !ProgramDriver::TopLevel(dump, "Screen set").Found();
    })) << "the dialog ends";

    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "SetScrGroupSettings") > sets; }));
    LetFollowersArrive(program, sim);
    ASSERT_EQ(CountCommands(sim, "SetScrGroupSettings"), sets + 1) << "one request";
    Json::Value sent = vela::test::ArgsOf(sim.RequestsFor("SetScrGroupSettings").back());
    EXPECT_EQ(sent["ScreenGroup"].asInt(), 1);
    EXPECT_EQ(sent["Name"].asString(), "Atrium");
    // Everything else as the controller gave it.
    for (const std::string& member : fetched.getMemberNames()) {
      if (member != "Name") {
        EXPECT_EQ(sent[member], fetched[member]) << member;
      }
    }
    for (const std::string& member : sent.getMemberNames()) {
      if (member != "Command" && member != "ScreenGroup") {
        EXPECT_TRUE(fetched.isMember(member)) << member;
      }
    }

    EXPECT_EQ(sim.WithState([](vela::test::SimState& state) {
      return state.Part<vela::test::SimScreenGroups>().settings[1]["Name"].asString();
    }),
              "Atrium");

    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return Tabs(ViewTabs(ProgramDriver::TopLevel(dump, kMainTitle, true))) == std::vector<std::string>{"*Atrium"};
    })) << ::testing::PrintToString(Tabs(ViewTabs(program.WaitForWindow(kMainTitle, true))));
    program.Screenshot("road-02-renamed");
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
