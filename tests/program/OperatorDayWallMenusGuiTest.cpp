// The wall's title-bar buttons and context menus by the operator's hands.
// Resized, enlarged, restored, filled to the whole screen and moved partly off
// the wall, a window is drawn each time where the controller answers it put
// it. Every item of the window menu and of the screen menu is chosen by its
// label through the real popup, in window mode and again in matrix mode, each
// checked at the simulated controller (the request and its members, the
// windows it then holds) or on the screen (the properties pane, a dialog); no
// menu comes while captions or background pictures are edited. The source
// dialogs on the way never offer an input without a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimScreenGroups.h"

using vela::test::ArgsOf;
using vela::test::ControllerSim;
using vela::test::SimRect;
using vela::test::SimWindow;
using vela::test::demo::kLeftRightBorder;
using vela::test::demo::kTopBottomBorder;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands.
constexpr int kMatrixMode = 32879;
constexpr int kBackgroundCancel = 32936;
// Pages of the properties pane.
constexpr int kSourcePage = 0;
constexpr int kWindowPage = 1;
constexpr int kDisplayPage = 2;

const std::vector<std::string> kWindowMenu = {
    "Move up",         "Move down",           "Front",       "Back", "Window attribute",
    "Image attribute", "Change video source", "Clear screen"};
const std::vector<std::string> kTemplates = {"One screen", "Four screens", "Nine screens", "Sixteen screens"};

// The page the properties pane shows; -1 while it is not shown.
int PropertiesPage(const Control& frame) {
  const Control selector = frame.Find([](const Json::Value& c) {
    return c["class"].asString() == "wxChoice" && c["items"].size() > 0 &&
           c["items"][0].asString() == "Image attributes";
  });
  return selector.json["shown"].asBool() ? selector.json["selection"].asInt() : -1;
}

// The rows the properties pane shows, as "label=value".
std::vector<std::string> PropertyRows(const Control& frame) {
  return frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxPropertyGrid"; }).Items();
}

// The windows of a display of the main screen at the controller.
std::vector<SimWindow> WindowsIn(ControllerSim& sim, int display) {
  const vela::test::SimScreenGrid grid =
      sim.WithState([](vela::test::SimState& state) { return vela::test::ScreenGridOf(state, 1, 0); });
  const SimRect cell = grid.Cell(display % 2, display / 2);
  std::vector<SimWindow> inside;
  for (const SimWindow& window : WindowsOnWall(sim)) {
    if (window.rect.left >= cell.left && window.rect.right <= cell.right && window.rect.top >= cell.top &&
        window.rect.bottom <= cell.bottom)
      inside.push_back(window);
  }
  return inside;
}

bool Holds(const std::vector<SimWindow>& windows, int id) {
  return std::any_of(windows.begin(), windows.end(), [id](const SimWindow& window) { return window.id == id; });
}

// Where window `id` stands in the controller's stack, from the bottom; -1 when it holds none.
int StackPlace(ControllerSim& sim, int id) {
  const std::vector<SimWindow> windows = WindowsOnWall(sim);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The one request for `command` made since request `first`; null (and a failure) when there is not exactly one.
Json::Value OneRequest(ProgramDriver& program, ControllerSim& sim, std::size_t first, const std::string& command) {
  LetFollowersArrive(program, sim);
  std::vector<Json::Value> found;
  const std::vector<vela::test::RecordedRequest> requests = sim.Requests();
  for (std::size_t i = first; i < requests.size(); ++i) {
    if (vela::test::CommandOf(requests[i]) == command) found.push_back(ArgsOf(requests[i]));
  }
  EXPECT_EQ(found.size(), 1u) << command << " in " << ::testing::PrintToString(CommandsSince(sim, first));
  return found.size() == 1 ? found[0] : Json::Value();
}

// The centre of a display of the main screen on the drawing.
wxPoint DisplayCentre(ControllerSim& sim, const Control& drawing, int display) {
  const vela::test::SimScreenGrid grid =
      sim.WithState([](vela::test::SimState& state) { return vela::test::ScreenGridOf(state, 1, 0); });
  const SimRect cell = grid.Cell(display % 2, display / 2);
  return OnDrawing(drawing, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 + cell.Height() / 6,
                   grid.Whole());
}

// Chooses a window's source in the source selection dialog by a double click
// on it, and, when several may be chosen, OK.
void ChooseSourceInDialog(ProgramDriver& program, const std::string& name, bool several) {
  Control dialog = program.WaitForWindow(kSelectSources);
  ASSERT_TRUE(dialog.Found()) << "the source selection dialog opens";
  // "VGA 2" has no signal: a window of it would be refused, so it is not offered.
  EXPECT_FALSE(dialog.FindId(kSourceList).TreeItem("VGA 2").isObject());
  const Json::Value item = dialog.FindId(kSourceList).TreeItem(name);
  ASSERT_TRUE(item.isObject()) << name << " is offered";
  program.DoubleClick(Control{item}.Centre());
  if (!several) return;
  ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    dialog = ProgramDriver::TopLevel(dump, kSelectSources);
    return dialog.FindId(kChosenList).Items() == std::vector<std::string>{name};
  }));
  program.Click(dialog.FindId(wxID_OK).Centre());
}

