// The demonstration a newcomer runs, staged as tools/run.sh --simulator
// stages it: the controller of the populated wall at the demonstration's own
// address in a network namespace, which the program takes for another
// machine, so that it fetches the controller's files. The operator recalls
// layouts by clicks (a layout's thumbnail shows the colours the wall then
// shows) and by a round, refreshes, disconnects and connects again and
// switches the language; after each the drawing shows the controller's
// windows where the controller has them, and the panes stay where they were.
// Last, an input previewed and the back picture play the demonstration's
// live video: the pictures move.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "DemoVideo.h"
#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimModals.h"
#include "WxTestSupport.h"

using vela::test::SimWindow;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands.
constexpr int kRefresh = 32783;
constexpr int kDisconnect = 32772;

// The panes of the main window by their windows' ids: the outlook bar, the
// output pane, and the properties and preview pages of the side pane.
constexpr int kPaneIds[] = {185, 149, 150, 133};

class TheDemonstration : public OperatorDay {
 protected:
  void SetUp() override {
    address = vela::test::demo::kAddress;
    controllerName = vela::test::demo::kControllerName;
    OperatorDay::SetUp();
    if (vela_test::InsideOwnNetworkNamespace()) {
      ASSERT_TRUE(video.Start(sim, VELA_TEST_CLIP_DIR)) << "the demonstration's live video";
    }
  }

  // Where each pane lies and whether it is shown, as text to compare.
  std::map<int, std::string> PanePlaces(ProgramDriver& program) {
    const Control frame = Frame(program);
    std::map<int, std::string> places;
    for (int id : kPaneIds) {
      const Control pane = frame.FindId(id);
      const wxRect rect = pane.Rect();
      places[id] = !pane.Found() ? "none"
                                 : std::string(pane.json["shown"].asBool() ? "shown " : "hidden ") +
                                       std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                                       std::to_string(rect.width) + "x" + std::to_string(rect.height);
    }
    return places;
  }

  void ExpectDrawingShowsWall(ProgramDriver& program, const std::string& name) {
    operator_day::ExpectDrawingShowsWall(program, sim, Wall(), name);
  }

  std::string CurrentModal() {
    return sim.WithState(
        [](vela::test::SimState& state) { return state.Part<vela::test::SimModals>().byScreenGroup[1].current; });
  }

  // The names sent with "LoadModal" from request `first` on.
  std::vector<std::string> RecalledSince(std::size_t first) {
    std::vector<std::string> names;
    const std::vector<vela::test::RecordedRequest> requests = sim.RequestsFor("LoadModal");
    for (std::size_t i = first; i < requests.size(); ++i)
      names.push_back(vela::test::ArgsOf(requests[i])["ModalName"].asString());
    return names;
  }

