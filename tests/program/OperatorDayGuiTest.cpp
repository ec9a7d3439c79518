// An operator's day with the real program: VelaRemote (with its probe) under
// Xvfb against the simulated controller's populated wall, worked with the X
// server's own pointer and keyboard; each step is checked at the controller
// and on the screen. The screenshots of the steps are kept beside this
// program (road-NN.png; road-failed-NN.png for the step that failed), with
// the program's output (program.log).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "ControllerSim.h"
#include "DemoWall.h"
#include "DiscoveryResponder.h"
#include "OwnNetworkNamespace.h"
#include "ProgramDriver.h"
#include "SimScreenGroups.h"
#include "SimWindows.h"
#include "TempFolder.h"
#include "WxTestSupport.h"
#include "platform/IniFile.h"

using vela::test::ControllerSim;
using vela::test::demo::kTopBottomBorder;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ProgramTests"));

constexpr char kAddress[] = "127.0.0.1";
constexpr char kControllerName[] = "Lobby controller";
constexpr char kMainTitle[] = "VLRemote V1.2.3.4(admin)";

// Control ids of the log-in dialog.
constexpr int kHostList = 1160;
constexpr int kPassword = 1143;
constexpr int kRemember = 1168;
constexpr int kAutoLogin = 1169;

// Ribbon commands.
constexpr int kConnect = 32771;
constexpr int kLanguageMenu = 32798;

int CountCommands(const ControllerSim& sim, const std::string& command) {
  return static_cast<int>(sim.RequestsFor(command).size());
}

bool Contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The labels of the ribbon's categories shown, in order, the active one first
// marked with "*".
std::vector<std::string> ShownCategories(const Control& frame) {
  std::vector<std::string> labels;
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  for (const Json::Value& page : bar.json["pages"]) {
    if (page["shown"].asBool()) labels.push_back((page["active"].asBool() ? "*" : "") + page["label"].asString());
  }
  return labels;
}

// Where a category's tab or a ribbon button of a command lies; empty when not shown.
wxRect CategoryTab(const Control& frame, const std::string& label) {
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  for (const Json::Value& page : bar.json["pages"]) {
    if (page["shown"].asBool() && page["label"].asString() == label) return Control{page}.Rect();
  }
  return {};
}

wxRect RibbonButton(const Control& frame, int command) {
  wxRect found;
  frame.Find([&](const Json::Value& control) {
    if (!control["shown"].asBool()) return false;
    for (const Json::Value& button : control["buttons"]) {
      if (button["id"].asInt() == command) found = Control{button}.Rect();
    }
    return !found.IsEmpty();
  });
  return found;
}

// The drawing of the main screen of the view shown: the largest drawing in the view notebook.
Control MainDrawing(const Control& frame) {
  const Control notebook = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxAuiNotebook"; });
  const Control surface =
      notebook.Find([](const Json::Value& c) { return c["class"].asString() == "wxScrolledWindow"; });
  Control largest;
  for (const Json::Value& child : surface.json["children"]) {
    for (const Json::Value& drawing : child["children"]) {
      if (drawing["shown"].asBool() && Control{drawing}.Rect().GetWidth() * Control{drawing}.Rect().GetHeight() >
                                           largest.Rect().GetWidth() * largest.Rect().GetHeight()) {
        largest = Control{drawing};
      }
    }
  }
  return largest;
}

// A point of the wall (in wall units of the main screen) on its drawing.
wxPoint OnDrawing(const Control& drawing, int wallX, int wallY, const vela::test::SimRect& whole) {
  const wxRect rect = drawing.Rect();
  return {rect.x + static_cast<int>(static_cast<long long>(wallX) * rect.width / whole.right),
          rect.y + static_cast<int>(static_cast<long long>(wallY) * rect.height / whole.bottom)};
}

// Polls the simulated controller's state until `holds`.
bool Eventually(const std::function<bool()>& holds, std::chrono::seconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

vela::test::SimWindow WindowOnWall(ControllerSim& sim, int id) {
  return sim.WithState([id](vela::test::SimState& state) {
    for (const vela::test::SimWindow& window : state.Part<vela::test::SimWindows>().groups[1][0]) {
      if (window.id == id) return window;
    }
    return vela::test::SimWindow{};
  });
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The road runs inside a network namespace of its own: the controller on
// 127.0.0.1:80, discovery's multicast on its loopback.
class OperatorDay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vela_test::InsideOwnNetworkNamespace()) return;
    ASSERT_EQ(std::system("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"), 0);
    vela::test::demo::StageDemoWall(sim);
    ASSERT_TRUE(sim.Start(80, kAddress));
    ASSERT_TRUE(discovery.Start(kAddress, kControllerName));
  }

  std::vector<std::string> ProgramEnvironment() const {
    return {"XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "VELA_DATA_DIR=" + (home / "data/Aviary-Series").string(),
            "LSAN_OPTIONS=suppressions=" VELA_LSAN_SUPPRESSIONS ":print_suppressions=0"};
  }

  ControllerSim sim;
  vela::test::DiscoveryResponder discovery;
  TempFolder home;
};

}  // namespace