class WallMenus {
 public:
  WallMenus(ProgramDriver& program, ControllerSim& sim) : program_(program), sim_(sim) {}

  // Right-clicks `at` and chooses `labels` through the menu it opens, whose
  // items must be `expected` (and those of a sub-menu on the way `submenu`).
  // The number of the first request made since.
  std::size_t Choose(wxPoint at, const std::vector<std::string>& labels, const std::vector<std::string>& expected,
                     const std::vector<std::string>& submenu = {}) {
    const std::size_t first = sim_.Requests().size();
    program_.Click(at, wxMOUSE_BTN_RIGHT);
    std::vector<std::vector<std::string>> shown;
    EXPECT_TRUE(program_.ChooseFromMenu(labels, &shown)) << labels.back();
    if (!shown.empty()) {
      EXPECT_EQ(shown[0], expected) << "the menu's items";
    }
    if (shown.size() > 1) {
      EXPECT_EQ(shown[1], submenu) << "the sub-menu's items";
    }
    return first;
  }

  // Every item of the window menu on window `id` (not the bottom of the
  // stack): the stacking, in an order where each step moves the window, the
  // properties pane's two pages, a new source, and last the display cleared,
  // which takes the window with it.
  void WalkTheWindowMenu(int id, int display, const std::string& newSource) {
    auto at = [&] { return InBody(DrawnWindow(MainDrawing(Frame(program_)), id)); };
    struct Stacking {
      const char* label;
      const char* type;
      std::function<int(int before, int count)> place;
    };
    const Stacking stacking[] = {
        {"Back", "MoveBottom", [](int, int) { return 0; }},
        {"Move up", "MoveUp", [](int before, int count) { return std::min(before + 1, count - 1); }},
        {"Move down", "MoveDown", [](int before, int) { return std::max(before - 1, 0); }},
        {"Front", "MoveTop", [](int, int count) { return count - 1; }},
    };
    for (const Stacking& row : stacking) {
      SCOPED_TRACE(row.label);
      const int before = StackPlace(sim_, id);
      const int count = static_cast<int>(WindowsOnWall(sim_).size());
      const std::size_t first = Choose(at(), {row.label}, kWindowMenu);
      const Json::Value sent = OneRequest(program_, sim_, first, "SetWindowPos");
      EXPECT_EQ(sent["Type"].asString(), row.type);
      EXPECT_EQ(sent["WindowId"].asInt(), id);
      EXPECT_EQ(StackPlace(sim_, id), row.place(before, count));
    }
    for (const auto& [label, page] : {std::pair{"Window attribute", kWindowPage}, {"Image attribute", kSourcePage}}) {
      SCOPED_TRACE(label);
      Choose(at(), {label}, kWindowMenu);
      EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        return PropertiesPage(ProgramDriver::TopLevel(dump, kMainTitle, true)) == page;
      })) << "the properties pane shows the page";
    }
    {
      SCOPED_TRACE("Change video source");
      const std::size_t first = Choose(at(), {"Change video source"}, kWindowMenu);
      ChooseSourceInDialog(program_, newSource, false);
      const Json::Value sent = OneRequest(program_, sim_, first, "ChangeVideo");
      EXPECT_EQ(sent["WindowId"].asInt(), id);
      EXPECT_EQ(sent["VideoId"].asInt(), InputId(newSource));
      EXPECT_EQ(WindowOnWall(sim_, id).videoId, InputId(newSource));
    }
    {
      SCOPED_TRACE("Clear screen");
      const std::size_t first = Choose(at(), {"Clear screen"}, kWindowMenu);
      const Json::Value sent = OneRequest(program_, sim_, first, "ClearScreenWindow");
      EXPECT_EQ(sent["ScreenCol"].asInt(), display % 2 + 1);
      EXPECT_EQ(sent["ScreenRow"].asInt(), display / 2 + 1);
      EXPECT_EQ(WindowOnWall(sim_, id).id, 0) << "the window went with its display";
    }
  }

  // Every item of the screen menu on the empty wall: the brightness of
  // display `bright` in the properties pane, display `cleared` cleared, and
  // (outside matrix mode) each quick template on a display of its own.
  void WalkTheScreenMenu(bool matrixMode, int bright, int cleared) {
    const std::vector<std::string> menu =
        matrixMode ? std::vector<std::string>{"Adjust brightness", "Clear screen"}
                   : std::vector<std::string>{"Quick template", "Adjust brightness", "Clear screen"};
    auto at = [&](int display) { return DisplayCentre(sim_, MainDrawing(Frame(program_)), display); };
    {
      SCOPED_TRACE("Adjust brightness");
      Choose(at(bright), {"Adjust brightness"}, menu);
      const std::string number = "number=" + std::to_string(bright + 1);
      EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        const Control frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
        return PropertiesPage(frame) == kDisplayPage && Contains(PropertyRows(frame), number);
      })) << "the pane shows the display's "
          << number;
    }
    {
      SCOPED_TRACE("Clear screen");
      const std::size_t first = Choose(at(cleared), {"Clear screen"}, menu);
      const Json::Value sent = OneRequest(program_, sim_, first, "ClearScreenWindow");
      EXPECT_EQ(sent["ScreenCol"].asInt(), cleared % 2 + 1);
      EXPECT_EQ(sent["ScreenRow"].asInt(), cleared / 2 + 1);
    }
    if (matrixMode) return;
    for (int mode = 0; mode < static_cast<int>(kTemplates.size()); ++mode) {
      SCOPED_TRACE(kTemplates[mode]);
      const int display = mode;
      const std::size_t first = Choose(at(display), {"Quick template", kTemplates[mode]}, menu, kTemplates);
      ChooseSourceInDialog(program_, "HDMI 1", true);
      ASSERT_TRUE(Eventually([&] { return Contains(CommandsSince(sim_, first), "OneScreenQuickWindow"); }));
      const Json::Value sent = OneRequest(program_, sim_, first, "OneScreenQuickWindow");
      EXPECT_EQ(sent["Mode"].asInt(), mode);
      EXPECT_EQ(sent["ScreenCol"].asInt(), display % 2 + 1);
      EXPECT_EQ(sent["ScreenRow"].asInt(), display / 2 + 1);
      EXPECT_EQ(WindowsIn(sim_, display).size(), static_cast<std::size_t>((mode + 1) * (mode + 1)));
    }
  }

  // A right click on the wall opens no menu.
  void NoMenuAt(wxPoint at) {
    program_.Click(at, wxMOUSE_BTN_RIGHT);
    // Long enough for a menu to come if one would.
    LetFollowersArrive(program_, sim_);
    EXPECT_TRUE(program_.Dump()["menus"].empty());
  }

 private:
  ProgramDriver& program_;
  ControllerSim& sim_;
};

