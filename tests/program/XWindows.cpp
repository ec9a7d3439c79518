// Kept apart from ProgramDriver.cpp so that Xlib's macros (None, Status, Bool)
// never meet wx's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace vela_test {
namespace {

Window FindTitled(Display* display, Window parent, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) && name) {
    const bool same = title == name;
    XFree(name);
    if (same) return parent;
  }
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

// Asks the window of that title to close, as a window manager's close box does.
bool CloseTopLevelTitled(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindTitled(display, DefaultRootWindow(display), title);
  if (window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}

// Resizes the window of that title as a user's drag of its border does
// (there is no window manager to ask).
bool ResizeTopLevelTitled(const std::string& title, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindTitled(display, DefaultRootWindow(display), title);
  if (window) {
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}

// Where the top-level window of that title lies on the screen: x, y, width,
// height; false when there is none.
bool TopLevelRectTitled(const std::string& title, int rect[4]) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindTitled(display, DefaultRootWindow(display), title);
  XWindowAttributes attributes;
  Window child = 0;
  const bool found =
      window && XGetWindowAttributes(display, window, &attributes) &&
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rect[0], &rect[1], &child);
  if (found) {
    rect[2] = attributes.width;
    rect[3] = attributes.height;
  }
  XCloseDisplay(display);
  return found;
}

}  // namespace vela_test