  // The view's tab and the main window's title name the modal on the wall and the screen group.
  void ExpectTitles(ProgramDriver& program, const std::string& modal) {
    const std::string view = modal + " - Lobby";
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      const Control frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
      const Control views = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxAuiNotebook"; });
      return frame.Label() == view + " - " + kMainTitle && views.json["tabs"].size() == 1 &&
             views.json["tabs"][0]["text"].asString() == view;
    })) << Frame(program).Label();
  }

  // Clicks the row of the modal list that shows `name`.
  void ClickModal(ProgramDriver& program, const std::string& name) {
    const Control row = RowInView(program, name);
    ASSERT_TRUE(row.Found()) << name;
    // On the thumbnail, right of the check box.
    program.Click(wxPoint(row.Rect().x + 60, row.Centre().y));
  }

  // The modal's thumbnail in the list shows each window in the colour the wall
  // draws it in: taken at a point of each window that no window above covers,
  // below its texts, where the letterboxed picture of the whole wall shows it.
  void ExpectThumbnailShowsTheWallsColours(ProgramDriver& program, const std::string& name) {
    const Control row{ModalList(program.Dump()).TreeItem(name)};
    ASSERT_TRUE(row.Found()) << name;
    const Json::Value& place = row.json["icon"];
    ASSERT_TRUE(place.isArray() && place.size() == 4) << name << "'s thumbnail";
    const wxRect icon(place[0].asInt(), place[1].asInt(), place[2].asInt(), place[3].asInt());
    wxImage screen;
    program.Screenshot("road-demo-thumbnail-" + name, &screen);
    // The picture, 160 x 90, stands in the item's icon place after the check
    // box: the first run of 150 pixels unlike the place's background.
    const int middle = icon.y + icon.height / 2;
    const wxColour background = vela_test::PixelAt(screen, {icon.x + 1, middle});
    int left = -1;
    for (int x = icon.x, run = 0; x < icon.GetRight() && left < 0; ++x) {
      run = vela_test::PixelAt(screen, {x, middle}) == background ? 0 : run + 1;
      if (run == 150) left = x - 149;
    }
    ASSERT_GE(left, 0) << name << "'s thumbnail not found in its place";
    const vela::test::SimRect whole = Wall();
    const double scale = std::min(160.0 / whole.Width(), 90.0 / whole.Height());
    const wxPoint picture(left + (160 - static_cast<int>(whole.Width() * scale)) / 2,
                          icon.y + (icon.height - 90) / 2 + (90 - static_cast<int>(whole.Height() * scale)) / 2);
    const Json::Value windows = MainDrawing(Frame(program)).json["items"];
    ASSERT_FALSE(windows.empty());
    int compared = 0;
    for (Json::ArrayIndex i = 0; i < windows.size(); ++i) {
      const Json::Value& real = windows[i]["real"];
      const wxPoint at((real[0].asInt() + real[2].asInt()) / 2,
                       real[1].asInt() + 3 * (real[3].asInt() - real[1].asInt()) / 4);
      bool covered = false;
      for (Json::ArrayIndex above = i + 1; above < windows.size(); ++above) {
        const Json::Value& r = windows[above]["real"];
        covered = covered ||
                  wxRect(wxPoint(r[0].asInt(), r[1].asInt()), wxPoint(r[2].asInt() - 1, r[3].asInt() - 1)).Contains(at);
      }
      if (covered) continue;
      const wxPoint shown(picture.x + static_cast<int>(at.x * scale), picture.y + static_cast<int>(at.y * scale));
      const wxColour thumbnail = vela_test::PixelAt(screen, shown);
      const Json::Value& drawn = windows[i]["colour"];
      for (int channel = 0; channel < 3; ++channel) {
        const int inThumbnail = channel == 0 ? thumbnail.Red() : channel == 1 ? thumbnail.Green() : thumbnail.Blue();
        EXPECT_NEAR(inThumbnail, drawn[channel].asInt(), 48)
            << name << "'s window " << windows[i]["window"].asInt() << ", channel " << channel << ", seen at "
            << shown.x << "," << shown.y;
      }
      ++compared;
    }
    EXPECT_GT(compared, 0) << "a window of " << name << " seen in the thumbnail";
  }

  vela::test::demo::DemoVideo video;
};

