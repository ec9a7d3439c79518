/*
 * Hit-tests and draws an unfilled rectangle.
 */
#include "HStrokeRect.h"

const ShapeClass HStrokeRect::classHStrokeRect{"HStrokeRect", &HStrokeLine::classHStrokeLine, 1,
                                                &CreateShape<HStrokeRect>};

bool HStrokeRect::HitTest(const ShapePoint& point) const {
  const ShapeRect outer = DefiningRect();
  // Inside the outer rectangle but outside one shrunk by 5 a side: for (0,0)-(100,50), (3,25) hits
  // and (20,25) misses.
  return outer.Contains(point) && !outer.Deflated(5).Contains(point);
}

void HStrokeRect::DrawFigure(ShapeCanvas& canvas, int) {
  if (!HasTwoPoints()) return;
  const CanvasBrush previous = canvas.SelectBrush(std::nullopt);
  canvas.Rectangle(DefiningRect());
  canvas.SelectBrush(previous);
}
