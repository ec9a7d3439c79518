// An operator's day with the real program: VelaRemote (with its probe) under
// Xvfb against the simulated controller's populated wall, worked with the X
// server's own pointer and keyboard; each step is checked at the controller
// and on the screen. The screenshots of the steps are kept beside this
// program in a folder named after the test (road-NN.png; road-failed-NN.png
// for the step that failed), with the program's output (program.log).
#include <gtest/gtest.h>

#include <thread>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "WxTestSupport.h"
#include "platform/IniFile.h"

using vela::test::demo::kTopBottomBorder;
using vela_test::Control;
using vela_test::PixelAt;
using vela_test::ProgramDriver;

namespace operator_day {

// The steps run in order against one program and one simulated controller, and each starts from
// the state the step before left: the drag relies on the zoom being back where it was, the Chinese
// question on the language switch. The controller's request record keeps growing through the day,
// so the steps take a count before they act and compare with that count plus the requests they
// cause, not with a fixed number.
TEST_F(OperatorDay, TheRoad) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);

  // The log-in is remembered because two later steps expect a Login without typing anything: the
  // Connect button after the lost session, and the restart in Chinese.
  road.Step("log in by discovery", [&] { LogIn(program, /*remember=*/true); });

  road.Step("the ribbon shows the admin's categories", [&] {
    const Control frame = program.WaitForWindow(kMainTitle, true);
    EXPECT_EQ(ShownCategories(frame), (std::vector<std::string>{"*Main function", "Background manage",
                                                                "Subtitle manage", "Maintenance", "System"}));
  });

  // Taken once outside the steps because both the zoom step and the mouse step convert wall
  // coordinates to screen points with it.
  const vela::test::SimRect wall = Wall();
  road.Step("the wall view draws the screen group; Ctrl and the wheel zoom it", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    const Control drawing = MainDrawing(frame);
    ASSERT_TRUE(drawing.Found());
    wxImage screen;
    program.Screenshot("road-02-wall", &screen);
    // The stage across the top row, an input and a camera below: three colours, none the view's grey. The view
    // shows the wall from its top, so the bottom row is looked at just under its title bars.
    auto colour = [&](int x, int y) { return PixelAt(screen, OnDrawing(drawing, x, y, wall)); };
    // The points are fractions of the wall: the first a quarter across and a third down, in the
    // top row; the other two at 5/8 of the height, an eighth below the middle line, one at a
    // quarter and one at 7/8 of the width.
    const wxColour stage = colour(wall.right / 4, wall.bottom / 3), input = colour(wall.right / 4, wall.bottom * 5 / 8),
                   camera = colour(wall.right * 7 / 8, wall.bottom * 5 / 8);
    EXPECT_NE(stage, input);
    EXPECT_NE(input, camera);
    EXPECT_NE(stage, camera);
    // Three different colours alone would still pass if one window were missing and its point
    // showed the bare background, so the view's grey is ruled out for each.
    for (const wxColour& window : {stage, input, camera}) EXPECT_NE(window, wxColour(128, 128, 128));

    const std::filesystem::path settings = DataFolder() / "ziv.ini";
    // 20 stands in when the key is not in the file yet, so a first run still has a ratio to
    // compare with.
    const int ratioBefore = platform::ReadIniInt(settings, L"ScreenGroup_1", L"ZoomRatio", 20);
    program.Wheel(drawing.Centre(), 1, wxMOD_CONTROL);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width > drawing.Rect().width;
    })) << "the drawing grows";
    // Read once, without waiting, so the ratio has to be in the file by the time the larger
    // drawing is seen. The fallback is -1 here so that a missing key fails the comparison instead
    // of passing as a default.
    EXPECT_GT(platform::ReadIniInt(settings, L"ScreenGroup_1", L"ZoomRatio", -1), ratioBefore) << ReadFile(settings);
    // The drawing is looked up again because its rectangle has just grown; the centre noted before
    // may no longer be its centre.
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
    // The condition also fills `drawing`, so it keeps the rectangle from the very dump that showed
    // the smaller size. The pointer positions in the rest of this step are worked out from it,
    // which holds only while the zoom stays as it is.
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
    LetFollowersArrive(program, sim);
    // The wait above ends at the first request. Only after the followers have had time to arrive
    // does an exact count show that the drag did not send one move for each pointer step.
    ASSERT_EQ(CountCommands(sim, "MoveWindow"), moves + 1) << "one request for the whole drag";
    const Json::Value sent = vela::test::ArgsOf(sim.RequestsFor("MoveWindow").back())["WindowRect"];
    const vela::test::SimWindow moved = WindowOnWall(sim, 2);
    EXPECT_EQ(moved.rect, (vela::test::SimRect{sent[0].asInt(), sent[1].asInt(), sent[2].asInt(), sent[3].asInt()}));
    // The pointer travels from 1/8 to 3/8 of the width, but snapping may shift the result, so only
    // more than half that way is asked for. On a wall 3840 wide the drag covers 960 and the left
    // edge must move by more than 480.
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
    // Two moves since the count was taken: the drag's own and the one that restores the window.
    // With 0 before, the drag makes it 1 and this double click 2.
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "MoveWindow") == moves + 2; }));
    EXPECT_EQ(WindowOnWall(sim, 2).rect, moved.rect);
  });

  road.Step("three failed keep-alives end the session and say so; connect again", [&] {
    const int logins = CountCommands(sim, "Login"), logouts = CountCommands(sim, "Logout");
    sim.Script("HeartBeat", {.body = R"({"Status":"Error","Message":"Session invalid"})"}, 3);
    Control frame;
    // `frame` ends up as the dump that met the condition, so the status bar and the Connect button
    // below are looked up in the disconnected window, not in an earlier one.
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
      return ShownCategories(frame) == std::vector<std::string>{"*System"};
    })) << "disconnected: only the system category";
    EXPECT_EQ(CountCommands(sim, "Logout"), logouts + 1);
    const Control status = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxStatusBar"; });
    EXPECT_FALSE(status.Value().empty()) << "the status bar says why";
    program.Screenshot("road-03-disconnected");

    program.Click(RibbonButton(frame, kConnect).GetPosition() + wxPoint(20, 20));
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      // Five is the number of the admin's categories checked at the start of the day.
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    })) << "logged in again";
    EXPECT_EQ(CountCommands(sim, "Login"), logins + 1);
  });

  road.Step("the Theme menu beside the tabs marks the look in use; a look chosen there, then the first again", [&] {
    // The look is kept in a settings file under the home folder, apart from the data folder's
    // ziv.ini that holds the zoom ratio.
    const std::filesystem::path settings = home / "config/Corvina Vela Series/VelaRemote.ini";
    // Opens the menu from its button, notes the look it marks, and chooses `look`.
    auto choose = [&](const std::string& look, const std::string& stored) {
      const Control theme = ThemeButton(program.WaitForWindow(kMainTitle, true));
      EXPECT_TRUE(theme.Found()) << "the Theme menu beside the tabs";
      // An ASSERT cannot be used here, since it returns nothing and this lambda returns a string;
      // hence the EXPECT followed by a plain return.
      if (!theme.Found()) return std::string();
      program.Click(theme.Centre());
      std::string marked;
      // The result of the wait is not checked: if no item is ever marked, `marked` stays empty and
      // the caller's comparison with the expected look fails.
      program.WaitFor([&](const Json::Value& dump) {
        for (const Json::Value& item : dump["menus"][0]["items"]) {
          if (item["checked"].asBool()) marked = item["label"].asString();
        }
        return !marked.empty();
      });
      EXPECT_TRUE(program.ChooseFromMenu({look})) << look;
      EXPECT_TRUE(Eventually([&] { return ReadFile(settings).find(stored) != std::string::npos; }))
          << ReadFile(settings);
      return marked;
    };
    // The value returned is the look marked before the choice, so the first call reports the
    // starting look and the second the one the first call chose. The second call also puts the
    // starting look back for the steps that follow.
    EXPECT_EQ(choose("Office 2007 (Blue)", "ApplicationLook=215"), "Visual Studio 2008")
        << "the look the program starts in, marked";
    program.Screenshot("road-05-blue-look");
    EXPECT_EQ(choose("Visual Studio 2008", "ApplicationLook=210"), "Office 2007 (Blue)");
  });

  road.Step("the window made smaller, the wall's view with its scroll bars, and larger: GTK finds nothing to say", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    const wxRect whole = frame.Rect();
    for (const wxSize size : {wxSize(1024, 700), whole.GetSize()}) {
      ASSERT_TRUE(program.Resize(frame.Label(), size));
      EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
        return ProgramDriver::TopLevel(dump, kMainTitle, true).Rect().GetSize() == size;
      })) << size.x
          << " x " << size.y;
      if (size != wxSize(1024, 700)) continue;
      // The wall is cut off at the view's right and bottom edges: a
      // bar with its light trough stands along each, with no pointer near.
      program.MoveTo(whole.GetBottomRight() + wxPoint(40, 40));
      wxImage screen;
      program.Screenshot("road-06-smaller-window", &screen);
      const Control view = program.WaitForWindow(kMainTitle, true).Find([](const Json::Value& c) {
        return c["class"].asString() == "wxScrolledWindow";
      });
      const wxRect shown = view.Rect();
      // True when more than a quarter of the strip's pixels have red, green and blue all above
      // 180; a strip of 4 by 300 has 1200 pixels and needs over 300. A share is enough because the
      // bar's slider may be darker than its trough. An empty strip gives false.
      auto light = [&](const wxRect& strip) {
        int count = 0;
        for (int y = strip.GetTop(); y <= strip.GetBottom(); ++y) {
          for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x) {
            count += screen.GetRed(x, y) > 180 && screen.GetGreen(x, y) > 180 && screen.GetBlue(x, y) > 180;
          }
        }
        return count * 4 > strip.width * strip.height;
      };
      // The strip is 4 pixels wide and starts 5 inside the edge: with the right edge at 1000 it
      // covers 995 to 998. It leaves out 20 pixels at each end, to keep clear of the corner where
      // the two bars meet.
      EXPECT_TRUE(light(wxRect(shown.GetRight() - 5, shown.y + 20, 4, shown.height - 40))) << "the vertical bar";
      EXPECT_TRUE(light(wxRect(shown.x + 20, shown.GetBottom() - 5, shown.width - 40, 4))) << "the horizontal bar";
    }
    program.Screenshot("road-06-resized");
    // front() is evaluated only when the expectation fails, that is when there is at least one
    // warning, so an empty list does no harm.
    EXPECT_TRUE(program.ToolkitWarnings().empty()) << program.ToolkitWarnings().front();
  });

  road.Step("switching the language starts the program again in Chinese, logged in", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    program.Click(CategoryTab(frame, "System").GetPosition() + wxPoint(20, 8));
    // Read again after the click, so that the button is looked up in the ribbon as it stands with
    // the System category chosen.
    frame = program.WaitForWindow(kMainTitle, true);
    const wxRect language = RibbonButton(frame, kLanguageMenu);
    ASSERT_FALSE(language.IsEmpty());
    program.Click(language.GetPosition() + wxPoint(language.width / 2, language.height / 3));
    // The menu's first item: 简体中文.
    program.Key(WXK_DOWN);
    program.Key(WXK_RETURN);
    const pid_t before = program.Process()->Pid();
    const int logins = CountCommands(sim, "Login");
    // This wait spans a whole program start and log-in, not just a repaint, so it gets the longer
    // limit.
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) {
          return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
                 std::vector<std::string>{"*主功能", "背景管理", "字幕管理", "维护", "系统"};
        },
        kProgramStartWait))
        << "the same process in Chinese";
    // The pid in the dump comes from the program now answering. Being equal to the one noted
    // before, it shows that the restart happened within the process the driver holds, not in a
    // second one.
    EXPECT_EQ(program.Dump()["pid"].asInt(), before);
    EXPECT_EQ(CountCommands(sim, "Login"), logins + 1) << "logged in by itself";
  });

  road.Step("in Chinese a question's buttons read 是 and 否, as its text is Chinese", [&] {
    Control frame = program.WaitForWindow(kMainTitle, true);
    program.Click(CategoryTab(frame, "系统").GetPosition() + wxPoint(20, 8));
    frame = program.WaitForWindow(kMainTitle, true);
    const wxRect restore = RibbonButton(frame, kRestoreFactoryDefaults);
    ASSERT_FALSE(restore.IsEmpty());
    const int removals = CountCommands(sim, "RemoveAllSettings");
    program.Click(restore.GetPosition() + wxPoint(restore.width / 2, restore.height / 3));
    std::vector<std::string> buttons;
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      // Emptied for each dump, or labels from several tries would add up and reach two before the
      // box is complete.
      buttons.clear();
      for (const Json::Value& window : dump["toolkitWindows"]) {
        for (const Json::Value& control : window["controls"]) {
          if (!control["label"].asString().empty()) buttons.push_back(control["label"].asString());
        }
      }
      return buttons.size() >= 2;
    })) << "the question box";
    program.Screenshot("road-10-question-in-chinese");
    // The list holds every labelled control in the toolkit's windows, which can include more than
    // the buttons, so the two labels are looked for rather than the list compared whole.
    EXPECT_TRUE(Contains(buttons, "是") && Contains(buttons, "否")) << ::testing::PrintToString(buttons);
    // The call returns the text of the box it answered, so a text that is not empty proves that
    // there was a question to refuse.
    EXPECT_NE(program.AnswerMessageBox("VLRemote", WXK_ESCAPE), "") << "answered No";
    // A request sent because of the answer would take a moment to reach the controller; without
    // this pause an unchanged count would prove nothing.
    LetFollowersArrive(program, sim);
    EXPECT_EQ(CountCommands(sim, "RemoveAllSettings"), removals) << "nothing restored";
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
