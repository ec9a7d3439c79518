// Waits for simulated input to reach the program. wxUIActionSimulator hands
// its events to the X server at once, but GDK holds motion back to the next
// frame and a loaded machine takes its time: a fixed pause after each step is
// sometimes too short. An event filter counts what wx has delivered, and each
// step waits until its own events are among them.
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstring>

#include "WxTestSupport.h"

// After wx's headers: Xlib's macros (None, Status, Bool) must not meet them.
#include <X11/Xlib.h>

namespace vela_test {
namespace {

// Long enough for a loaded machine, short enough that a step that can never
// be delivered (a key with no window to take it) does not stall a test long.
constexpr std::chrono::seconds kDeliveryTimeout(3);

InputCounter& Counter() {
  // Never deleted: the filter stays registered for the rest of the program.
  static InputCounter* counter = [] {
    auto* made = new InputCounter;
    wxEvtHandler::AddFilter(made);
    return made;
  }();
  return *counter;
}

}  // namespace

const DeliveredInput& Delivered() { return Counter().delivered; }

void InputSteps::MoveTo(wxPoint screen) {
  const DeliveredInput before = Delivered();
  if (wxGetMousePosition() == screen) return;  // no motion would come
  // Motion reaches a window of the program when the pointer lands on one, or
  // anywhere while a button holds the pointer to the window it was pressed in.
  pointerWatched_ = wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY) || WatchesPointerAt(screen);
  simulator_.MouseMove(screen);
  // The server has the pointer there before anything is sent on another
  // connection (PressAndRelease).
  PumpUntil([&] { return wxGetMousePosition() == screen; }, kDeliveryTimeout);
  if (pointerWatched_) {
    pointerWatched_ = PumpUntil(
        [&] { return Delivered().motions > before.motions && Delivered().lastMotion == screen; }, kDeliveryTimeout);
  }
  Settle();
}

void InputSteps::Down(int button) {
  const long before = Delivered().presses;
  simulator_.MouseDown(button);
  if (pointerWatched_) PumpUntil([&] { return Delivered().presses > before; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::Up(int button) {
  const long before = Delivered().releases;
  simulator_.MouseUp(button);
  if (pointerWatched_) PumpUntil([&] { return Delivered().releases > before; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::Click(int button) {
  Down(button);
  Up(button);
}

void InputSteps::ClickAtOnce(int button) {
  const long before = Delivered().releases;
  // wx numbers the left, middle and right buttons 1, 2 and 3, as X does.
  PressAndRelease(static_cast<unsigned>(button));
  if (pointerWatched_) PumpUntil([&] { return Delivered().releases > before; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::DoubleClick(int button) {
  const DeliveredInput before = Delivered();
  PressAndRelease(static_cast<unsigned>(button), 2);
  if (pointerWatched_) PumpUntil([&] { return Delivered().releases >= before.releases + 2; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::KeyDown(int keyCode, int modifiers) {
  simulator_.KeyDown(keyCode, modifiers);
  Settle();
}

void InputSteps::KeyUp(int keyCode, int modifiers) {
  const long before = Delivered().keyUps;
  simulator_.KeyUp(keyCode, modifiers);
  PumpUntil([&] { return Delivered().keyUps > before; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::Char(int keyCode, int modifiers) {
  const long before = Delivered().keyUps;
  simulator_.Char(keyCode, modifiers);
  PumpUntil([&] { return Delivered().keyUps > before; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::Text(const char* text) {
  const long before = Delivered().keyUps;
  simulator_.Text(text);
  const long keys = static_cast<long>(std::strlen(text));
  PumpUntil([&] { return Delivered().keyUps >= before + keys; }, kDeliveryTimeout);
  Settle();
}

void InputSteps::Settle(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

void PaintNow(wxWindow* window) {
  window->Update();
  // A round trip: the server has drawn everything the program sent before it.
  XSync(wxGetX11Display(), False);
}

}  // namespace vela_test