// The window as the drawing shows it agrees with the controller: the same
// rectangle on the wall, and on the screen that rectangle at the drawing's zoom.
void DrawnWhereTheControllerHoldsIt(ProgramDriver& program, ControllerSim& sim, int id, const SimRect& whole) {
  const SimRect held = WindowOnWall(sim, id).rect;
  Control drawing;
  Json::Value shown;
  const bool agrees = program.WaitFor([&](const Json::Value& dump) {
    drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
    shown = DrawnWindow(drawing, id);
    const Json::Value& real = shown["real"];
    return real.size() == 4 && real[0].asInt() == held.left && real[1].asInt() == held.top &&
           real[2].asInt() == held.right && real[3].asInt() == held.bottom;
  });
  EXPECT_TRUE(agrees) << "held " << held.left << "," << held.top << "," << held.right << "," << held.bottom
                      << "; drawn " << shown.toStyledString();
  const double zoom = static_cast<double>(drawing.Rect().width) / whole.Width();
  const wxRect rect = Control{shown}.Rect();
  const wxPoint origin = drawing.Rect().GetPosition();
  EXPECT_NEAR(rect.x - origin.x, held.left * zoom, 2);
  EXPECT_NEAR(rect.y - origin.y, held.top * zoom, 2);
  EXPECT_NEAR(rect.GetRight() + 1 - origin.x, held.right * zoom, 2);
  EXPECT_NEAR(rect.GetBottom() + 1 - origin.y, held.bottom * zoom, 2);
}

