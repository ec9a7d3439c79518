/*
 * Drives the program under test as an operator would and checks its screen against the state of a
 * simulated controller. The finders read a JSON dump of the program's windows and give back a
 * control or a rectangle in it; the actions click and type there, then poll fresh dumps until the
 * effect shows, because a position from an old dump may have moved. Comparisons set drawn windows,
 * screenshots and recorded requests beside what the simulator holds. The fixture ties this
 * together in a fixed order: SetUp stages and starts the servers, StartProgram launches the
 * program, LogIn waits for discovery to list the controller, and CloseCleanly judges the finished
 * process.
 */
#include "OperatorDay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "DemoWall.h"
#include "SimFiles.h"
#include "SimScreenGroups.h"
#include "WxTestSupport.h"

using vela::test::ControllerSim;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// The variable serves to make the call run during static initialisation, since GoogleTest wants
// environments registered before RUN_ALL_TESTS. GoogleTest owns the object and deletes it, so
// nothing here may.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ProgramTests"));

}  // namespace

int CountCommands(const ControllerSim& sim, const std::string& command) {
  return static_cast<int>(sim.RequestsFor(command).size());
}

bool Contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The labels of the ribbon's categories shown, in order, the active one first
// marked with "*".
std::vector<std::string> ShownCategories(const Control& frame) {
  // PressInCategory looks for the whole string, mark included: with System active the last entry
  // reads "*System" and a search for plain "System" finds nothing.
  std::vector<std::string> labels;
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  for (const Json::Value& page : bar.json["pages"]) {
    if (!page["shown"].asBool()) continue;
    // Appended rather than "*" + label: g++ 12 at -O3 then warns of a copy it cannot bound.
    std::string label = page["active"].asBool() ? "*" : "";
    label += page["label"].asString();
    labels.push_back(label);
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
  // Buttons are entries in their bar's dump, not controls that Find could return, so the predicate
  // stores the rectangle on the side. Its result merely tells Find whether to stop.
  frame.Find([&](const Json::Value& control) {
    if (!control["shown"].asBool()) return false;
    for (const Json::Value& button : control["buttons"]) {
      if (button["id"].asInt() == command) found = Control{button}.Rect();
    }
    return !found.IsEmpty();
  });
  return found;
}

Control ThemeButton(const Control& frame) {
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  // Matched by the English or the Chinese label, so the button is found whichever of the two
  // languages the program speaks.
  return bar.Find([](const Json::Value& c) {
    return c["shown"].asBool() && (c["label"].asString() == "Theme" || c["label"].asString() == "\u4E3B\u9898");
  });
}

wxRect AboutButton(const Control& frame) {
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  return Control{bar.json["help"]}.Rect();
}

Control RibbonControl(const Control& frame, const std::string& label) {
  const Control bar = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxRibbonBar"; });
  const Control text = bar.Find([&](const Json::Value& c) {
    return c["class"].asString() == "wxStaticText" && c["shown"].asBool() && c["label"].asString() == label;
  });
  if (!text.Found()) return {};
  // The control stands right of its label, on its line: the nearest such.
  const wxRect at = text.Rect();
  // The predicate below returns false throughout, so that Find goes on past the first match and
  // the leftmost candidate can be kept in `nearest`.
  Control nearest;
  bar.Find([&](const Json::Value& c) {
    const wxRect rect = Control{c}.Rect();
    // "On its line" means crossing the label's middle. With a label at y 100 and height 20 the
    // middle is 110: a control from 95 to 120 counts, one starting at 112 does not. Texts and
    // panels are left out, as the next label or a neighbouring panel can cross that line too.
    const bool beside = c["shown"].asBool() && c["class"].asString() != "wxStaticText" &&
                        c["class"].asString() != "wxRibbonPanel" && rect.x >= at.GetRight() &&
                        rect.y <= at.y + at.height / 2 && rect.GetBottom() >= at.y + at.height / 2;
    if (beside && (!nearest.Found() || rect.x < nearest.Rect().x)) nearest = Control{c};
    return false;
  });
  return nearest;
}

wxRect ToolButton(const Control& window, int command) {
  wxRect found;
  window.Find([&](const Json::Value& control) {
    if (!control["shown"].asBool()) return false;
    // A tool carries a shown flag of its own beside that of its bar, and both must hold. As with
    // the ribbon's buttons, the rectangle is stored on the side because tools are not controls.
    for (const Json::Value& tool : control["tools"]) {
      if (tool["id"].asInt() == command && tool["shown"].asBool()) found = Control{tool}.Rect();
    }
    return !found.IsEmpty();
  });
  return found;
}

Control ModalList(const Json::Value& dump) {
  return ProgramDriver::TopLevel(dump, kMainTitle, true).Find([](const Json::Value& c) {
    return c["id"].asInt() == kModalList && c["class"].asString() == "wxListCtrl" && c["shown"].asBool();
  });
}

void ShowModalList(ProgramDriver& program) {
  Control frame = program.WaitForWindow(kMainTitle, true);
  const Control page = frame.FindClassLabel("wxButton", "Group management");
  EXPECT_TRUE(page.Found());
  program.Click(page.Centre());
  EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return ModalList(dump).Found(); }));
}

