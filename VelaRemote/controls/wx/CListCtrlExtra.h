// The list of video sources in the source viewer: a list control that also
// makes the picture of an item for a source drag (SourceDragImage), its icon
// and its label, the rest of the picture masked out.
//
// A drag begins (wxEVT_LIST_BEGIN_DRAG) once the pointer, its left button
// held since it was pressed on an item, has moved further than the system's
// drag distance, wherever it went: the generic list would begin one only
// after three moves over items, which a quick drag towards the wall never
// makes.
#pragma once

#include <wx/bitmap.h>
#include <wx/listctrl.h>

class CListCtrlExtra : public wxListCtrl {
 public:
  CListCtrlExtra(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxLC_ICON);

  // The item's icon (from the large image list in icon view, the small one
  // otherwise) and its label on the selection colour; not ok for an item that does not exist.
  wxBitmap CreateDragPicture(long item) const;

 private:
  void OnPointer(wxMouseEvent& event);

  long pressedItem_ = -1;
  wxPoint pressedAt_;
  bool dragBegun_ = false;
};
