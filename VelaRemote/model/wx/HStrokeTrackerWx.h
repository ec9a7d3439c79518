// Resizing or moving a shape's tracker rectangle with the mouse on a wx
// window: from the press on a handle until the left button is let go, the
// rectangle follows the pointer as a rubber band on the window. Escape or the
// right button cancels.
#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/window.h>

#include "HStrokeTracker.h"

// What the tracking loop reads of the mouse and keyboard; the system's own by
// default, a script in tests.
struct PointerState {
  wxPoint screenPosition;
  bool leftDown = false;
  bool cancel = false;  // escape or the right button
};
using PointerSource = std::function<PointerState()>;

// Sets the tracker's allow-invert flag, follows the pointer from `start`
// (client coordinates of `window`) with the given handle code, and keeps the
// pointer inside `clipWindow` when given. True when the rectangle changed; a
// cancelled tracking leaves it as it was.
bool TrackHandleEx(HStrokeTracker& tracker, wxWindow* window, int handle, wxPoint start, bool allowInvert,
                   wxWindow* clipWindow, const PointerSource& source = {});
