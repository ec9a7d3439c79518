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
#include "SimVideo.h"
#include "WxTestSupport.h"

using vela::test::SimWindow;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands.
constexpr int kRefresh = 32783;
constexpr int kDisconnect = 32772;
constexpr int kEncoderSet = 32924;
// The encoder dialog's address and list, and the output pane's tab of errors.
constexpr int kEncoderIp = 1175;
constexpr int kEncoderList = 1171;
constexpr int kErrorTab = 1;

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

  // The address the wall's encoder streams from, as the controller has it.
  std::string WallEncoderAddress() {
    return sim.WithState([](vela::test::SimState& state) {
      for (const Json::Value& encoder : state.Part<vela::test::SimIpCodecs>().encoders) {
        if (encoder["Type"].asInt() == 1 && encoder["SrcGroup"].asInt() == 1) {
          return encoder["IpAddr"].asString() + ":" + encoder["Port"].asString();
        }
      }
      return std::string();
    });
  }

  // Moves the wall's encoder to another loopback address, 127.0.0.<last>, in
  // the encoder dialog (Maintenance) as the operator does: the first encoder
  // of the list chosen, the last part of its address typed, Save, Cancel.
  void SetWallEncoderAddress(ProgramDriver& program, int last) {
    PressInCategory(program, "维护", kEncoderSet);
    const std::string title = "编码器设置";
    Control dialog = program.WaitForWindow(title);
    ASSERT_TRUE(dialog.Found());
    program.Click(dialog.FindId(kEncoderList).Rect().GetPosition() + wxPoint(40, 10));
    const std::string address = "127.0.0." + std::to_string(last);
    // The address box's four number fields, between its dots.
    auto fields = [&](const Control& box) {
      std::vector<Control> numbers;
      for (const Json::Value& child : box.json["children"]) {
        if (child["class"].asString() == "wxTextCtrl") numbers.push_back(Control{child});
      }
      return numbers;
    };
    auto shownAddress = [&](const Json::Value& dump) {
      std::string text;
      for (const Control& field : fields(ProgramDriver::TopLevel(dump, title).FindId(kEncoderIp))) {
        text += (text.empty() ? "" : ".") + field.Value();
      }
      return text;
    };
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) { return shownAddress(dump).starts_with("127.0.0."); }))
        << "the encoder chosen";
    dialog = program.WaitForWindow(title);
    const std::vector<Control> numbers = fields(dialog.FindId(kEncoderIp));
    ASSERT_EQ(numbers.size(), 4u);
    program.Click(numbers[3].Centre());
    program.Key(WXK_END);
    for (int i = 0; i < 3; ++i) program.Key(WXK_BACK);
    program.Type(std::to_string(last));
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) { return shownAddress(dump) == address; }))
        << shownAddress(program.Dump());
    program.Click(dialog.FindId(wxID_OK).Centre());
    ASSERT_TRUE(Eventually([&] { return WallEncoderAddress().starts_with(address + ":"); }))
        << "the controller takes the address";
    program.Click(program.WaitForWindow(title).FindId(wxID_CANCEL).Centre());
    ASSERT_TRUE(
        program.WaitFor([&](const Json::Value& dump) { return !ProgramDriver::TopLevel(dump, title).Found(); }));
  }

  // The tab of the output pane in front.
  static int OutputTabInFront(const Json::Value& dump) {
    const Control tabs =
        ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).Find([](const Json::Value& c) {
          return c.isMember("tabs");
        });
    for (Json::ArrayIndex i = 0; i < tabs.json["tabs"].size(); ++i) {
      if (tabs.json["tabs"][i]["selected"].asBool()) return static_cast<int>(i);
    }
    return -1;
  }

  vela::test::demo::DemoVideo video;
};

// How much of the drawn windows' outlines a picture of the wall shows: the
// share of the points along their top and left edges (inside `shown`) that
// are light, as the drawing's lines are over the video.
double OutlineShown(const Control& drawing, const wxRect& shown, const wxImage& screen) {
  int points = 0, light = 0;
  auto look = [&](wxPoint at) {
    if (!shown.Contains(at)) return;
    ++points;
    // The line is allowed a pixel's play either way.
    for (const wxPoint near : {at, at + wxPoint(1, 1), at - wxPoint(1, 1)}) {
      const wxColour colour = vela_test::PixelAt(screen, near);
      if (colour.Red() >= 180 && colour.Green() >= 180 && colour.Blue() >= 180) {
        ++light;
        return;
      }
    }
  };
  for (const Json::Value& window : drawing.json["items"]) {
    const wxRect rect = Control{window}.Rect();
    for (int x = rect.x + 4; x < rect.GetRight() - 4; x += 3) look({x, rect.y});
    for (int y = rect.y + 4; y < rect.GetBottom() - 4; y += 3) look({rect.x, y});
  }
  return points == 0 ? 0.0 : static_cast<double>(light) / points;
}