Control RowInView(ProgramDriver& program, const std::string& name) {
  // Each turn takes a new dump, as the wheel moves the rows. After twenty turns the answer is the
  // same "not found" as for a row the list lacks.
  for (int turns = 0; turns < 20; ++turns) {
    const Control list = ModalList(program.Dump());
    const Control row{list.TreeItem(name)};
    if (!row.Found()) return {};
    // A row cut by the list's edge loses height in the intersection. With a list spanning y 100 to
    // 399 and a row at 390 of height 40, 10 of the 40 remain, so the list is turned further down.
    if (row.Rect().Intersect(list.Rect()).height == row.Rect().height) return row;
    program.Wheel(list.Centre(), row.Rect().y < list.Rect().y ? 1 : -1);
  }
  return {};
}

bool ToolState(const Json::Value& dump, int command) {
  // Stays false when no tool has this command, so false does not prove that the tool exists. The
  // predicate returns false to look through the tool bars to the end.
  bool toggled = false;
  ProgramDriver::TopLevel(dump, kMainTitle, true).Find([&](const Json::Value& control) {
    for (const Json::Value& tool : control["tools"]) {
      if (tool["id"].asInt() == command) toggled = tool["toggled"].asBool();
    }
    return false;
  });
  return toggled;
}

namespace {
// The scrolled surface of the view shown, which holds the drawings of its screens.
Control MainViewSurface(const Control& frame) {
  const Control notebook = frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxAuiNotebook"; });
  return notebook.Find([](const Json::Value& c) { return c["class"].asString() == "wxScrolledWindow"; });
}
}  // namespace

// The drawing of the main screen of the view shown: the largest drawing in the view notebook.
std::vector<Control> ShownDrawings(const Control& frame) {
  std::vector<Control> drawings;
  const Control surface = MainViewSurface(frame);
  // The drawings lie two levels below the surface, as children of its children, hence the two
  // loops. Hidden ones are dropped here, so MainDrawing cannot pick one.
  for (const Json::Value& child : surface.json["children"]) {
    for (const Json::Value& drawing : child["children"]) {
      if (drawing["shown"].asBool()) drawings.push_back(Control{drawing});
    }
  }
  return drawings;
}

Control MainDrawing(const Control& frame) {
  Control largest;
  for (const Control& drawing : ShownDrawings(frame)) {
    // Compared by area and strictly, so the first of two equally large drawings stays. Without any
    // drawing the default Control goes back, and callers that may meet this test Found().
    if (drawing.Rect().GetWidth() * drawing.Rect().GetHeight() >
        largest.Rect().GetWidth() * largest.Rect().GetHeight()) {
      largest = drawing;
    }
  }
  return largest;
}

wxRect ShownPartOfMainDrawing(const Control& frame) {
  return MainDrawing(frame).Rect().Intersect(MainViewSurface(frame).Rect());
}

