/*
 * Gives two-point shapes their segment hit test and rubber band. TrackTo draws through the virtual
 * Draw and RubberBandOp, so a derived shape can change the band without replacing the tracking.
 */
#include "HStrokeLine.h"

#include <cmath>

const ShapeClass HStrokeLine::classHStrokeLine{"HStrokeLine", &kCObjectClass, 1, &CreateShape<HStrokeLine>};

bool HStrokeLine::HitsSegment(const ShapePoint& point) const {
  const ShapePoint a = P0();
  const ShapePoint b = P1();
  // In double: exact for any wall coordinates, and no overflow for whatever an archive held.
  const double dxA = static_cast<double>(point.x) - a.x;
  const double dxB = static_cast<double>(point.x) - b.x;
  // The cross product grows with the distance from the line, and the tolerance with segment length
  // and pen width. For (0,0)-(10,0) and width 2 the tolerance is 20: point (5,1) gives 10 and
  // hits, (5,2) gives 20 and misses.
  const double cross = (static_cast<double>(point.y) - b.y) * dxA - (static_cast<double>(point.y) - a.y) * dxB;
  const double tolerance =
      (std::fabs(static_cast<double>(b.x) - a.x) + std::fabs(static_cast<double>(a.y) - b.y)) * m_nPenWidth;
  return -tolerance < cross && cross < tolerance && dxA * dxB < 0;
}

bool HStrokeLine::HitTest(const ShapePoint& point) const { return HitsSegment(point); }

void HStrokeLine::AddPoint(ShapePoint point) {
  if (m_points.size() < 2) {
    m_points.push_back(point);
  } else {
    m_points[1] = point;
  }
}

void HStrokeLine::TrackTo(ShapeCanvas& canvas, ShapePoint point) {
  if (m_points.empty()) return;
  // With only the start point there is no earlier band to erase.
  if (m_points.size() == 1) {
    AddPoint(point);
    Draw(canvas);
    return;
  }
  const RasterOp previous = canvas.SetRasterOp(RubberBandOp());
  // Drawing the same band twice in this mode restores the pixels, so the old one must be redrawn
  // before AddPoint moves P1.
  Draw(canvas);
  AddPoint(point);
  Draw(canvas);
  canvas.SetRasterOp(previous);
}

void HStrokeLine::Draw(ShapeCanvas& canvas) { DrawWithPen(canvas, false, false); }

void HStrokeLine::DrawFigure(ShapeCanvas& canvas, int) {
  canvas.MoveTo(P0());
  canvas.LineTo(P1());
}
