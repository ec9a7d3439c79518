// The picture of a source being dragged from a viewer to the wall: one for
// the whole program. The viewer begins it with the picture (CListCtrlExtra
// makes one of a list item) once it has told the main frame which source is
// dragged. From then on a borderless window shows the picture with its hot
// spot under the pointer and holds the mouse capture, so the drag goes on
// over any window. When the left button goes up, wherever that is, the
// picture goes, the capture is freed, and the window under the pointer gets
// the button-up at its own client point as if the drag had never been there:
// the wall view takes its drop on that release. If the capture is lost (a
// menu or another program took the mouse) the drag ends and nothing is
// dropped.
#pragma once

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "SourceDragState.h"

class SourceDragImage {
 public:
  // The program's one drag picture.
  static SourceDragImage& Get();

  // Starts a drag at the pointer; a drag still running ends first, without a
  // drop. `owner` is the window the drag comes from (the picture lives in its
  // top-level window). False when there is nothing to show.
  bool Begin(wxWindow* owner, const wxBitmap& picture,
             wxPoint hotSpot = wxPoint(SourceDragState::kDefaultHotSpot.x, SourceDragState::kDefaultHotSpot.y));
  bool IsDragging() const { return state_.IsDragging(); }
  // Drags are numbered from 1 in the order they begin: the number the next
  // drag that begins will have, and, only while the release that ends a drag is
  // being handed to the window under the pointer, that drag's number (else 0).
  // A window that was told of a source before its drag began takes the drop
  // only from the release of that drag.
  unsigned NextDragNumber() const { return lastDrag_ + 1; }
  unsigned DroppingDrag() const { return dropping_; }
  // Ends a running drag without a drop.
  void Cancel();

  // The window showing the picture while a drag runs, else null.
  wxWindow* GetPictureWindow() const;

 private:
  class Picture;
  friend class Picture;

  SourceDragImage() = default;
  void OnPointerMoved();
  void OnReleased();
  void OnCaptureLost();
  void OnPictureDestroyed(wxWindow* window);
  void TakePictureAway();

  SourceDragState state_;
  wxWeakRef<wxWindow> picture_;
  unsigned lastDrag_ = 0;
  unsigned dropping_ = 0;
};
