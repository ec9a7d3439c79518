// Kept apart from ProgramDriver.cpp so that Xlib's macros (None, Status, Bool)
// never meet wx's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// The pointer's picture as the X server shows it now, with its size and hot spot.
std::vector<unsigned long> PointerPicture(Display* display) {
  std::vector<unsigned long> picture;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    picture = {image->width, image->height, image->xhot, image->yhot};
    picture.insert(picture.end(), image->pixels, image->pixels + image->width * image->height);
    XFree(image);
  }
  return picture;
}

void Settle(Display* display) {
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

}  // namespace

// Whether the pointer shows the busy pointer where it is: the X server's
// watch, as the server shows it over a window of the test's own in the
// screen's bottom right corner, where the pointer goes for a moment.
bool PointerShowsWatch() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  Window under = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned buttons = 0;
  XQueryPointer(display, root, &under, &child, &x, &y, &windowX, &windowY, &buttons);
  const int corner[2] = {DisplayWidth(display, DefaultScreen(display)) - 20,
                         DisplayHeight(display, DefaultScreen(display)) - 20};
  XSetWindowAttributes attributes;
  std::memset(&attributes, 0, sizeof attributes);
  attributes.override_redirect = True;
  const Window watch = XCreateWindow(display, root, corner[0], corner[1], 20, 20, 0, CopyFromParent, InputOnly,
                                     CopyFromParent, CWOverrideRedirect, &attributes);
  const Cursor watchCursor = XCreateFontCursor(display, XC_watch);
  XDefineCursor(display, watch, watchCursor);
  XMapRaised(display, watch);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, corner[0] + 10, corner[1] + 10);
  Settle(display);
  const std::vector<unsigned long> reference = PointerPicture(display);
  XDestroyWindow(display, watch);
  XFreeCursor(display, watchCursor);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
  Settle(display);
  const bool busy = PointerPicture(display) == reference;
  XCloseDisplay(display);
  return busy;
}

}  // namespace vela_test
