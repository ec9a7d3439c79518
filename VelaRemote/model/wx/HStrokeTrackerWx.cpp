/*
 * Follows a drag in a loop of its own that polls the pointer instead of handling mouse events.
 * Each pass reads a PointerState, has the tracker work out the next rectangle and redraws the band
 * if that changed. The result is written to the tracker only after the loop has ended without a
 * cancel.
 */
#include "HStrokeTrackerWx.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include "WxShapeCanvas.h"

namespace {

PointerState SystemPointer() {
  const wxMouseState mouse = wxGetMouseState();
  return {mouse.GetPosition(), mouse.LeftIsDown(), mouse.RightIsDown() || wxGetKeyState(WXK_ESCAPE)};
}

}  // namespace

bool TrackHandleEx(HStrokeTracker& tracker, wxWindow* window, int handle, wxPoint start, bool allowInvert,
                   wxWindow* clipWindow, const PointerSource& source) {
  tracker.m_bAllowInvert = allowInvert;
  if (window == nullptr || handle < HStrokeTracker::kHitTopLeft || handle > HStrokeTracker::kHitMiddle) return false;
  const ShapeRect original = tracker.m_rect;
  const PointerSource read = source ? source : PointerSource(SystemPointer);
  wxRect limit;
  if (clipWindow != nullptr) {
    // The clip area in the client coordinates of `window`, converted by way of the screen because
    // the two windows can have different origins.
    limit = wxRect(window->ScreenToClient(clipWindow->ClientToScreen(wxPoint(0, 0))), clipWindow->GetClientSize());
  }

  window->CaptureMouse();
  ShapeRect shown = original;
  bool cancelled = false;
  bool drawn = false;
  for (;;) {
    const PointerState state = read();
    // Tested before the button, so Escape pressed as the button is let go still cancels.
    if (state.cancel) {
      cancelled = true;
      break;
    }
    if (!state.leftDown) break;
    wxPoint at = window->ScreenToClient(state.screenPosition);
    if (clipWindow != nullptr) {
      at.x = std::clamp(at.x, limit.GetLeft(), limit.GetRight());
      at.y = std::clamp(at.y, limit.GetTop(), limit.GetBottom());
    }
    // The move is given from the press point each time, not from the last position.
    ShapeRect next = tracker.MoveHandle(handle, {start.x, start.y}, {at.x, at.y});
    tracker.AdjustRect(handle, next);
    // The first pass draws the band even if the pointer has not moved yet.
    if (!drawn || !(next == shown)) {
      // The window's own drawing takes the old band away (inverting pixels
      // twice is not something every device can do); the new one goes over it.
      window->Refresh(false);
      // Paints at once; a repaint left pending would later wipe out the new band.
      window->Update();
      wxClientDC dc(window);
      WxShapeCanvas canvas(dc);
      HStrokeTracker::DrawBand(canvas, next);
      shown = next;
      drawn = true;
    }
    // Lets other events be handled during the drag; true makes a nested yield return quietly.
    if (wxTheApp) wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  if (drawn) {
    // The band goes.
    window->Refresh(false);
    window->Update();
  }
  // The capture can be lost while events are handled, and releasing one that is not held is an
  // error in wx.
  if (window->HasCapture()) window->ReleaseMouse();
  if (cancelled) return false;
  tracker.m_rect = shown;
  return !(shown == original);
}
