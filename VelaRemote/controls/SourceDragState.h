// The one source drag of the program: a viewer starts it with a picture of
// the source, the picture follows the pointer with its hot spot under it, and
// the first release of the button ends it wherever the pointer is; the window
// under the pointer then sees that release as its own and takes the drop. A
// drag that loses the mouse (another program took it) ends without a drop.
// Points are screen pixels.
#pragma once

#include <optional>

#include "ShapeGeometry.h"

class SourceDragState {
 public:
  // Where the picture's hot spot sits when the viewer does not say otherwise.
  static constexpr ShapePoint kDefaultHotSpot{0, 16};

  bool IsDragging() const { return dragging_; }
  ShapePoint HotSpot() const { return hotSpot_; }

  // Starts a drag (a drag still running ends first, without a drop); answers where the picture goes.
  ShapePoint Begin(ShapePoint pointer, ShapePoint hotSpot = kDefaultHotSpot);
  // Where the picture goes for the pointer; nothing when no drag runs.
  std::optional<ShapePoint> Move(ShapePoint pointer) const;
  // The button went up: the drag ends and the drop happens at the pointer. Nothing when no drag ran.
  std::optional<ShapePoint> Release(ShapePoint pointer);
  // The mouse capture went elsewhere: the drag ends without a drop.
  void Cancel() { dragging_ = false; }

 private:
  bool dragging_ = false;
  ShapePoint hotSpot_ = kDefaultHotSpot;
};
