#include "CloseRequestWatch.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <atomic>

#include "GtkFunctions.h"

// Xlib after wx: its macros (None, Status, Bool) must not meet wx's names.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// What the converter of the X display's client messages looks for. Xlib
// converts each message as it reads it, under its display lock, on whichever
// thread reads: the hook only compares and marks.
struct Watched {
  Display* display = nullptr;
  WireToEvent previous = nullptr;
  Atom protocols = 0;
  Atom deleteWindow = 0;
  std::atomic<unsigned long> window{0};
  std::atomic<bool> requested{false};
};

Watched g_watched;

Bool SeeClientMessage(Display* display, XEvent* event, xEvent* wire) {
  const Bool kept = g_watched.previous(display, event, wire);
  const XClientMessageEvent& message = event->xclient;
  if (event->type == ClientMessage && message.format == 32 && message.message_type == g_watched.protocols &&
      static_cast<Atom>(message.data.l[0]) == g_watched.deleteWindow && message.window != 0 &&
      message.window == g_watched.window.load()) {
    g_watched.requested = true;
    // The window hears of it at its next idle time, whatever loop runs then.
    wxWakeUpIdle();
  }
  return kept;
}

using XidFunction = unsigned long (*)(void* gdkWindow);

unsigned long XWindowOf(wxTopLevelWindow& window) {
  static const auto widgetWindow = GtkFunction<WidgetFunction>("gtk_widget_get_window");
  static const auto xid = GtkFunction<XidFunction>("gdk_x11_window_get_xid");
  void* widget = window.GetHandle();
  void* gdkWindow = widget && widgetWindow ? widgetWindow(widget) : nullptr;
  return gdkWindow && xid ? xid(gdkWindow) : 0;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(wxTopLevelWindow& window) : window_(window) {
  const wxDisplayInfo display = wxGetDisplayInfo();
  if (display.type != wxDisplayX11 || !display.dpy || g_watched.display) return;
  auto* x = static_cast<Display*>(display.dpy);
  g_watched.protocols = XInternAtom(x, "WM_PROTOCOLS", False);
  g_watched.deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
  g_watched.requested = false;
  g_watched.previous = XESetWireToEvent(x, ClientMessage, SeeClientMessage);
  g_watched.display = x;
  watching_ = true;
  FollowWindow();
}

CloseRequestWatch::~CloseRequestWatch() {
  if (!watching_) return;
  XESetWireToEvent(g_watched.display, ClientMessage, g_watched.previous);
  g_watched.window = 0;
  g_watched.display = nullptr;
  g_watched.previous = nullptr;
}

void CloseRequestWatch::FollowWindow() {
  // GTK may give the window another X window when it realizes it again.
  if (!watching_) return;
  if (const unsigned long window = XWindowOf(window_)) g_watched.window = window;
}

bool CloseRequestWatch::TakeRequest() {
  FollowWindow();
  return watching_ && g_watched.requested.exchange(false);
}
