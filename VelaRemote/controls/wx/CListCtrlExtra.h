// The list of video sources in the source viewer: a list control that also
// makes the picture of an item for a source drag (SourceDragImage), its icon
// and its label, the rest of the picture masked out.
#pragma once

#include <wx/bitmap.h>
#include <wx/listctrl.h>

class CListCtrlExtra : public wxListCtrl {
 public:
  using wxListCtrl::wxListCtrl;

  // The item's icon (from the large image list in icon view, the small one
  // otherwise) and its label on the selection colour; not ok for an item that does not exist.
  wxBitmap CreateDragPicture(long item) const;
};
