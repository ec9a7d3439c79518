// What the segments of an operator's day share: the simulated controller with
// its populated wall on 127.0.0.2:80 inside a network namespace of the test's
// own (discovery's multicast on its loopback; in the FTP device mode a
// pyftpdlib server on port 21 of the same address), a home folder of its own
// for the program, a log-in through the log-in dialog, and the ways to find
// the program's controls in the probe's dumps.
//
//   TEST_F(OperatorDay, Something) {
//     VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
//     const std::unique_ptr<ProgramDriver> program = StartProgram();
//     vela_test::Road road(*program);
//     road.Step("log in", [&] { LogIn(*program); });
//     ...
//   }
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControllerSim.h"
#include "DiscoveryResponder.h"
#include "FtpTestServer.h"
#include "OwnNetworkNamespace.h"
#include "ProgramDriver.h"
#include "SimWindows.h"
#include "TempFolder.h"

namespace operator_day {

// Not the PC's own address (127.0.0.1 in the namespace): a controller on the
// operator's PC shares its files in place, and the program then fetches none.
inline constexpr char kAddress[] = "127.0.0.2";
inline constexpr char kControllerName[] = "Lobby controller";
inline constexpr char kMainTitle[] = "VLRemote V1.2.3.4(admin)";
// How long a start of the program may take before its first window shows: under
// the sanitizers on a loaded machine, far more than the usual wait.
inline constexpr std::chrono::seconds kProgramStartWait = 2 * vela_test::kAnswerWait;

// Control ids of the log-in dialog.
inline constexpr int kHostList = 1160;
inline constexpr int kPassword = 1143;
inline constexpr int kRemember = 1168;
inline constexpr int kAutoLogin = 1169;

// The source viewer, and the source tree of its "Video input source" page.
inline constexpr int kVideoViewer = 407;
inline constexpr int kSourceTree = 1012;
// The list of modals of the "Group management" page.
inline constexpr int kModalList = 1046;
// The Round tool of the modal viewer.
inline constexpr int kRound = 32838;

// Ribbon commands.
inline constexpr int kConnect = 32771;
inline constexpr int kLanguageMenu = 32798;
inline constexpr int kRestoreFactoryDefaults = 32802;
inline constexpr int kClearWall = 32787;
inline constexpr int kZoomOut = 32777;
inline constexpr int kCaptionBeginEdit = 32807;
inline constexpr int kCaptionEndEdit = 32808;
inline constexpr int kBackgroundBeginEdit = 32803;
inline constexpr int kBackPicture = 32875;
// The output pane, whose tabs hold the lines of the program's log.
inline constexpr int kOutputPane = 149;

// The source selection dialog and its lists.
inline constexpr char kSelectSources[] = "Select video source";
inline constexpr int kSourceList = 193;
inline constexpr int kChosenList = 194;

int CountCommands(const vela::test::ControllerSim& sim, const std::string& command);
// The source identifier of the demonstration's input of this name.
int InputId(const std::string& name);
bool Contains(const std::vector<std::string>& items, const std::string& item);

// The labels of the ribbon's categories shown, in order, the active one
// marked with a leading "*".
std::vector<std::string> ShownCategories(const vela_test::Control& frame);
// Where a category's tab or a ribbon button of a command lies; empty when not shown.
wxRect CategoryTab(const vela_test::Control& frame, const std::string& label);
wxRect RibbonButton(const vela_test::Control& frame, int command);
// The Theme menu's button beside the tabs, and the bar's "?" (About).
vela_test::Control ThemeButton(const vela_test::Control& frame);
wxRect AboutButton(const vela_test::Control& frame);
// The ribbon's shown control (a list, a colour button) beside the label `label`; not found when none.
vela_test::Control RibbonControl(const vela_test::Control& frame, const std::string& label);
// Where a tool of a command lies on a tool bar below `window`; empty when not shown.
wxRect ToolButton(const vela_test::Control& window, int command);

// The modal viewer's list of modals with their thumbnails, when shown.
vela_test::Control ModalList(const Json::Value& dump);
// Shows the "Group management" page of the outlook bar, its list of modals.
void ShowModalList(vela_test::ProgramDriver& program);
// The row of the modal list that shows `name`, the list turned by the wheel
// until the row's whole height is in view; not found when it lists no such modal.
vela_test::Control RowInView(vela_test::ProgramDriver& program, const std::string& name);
// Whether the tool of `command` on a tool bar of the main window is pressed.
bool ToolState(const Json::Value& dump, int command);

// The slot of the "Preview" tab, and the pane the preview plays in: the one window in that slot.
inline constexpr int kPreviewSlot = 133;
vela_test::Control PreviewPane(const Json::Value& dump);
// Asks for the preview of the source tree's `item` through its menu ("Image attribute", "Image
// preview") and waits for the pane to show, named `label` when one is given; not found when it did not.
vela_test::Control PreviewFromSourceTree(vela_test::ProgramDriver& program, const Json::Value& item,
                                         const std::string& label = {});
// Whether a picture is black (what the screen grab adds left aside), and how
// many pixels of two pictures of one size differ by more than it could add.
bool AllBlack(const wxImage& picture);
int DifferentPixels(const wxImage& a, const wxImage& b);
// Two pictures of `area` some frames apart, kept as `name`-first and
// `name`-second: neither is black, the first no longer `before` (what the area
// showed before the video was asked for, when given), and they differ, so
// video plays there. Says so when it does not. A loaded machine decodes and
// draws a frame in seconds where a quiet one draws dozens: each picture is
// waited for as long as kAnswerWait, and the log says how long they took when
// the second took more than one look.
void ExpectMovingPicture(vela_test::ProgramDriver& program, const wxRect& area, const std::string& name,
                         const wxImage& before = wxImage());

// The main window, once it is shown.
vela_test::Control Frame(vela_test::ProgramDriver& program);
// The drawings of the screens of the view shown (the main screen's, the side screens').
std::vector<vela_test::Control> ShownDrawings(const vela_test::Control& frame);
// The drawing of the main screen of the view shown: the largest drawing in the view notebook.
vela_test::Control MainDrawing(const vela_test::Control& frame);
// The part of that drawing the view shows (the drawing may be larger than the view).
wxRect ShownPartOfMainDrawing(const vela_test::Control& frame);
// A point of the wall (in wall units of the main screen) on its drawing.
wxPoint OnDrawing(const vela_test::Control& drawing, int wallX, int wallY, const vela::test::SimRect& whole);

// Where the drawing of the main screen and the controller's windows of
// screen group 1's main screen (`windows`, bottom first) part: one line per
// difference; none when the drawing shows each window, in the controller's
// order, at the controller's rectangle on the drawing's scale (to within 2
// pixels), painted in its colour on `screen` where the view shows it (`shown`).
std::vector<std::string> DrawingAgainstWall(const vela_test::Control& drawing, const wxRect& shown,
                                            const std::vector<vela::test::SimWindow>& windows,
                                            const vela::test::SimRect& whole, const wxImage& screen);

// Waits until the drawing of the main screen shows the controller's windows
// of screen group 1's main screen (DrawingAgainstWall), each screenshot kept
// as `name`, and says where they part when it does not; the last screenshot.
wxImage ExpectDrawingShowsWall(vela_test::ProgramDriver& program, vela::test::ControllerSim& sim,
                               const vela::test::SimRect& whole, const std::string& name);

// The log-in dialog, in whatever language: the window with the list of controllers.
vela_test::Control LoginDialog(const Json::Value& dump);

// The list of the output pane's tab "Error".
inline constexpr int kErrorList = 2;
// Every line of the output pane's tabs, and whether one of them ends with `end`.
std::vector<std::string> OutputLines(const Json::Value& dump);
// The lines of the tab "Error" alone.
std::vector<std::string> ErrorLines(const Json::Value& dump);
// Shows the output pane's tab "Error" by a click on it.
void ShowErrorTab(vela_test::ProgramDriver& program);
bool AnyEndsWith(const std::vector<std::string>& lines, const std::string& end);

// What the clipboard holds now, as another program of the desktop reads it.
std::string ClipboardText();

// Polls until `holds`.
bool Eventually(const std::function<bool()>& holds, std::chrono::seconds timeout = vela_test::kAnswerWait);

// The window of screen group 1's main screen with this id, as the controller
// holds it; id 0 when there is none.
vela::test::SimWindow WindowOnWall(vela::test::ControllerSim& sim, int id);
std::vector<vela::test::SimWindow> WindowsOnWall(vela::test::ControllerSim& sim);

std::string ReadFile(const std::filesystem::path& path);

// The name the program gives a window of that input: the input's full name at the controller.
std::string WindowName(const std::string& input);

// The commands the controller received from the `first`-th request on,
// without those the program sends by itself all day (the keep-alive, the
// poll of the active sources).
std::vector<std::string> CommandsSince(const vela::test::ControllerSim& sim, std::size_t first);
// What settles after a request: a second one would follow at once. Waits a
// moment and for the program to handle what it has queued, again until that
// brings no new request (the background's left aside), however slowly a
// loaded machine runs the program.
void LetFollowersArrive(vela_test::ProgramDriver& program, const vela::test::ControllerSim& sim);

// Opens a category of the ribbon and presses one of its buttons, once the category shows it.
void PressInCategory(vela_test::ProgramDriver& program, const std::string& category, int command);
// Zooms the view out by the ribbon's button until the whole main drawing fits
// in it, wide and high: the view opens at the wall's top-left, the lower
// displays below its edge.
void ZoomOutUntilTheWallFits(vela_test::ProgramDriver& program);
// The main drawing once it stays where it is: the view moves while the
// panes hide or come back around an edit mode.
vela_test::Control SettledDrawing(vela_test::ProgramDriver& program);

// The window with this identifier as the drawing shows it; null when it shows none.
Json::Value DrawnWindow(const vela_test::Control& drawing, int id);
// A point of a drawn window's body that neither its texts nor the drawing's
// cell lines cover.
wxPoint InBody(const Json::Value& window);

// Closes the program as its window's close box would: it ends with status 0,
// without a sanitizer report, a failed wx check or a complaint of GTK's.
void CloseCleanly(vela_test::ProgramDriver& program);

class OperatorDay : public ::testing::Test {
 protected:
  void SetUp() override;

