// A hollow rectangle, hit in the five-unit band just inside its outline.
#pragma once

#include "HStrokeLine.h"

class HStrokeRect : public HStrokeLine {
 public:
  static const ShapeClass classHStrokeRect;

  HStrokeRect() { m_nKind = kShapeRect; }
  const ShapeClass& GetRuntimeClass() const override { return classHStrokeRect; }

  bool HitTest(const ShapePoint& point) const override;
  void DrawFigure(ShapeCanvas& canvas, int ignored) override;
};
