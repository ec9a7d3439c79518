// Counts the input that wx has delivered to a program's windows, as an event
// filter: what a GUI test waits on before it looks at the result of its
// input, in its own process (WxTestSupport.h) or in the program it drives (the
// end-to-end tests' probe). Only wx is used here.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace vela_test {

// The input wx has delivered to the program's windows so far.
struct DeliveredInput {
  long motions = 0;
  long presses = 0;  // double clicks included
  long releases = 0;
  long doubleClicks = 0;
  long keyUps = 0;
  long wheelTurns = 0;
  long openMenus = 0;  // popup or menu-bar menus open now: GTK's own, they tell wx nothing of keys
  wxPoint lastMotion;  // on the screen
};

class InputCounter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION) {
      ++delivered.motions;
      if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
        delivered.lastMotion = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
      ++delivered.presses;
    } else if (type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK) {
      ++delivered.presses;
      ++delivered.doubleClicks;
    } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
      ++delivered.releases;
    } else if (type == wxEVT_MOUSEWHEEL) {
      ++delivered.wheelTurns;
    } else if (type == wxEVT_KEY_UP) {
      ++delivered.keyUps;
    } else if (type == wxEVT_MENU_OPEN) {
      ++delivered.openMenus;
    } else if (type == wxEVT_MENU_CLOSE && delivered.openMenus > 0) {
      --delivered.openMenus;
    }
    return Event_Skip;
  }

  DeliveredInput delivered;
};

// Whether a window of this program lies under the point and tells wx of the
// pointer there (a scroll bar is GTK's own and tells wx nothing).
inline bool WatchesPointerAt(wxPoint screen) {
  wxWindow* target = wxFindWindowAtPoint(screen);
  return target != nullptr && dynamic_cast<wxScrollBar*>(target) == nullptr;
}

}  // namespace vela_test
