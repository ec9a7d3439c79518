// The title tip: a borderless popup that shows the whole text of a cell too
// narrow for it while the pointer rests over the cell. While shown it holds
// the mouse: a move off the cell hides it, and a press hides it and goes to
// the window under the pointer (a second quick left press as a double
// click), so the tip never stands between the user and the grid. Keys reach
// the grid, which hides the tip.
#pragma once

#include <wx/popupwin.h>

#include "CGridTitleTipCore.h"
#include "CGridTypes.h"

class CGridTitleTip : public wxPopupWindow {
 public:
  explicit CGridTitleTip(wxWindow* parent);

  // `title`, `hover`: the cell's text area and the cell, in the parent's
  // client coordinates (right and bottom their last pixels). Colours
  // kClrDefault keep the tooltip's own.
  void Show(const GridRect& title, const std::wstring& text, int xOffset, const GridRect* hover,
            const GridFont* font, GridColour textColour, GridColour backColour);
  void Hide();
  using wxPopupWindow::Show;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // Hands a mouse event at the pointer to the window under it.
  void Forward(wxEventType type, const wxMouseEvent& from);

  CGridTitleTipCore core_;
  wxString text_;
  wxColour textColour_;
};