TEST_F(OperatorDay, TheRoad) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  ProgramDriver program(VELA_PROGRAM_UNDER_TEST, VELA_TEST_BINARY_DIR, ProgramEnvironment(), home / "probe.socket");
  program.Start();
  vela_test::Road road(program);

  road.Step("log in by discovery", [&] {
    const std::string entry = std::string(kAddress) + " " + kControllerName;
    Control list;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      list = ProgramDriver::TopLevel(dump, "Login").FindId(kHostList);
      return Contains(list.Items(), entry);
    })) << "no stored log-in: the log-in dialog lists the controller that discovery found";
    EXPECT_GE(discovery.Answered(), 1);
    program.Screenshot("road-01-login");
    // The first entry of the list, then the password.
    program.Click(list.Rect().GetPosition() + wxPoint(40, 12));
    Control login = program.WaitForWindow("Login");
    EXPECT_EQ(login.FindId(kHostList).json["selection"].asInt(), 0);
    program.Click(login.FindId(kPassword).Centre());
    program.Type("admin");
    // Remembered, so that the program logs in by itself when it starts again.
    program.Click(login.FindId(kRemember).Centre());
    program.Click(login.FindId(kAutoLogin).Centre());
    program.Click(login.FindId(wxID_OK).Centre());
    ASSERT_TRUE(program.WaitForWindow(kMainTitle, true).Found()) << "the title names the user";
    ASSERT_EQ(CountCommands(sim, "Login"), 1);
    EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("Login")[0])["UserName"].asString(), "admin");
  });

  road.Step("the ribbon shows the admin's categories", [&] {
    const Control frame = program.WaitForWindow(kMainTitle, true);
    EXPECT_EQ(ShownCategories(frame), (std::vector<std::string>{"*Main function", "Background manage",
                                                                "Subtitle manage", "Maintenance", "System"}));
  });

  const vela::test::SimRect wall =
      sim.WithState([](vela::test::SimState& state) { return vela::test::ScreenGridOf(state, 1, 0).Whole(); });
  road.Step("the wall view draws the screen group; Ctrl and the wheel zoom it", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    const Control drawing = MainDrawing(frame);
    ASSERT_TRUE(drawing.Found());
    wxImage screen;
    program.Screenshot("road-02-wall", &screen);
    // The stage across the top row, an input and a camera below: three colours, none the view's grey.
    auto colour = [&](int x, int y) {
      const wxPoint at = OnDrawing(drawing, x, y, wall);
      return wxColour(screen.GetRed(at.x, at.y), screen.GetGreen(at.x, at.y), screen.GetBlue(at.x, at.y));
    };
    const wxColour stage = colour(wall.right / 4, wall.bottom / 3), input = colour(wall.right / 4, wall.bottom * 7 / 8),
                   camera = colour(wall.right * 7 / 8, wall.bottom * 7 / 8);
    EXPECT_NE(stage, input);
    EXPECT_NE(input, camera);
    EXPECT_NE(stage, camera);
    for (const wxColour& window : {stage, input, camera}) EXPECT_NE(window, wxColour(128, 128, 128));

    const std::filesystem::path settings = home / "data/Aviary-Series/ziv.ini";
    const int ratioBefore = platform::ReadIniInt(settings, L"ScreenGroup_1", L"ZoomRatio", 20);
    program.Wheel(drawing.Centre(), 1, wxMOD_CONTROL);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width > drawing.Rect().width;
    })) << "the drawing grows";
    EXPECT_GT(platform::ReadIniInt(settings, L"ScreenGroup_1", L"ZoomRatio", -1), ratioBefore) << ReadFile(settings);
    program.Wheel(MainDrawing(program.WaitForWindow(kMainTitle, true)).Centre(), -1, wxMOD_CONTROL);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width == drawing.Rect().width;
    })) << "back to the size it had";
    EXPECT_EQ(platform::ReadIniInt(settings, L"ScreenGroup_1", L"ZoomRatio", -1), ratioBefore);
  });

  road.Step("a window moved by the mouse; full screen and back by double clicks", [&] {
    // Zoomed out a notch first, so that the whole wall fits in the view and nothing scrolls.
    const Control larger = MainDrawing(program.WaitForWindow(kMainTitle, true));
    program.Wheel(larger.Centre(), -1, wxMOD_CONTROL);
    Control drawing;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
      return drawing.Rect().width < larger.Rect().width;
    }));
    const vela::test::SimWindow before = WindowOnWall(sim, 2);
    const int moves = CountCommands(sim, "MoveWindow");
    // Window 2 fills the bottom left display: its title bar, dragged a quarter of the wall to the right.
    program.Drag(OnDrawing(drawing, wall.right / 8, wall.bottom / 2 + 60, wall),
                 OnDrawing(drawing, wall.right * 3 / 8, wall.bottom / 2 + 60, wall));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "MoveWindow") > moves; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(CountCommands(sim, "MoveWindow"), moves + 1) << "one request for the whole drag";
    const Json::Value sent = vela::test::ArgsOf(sim.RequestsFor("MoveWindow").back())["WindowRect"];
    const vela::test::SimWindow moved = WindowOnWall(sim, 2);
    EXPECT_EQ(moved.rect, (vela::test::SimRect{sent[0].asInt(), sent[1].asInt(), sent[2].asInt(), sent[3].asInt()}));
    EXPECT_GT(moved.rect.left, before.rect.left + wall.right / 8);
    // Snapped into the picture of the displays' row: the borders stay clear.
    EXPECT_EQ(moved.rect.top, before.rect.top + kTopBottomBorder);
    EXPECT_EQ(moved.rect.bottom, before.rect.bottom - kTopBottomBorder);

    const int fulls = CountCommands(sim, "FullScreenWindow");
    program.DoubleClick(OnDrawing(drawing, (moved.rect.left + moved.rect.right) / 2, moved.rect.top + 40, wall));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "FullScreenWindow") == fulls + 1; }));
    const vela::test::SimWindow full = WindowOnWall(sim, 2);
    EXPECT_GT(full.rect.Width(), moved.rect.Width());
    program.Screenshot("road-04-full-screen");
    // Its title bar is now at the top of what it fills; the rectangle it had is sent back as a move.
    program.DoubleClick(OnDrawing(drawing, (full.rect.left + full.rect.right) / 2, full.rect.top + 40, wall));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "MoveWindow") == moves + 2; }));
    EXPECT_EQ(WindowOnWall(sim, 2).rect, moved.rect);
  });

  road.Step("three failed keep-alives end the session and say so; connect again", [&] {
    const int logins = CountCommands(sim, "Login"), logouts = CountCommands(sim, "Logout");
    sim.Script("HeartBeat", {.body = R"({"Status":"Error","Message":"Session invalid"})"}, 3);
    Control frame;
    ASSERT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) {
          frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
          return ShownCategories(frame) == std::vector<std::string>{"*System"};
        },
        std::chrono::seconds(20)))
        << "disconnected: only the system category";
    EXPECT_EQ(CountCommands(sim, "Logout"), logouts + 1);
    const Control status = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxStatusBar"; });
    EXPECT_FALSE(status.Value().empty()) << "the status bar says why";
    program.Screenshot("road-03-disconnected");

    program.Click(RibbonButton(frame, kConnect).GetPosition() + wxPoint(20, 20));
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    })) << "logged in again";
    EXPECT_EQ(CountCommands(sim, "Login"), logins + 1);
  });

  road.Step("switching the language starts the program again in Chinese, logged in", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    program.Click(CategoryTab(frame, "System").GetPosition() + wxPoint(20, 8));
    frame = program.WaitForWindow(kMainTitle, true);
    const wxRect language = RibbonButton(frame, kLanguageMenu);
    ASSERT_FALSE(language.IsEmpty());
    program.Click(language.GetPosition() + wxPoint(language.width / 2, language.height / 3));
    // The menu's first item: 简体中文.
    program.Key(WXK_DOWN);
    program.Key(WXK_RETURN);
    const pid_t before = program.Process()->Pid();
    const int logins = CountCommands(sim, "Login");
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) {
          return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
                 std::vector<std::string>{"*主功能", "背景管理", "字幕管理", "维护", "系统"};
        },
        std::chrono::seconds(30)))
        << "the same process in Chinese";
    EXPECT_EQ(program.Dump()["pid"].asInt(), before);
    EXPECT_EQ(CountCommands(sim, "Login"), logins + 1) << "logged in by itself";
  });

  road.Step("close the program", [&] {
    const std::optional<int> status = program.Close(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
  });
}
