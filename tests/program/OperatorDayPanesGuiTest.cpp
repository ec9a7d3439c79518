// The operator's day in the panes, the viewers and the user dialog: the
// preview pane names what it was asked for and says when it cannot play it,
// the output pane says why the controller refused a command,
// the source list offers only what works and its inputs drag onto the wall,
// the camera search says what it found, and the user list shows each user's
// role.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimCameras.h"
#include "SimVideo.h"
#include "VideoClips.h"

using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

constexpr int kSourceListView = 1015;
constexpr int kCameraTree = 359;
// Tools of the viewers.
constexpr int kListMode = 32832;
constexpr int kAddComb = 32829;
constexpr int kAddMatrix = 32830;
constexpr int kFindCameras = 358;
// Ribbon commands.
constexpr int kUserMenu = 32904;
// The user dialog's list.
constexpr int kUserList = 1139;

// "Image preview" of an input from the source tree's menu.
void PreviewFromTheTree(ProgramDriver& program, const std::string& name) {
  const Json::Value item = Frame(program).FindId(kVideoViewer).FindId(kSourceTree).TreeItem(name);
  ASSERT_FALSE(item.isNull()) << "the source tree lists " << name;
  // Its menu: "Image attribute", "Image preview".
  program.Click(Control{item}.Centre(), wxMOUSE_BTN_RIGHT);
  program.Key(WXK_DOWN);
  program.Key(WXK_DOWN);
  program.Key(WXK_RETURN);
}

}  // namespace

TEST_F(OperatorDay, PanesViewersAndUsers) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  // "HDMI 1" previews from a clip; the stream the controller names for "HDMI 2" cannot be opened.
  const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  sim.WithState([&](vela::test::SimState& state) {
    auto& previews = state.Part<vela::test::SimVideo>().previews;
    previews[InputId("HDMI 1")] = {"file://" + clip, 1};
    previews[InputId("HDMI 2")] = {std::string("rtsp://") + kAddress + ":9/none", 1};
    return 0;
  });

  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  road.Step("the preview pane names each source asked for and says when one cannot be played", [&] {
    PreviewFromTheTree(program, "HDMI 1");
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return PreviewPane(dump).Label() == "HDMI 1"; }))
        << "named after the input";
    PreviewFromTheTree(program, "HDMI 2");
    const std::string failure = "The preview could not be played: HDMI 2";
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) {
          return PreviewPane(dump).Label() == "HDMI 2" && AnyEndsWith(OutputLines(dump), failure);
        },
        std::chrono::seconds(20)))
        << "the title follows, and the output pane says it failed: "
        << ::testing::PrintToString(OutputLines(program.Dump()));
    program.Screenshot("road-02-preview-failed");
  });

  road.Step("a Clear the controller refuses keeps the wall's windows and says why in the output pane", [&] {
    const std::size_t windows = WindowsOnWall(sim).size();
    sim.Script("CloseWindow", {.body = R"({"Status":"Error","Message":"Busy"})"});
    program.Click(RibbonButton(Frame(program), kClearWall).GetPosition() + wxPoint(12, 8));
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), "] Busy"); }))
        << ::testing::PrintToString(OutputLines(program.Dump()));
    EXPECT_EQ(WindowsOnWall(sim).size(), windows);
    program.Screenshot("road-03-clear-refused");
  });

  road.Step("the source list offers no dead buttons, and its inputs drag onto the wall", [&] {
    Control viewer = Frame(program).FindId(kVideoViewer);
    EXPECT_TRUE(ToolButton(viewer, kAddComb).IsEmpty()) << "\"Add comb\" has nothing to do";
    EXPECT_TRUE(ToolButton(viewer, kAddMatrix).IsEmpty()) << "\"Add matrix\" has nothing to do";
    const wxRect list = ToolButton(viewer, kListMode);
    ASSERT_FALSE(list.IsEmpty());
    program.Click(list.GetPosition() + list.GetSize() / 2);
    Control sources;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      sources = ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kVideoViewer).FindId(kSourceListView);
      return sources.json["shown"].asBool() && !sources.Items().empty();
    })) << "the list shown";
    // Window 2 shows another input than the one dragged.
    const std::string dragged = WindowOnWall(sim, 2).videoName == "SDI 1" ? "SDI 2" : "SDI 1";
    Json::Value item;
    for (const Json::Value& entry : sources.json["items"]) {
      if (entry["text"].asString() == dragged) item = entry;
    }
    ASSERT_TRUE(item.isObject()) << dragged << " is listed: " << ::testing::PrintToString(sources.Items());
    const Control drawing = MainDrawing(Frame(program));
    const vela::test::SimRect rect = WindowOnWall(sim, 2).rect;
    const int changes = CountCommands(sim, "ChangeVideo");
    program.Drag(Control{item}.Rect().GetPosition() + wxPoint(8, 6),
                 OnDrawing(drawing, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, Wall()));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "ChangeVideo") > changes; })) << "the drop reached the wall";
    EXPECT_EQ(WindowOnWall(sim, 2).videoId, InputId(dragged));
    program.Screenshot("road-04-dropped-from-list");
  });

  road.Step("the camera search says what it found and lists it", [&] {
    // The outlook bar's "Net video source" page.
    const Control page = Frame(program).FindClassLabel("wxButton", "Net video source");
    ASSERT_TRUE(page.Found());
    program.Click(page.Centre());
    wxRect find;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      find = ToolButton(ProgramDriver::TopLevel(dump, kMainTitle, true), kFindCameras);
      return !find.IsEmpty();
    })) << "the camera page shown";
    program.Click(find.GetPosition() + find.GetSize() / 2);
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "The camera search is done: 1 new cameras listed.");
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return Contains(ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kCameraTree).Items(), "Lift");
    })) << "the camera found is listed";
  });

  road.Step("the user list shows each user's role", [&] {
    program.Click(CategoryTab(Frame(program), "System").GetPosition() + wxPoint(20, 8));
    wxRect menu;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      menu = RibbonButton(ProgramDriver::TopLevel(dump, kMainTitle, true), kUserMenu);
      return !menu.IsEmpty();
    }));
    program.Click(menu.GetPosition() + wxPoint(menu.width / 2, menu.height / 3));
    // The menu's first item: "User manage".
    program.Key(WXK_DOWN);
    program.Key(WXK_RETURN);
    Control dialog = program.WaitForWindow("User management");
    ASSERT_TRUE(dialog.Found());
    const Json::Value rows = dialog.FindId(kUserList).json["items"];
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]["columns"][0].asString(), "admin");
    EXPECT_EQ(rows[0]["columns"][1].asString(), "Administrator") << "the role the controller holds";
    program.Screenshot("road-06-users");
    program.Click(dialog.FindId(wxID_CANCEL).Centre());
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) { return !ProgramDriver::TopLevel(dump, "User management").Found(); }));
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