// A point of the wall (in wall units of the main screen) on its drawing.
wxPoint OnDrawing(const Control& drawing, int wallX, int wallY, const vela::test::SimRect& whole) {
  // Scales by the wall's right and bottom edges, which takes the wall to start at 0,0 and to have
  // a size. On a drawing at x 100 and 400 wide, wall x 1920 of 3840 lands at 100 + 1920 * 400 /
  // 3840 = 300. The product is taken in long long because wall units times pixels could exceed an
  // int.
  const wxRect rect = drawing.Rect();
  return {rect.x + static_cast<int>(static_cast<long long>(wallX) * rect.width / whole.right),
          rect.y + static_cast<int>(static_cast<long long>(wallY) * rect.height / whole.bottom)};
}

std::vector<std::string> DrawingAgainstWall(const Control& drawing, const wxRect& shown,
                                            const std::vector<vela::test::SimWindow>& windows,
                                            const vela::test::SimRect& whole, const wxImage& screen) {
  std::vector<std::string> differences;
  const Json::Value& drawn = drawing.json["items"];
  // GetRight and GetBottom name the last pixel inside, so 1 is added to print the edge after it: a
  // rectangle at 10,20 of 100 by 50 reads (10,20)-(110,70).
  auto text = [](const wxRect& r) {
    std::ostringstream written;
    written << "(" << r.x << "," << r.y << ")-(" << r.GetRight() + 1 << "," << r.GetBottom() + 1 << ")";
    return written.str();
  };
  // A differing count does not end the comparison; the loop below still goes through the pairs
  // both lists have, so the report also names the windows that are wrong.
  if (drawn.size() != windows.size()) {
    differences.push_back("drawn " + std::to_string(drawn.size()) + " windows, the controller has " +
                          std::to_string(windows.size()));
  }
  // Filled completely before the checks start, since window i is tested against those after it.
  // The index is the stacking order, bottom first, and must stay in step with the drawn items.
  std::vector<wxRect> above;  // the drawn windows over the one checked
  for (Json::ArrayIndex i = 0; i < drawn.size(); ++i) above.push_back(Control{drawn[i]}.Rect());
  for (Json::ArrayIndex i = 0; i < drawn.size() && i < windows.size(); ++i) {
    const vela::test::SimWindow& held = windows[i];
    const wxRect rect = Control{drawn[i]}.Rect();
    const wxPoint topLeft = OnDrawing(drawing, held.rect.left, held.rect.top, whole);
    const wxPoint bottomRight = OnDrawing(drawing, held.rect.right, held.rect.bottom, whole);
    // Built from two mapped corners instead of a scaled width, so that left and right edges are
    // rounded by the same rule and windows that touch on the wall also touch here.
    const wxRect expected(topLeft, wxSize(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
    const std::string name = "window " + std::to_string(held.id) + " " + held.name;
    // With another window at this place in the order, comparing position and colour would only add
    // misleading lines, so the pair is given up here.
    if (drawn[i]["window"].asInt() != held.id) {
      differences.push_back("drawn #" + std::to_string(i) + " is window " + drawn[i]["window"].asString() + ", not " +
                            name);
      continue;
    }
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (!near(rect.x, expected.x) || !near(rect.y, expected.y) || !near(rect.GetRight(), expected.GetRight()) ||
        !near(rect.GetBottom(), expected.GetBottom())) {
      differences.push_back(name + " drawn at " + text(rect) + ", the controller's is at " + text(expected));
      continue;
    }
    // Painted: a point of its body that the view shows and no later window covers shows its colour.
    const Json::Value& fill = drawn[i]["colour"];
    const wxColour colour(fill[0].asInt(), fill[1].asInt(), fill[2].asInt());
    // Cut to the part in view before the sample points are chosen; otherwise they could fall on
    // pixels of another pane. A window scrolled wholly out of view is not checked for paint.
    const wxRect body = rect.Intersect(shown);
    if (body.IsEmpty()) continue;
    bool seen = false, uncovered = false;
    // For a body at 100,200 of 90 by 40 the points are 130,230 then 167,230 and 167,220. The first
    // follows the same rule as InBody.
    for (const wxPoint at : {wxPoint(body.x + body.width / 3, body.y + body.height * 3 / 4),
                             wxPoint(body.x + body.width * 3 / 4, body.y + body.height * 3 / 4),
                             wxPoint(body.x + body.width * 3 / 4, body.y + body.height / 2)}) {
      // Only windows later in the order can cover this one, so the search starts at i + 1;
      // starting at i would find the window itself and skip every point.
      if (std::any_of(above.begin() + i + 1, above.end(), [&](const wxRect& later) { return later.Contains(at); }))
        continue;
      // Points outside the screenshot have no pixel to read and count as neither covered nor
      // wrong.
      if (at.x < 0 || at.y < 0 || at.x >= screen.GetWidth() || at.y >= screen.GetHeight()) continue;
      uncovered = true;
      seen = seen || vela_test::PixelAt(screen, at) == colour;
    }
    // One matching point of the three is enough, as something drawn on the window may hide its
    // colour at another. When no point could be sampled, nothing is claimed.
    if (uncovered && !seen) differences.push_back(name + " is not painted in its colour");
  }
  return differences;
}

wxImage ExpectDrawingShowsWall(ProgramDriver& program, vela::test::ControllerSim& sim, const vela::test::SimRect& whole,
                               const std::string& name) {
  std::vector<std::string> differences;
  wxImage screen;
  const auto deadline = std::chrono::steady_clock::now() + vela_test::kAnswerWait;
  do {
    // Dump, screenshot and the controller's windows are taken one after another, so a change
    // between them can look like a difference. That is why a mismatch leads to another round until
    // the deadline, and only the last round's differences are reported.
    const Control frame = program.WaitForWindow(kMainTitle, true);
    program.Screenshot(name, &screen);
    differences =
        DrawingAgainstWall(MainDrawing(frame), ShownPartOfMainDrawing(frame), WindowsOnWall(sim), whole, screen);
  } while (!differences.empty() && std::chrono::steady_clock::now() < deadline);
  EXPECT_TRUE(differences.empty()) << name << ": " << ::testing::PrintToString(differences);
  return screen;
}

Control PreviewPane(const Json::Value& dump) {
  const Control slot = ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kPreviewSlot);
  // An empty slot yields the default Control, which PreviewFromSourceTree takes as "not there yet"
  // and polls on.
  return slot.Found() && !slot.json["children"].empty() ? Control{slot.json["children"][0]} : Control{};
}

Control PreviewFromSourceTree(ProgramDriver& program, const Json::Value& item, const std::string& label) {
  program.Click(Control{item}.Centre(), wxMOUSE_BTN_RIGHT);
  // The keys choose by position: the first Down marks the menu's first entry, the second Down the
  // one after it, and Return takes that. An entry put in before it would make this choose
  // something else.
  program.Key(WXK_DOWN);
  program.Key(WXK_DOWN);
  program.Key(WXK_RETURN);
  Control pane;
  const bool shown = program.WaitFor([&](const Json::Value& dump) {
    pane = PreviewPane(dump);
    // Without a label any shown pane satisfies the wait, including one left from an earlier
    // preview; pass the label when a preview may already be showing.
    return pane.Found() && pane.json["shown"].asBool() && (label.empty() || pane.Label() == label);
  });
  return shown ? pane : Control{};
}

bool AllBlack(const wxImage& picture) {
  const unsigned char* rgb = picture.GetData();
  // Walks the bytes of the RGB data, three to a pixel. One channel above 16 ends it: 16,16,16
  // still counts as black, 0,17,0 does not.
  for (std::size_t i = 0, n = static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight() * 3; i < n; ++i) {
    if (rgb[i] > 16) return false;
  }
  return true;
}

int DifferentPixels(const wxImage& a, const wxImage& b) {
  const unsigned char* one = a.GetData();
  const unsigned char* other = b.GetData();
  int differ = 0;
  for (std::size_t p = 0, n = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight(); p < n; ++p) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) distance += std::abs(one[p * 3 + c] - other[p * 3 + c]);
    // The distance is summed over the three channels. A pixel going from 100,100,100 to
    // 110,110,110 differs by 30 and is not counted; at 111,110,110 it is 31 and is.
    if (distance > 30) ++differ;
  }
  return differ;
}

