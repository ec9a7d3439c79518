// Xlib lives here alone: its macros (Bool, None, Status) would clash with the
// names of wx and GoogleTest.
#include "XKeyboardFocus.h"

#include <X11/Xlib.h>

void FocusTopLevelUnderPointer() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Window root = DefaultRootWindow(display);
  Window rootFound = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  if (XQueryPointer(display, root, &rootFound, &child, &rootX, &rootY, &x, &y, &buttons) && child)
    XSetInputFocus(display, child, RevertToPointerRoot, CurrentTime);
  XCloseDisplay(display);
}