// Presses a button of window `id`'s title bar, `fromRight` pixels left of its
// right edge; the buttons show while the pointer is over the window.
void PressTitleBarButton(ProgramDriver& program, int id, int fromRight) {
  const wxRect rect = Control{DrawnWindow(MainDrawing(Frame(program)), id)}.Rect();
  program.MoveTo(rect.GetPosition() + wxPoint(rect.width / 3, 10));
  program.Click(wxPoint(rect.GetRight() + 1 - fromRight, rect.y + 11));
}

// The pixels of `area` on the screen that are not of `colour`.
int PixelsNotOf(const wxImage& screen, const wxRect& area, const wxColour& colour) {
  int other = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      const int distance = std::abs(screen.GetRed(x, y) - colour.Red()) +
                           std::abs(screen.GetGreen(x, y) - colour.Green()) +
                           std::abs(screen.GetBlue(x, y) - colour.Blue());
      if (distance > 30) ++other;
    }
  }
  return other;
}

}  // namespace

TEST_F(OperatorDay, WallMenusAndButtons) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in, the whole wall in view", [&] {
    LogIn(program);
    ZoomOutUntilTheWallFits(program);
  });
  const SimRect whole = Wall();

  road.Step("a window's buttons and moves: drawn where the controller put it", [&] {
    // Window 2 fills the bottom left display.
    const int id = 2;
    auto drawn = [&] { return Control{DrawnWindow(MainDrawing(Frame(program)), id)}.Rect(); };
    auto press = [&](int fromRight) { PressTitleBarButton(program, id, fromRight); };
    struct Row {
      const char* name;
      const char* command;
      std::function<void()> act;
      // What the controller's window must then be, against what it was; none: anything it answers.
      std::function<void(const SimRect& before, const SimRect& after)> expect = {};
    };
    const Row rows[] = {
        {"its corner dragged to the display's middle", "MoveWindow",
         [&] {
           const wxRect rect = drawn();
           program.Drag(rect.GetBottomRight() - wxPoint(2, 2), rect.GetPosition() + rect.GetSize() / 2);
         },
         [](const SimRect& before, const SimRect& after) {
           // Resized, not moved: smaller, its top left corner where it was
           // but for the display's border, which snapping leaves clear.
           EXPECT_LT(after.Width(), before.Width());
           EXPECT_LT(after.Height(), before.Height());
           EXPECT_TRUE(after.left >= before.left && after.left <= before.left + kLeftRightBorder) << after.left;
           EXPECT_TRUE(after.top >= before.top && after.top <= before.top + kTopBottomBorder) << after.top;
         }},
        {"Enlarge", "EnlargeWindow", [&] { press(56); }},
        {"restore", "RestoreWindow", [&] { press(75); }},
        {"Full screen", "FullScreenWindow", [&] { press(37); }},
        {"restore again", "RestoreWindow", [&] { press(75); }},
        {"its title bar dragged partly off the wall", "MoveWindow",
         [&] {
           const wxRect rect = drawn();
           const wxPoint from = rect.GetPosition() + wxPoint(rect.width / 4, 10);
           program.Drag(from, from + wxPoint(-rect.width / 2, rect.height / 2));
         }},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      const std::size_t first = sim.Requests().size();
      const SimRect before = WindowOnWall(sim, id).rect;
      row.act();
      ASSERT_TRUE(Eventually([&] { return Contains(CommandsSince(sim, first), row.command); }));
      DrawnWhereTheControllerHoldsIt(program, sim, id, whole);
      if (row.expect) row.expect(before, WindowOnWall(sim, id).rect);
    }
    // The drag asked for a place partly off the wall; the controller kept the
    // window on it, and the drawing followed the controller.
    const Json::Value asked = ArgsOf(sim.RequestsFor("MoveWindow").back())["WindowRect"];
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_LT(asked[0].asInt(), whole.left) << "the rectangle the drag asked for";
    const SimRect held = WindowOnWall(sim, id).rect;
    EXPECT_TRUE(held.left >= whole.left && held.bottom <= whole.bottom);
    program.Screenshot("road-02-moved-off-the-wall");
  });

  road.Step("the window on top made full screen: the titles of the windows below it are not drawn over it", [&] {
    // The window on top comes to cover the lowest window on the wall, whose
    // name then lies in its body, away from its own title bar at the wall's top.
    const std::vector<SimWindow> stack = WindowsOnWall(sim);
    ASSERT_GE(stack.size(), 2u);
    const int top = stack.back().id;
    const SimWindow lowest = *std::max_element(
        stack.begin(), stack.end() - 1, [](const SimWindow& a, const SimWindow& b) { return a.rect.top < b.rect.top; });
    const int below = lowest.id;
    ASSERT_GT(lowest.rect.top, 0);
    PressTitleBarButton(program, top, 37);
    ASSERT_TRUE(Eventually([&] { return WindowOnWall(sim, top).rect == whole; })) << "full screen";
    DrawnWhereTheControllerHoldsIt(program, sim, top, whole);
    const Control drawing = MainDrawing(Frame(program));
    const Json::Value covered = DrawnWindow(drawing, below);
    ASSERT_TRUE(covered.isObject());
    ASSERT_FALSE(covered["text"].asString().empty());
    const Json::Value fill = DrawnWindow(drawing, top)["colour"];
    const wxColour topColour(fill[0].asInt(), fill[1].asInt(), fill[2].asInt());
    // Where the covered window's name begins, inside the bezels of its display: the top window's body alone.
    const double zoom = static_cast<double>(drawing.Rect().width) / whole.Width();
    const wxRect rect = Control{covered}.Rect();
    const wxPoint from = rect.GetPosition() + wxPoint(static_cast<int>(std::lround(kLeftRightBorder * zoom)) + 2,
                                                      static_cast<int>(std::lround(kTopBottomBorder * zoom)) + 2);
    const wxRect name(from, rect.GetPosition() + wxPoint(60, 18));
    wxImage screen;
    program.Screenshot("road-03-covered-titles", &screen);
    EXPECT_EQ(PixelsNotOf(screen, name, topColour), 0)
        << "nothing of window " << below << "'s name over window " << top << " in " << name.x << "," << name.y << " "
        << name.width << "x" << name.height;
    PressTitleBarButton(program, top, 75);
    ASSERT_TRUE(Eventually([&] { return WindowOnWall(sim, top).rect != whole; })) << "restored";
  });

  WallMenus menus(program, sim);
  road.Step("the window menu, every item", [&] {
    // Window 2, back in the bottom left display, stands between windows 1 and 3.
    menus.WalkTheWindowMenu(2, 2, "HDMI 1");
    ExpectDrawingShowsWall(program, sim, whole, "road-04-window-menu-walked");
  });

  road.Step("the screen menu, every item, on the cleared wall", [&] {
    PressInCategory(program, "Main function", kClearWall);
    ASSERT_TRUE(Eventually([&] { return WindowsOnWall(sim).empty(); }));
    menus.WalkTheScreenMenu(false, 1, 3);
    program.Screenshot("road-05-quick-templates");
  });

  road.Step("both menus in matrix mode", [&] {
    PressInCategory(program, "Main function", kMatrixMode);
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "ScreenCtrl") > 0 && WindowsOnWall(sim).empty(); }));
    EXPECT_EQ(ArgsOf(sim.RequestsFor("ScreenCtrl").back())["Control"].asString(), "MatOn");
    menus.WalkTheScreenMenu(true, 2, 0);
    // Two windows opened from the source tree by a double click, in the displays selected in turn.
    const Control tree = Frame(program).FindId(kSourceTree);
    for (const char* input : {"HDMI 2", "SDI 1"}) {
      const int before = static_cast<int>(WindowsOnWall(sim).size());
      program.DoubleClick(Control{tree.TreeItem(input)}.Centre());
      ASSERT_TRUE(Eventually([&] { return static_cast<int>(WindowsOnWall(sim).size()) == before + 1; })) << input;
    }
    // The window on top of the two, in the display that holds it.
    const SimWindow top = WindowsOnWall(sim).back();
    int display = 0;
    while (display < 4 && !Holds(WindowsIn(sim, display), top.id)) ++display;
    ASSERT_LT(display, 4);
    menus.WalkTheWindowMenu(top.id, display, "UHD 1");
    ExpectDrawingShowsWall(program, sim, whole, "road-06-matrix-menus-walked");
  });

  road.Step("no menu while captions or background pictures are edited", [&] {
    PressInCategory(program, "Main function", kMatrixMode);
    for (const auto& [category, begin, end] : {std::tuple{"Subtitle manage", kCaptionBeginEdit, kCaptionEndEdit},
                                               {"Background manage", kBackgroundBeginEdit, kBackgroundCancel}}) {
      SCOPED_TRACE(category);
      PressInCategory(program, category, begin);
      ASSERT_TRUE(program.WaitFor([&, category = category](const Json::Value& dump) {
        return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
               std::vector<std::string>{std::string("*") + category};
      }));
      menus.NoMenuAt(DisplayCentre(sim, SettledDrawing(program), 0));
      PressInCategory(program, category, end);
      ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
        return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
      }));
    }
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
