// Windows of the wall by the operator's hands: an input dragged from the
// source tree onto a window of the wall drawing, a quick layout of two rows by
// two columns chosen with the ribbon's spin boxes, another input dropped on
// one of its windows and one window closed with its title-bar button. Each
// step is checked in the requests the simulated controller received, in the
// windows it holds, in the windows the drawing shows (the probe's view of it)
// and in the screenshot's pixels. The drag from the tree runs again in the FTP
// device mode, where nothing on its path travels by FTP.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimScreenGroups.h"
#include "WxTestSupport.h"

using vela::test::ArgsOf;
using vela::test::ControllerSim;
using vela::test::SimRect;
using vela::test::SimWindow;
using vela::test::demo::kLeftRightBorder;
using vela::test::demo::kTopBottomBorder;
using vela_test::Control;
using vela_test::PixelAt;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands of the main function.
constexpr int kQuicklyWindow = 32859;
// Pixels as red, green, blue, which failures print.
// A window the drawing shows as selected has its title bar in this colour.
const wxColour kSelectedTitleBar(0x5F, 0x79, 0x92);
const wxColour kBlack(0, 0, 0);

// Zoomed out a notch from where the program starts, the whole wall fits in the view.
Control WholeWallInView(ProgramDriver& program) {
  const Control larger = MainDrawing(Frame(program));
  const wxRect zoomOut = RibbonButton(Frame(program), kZoomOut);
  EXPECT_FALSE(zoomOut.IsEmpty());
  program.Click(zoomOut.GetPosition() + zoomOut.GetSize() / 2);
  Control drawing;
  EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
    return drawing.Found() && drawing.Rect().width < larger.Rect().width;
  })) << "zoomed out";
  return drawing;
}

// The ribbon's spin box beside this label.
Control RibbonSpin(const Control& frame, const std::string& label) {
  const Control text = frame.FindClassLabel("wxStaticText", label);
  const wxRect beside = text.Rect();
  return frame.Find([&](const Json::Value& c) {
    const wxRect rect = Control{c}.Rect();
    return c["class"].asString() == "wxSpinCtrl" && rect.x > beside.x && rect.GetTop() <= beside.GetBottom() &&
           rect.GetBottom() >= beside.GetTop();
  });
}

// Drags the input `name` from the source tree and lets it go at `to`.
void DragFromSourceTree(ProgramDriver& program, const std::string& name, wxPoint to) {
  const Control tree = Frame(program).FindId(kSourceTree);
  ASSERT_TRUE(tree.Found());
  const Json::Value item = tree.TreeItem(name);
  ASSERT_TRUE(item.isObject()) << name << " is not in the source tree: " << ::testing::PrintToString(tree.Items());
  const wxRect label = Control{item}.Rect();
  ASSERT_FALSE(label.IsEmpty()) << name << " is not shown in the source tree";
  program.Drag(label.GetPosition() + wxPoint(label.width / 2, label.height / 2), to);
}

// The input `name` dragged from the source tree and dropped on window `id`
// of the main screen. Picking the input up previews it in the preview pane
// (its address asked for); the drop sends exactly one request about windows,
// a change of that window's source. The controller's window then shows the
// input where it was, and the drawing shows the window by the input's name
// and selected.
void DropInputOnWindow(ControllerSim& sim, ProgramDriver& program, const std::string& name, int id,
                       const std::string& screenshot) {
  const int source = InputId(name);
  const SimWindow before = WindowOnWall(sim, id);
  ASSERT_EQ(before.id, id) << "the controller holds window " << id;
  Control drawing = MainDrawing(Frame(program));
  const Json::Value target = DrawnWindow(drawing, id);
  ASSERT_TRUE(target.isObject()) << "the drawing shows window " << id;
  ASSERT_NE(target["source"].asInt(), source) << "it shows something else before";

  const std::size_t first = sim.Requests().size();
  DragFromSourceTree(program, name, Control{target}.Centre());
  ASSERT_TRUE(Eventually([&] { return Contains(CommandsSince(sim, first), "ChangeVideo"); }))
      << "the drop reached the controller: " << ::testing::PrintToString(CommandsSince(sim, first));
  LetFollowersArrive(program, sim);
  EXPECT_EQ(CommandsSince(sim, first), (std::vector<std::string>{"GetVideoPreviewUrl", "ChangeVideo"}));
  const Json::Value sent = ArgsOf(sim.RequestsFor("ChangeVideo").back());
  EXPECT_EQ(sent["WindowId"].asInt(), id) << sent.toStyledString();
  EXPECT_EQ(sent["ScreenGroup"].asInt(), 1) << sent.toStyledString();

  const SimWindow after = WindowOnWall(sim, id);
  EXPECT_EQ(after.videoId, source);
  EXPECT_EQ(after.videoName, WindowName(name));
  EXPECT_EQ(after.rect, before.rect) << "the window stays where it was";

  Json::Value shown;
  EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
    shown = DrawnWindow(drawing, id);
    return shown["source"].asInt() == source;
  })) << "the drawing's window shows the input: "
      << shown.toStyledString();
  EXPECT_EQ(shown["text"].asString(), WindowName(name));
  EXPECT_TRUE(shown["selected"].asBool()) << "the window dropped on is the one selected";
  wxImage screen;
  program.Screenshot(screenshot, &screen);
  const wxRect rect = Control{shown}.Rect();
  // Left of the title bar's buttons, right of its text.
  EXPECT_EQ(PixelAt(screen, wxPoint(rect.GetRight() - 90, rect.y + 10)), kSelectedTitleBar)
      << "its title bar, selected";
}