void ExpectMovingPicture(ProgramDriver& program, const wxRect& area, const std::string& name, const wxImage& before) {
  wxImage screen, first, second;
  // With a valid `before`, at least a quarter of the area's pixels must have changed: 30000 of the
  // 120000 in a 400 by 300 area. A default wxImage is not Ok, and then being not black is enough.
  // It reads `first`, so it may be called only after a screenshot has filled that.
  auto stillBefore = [&] {
    return AllBlack(first) || (before.IsOk() && DifferentPixels(before, first) < area.width * area.height / 4);
  };
  const auto start = std::chrono::steady_clock::now();
  do {
    program.Screenshot(name + "-first", &screen);
    first = screen.GetSubImage(area);
  } while (stillBefore() && std::chrono::steady_clock::now() - start < vela_test::kAnswerWait);
  ASSERT_FALSE(stillBefore()) << name << ": no picture";
  const auto shown = std::chrono::steady_clock::now();
  int looks = 0;
  // `first` stays fixed while `second` is taken anew, so a slow video has the whole wait to drift
  // 100 pixels away from it.
  do {
    program.Screenshot(name + "-second", &screen);
    second = screen.GetSubImage(area);
    ++looks;
  } while (DifferentPixels(first, second) < 100 && std::chrono::steady_clock::now() - shown < vela_test::kAnswerWait);
  EXPECT_FALSE(AllBlack(second)) << name;
  EXPECT_GE(DifferentPixels(first, second), 100) << name << ": the picture moves";
  if (looks > 1) {
    std::printf("[ live     ] %s: the picture showed after %.1f s and moved %.1f s later, at the %d-th look\n",
                name.c_str(), std::chrono::duration<double>(shown - start).count(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count(), looks);
  }
}

std::vector<std::string> OutputLines(const Json::Value& dump) {
  std::vector<std::string> lines;
  ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).Find([&](const Json::Value& c) {
    // Hidden lists are taken too: the tabs not in front still hold lines, and the caller wants
    // them whichever tab shows.
    if (c["class"].asString() == "wxListBox") {
      for (const Json::Value& line : c["items"]) lines.push_back(line.asString());
    }
    return false;
  });
  return lines;
}

