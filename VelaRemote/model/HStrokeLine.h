// A two-point shape: the straight line, and the base of the rectangle,
// ellipse, text and window shapes. Hit when the point lies close to the
// segment strictly between its end points' x coordinates.
#pragma once

#include "HStroke.h"
#include "ShapeCanvas.h"

class HStrokeLine : public HStroke {
 public:
  static const ShapeClass classHStrokeLine;

  HStrokeLine() { m_nKind = kShapeLine; }
  const ShapeClass& GetRuntimeClass() const override { return classHStrokeLine; }

  bool HitTest(const ShapePoint& point) const override;
  // Appends while the shape has fewer than two points, then moves P1.
  void AddPoint(ShapePoint point) override;
  // Erases the old band and draws the new one with the rubber-band raster operation.
  void TrackTo(ShapeCanvas& canvas, ShapePoint point) override;

  virtual void Draw(ShapeCanvas& canvas);
  // The segment P0-P1.
  virtual void DrawFigure(ShapeCanvas& canvas, int ignored);

 protected:
  virtual RasterOp RubberBandOp() const { return RasterOp::kNotXorPen; }
  // The segment rule, also used by the text shape.
  bool HitsSegment(const ShapePoint& point) const;
};
