/*
 * Shows a cell's whole text in a popup over the cell and passes on the presses that land on it.
 * Show has the core plan the text and place, then records the area in which the pointer keeps the
 * tip. OnMouse hides the tip once the pointer leaves that area or a button is used, and Forward
 * sends the event to the window beneath. Two members tell the grid how to read what follows:
 * heldPressOrigin_ outlives the hiding, and forwarding_ marks events sent from here.
 */
#include "CGridTitleTip.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <chrono>

#include "CGridCanvasWx.h"

// The core gets the desktop's double-click time in milliseconds, or 500 where none is reported.
CGridTitleTip::CGridTitleTip(wxWindow* parent)
    : wxPopupWindow(parent, wxBORDER_SIMPLE),
      core_(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) > 0 ? wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) : 500) {
  // Opaque: a tooltip colour of the theme may be partly transparent.
  const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
  SetBackgroundColour(wxColour(background.Red(), background.Green(), background.Blue()));
  textColour_ = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
  Bind(wxEVT_PAINT, &CGridTitleTip::OnPaint, this);
  for (const wxEventType type :
       {wxEVT_MOTION, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN,
        wxEVT_RIGHT_DCLICK, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK, wxEVT_MIDDLE_UP}) {
    // The loop holds plain event types; the tag gives Bind the event class it needs to accept
    // OnMouse.
    Bind(wxEventTypeTag<wxMouseEvent>(type), &CGridTitleTip::OnMouse, this);
  }
}

void CGridTitleTip::Show(const GridRect& title, const std::wstring& text, int xOffset, const GridRect* hover,
                         const GridFont* font, GridColour textColour, GridColour backColour) {
  // A tip already on show is left as it is, so it must be hidden before another cell's can appear.
  if (title.IsEmpty() || IsShown()) return;
  // Not while another program has the keyboard.
  if (!wxWindow::FindFocus()) return;
  wxWindow* parent = GetParent();
  SetFont(font ? GridFontToWx(*font) : parent->GetFont());
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int width = dc.GetTextExtent(CGridTitleTipCore::TipText(text)).x;
  const CGridTitleTipCore::Placement tip = CGridTitleTipCore::Plan(title, text, width, xOffset);
  // An empty window from the plan means no tip; the hover area, text and colours are still
  // untouched here.
  if (tip.window.IsEmpty()) return;
  core_.SetHover(hover ? *hover : title);
  text_ = tip.text;
  if (backColour != kClrDefault) SetBackgroundColour(GridColourToWx(backColour));
  if (textColour != kClrDefault) textColour_ = GridColourToWx(textColour);
  // The plan is in the parent's client coordinates, but a popup is placed on the screen.
  const wxPoint origin = parent->ClientToScreen(wxPoint(tip.window.left, tip.window.top));
  SetSize(origin.x, origin.y, tip.window.Width(), tip.window.Height());
  wxPopupWindow::Show();
  Refresh();
}

void CGridTitleTip::Hide() {
  // The qualified name matters: a plain Hide() would call this method again.
  if (IsShown()) wxPopupWindow::Hide();
}

bool CGridTitleTip::KeepsTipAt(const wxPoint& inParent) const {
  return IsShown() && core_.KeepsTipAt({inParent.x, inParent.y});
}

void CGridTitleTip::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(GetFont());
  dc.SetTextForeground(textColour_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(text_, 0, 0);
}

void CGridTitleTip::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  // Leaving may be a grab changing hands with the pointer still; where the
  // pointer is decides.
  const wxPoint screen = type == wxEVT_LEAVE_WINDOW ? wxGetMousePosition() : ClientToScreen(event.GetPosition());
  const wxPoint inParent = GetParent()->ScreenToClient(screen);
  if (type == wxEVT_MOTION || type == wxEVT_LEAVE_WINDOW) {
    // Off the cell the tip goes, and the grid sees the move.
    if (!IsShown() || core_.KeepsTipAt({inParent.x, inParent.y})) return;
    Hide();
    if (type == wxEVT_MOTION) Forward(wxEVT_MOTION, event);
    return;
  }
  // A press hides the tip and is the cell's; the release that follows comes
  // here while the press holds the pointer, and is the cell's too.
  if (event.ButtonDown() || event.ButtonDClick()) heldPressOrigin_ = ClientToScreen(wxPoint(0, 0));
  if (event.ButtonUp()) heldPressOrigin_.reset();
  // Goes before Forward, which looks up the window at the pointer and should find the one beneath
  // the tip.
  Hide();
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Press times come from a steady clock, so setting the system's time cannot make or break a
    // double click.
    const bool twice =
        core_.IsDoubleClick(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    Forward(twice ? wxEVT_LEFT_DCLICK : wxEVT_LEFT_DOWN, event);
  } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK) {
    // Only the left button has double clicks here; a quick second right or middle press goes on as
    // a plain press.
    Forward(wxEVT_RIGHT_DOWN, event);
  } else if (type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK) {
    Forward(wxEVT_MIDDLE_DOWN, event);
  } else {
    Forward(type, event);
  }
}

void CGridTitleTip::Forward(wxEventType type, const wxMouseEvent& from) {
  const wxPoint screen = ClientToScreen(from.GetPosition());
  wxWindow* target = wxFindWindowAtPoint(screen);
  // With no window found, or the tip itself still found, the event goes to the parent.
  if (!target || target == this) target = GetParent();
  // The copy keeps the buttons and modifier keys; type, source, id and position are then made to
  // fit the target.
  wxMouseEvent event(from);
  event.SetEventType(type);
  event.SetEventObject(target);
  event.SetId(target->GetId());
  event.SetPosition(target->ScreenToClient(screen));
  // ProcessEvent returns only after the target has handled the event. Meanwhile the flag makes
  // ScreenPointOfHeldPress answer nothing, as the position is already the target's own.
  forwarding_ = true;
  target->GetEventHandler()->ProcessEvent(event);
  forwarding_ = false;
}

std::optional<wxPoint> CGridTitleTip::ScreenPointOfHeldPress(const wxMouseEvent& event) {
  if (forwarding_) return std::nullopt;
  // A press somewhere else, or no button held any more: the press on the tip is over.
  if (event.ButtonDown() || event.ButtonDClick() || (!event.ButtonUp() && !event.ButtonIsDown(wxMOUSE_BTN_ANY)))
    heldPressOrigin_.reset();
  if (!heldPressOrigin_) return std::nullopt;
  // With the tip's origin at (300, 200), an event at (15, 8) lies at (315, 208) on the screen.
  const wxPoint screen = *heldPressOrigin_ + event.GetPosition();
  // The release still gets its point, worked out above; events after it get none.
  if (event.ButtonUp()) heldPressOrigin_.reset();
  return screen;
}