TEST_F(TheDemonstration, RecallsRoundsReconnectsAsRunShStagesIt) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  std::map<int, std::string> panes;

  road.Step("log in to the demonstration's controller", [&] {
    LogIn(program);
    ExpectDrawingShowsWall(program, "road-demo-01-logged-in");
    panes = PanePlaces(program);
  });

  road.Step("a click on Morning recalls it, and the drawing follows", [&] {
    ShowModalList(program);
    const std::size_t first = sim.RequestsFor("LoadModal").size();
    ClickModal(program, "Morning");
    ASSERT_TRUE(Eventually([&] { return RecalledSince(first) == std::vector<std::string>{"Morning"}; }))
        << ::testing::PrintToString(RecalledSince(first));
    EXPECT_EQ(CurrentModal(), "Morning");
    ExpectDrawingShowsWall(program, "road-demo-02-morning");
    ExpectTitles(program, "Morning");
  });

  road.Step("the wall cleared, a click on the selected Morning recalls it again", [&] {
    program.Click(RibbonButton(Frame(program), kClearWall).GetPosition() + wxPoint(12, 8));
    ASSERT_TRUE(Eventually([&] { return WindowsOnWall(sim).empty(); }));
    ExpectDrawingShowsWall(program, "road-demo-03-cleared");
    ASSERT_TRUE(ModalList(program.Dump()).TreeItem("Morning")["selected"].asBool());
    const std::size_t first = sim.RequestsFor("LoadModal").size();
    ClickModal(program, "Morning");
    ASSERT_TRUE(Eventually([&] { return RecalledSince(first) == std::vector<std::string>{"Morning"}; }))
        << ::testing::PrintToString(RecalledSince(first));
    ASSERT_FALSE(WindowsOnWall(sim).empty());
    ExpectDrawingShowsWall(program, "road-demo-04-morning-again");
  });

  road.Step("the arrow keys move the selection and recall nothing; Morning's thumbnail shows the wall's colours", [&] {
    const std::size_t first = sim.RequestsFor("LoadModal").size();
    const Control list = ModalList(program.Dump());
    const std::vector<std::string> names = list.Items();
    program.MoveTo(list.Centre());
    for (const int key : {WXK_UP, WXK_DOWN, WXK_UP}) {
      const std::string before = [&] {
        for (const std::string& name : names) {
          if (ModalList(program.Dump()).TreeItem(name)["selected"].asBool()) return name;
        }
        return std::string();
      }();
      program.Key(key);
      EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
        return !ModalList(dump).TreeItem(before)["selected"].asBool();
      })) << "the selection moves from "
          << before;
    }
    LetFollowersArrive(program, sim);
    EXPECT_TRUE(RecalledSince(first).empty()) << ::testing::PrintToString(RecalledSince(first));
    EXPECT_EQ(CurrentModal(), "Morning");
    ExpectDrawingShowsWall(program, "road-demo-05-keys");
    // Morning's row no longer selected, its thumbnail is drawn as it is.
    ASSERT_FALSE(ModalList(program.Dump()).TreeItem("Morning")["selected"].asBool());
    ExpectThumbnailShowsTheWallsColours(program, "Morning");
  });

  road.Step("a round of Evening and Morning every 5 seconds: each step is drawn", [&] {
    const std::size_t first = sim.RequestsFor("LoadModal").size();
    for (const char* name : {"Evening", "Morning"}) {
      const Control row = RowInView(program, name);
      ASSERT_TRUE(row.Found()) << name;
      program.Click(wxPoint(row.Rect().x + 14, row.Centre().y));
    }
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      const Control shown = ModalList(dump);
      return shown.TreeItem("Evening")["checked"].asBool() && shown.TreeItem("Morning")["checked"].asBool();
    }));
    const Control roundTime = Frame(program).Find([](const Json::Value& c) {
      return c["class"].asString() == "wxTextCtrl" && c["shown"].asBool() && c["value"].asString() == "10";
    });
    ASSERT_TRUE(roundTime.Found());
    program.Click(roundTime.Centre());
    program.Key('A', wxMOD_CONTROL);
    program.Type("5");
    const wxRect round = ToolButton(Frame(program), kRound);
    program.Click(round.GetPosition() + round.GetSize() / 2);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) { return ToolState(dump, kRound); }));
    int step = 0;
    for (const char* name : {"Evening", "Morning"}) {
      ++step;
      ASSERT_TRUE(Eventually([&] { return RecalledSince(first).size() >= static_cast<std::size_t>(step); }));
      EXPECT_EQ(RecalledSince(first).back(), name) << ::testing::PrintToString(RecalledSince(first));
      ExpectDrawingShowsWall(program, "road-demo-06-round-" + std::string(name));
      ExpectTitles(program, name);
    }
    program.Click(round.GetPosition() + round.GetSize() / 2);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return !ToolState(dump, kRound); }));
  });

  road.Step("the wall changed by another operator: Refresh brings the drawing in line", [&] {
    const std::size_t windows = WindowsOnWall(sim).size();
    ASSERT_GE(windows, 2u);
    // Elsewhere the top window closes and the one below it takes the top left quarter of the wall.
    const vela::test::SimRect whole = Wall();
    sim.WithState([&](vela::test::SimState& state) {
      std::vector<SimWindow>& list = state.Part<vela::test::SimWindows>().groups[1][0];
      list.pop_back();
      list.back().rect = {0, 0, whole.right / 2, whole.bottom / 2};
    });
    const int refreshes = CountCommands(sim, "RefreshModal");
    program.Click(RibbonButton(Frame(program), kRefresh).GetPosition() + wxPoint(12, 8));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "RefreshModal") == refreshes + 1; }));
    EXPECT_EQ(WindowsOnWall(sim).size(), windows - 1);
    ExpectDrawingShowsWall(program, "road-demo-07-refreshed");
  });

  road.Step("Disconnect, then Connect: the drawing and the panes come back as they were", [&] {
    program.Click(CategoryTab(Frame(program), "System").GetPosition() + wxPoint(20, 8));
    program.Click(RibbonButton(Frame(program), kDisconnect).GetPosition() + wxPoint(20, 20));
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) == std::vector<std::string>{"*System"};
    }));
    program.Screenshot("road-demo-08-disconnected");
    program.Click(RibbonButton(Frame(program), kConnect).GetPosition() + wxPoint(20, 20));
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    })) << "logged in again";
    ExpectDrawingShowsWall(program, "road-demo-09-connected");
    EXPECT_EQ(PanePlaces(program), panes);
    const Control list = ModalList(program.Dump());
    EXPECT_TRUE(list.TreeItem("Evening")["checked"].asBool() && list.TreeItem("Morning")["checked"].asBool())
        << "the round's modals stay checked";
    ExpectTitles(program, "Morning");
  });

  road.Step("the language switched to Chinese: the program starts again, all in Chinese", [&] {
    program.Click(CategoryTab(Frame(program), "System").GetPosition() + wxPoint(20, 8));
    const wxRect language = RibbonButton(Frame(program), kLanguageMenu);
    ASSERT_FALSE(language.IsEmpty());
    program.Click(language.GetPosition() + wxPoint(language.width / 2, language.height / 3));
    // The menu's first item: 简体中文.
    program.Key(WXK_DOWN);
    program.Key(WXK_RETURN);
    Control login;
    ASSERT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) {
          login = LoginDialog(dump);
          return login.Found();
        },
        kProgramStartWait))
        << "no log-in stored: the program starts again with its log-in dialog";
    EXPECT_EQ(login.Label(), "登录") << "the log-in dialog speaks Chinese";
    EXPECT_EQ(login.FindId(wxID_OK).Label(), "确定");
    program.Screenshot("road-demo-10-login-chinese");
    LogIn(program);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
             std::vector<std::string>{"*主功能", "背景管理", "字幕管理", "维护", "系统"};
    }));
    ExpectDrawingShowsWall(program, "road-demo-11-chinese");
    EXPECT_EQ(PanePlaces(program), panes) << "the main window and its panes come back as they were";
  });

  road.Step("an input previewed and the back picture play the demonstration's live video", [&] {
    const std::string input = vela::test::demo::Inputs()[0].name;
    const Json::Value item = Frame(program).FindId(kVideoViewer).FindId(kSourceTree).TreeItem(input);
    ASSERT_TRUE(item.isObject()) << "the source tree lists " << input;
    const Control pane = PreviewFromSourceTree(program, item, input);
    ASSERT_TRUE(pane.Found()) << "the pane shown, named after the input";
    ExpectMovingPicture(program, pane.Rect(), "road-demo-12-preview");

    // The main function's category, by its Chinese name.
    const wxRect wall = ShownPartOfMainDrawing(Frame(program));
    wxImage screen;
    program.Screenshot("road-demo-12-before-back-picture", &screen);
    PressInCategory(program, "主功能", kBackPicture);
    ExpectMovingPicture(program, wall, "road-demo-12-back-picture", screen.GetSubImage(wall));
    PressInCategory(program, "主功能", kBackPicture);
    ExpectDrawingShowsWall(program, "road-demo-12-back-picture-off");
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace
}  // namespace operator_day