  // The program under test with this fixture's home and probe, started; `extra`
  // variables of its environment come last and win.
  std::unique_ptr<vela_test::ProgramDriver> StartProgram(const std::vector<std::string>& extra = {});
  // Logs in as admin through the log-in dialog, which lists the controller
  // found by discovery; with `remember`, with "remember" and "log in by
  // itself" ticked. Returns once the main window's title names the user.
  void LogIn(vela_test::ProgramDriver& program, bool remember = false);
  // The main screen's whole rectangle in wall units.
  vela::test::SimRect Wall();
  // The program's settings folder ("ziv.ini" and the layouts).
  std::filesystem::path DataFolder() const { return home / "data/Aviary-Series"; }

  // Set before SetUp by fixtures of the FTP device mode: the controller says
  // so at log-in, and `ftp` serves port 21 of its address.
  bool ftpDeviceMode = false;
  // Set before SetUp by fixtures that stage another controller: where it
  // stands and what discovery calls it.
  std::string address = kAddress;
  std::string controllerName = kControllerName;

  vela::test::ControllerSim sim;
  vela::test::DiscoveryResponder discovery;
  vela::test::FtpTestServer ftp;
  TempFolder home;
};

// The same day in the FTP device mode: files travel by FTP.
class OperatorDayInFtpMode : public OperatorDay {
 protected:
  void SetUp() override {
    ftpDeviceMode = true;
    OperatorDay::SetUp();
  }
};

}  // namespace operator_day

// First in every segment: the segment runs in a network namespace of its own
// (the test case runs itself again inside one).
#define VELA_OPERATOR_DAY_IN_OWN_NAMESPACE()       \
  do {                                             \
    if (!vela_test::InsideOwnNetworkNamespace()) { \
      vela_test::RerunInOwnNetworkNamespace();     \
      return;                                      \
    }                                              \
  } while (false)
