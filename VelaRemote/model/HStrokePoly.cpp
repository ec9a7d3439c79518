/*
 * Tracks and draws a polyline whose vertices are kept in the order they were added.
 */
#include "HStrokePoly.h"

#include <algorithm>

#include "ShapeCanvas.h"

// Names HStroke as its base, so IsKindOf(HStroke) holds here, unlike for a line.
const ShapeClass HStrokePoly::classHStrokePoly{"HStrokePoly", &HStroke::classHStroke, 1, &CreateShape<HStrokePoly>};

bool HStrokePoly::HitTest(const ShapePoint& point) const {
  return std::find(m_points.begin(), m_points.end(), point) != m_points.end();
}

void HStrokePoly::TrackTo(ShapeCanvas& canvas, ShapePoint point) {
  if (m_points.size() < 2) AddPoint(point);
  // A first point alone has nothing to draw yet.
  if (HasTwoPoints()) DrawWithPen(canvas, false, false);
  AddPoint(point);
}

void HStrokePoly::DrawPolyline(ShapeCanvas& canvas, int) {
  if (m_points.size() < 2) return;
  canvas.MoveTo(m_points.front());
  for (std::size_t i = 1; i < m_points.size(); ++i) canvas.LineTo(m_points[i]);
}
