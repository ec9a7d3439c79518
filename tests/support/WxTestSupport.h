// What every GUI test program needs of wxWidgets: a wx application for the
// whole program (a gtest environment), running the event loop until something
// holds, pressing a button as a click would, working a dialog that another one
// opens modally, keeping a picture of a window and reading its pixels.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/colour.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "InputCounter.h"

// Colours in a failed expectation read as "#RRGGBB".
inline void PrintTo(const wxColour& colour, std::ostream* out) { *out << colour.GetAsString(wxC2S_HTML_SYNTAX); }

namespace vela_test {

// Fails the test that broke a wx assertion, where wx would open a dialog
// that nobody closes.
inline void FailOnWxAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                           const wxString& message) {
  ADD_FAILURE() << "wx assertion " << condition << " in " << function << " (" << file << ":" << line
                << "): " << message;
}

// wx for the whole test program, its checks on: a failed one fails the test
// that was running.
class WxEnvironment : public ::testing::Environment {
 public:
  explicit WxEnvironment(const char* programName) : programName_(programName) {}
  void SetUp() override {
    wxSetAssertHandler(&FailOnWxAssert);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName_), nullptr};
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
  }
  void TearDown() override { wxEntryCleanup(); }

 private:
  const char* programName_;
};

// Runs the event loop until `done` holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    wxTheApp->ProcessPendingEvents();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Sends the button event of control `id` of `window`, as a click does.
inline void Click(wxWindow* window, int id) {
  wxWindow* button = window->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

// Runs `script` on the next modal dialog once its modal loop runs (checked
// from a timer inside that loop), so a test can work a dialog that another
// one opens with ShowModal. A dialog that the script leaves open is cancelled
// and the test fails; so does one that never comes.
inline void WhenModalShown(std::function<void(wxDialog*)> script,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  auto* timer = new wxTimer;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  timer->Bind(wxEVT_TIMER, [timer, script = std::move(script), deadline](wxTimerEvent&) {
    wxDialog* modal = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal()) modal = dialog;
    }
    if (!modal && std::chrono::steady_clock::now() < deadline) return;
    timer->Stop();
    if (!modal) {
      ADD_FAILURE() << "no modal dialog came";
    } else {
      script(modal);
      if (modal->IsModal()) {
        ADD_FAILURE() << "the script left the modal dialog open";
        modal->EndModal(wxID_CANCEL);
      }
    }
    // The timer goes once its own event is over.
    wxTheApp->CallAfter([timer] { delete timer; });
  });
  timer->Start(20);
}

// What the X server shows now in a rectangle of the screen (parts outside it
// black). It asks the server itself: wxScreenDC on GTK 3 hands out the first
// picture it took again, so a second screenshot would show the past.
wxImage GrabScreen(const wxRect& rect);

// Draws what is waiting to be drawn in the window (and the rest of its
// top-level window) now, and waits until the X server has it on the screen.
void PaintNow(wxWindow* window);

// What a window looks like on the screen now, once pending drawing is done.
inline wxImage GrabWindow(wxWindow* window) {
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  PaintNow(window);
  return GrabScreen(window->GetScreenRect());
}

// The input wx has delivered to this program's windows so far.
const DeliveredInput& Delivered();

// Real input through the X server, as a person gives it. Each step returns
// once wx has delivered it to a window (or, when nothing can take it, after a
// few seconds), then lets the program settle briefly: a loaded machine passes
// input on late, and a fixed pause is sometimes too short.
class InputSteps {
 public:
  void MoveTo(wxPoint screen);
  void Down(int button = wxMOUSE_BTN_LEFT);
  void Up(int button = wxMOUSE_BTN_LEFT);
  void Click(int button = wxMOUSE_BTN_LEFT);
  // A click whose press and release reach the X server together (see
  // PressAndRelease): for a control that repeats while its button is held,
  // such as a spin button's arrow, where a loaded machine could stretch a
  // click's press into a hold.
  void ClickAtOnce(int button = wxMOUSE_BTN_LEFT);
  // Both clicks reach the X server together, so they are well inside the
  // double-click time however late the program reads them.
  void DoubleClick(int button = wxMOUSE_BTN_LEFT);
  void KeyDown(int keyCode, int modifiers = wxMOD_NONE);
  void KeyUp(int keyCode, int modifiers = wxMOD_NONE);
  void Char(int keyCode, int modifiers = wxMOD_NONE);
  void Text(const char* text);
  static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(40));

 private:
  wxUIActionSimulator simulator_;
  // Whether the program's windows saw the pointer arrive where it is, and so
  // will see the buttons pressed there. Until the first move, assume so.
  bool pointerWatched_ = true;
};

// Presses and lets go of X button `button` (1 left, 2 middle, 3 right; 4 and
// 5 turn the wheel) `times` times in one go: the X server has every event
// before the program reads the first, so no load can stretch a press into a
// hold or part two clicks by more than the double-click time. Returns once
// the server has them.
void PressAndRelease(unsigned button, int times = 1);

// Clicks X button `button` `times` times at the screen point `at`, then moves
// the pointer on to `then`, all of it in the X server before the program reads
// the first event: a program that lags behind its input finds the pointer
// elsewhere by the time it handles the clicks. Returns once the server has them.
void ClickThenMoveOn(wxPoint at, wxPoint then, unsigned button = 1, int times = 1);

// Moves the pointer to `at` and presses X button `button` there, both in the X
// server before the program reads the motion: a press made the instant the
// pointer arrives. The button stays down. Returns once the server has them.
void PressAt(wxPoint at, unsigned button = 1);

// Gives the keyboard to the top-level window under the pointer, as a window
// manager would when it is clicked. Xvfb has none, so the keyboard follows the
// pointer, and a popup that appears under it (a title tip) would take the keys
// from the dialog. When the window goes, the keyboard follows the pointer again.
void FocusTopLevelUnderPointer();

// A top-level window as the X server shows it: its X id, title and place.
struct ShownTopLevel {
  unsigned long id;
  std::string title;
  wxRect rect;
};
// The top-level windows the X server shows now (mapped), from the bottom of
// the stack to the top. With no window manager these are the windows
// themselves, stacked as the program raised them.
std::vector<ShownTopLevel> ShownTopLevels();
// Gives the keyboard to the top-level window `id` and presses Return there at
// once: for the toolkit's own dialogs (a message box), which run a loop of
// their own where the input steps cannot wait for delivery.
void PressReturnIn(unsigned long id);

// Turns the X pointer's wheel by `clicks` notches, up (away from the user) for
// a positive count, as a mouse would; the windows have seen it on return.
void TurnWheel(int clicks);

// The picture of a window as it is on the (virtual) screen, kept as a PNG file.
inline bool SaveScreenshot(wxWindow* window, const wxString& path) {
  return GrabWindow(window).SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The colour of a picture's pixel.
inline wxColour PixelAt(const wxImage& image, wxPoint at) {
  return {image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y)};
}

}  // namespace vela_test
