// A text in the rectangle P0-P1, in the pen's colour at a size set by the pen
// width; hit like a line. It keeps its text in the archive.
#pragma once

#include <string>

#include "HStrokeLine.h"

class HStrokeText : public HStrokeLine {
 public:
  static const ShapeClass classHStrokeText;

  HStrokeText() { m_nKind = kShapeText; }
  const ShapeClass& GetRuntimeClass() const override { return classHStrokeText; }

  void Serialize(ShapeArchive& archive) override;
  // The text itself; nothing with fewer than two points.
  void Draw(ShapeCanvas& canvas) override;

  std::wstring m_strText;

 protected:
  RasterOp RubberBandOp() const override { return RasterOp::kXorPen; }
};