// How much of the windows' titles a picture of the wall shows: of the white
// pixels of the title bars' texts in the drawing without video (`drawn`), the
// share still white in `live`.
double TitlesShown(const Control& drawing, const wxRect& shown, const wxImage& drawn, const wxImage& live) {
  auto white = [](const wxImage& picture, wxPoint at) {
    const wxColour colour = vela_test::PixelAt(picture, at);
    return colour.Red() >= 200 && colour.Green() >= 200 && colour.Blue() >= 200;
  };
  int letters = 0, kept = 0;
  for (const Json::Value& window : drawing.json["items"]) {
    const wxRect rect = Control{window}.Rect();
    // The title's place in its bar, left of the buttons.
    const wxRect title = wxRect(rect.x + 2, rect.y + 3, rect.width - 85, 14).Intersect(shown);
    for (int y = title.y; y < title.GetBottom(); ++y) {
      for (int x = title.x; x < title.GetRight(); ++x) {
        if (!white(drawn, {x, y})) continue;
        ++letters;
        if (white(live, {x, y})) ++kept;
      }
    }
  }
  return letters == 0 ? 0.0 : static_cast<double>(kept) / letters;
}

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

  road.Step("a back picture that cannot be played says why and brings the Error tab forward", [&] {
    const std::string streaming = WallEncoderAddress();
    ASSERT_TRUE(streaming.starts_with("127.0.0.1:")) << streaming;
    // The encoder moved to an address where nothing listens: the connection is refused.
    SetWallEncoderAddress(program, 3);
    ASSERT_NE(OutputTabInFront(program.Dump()), kErrorTab);
    PressInCategory(program, "主功能", kBackPicture);
    const std::string said = "无法播放背景画面：rtsp://127.0.0.3:" + streaming.substr(10) + "/wall: 连接被拒绝";
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return AnyEndsWith(OutputLines(dump), said) && OutputTabInFront(dump) == kErrorTab;
    })) << said
        << " in " << ::testing::PrintToString(OutputLines(program.Dump()));
    program.Screenshot("road-demo-13-back-picture-refused");
    ExpectDrawingShowsWall(program, "road-demo-13-drawing-as-it-was");

    // Restored, the back picture plays with the windows' outlines and titles over its first frame.
    SetWallEncoderAddress(program, 1);
    const Control frame = Frame(program);
    const wxRect wall = ShownPartOfMainDrawing(frame);
    wxImage before;
    program.Screenshot("road-demo-13-before-back-picture", &before);
    const double drawn = OutlineShown(MainDrawing(frame), wall, before);
    PressInCategory(program, "主功能", kBackPicture);
    wxImage first;
    const auto deadline = std::chrono::steady_clock::now() + vela_test::kAnswerWait;
    do {
      program.Screenshot("road-demo-13-back-picture-first", &first);
    } while (DifferentPixels(before.GetSubImage(wall), first.GetSubImage(wall)) < wall.width * wall.height / 4 &&
             std::chrono::steady_clock::now() < deadline);
    const double overVideo = OutlineShown(MainDrawing(frame), wall, first);
    const double titles = TitlesShown(MainDrawing(frame), wall, before, first);
    std::printf("[ live     ] outlines shown: %.2f of the drawing's, %.2f over the first frame; titles %.2f\n", drawn,
                overVideo, titles);
    EXPECT_GT(overVideo, 0.8) << "the windows' outlines over the first frame";
    // Over the video the letters' smoothed edges take its colours: three
    // quarters stay white where the titles are drawn, next to none where not.
    EXPECT_GT(titles, 0.5) << "the windows' titles over the first frame";
    PressInCategory(program, "主功能", kBackPicture);
    ExpectDrawingShowsWall(program, "road-demo-13-back-picture-off");
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace
}  // namespace operator_day