std::vector<std::string> ErrorLines(const Json::Value& dump) {
  return ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).FindId(kErrorList).Items();
}

void ShowErrorTab(ProgramDriver& program) {
  const Control tabs = Frame(program).FindId(kOutputPane).Find([](const Json::Value& c) {
    return c["class"].asString() == "wxNotebook";
  });
  // Tabs are entries in the notebook's dump and are found by their English text. If none matches
  // nothing is clicked, and the wait below fails unless the list already shows.
  for (const Json::Value& tab : tabs.json["tabs"]) {
    if (tab["text"].asString() == "Error") program.Click(Control{tab}.Centre());
  }
  ASSERT_TRUE(program.WaitFor([](const Json::Value& dump) {
    return ProgramDriver::TopLevel(dump, kMainTitle, true)
        .FindId(kOutputPane)
        .FindId(kErrorList)
        .json["shown"]
        .asBool();
  })) << "the tab Error shows";
}

bool AnyEndsWith(const std::vector<std::string>& lines, const std::string& end) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    // The size test must come first: for a line shorter than `end` the unsigned subtraction would
    // wrap, and compare would throw on such a position.
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  });
}

std::string ClipboardText() {
  std::string text;
  // A pipe that does not open, or an xclip that prints nothing, gives the empty string, just like
  // an empty clipboard. Its complaints are discarded and do not reach the text.
  if (FILE* pipe = popen("xclip -selection clipboard -o 2>/dev/null", "r")) {
    char buffer[256];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
  }
  return text;
}

