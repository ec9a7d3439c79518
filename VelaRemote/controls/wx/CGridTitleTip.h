// The title tip: a borderless popup that shows the whole text of a cell too
// narrow for it while the pointer rests over the cell. A move off the cell
// hides it (the grid asks KeepsTipAt for moves over itself), and a press on
// it hides it and goes to the window under the pointer (a second quick left
// press as a double click), so the tip never stands between the user and
// the grid. It does not grab the mouse: on GTK a grab takes the keyboard
// along, and keys must reach the grid, which hides the tip.
#pragma once

#include <wx/popupwin.h>

#include <optional>

#include "CGridTitleTipCore.h"
#include "CGridTypes.h"

class CGridTitleTip : public wxPopupWindow {
 public:
  explicit CGridTitleTip(wxWindow* parent);

  // `title`, `hover`: the cell's text area and the cell, in the parent's
  // client coordinates (right and bottom their last pixels). Colours
  // kClrDefault keep the tooltip's own.
  void Show(const GridRect& title, const std::wstring& text, int xOffset, const GridRect* hover, const GridFont* font,
            GridColour textColour, GridColour backColour);
  void Hide();
  using wxPopupWindow::Show;
  // Whether the tip stays with the pointer at this point of the grid.
  bool KeepsTipAt(const wxPoint& inParent) const;
  // While a press that began on the tip is held, GTK hands the pointer's
  // events to the window that holds the mouse (the grid) with points relative
  // to the tip, which is gone by then: the screen point of such an event, and
  // nothing for any other event (one the tip forwards itself, or one after
  // the release).
  std::optional<wxPoint> ScreenPointOfHeldPress(const wxMouseEvent& event);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  // Hands a mouse event at the pointer to the window under it.
  void Forward(wxEventType type, const wxMouseEvent& from);

  CGridTitleTipCore core_;
  std::optional<wxPoint> heldPressOrigin_;  // the tip's origin on the screen when a press on it began
  bool forwarding_ = false;
  wxString text_;
  wxColour textColour_;
};
