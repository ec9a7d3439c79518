// X input sent straight to the server. Kept apart from WxTestSupport.h so
// that Xlib's macros never meet the code under test.
#include "WxTestSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vela_test {

void PressAndRelease(unsigned button, int times) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  XSync(display, False);
  XCloseDisplay(display);
}

void ClickThenMoveOn(wxPoint at, wxPoint then, unsigned button, int times) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  XTestFakeMotionEvent(display, -1, then.x, then.y, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
}

void PressAt(wxPoint at, unsigned button) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
}

void TurnWheel(int clicks) {
  const long before = Delivered().wheelTurns;
  // The X server reports the wheel as buttons 4 (up) and 5 (down).
  PressAndRelease(clicks > 0 ? 4 : 5, clicks > 0 ? clicks : -clicks);
  // The first turn reaches a window only when the program gets round to it.
  if (clicks != 0) PumpUntil([&] { return Delivered().wheelTurns > before; }, std::chrono::seconds(3));
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

}  // namespace vela_test
