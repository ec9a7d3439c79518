// A freehand polyline: every rubber-band step appends a vertex. Hit only on
// one of its vertices exactly.
#pragma once

#include "HStroke.h"

class HStrokePoly : public HStroke {
 public:
  static const ShapeClass classHStrokePoly;

  HStrokePoly() { m_nKind = kShapePoly; }
  const ShapeClass& GetRuntimeClass() const override { return classHStrokePoly; }

  bool HitTest(const ShapePoint& point) const override;
  void TrackTo(ShapeCanvas& canvas, ShapePoint point) override;
  // Lines through the vertices in order; nothing with fewer than two.
  virtual void DrawPolyline(ShapeCanvas& canvas, int ignored);
};