// Polls the simulated controller's state until `holds`.
bool Eventually(const std::function<bool()>& holds, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so it is asked at least once even with a timeout of
  // zero, and once more after the last sleep.
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

vela::test::SimWindow WindowOnWall(ControllerSim& sim, int id) {
  // The window is copied out, so the caller keeps a snapshot that does not follow later changes of
  // the simulator's state.
  return sim.WithState([id](vela::test::SimState& state) {
    for (const vela::test::SimWindow& window : state.Part<vela::test::SimWindows>().groups[1][0]) {
      if (window.id == id) return window;
    }
    return vela::test::SimWindow{};
  });
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  // A file that cannot be opened also reads as an empty string, so a caller that must tell the two
  // apart has to check that the file exists.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int InputId(const std::string& name) {
  for (const vela::test::demo::DemoInput& input : vela::test::demo::Inputs()) {
    if (input.name == name) return vela::test::demo::InputId(input);
  }
  // Marks the test failed but lets it run on, so the caller goes on with -1. An ASSERT is no
  // choice here, as it can be used only in functions returning void.
  ADD_FAILURE() << "the demonstration has no input " << name;
  return -1;
}

vela_test::Control Frame(vela_test::ProgramDriver& program) { return program.WaitForWindow(kMainTitle, true); }

std::vector<vela::test::SimWindow> WindowsOnWall(ControllerSim& sim) {
  return sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimWindows>().groups[1][0]; });
}

void PressInCategory(ProgramDriver& program, const std::string& category, int command) {
  const Control frame = program.WaitForWindow(kMainTitle, true);
  if (!Contains(ShownCategories(frame), "*" + category)) {
    program.Click(CategoryTab(frame, category).GetPosition() + wxPoint(20, 8));
  }
  wxRect button;
  // The button is looked up again in each dump, and the click uses the rectangle from the one that
  // met both conditions. Requiring the active mark as well keeps a button's place from being read
  // before the switch is done. A failed ASSERT leaves this function only; the caller continues.
  ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    const Control shown = ProgramDriver::TopLevel(dump, kMainTitle, true);
    button = RibbonButton(shown, command);
    return Contains(ShownCategories(shown), "*" + category) && !button.IsEmpty();
  })) << category;
  // Inside a small button of a row (Clear) as well as a large one's picture.
  program.Click(button.GetPosition() + wxPoint(std::min(button.width / 2, 20), std::min(button.height / 2, 20)));
}

void ZoomOutUntilTheWallFits(ProgramDriver& program) {
  // Each round measures first and presses afterwards, so a wall that fits already takes no press,
  // and one that does not must fit after five at most.
  for (int step = 0; step < 6; ++step) {
    const Control frame = Frame(program);
    const wxRect drawing = MainDrawing(frame).Rect();
    const wxRect view = MainViewSurface(frame).Rect();
    if (drawing.width <= view.width && drawing.height <= view.height) return;
    PressInCategory(program, "Main function", kZoomOut);
    // Waits for the narrower drawing, otherwise the next round could measure the old size and
    // press once too often.
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width < drawing.width;
    })) << "zoomed out";
  }
  ADD_FAILURE() << "the wall does not fit the view zoomed out as far as it goes";
}

Control SettledDrawing(ProgramDriver& program) {
  Control drawing;
  wxRect before;
  EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
    // Settled means that two dumps in a row give the same rectangle. `before` starts empty, so a
    // drawing with a size needs a second dump, and it is updated only after the comparison, which
    // would otherwise hold at once.
    const bool settled = drawing.Found() && drawing.Rect() == before;
    before = drawing.Rect();
    return settled;
  }));
  return drawing;
}

std::string WindowName(const std::string& input) { return "Lobby " + input; }

