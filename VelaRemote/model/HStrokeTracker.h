// The rectangle tracker each wall shape carries: the rectangle the view shows
// selection handles on and resizes with the mouse. Unlike a plain tracker it
// never enforces a minimum size or turns an inverted rectangle round while
// tracking; it also draws the shapes' own selection frame.
#pragma once

#include "ShapeGeometry.h"

class ShapeCanvas;

class HStrokeTracker {
 public:
  // Style bits of the tracker.
  static constexpr int kResizeInside = 8;

  // Handle codes, as HitTestHandle answers them.
  static constexpr int kHitNothing = -1;
  static constexpr int kHitTopLeft = 0, kHitTopRight = 1, kHitBottomRight = 2, kHitBottomLeft = 3;
  static constexpr int kHitTop = 4, kHitRight = 5, kHitBottom = 6, kHitLeft = 7, kHitMiddle = 8;

  // Enforcing a minimum size is left out on purpose: a shape may be any size.
  void AdjustRect(int /*handle*/, ShapeRect& /*rect*/) {}

  // The rectangle after the given handle was dragged from `from` to `to`:
  // corner and edge handles move their edges, the middle moves the whole.
  // Without allow-invert an edge dragged past its opposite is put back in order.
  ShapeRect MoveHandle(int handle, ShapePoint from, ShapePoint to) const;

  // The rectangle the frame is drawn around (handles sit inside it).
  ShapeRect GetTrueRect() const { return m_rect.Normalized(); }

  // Three nested one-unit 3-D frames around the true rectangle.
  void DrawFrame(ShapeCanvas& canvas) const;

  // The rectangle the mouse drags (a new window's band, or where a tracked
  // shape would go), plain on every background the wall has: dark dots over
  // a white line. Dark, not black: black is where the live picture shows
  // through the drawing.
  static void DrawBand(ShapeCanvas& canvas, const ShapeRect& rect);

  ShapeRect m_rect;
  int m_nStyle = 0;
  bool m_bAllowInvert = false;
};
