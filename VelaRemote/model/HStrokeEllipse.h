// A hollow ellipse in the rectangle P0-P1, hit where the sum of the distances
// to its foci is within four pen widths of its major axis.
#pragma once

#include "HStrokeLine.h"

class HStrokeEllipse : public HStrokeLine {
 public:
  static const ShapeClass classHStrokeEllipse;

  HStrokeEllipse() { m_nKind = kShapeEllipse; }
  const ShapeClass& GetRuntimeClass() const override { return classHStrokeEllipse; }

  bool HitTest(const ShapePoint& point) const override;
  void DrawFigure(ShapeCanvas& canvas, int ignored) override;
};