std::vector<std::string> CommandsSince(const ControllerSim& sim, std::size_t first) {
  static const std::set<std::string> background = {"HeartBeat", "GetActiveVideo", "GetVOList"};
  std::vector<std::string> commands;
  const std::vector<vela::test::RecordedRequest> requests = sim.Requests();
  // `first` counts recorded requests with the background ones included, so it must come from the
  // size of sim.Requests(), not from an earlier result of this function. With 40 requests before
  // and 43 now, numbers 40 to 42 are looked at. A `first` at or past the end gives an empty list.
  for (std::size_t i = first; i < requests.size(); ++i) {
    const std::string command = vela::test::CommandOf(requests[i]);
    if (!background.count(command)) commands.push_back(command);
  }
  return commands;
}

void LetFollowersArrive(ProgramDriver& program, const ControllerSim& sim) {
  // A follower is the program's answer to a reply: a request it sends on a
  // reply handled in its event loop. A few rounds at most: the background
  // requests are not counted.
  std::size_t seen = CommandsSince(sim, 0).size();
  // Ends at the first round that adds no command. The ten rounds bound the sleeping to 4 seconds,
  // and running out of them is not reported as a failure.
  for (int round = 0; round < 10; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Must stand between the sleep and the count: requests the program sends while it works off
    // its queue are then included in this round.
    program.Ask("input");  // answered once the program has handled what it had queued
    const std::size_t now = CommandsSince(sim, 0).size();
    if (now == seen) return;
    seen = now;
  }
}

Json::Value DrawnWindow(const Control& drawing, int id) {
  for (const Json::Value& item : drawing.json["items"]) {
    if (item["window"].asInt() == id) return item;
  }
  return {};
}

wxPoint InBody(const Json::Value& window) {
  const wxRect rect = Control{window}.Rect();
  return {rect.x + rect.width / 3, rect.y + rect.height * 3 / 4};
}

void CloseCleanly(ProgramDriver& program) {
  const std::optional<int> status = program.Close();
  // Has to end the function here, since the checks below read *status.
  ASSERT_TRUE(status.has_value()) << "the program did not end; its last lines:\n" << program.LogTail(15);
  // The status is in the form wait gives, so the exit code means something only once WIFEXITED
  // holds; a program killed by a signal is reported by the signal's number instead.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << (WIFSIGNALED(*status) ? "ended by signal " + std::to_string(WTERMSIG(*status))
                               : "exit code " + std::to_string(WEXITSTATUS(*status)))
      << "; the program's last lines:\n"
      << program.LogTail(15);
  // Looked at after the process has ended, because LeakSanitizer reports its leaks at exit.
  EXPECT_TRUE(program.SanitizerReports().empty()) << ::testing::PrintToString(program.SanitizerReports());
  EXPECT_TRUE(program.WxAssertions().empty()) << ::testing::PrintToString(program.WxAssertions());
  const std::vector<std::string> warnings = program.ToolkitWarnings();
  // front() is reached only when the expectation fails, as GoogleTest evaluates the streamed
  // message just then; with no warnings it would have no element to return.
  EXPECT_TRUE(warnings.empty()) << warnings.size() << " lines of GTK's, the first: " << warnings.front();
  const std::vector<std::string> video = program.VideoLibraryLines();
  EXPECT_TRUE(video.empty()) << video.size() << " lines of the video libraries, the first: " << video.front();
}

void OperatorDay::SetUp() {
  // Outside the namespace nothing is set up: the test's body then runs the test again inside one,
  // and the route and ports below belong there, not on the host.
  if (!vela_test::InsideOwnNetworkNamespace()) return;
  ASSERT_EQ(std::system("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"), 0);
  vela::test::demo::StageDemoWall(sim);
  if (ftpDeviceMode) {
    // Set before the simulator starts, so that the first log-in already reads this mode. The files
    // are handed to the FTP server after the staging, from what the state holds at that moment.
    sim.WithState([](vela::test::SimState& state) { state.users.deviceMode = 2; });
    ASSERT_EQ(ftp.Start(address), vela::test::FtpTestServer::StartResult::kStarted);
    // The controller's files, which its FTP service shows.
    for (const auto& [path, bytes] :
         sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimFiles>().byPath; })) {
      ftp.PutFile(vela::test::FtpPathOf(path), bytes);
    }
  }
  ASSERT_TRUE(sim.Start(80, address));
  // Started after the controller's server, so that an address the program learns by discovery
  // already accepts connections.
  ASSERT_TRUE(discovery.Start(address, controllerName));
}