// The step both fixtures share: with the whole wall in view, "HDMI 2" from
// the tree onto window 2, which fills the bottom left display with "SDI 2".
void InputFromTheTreeOntoAWindow(vela_test::Road& road, ControllerSim& sim, ProgramDriver& program) {
  road.Step("an input dragged from the source tree onto a window of the wall", [&] {
    WholeWallInView(program);
    DropInputOnWindow(sim, program, "HDMI 2", 2, "road-02-dropped-from-tree");
  });
}

}  // namespace

TEST_F(OperatorDay, WindowsByHand) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  InputFromTheTreeOntoAWindow(road, sim, program);

  const std::vector<std::string> chosen = {"HDMI 1", "SDI 1", "VGA 1", "UHD 2"};
  road.Step("a quick layout of two rows by two columns", [&] {
    for (const char* label : {"Row", "Colu"}) {
      const Control spin = RibbonSpin(Frame(program), label);
      ASSERT_TRUE(spin.Found()) << label;
      ASSERT_EQ(spin.Value(), "1");
      // Its "+" at the right end.
      program.Click(wxPoint(spin.Rect().GetRight() - 12, spin.Centre().y));
      EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
        return RibbonSpin(ProgramDriver::TopLevel(dump, kMainTitle, true), label).Value() == "2";
      })) << label;
    }
    const wxRect quickly = RibbonButton(Frame(program), kQuicklyWindow);
    ASSERT_FALSE(quickly.IsEmpty());
    program.Click(quickly.GetPosition() + quickly.GetSize() / 2);
    Control dialog = program.WaitForWindow(kSelectSources);
    ASSERT_TRUE(dialog.Found());
    for (const std::string& name : chosen) {
      const Json::Value item = dialog.FindId(kSourceList).TreeItem(name);
      ASSERT_TRUE(item.isObject()) << name
                                   << " is offered: " << ::testing::PrintToString(dialog.FindId(kSourceList).Items());
      program.DoubleClick(Control{item}.Centre());
    }
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      dialog = ProgramDriver::TopLevel(dump, kSelectSources);
      return dialog.FindId(kChosenList).Items() == chosen;
    })) << ::testing::PrintToString(dialog.FindId(kChosenList).Items());
    program.Screenshot("road-03-sources-chosen");

    const std::size_t first = sim.Requests().size();
    program.Click(dialog.FindId(wxID_OK).Centre());
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "FullScreenQuickWindow") == 1; }));
    LetFollowersArrive(program, sim);
    EXPECT_EQ(CommandsSince(sim, first), std::vector<std::string>{"FullScreenQuickWindow"});
    const Json::Value sent = ArgsOf(sim.RequestsFor("FullScreenQuickWindow").back());
    EXPECT_EQ(sent["WindowCols"].asInt(), 2);
    EXPECT_EQ(sent["WindowRows"].asInt(), 2);

    // The controller: four windows, one on each display, in the order chosen.
    const vela::test::SimScreenGrid grid =
        sim.WithState([](vela::test::SimState& state) { return vela::test::ScreenGridOf(state, 1, 0); });
    const std::vector<SimWindow> windows = WindowsOnWall(sim);
    ASSERT_EQ(windows.size(), 4u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      SCOPED_TRACE("window " + std::to_string(i));
      const SimRect cell = grid.Cell(static_cast<int>(i % 2), static_cast<int>(i / 2));
      EXPECT_EQ(windows[i].videoId, InputId(chosen[i]));
      EXPECT_TRUE(windows[i].rect.left <= cell.left + kLeftRightBorder &&
                  windows[i].rect.top <= cell.top + kTopBottomBorder &&
                  windows[i].rect.right >= cell.right - kLeftRightBorder &&
                  windows[i].rect.bottom >= cell.bottom - kTopBottomBorder)
          << "fills its display";
    }

    // The drawing: the same four windows over the four displays, each painted in its colour.
    Control drawing;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
      return drawing.Items().size() == 4;
    })) << ::testing::PrintToString(drawing.Items());
    std::vector<std::string> names;
    for (const std::string& input : chosen) names.push_back(WindowName(input));
    EXPECT_EQ(drawing.Items(), names);
    wxImage screen;
    program.Screenshot("road-03-quick-layout", &screen);
    const wxRect whole = drawing.Rect();
    for (const Json::Value& window : drawing.json["items"]) {
      SCOPED_TRACE(window["text"].asString());
      const wxRect rect = Control{window}.Rect();
      const int column = rect.x + rect.width / 2 < whole.x + whole.width / 2 ? 0 : 1;
      const int row = rect.y + rect.height / 2 < whole.y + whole.height / 2 ? 0 : 1;
      const SimWindow& held = windows[static_cast<std::size_t>(row * 2 + column)];
      EXPECT_EQ(window["window"].asInt(), held.id) << "the drawing and the controller agree on where it is";
      EXPECT_GT(rect.width, whole.width * 2 / 5);
      EXPECT_GT(rect.height, whole.height * 2 / 5);
      const Json::Value& fill = window["colour"];
      EXPECT_EQ(PixelAt(screen, InBody(window)), wxColour(fill[0].asInt(), fill[1].asInt(), fill[2].asInt()));
    }
  });

  road.Step("another input dropped on a window of the layout", [&] {
    // The top right window shows "SDI 1".
    const int id = WindowsOnWall(sim).at(1).id;
    DropInputOnWindow(sim, program, "UHD 1", id, "road-04-dropped-on-layout");
  });

  road.Step("a window closed with its title-bar button", [&] {
    const SimWindow closing = WindowsOnWall(sim).at(2);
    Control drawing = MainDrawing(Frame(program));
    const Json::Value window = DrawnWindow(drawing, closing.id);
    ASSERT_TRUE(window.isObject());
    const wxRect rect = Control{window}.Rect();
    // The buttons show on the title bar of the window under the pointer; the close button is the last.
    program.MoveTo(rect.GetPosition() + wxPoint(rect.width / 2, 10));
    const std::size_t first = sim.Requests().size();
    program.Click(wxPoint(rect.GetRight() - 15, rect.y + 11));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "CloseWindow") == 1; }));
    LetFollowersArrive(program, sim);
    EXPECT_EQ(CommandsSince(sim, first), std::vector<std::string>{"CloseWindow"});
    EXPECT_EQ(ArgsOf(sim.RequestsFor("CloseWindow").back())["WindowId"].asInt(), closing.id);
    EXPECT_EQ(WindowOnWall(sim, closing.id).id, 0) << "gone at the controller";
    EXPECT_EQ(WindowsOnWall(sim).size(), 3u);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
      return drawing.Items().size() == 3;
    })) << ::testing::PrintToString(drawing.Items());
    EXPECT_FALSE(DrawnWindow(drawing, closing.id).isObject());
    wxImage screen;
    program.Screenshot("road-05-closed", &screen);
    // Where it was, the empty display shows black.
    EXPECT_EQ(PixelAt(screen, InBody(window)), kBlack);

    // An input let go over the empty display finds no window to show it on:
    // nothing is sent but the preview of the input picked up.
    const std::size_t beforeDrop = sim.Requests().size();
    DragFromSourceTree(program, "HDMI 1", InBody(window));
    LetFollowersArrive(program, sim);
    EXPECT_EQ(CommandsSince(sim, beforeDrop), std::vector<std::string>{"GetVideoPreviewUrl"});
    EXPECT_EQ(WindowsOnWall(sim).size(), 3u);
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

TEST_F(OperatorDayInFtpMode, SourceDraggedFromTheTree) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  ftp.ClearLog();
  InputFromTheTreeOntoAWindow(road, sim, program);
  road.Step("nothing of the drag and the drop went by FTP", [&] {
    // Changing a window's source is a command like any other.
    EXPECT_EQ(ftp.Commands(), std::vector<std::string>{});
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
