// Kept apart from WxTestSupport.h so that Xlib's macros (None, Status, Bool)
// never meet the code under test.
#include "WxTestSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vela_test {

std::vector<ShownTopLevel> ShownTopLevels() {
  std::vector<ShownTopLevel> shown;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return shown;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // The root's children come from the bottom of the stack to the top.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      char* name = nullptr;
      std::string title;
      if (XFetchName(display, children[i], &name) && name) {
        title = name;
        XFree(name);
      }
      shown.push_back({children[i], title, wxRect(attributes.x, attributes.y, attributes.width, attributes.height)});
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return shown;
}

void PressReturnIn(unsigned long id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  XSetInputFocus(display, id, RevertToPointerRoot, CurrentTime);
  const KeyCode returnKey = XKeysymToKeycode(display, XK_Return);
  XTestFakeKeyEvent(display, returnKey, True, CurrentTime);
  XTestFakeKeyEvent(display, returnKey, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace vela_test