std::unique_ptr<ProgramDriver> OperatorDay::StartProgram(const std::vector<std::string>& extra) {
  // The two XDG folders and the data folder lie in the fixture's home, which keeps the settings of
  // the desktop user out of the test. A second start within one test finds there what the first
  // one saved.
  std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + (home / "config").string(),
                                          "XDG_DATA_HOME=" + (home / "data").string(),
                                          "VELA_DATA_DIR=" + DataFolder().string(),
                                          "LSAN_OPTIONS=suppressions=" VELA_LSAN_SUPPRESSIONS ":print_suppressions=0"};
  environment.insert(environment.end(), extra.begin(), extra.end());
  // Each segment keeps its screenshots and the program's output in a folder of its own.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path output =
      std::filesystem::path(VELA_TEST_BINARY_DIR) / (std::string(test->test_suite_name()) + "." + test->name());
  // Removes what an earlier run left, so that old screenshots and logs are not mistaken for new
  // ones. A second StartProgram in the same test empties the folder as well.
  std::filesystem::remove_all(output);
  std::filesystem::create_directories(output);
  auto program = std::make_unique<ProgramDriver>(VELA_PROGRAM_UNDER_TEST, output, environment, home / "probe.socket");
  program->Start();
  return program;
}

Control LoginDialog(const Json::Value& dump) {
  for (const Json::Value& window : dump["windows"]) {
    const Control found{window};
    if (found.json["shown"].asBool() && found.FindId(kHostList).Found()) return found;
  }
  return {};
}

void OperatorDay::LogIn(ProgramDriver& program, bool remember) {
  const std::string entry = address + " " + controllerName;
  Control list;
  // The wait counts from the program's start.
  ASSERT_TRUE(program.WaitFor(
      [&](const Json::Value& dump) {
        list = LoginDialog(dump).FindId(kHostList);
        return Contains(list.Items(), entry);
      },
      kProgramStartWait))
      << "no stored log-in: the log-in dialog lists the controller that discovery found";
  EXPECT_GE(discovery.Answered(), 1);
  program.Screenshot("road-01-login");
  // The first entry of the list, then the password.
  program.Click(list.Rect().GetPosition() + wxPoint(40, 12));
  Control login;
  // Waits for the click to select the entry before the password is typed, and keeps that dump's
  // dialog for the clicks that follow.
  ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
    login = LoginDialog(dump);
    return login.FindId(kHostList).json["selection"].asInt() == 0;
  }));
  program.Click(login.FindId(kPassword).Centre());
  program.Type("admin");
  if (remember) {
    program.Click(login.FindId(kRemember).Centre());
    program.Click(login.FindId(kAutoLogin).Centre());
  }
  // Counted before OK is pressed, so that a second log-in in the same test is judged by itself:
  // one more than before, not one in total.
  const int logins = CountCommands(sim, "Login");
  program.Click(login.FindId(wxID_OK).Centre());
  ASSERT_TRUE(program.WaitForWindow(kMainTitle, true).Found()) << "the title names the user";
  ASSERT_EQ(CountCommands(sim, "Login"), logins + 1);
  EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("Login").back())["UserName"].asString(), "admin");
}

vela::test::SimRect OperatorDay::Wall() {
  // Group 1, screen 0 is the same screen WindowsOnWall reads. The two must stay alike, since
  // OnDrawing scales those windows by this rectangle.
  return sim.WithState([](vela::test::SimState& state) { return vela::test::ScreenGridOf(state, 1, 0).Whole(); });
}

}  // namespace operator_day
