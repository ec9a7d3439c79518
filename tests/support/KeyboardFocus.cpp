// Kept apart from WxTestSupport.h so that Xlib's macros (None, Status, Bool)
// never meet the code under test.
#include "WxTestSupport.h"

#include <X11/Xlib.h>

namespace vela_test {

void FocusTopLevelUnderPointer() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  Window root = DefaultRootWindow(display);
  Window rootFound = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  if (XQueryPointer(display, root, &rootFound, &child, &rootX, &rootY, &x, &y, &buttons) && child != 0)
    XSetInputFocus(display, child, RevertToPointerRoot, CurrentTime);
  XCloseDisplay(display);
}

}  // namespace vela_test
