// The root of the wall shapes: an ordered list of points in view coordinates,
// a pen, selection and hover flags and an embedded tracker. Its kinds (line,
// polyline, ellipse, rectangle, text and the wall window) override the hit
// test, the rubber band and the drawing. Every kind is created by class name
// and kept in a ShapeArchive through its class record.
//
// The class records keep the bases exactly as the shapes were first recorded
// with: a line, a polyline and an ellipse name CObject rather than HStroke, so
// IsKindOf(HStroke) answers "no" for a line. Code that needs the C++ type uses
// dynamic_cast instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "HStrokeTracker.h"
#include "ShapeGeometry.h"

class HStroke;
class ShapeArchive;
class ShapeCanvas;

// A class record of the framework's run-time class mechanism.
struct ShapeClass {
  const char* name;
  const ShapeClass* base;  // as recorded; null above CObject
  int schema;
  std::unique_ptr<HStroke> (*create)();  // null for classes that are not created by name

  bool IsDerivedFrom(const ShapeClass& other) const;
};

// The record every chain ends in.
extern const ShapeClass kCObjectClass;

// The record of a class created by name, or null.
const ShapeClass* FindShapeClass(std::string_view name);

template <class Shape>
std::unique_ptr<HStroke> CreateShape() {
  return std::make_unique<Shape>();
}

// Kind codes kept in m_nKind (5 is not used).
enum ShapeKind : int {
  kShapeLine = 0,
  kShapePoly = 1,
  kShapeEllipse = 2,
  kShapeRect = 3,
  kShapeText = 4,
  kShapeWindow = 6,
};

class HStroke {
 public:
  static const ShapeClass classHStroke;

  HStroke() = default;
  virtual ~HStroke() = default;
  HStroke(const HStroke&) = delete;
  HStroke& operator=(const HStroke&) = delete;

  virtual const ShapeClass& GetRuntimeClass() const { return classHStroke; }
  bool IsKindOf(const ShapeClass& cls) const { return GetRuntimeClass().IsDerivedFrom(cls); }
  // Kind, pen width, colour and points; the flags, pen style and tracker are not kept.
  virtual void Serialize(ShapeArchive& archive);

  // P0 and P1 from the rectangle, keeping the direction of the shape's diagonal.
  virtual void SetFromRect(ShapeRect rect);
  virtual void Offset(int dx, int dy);
  virtual bool IsHot() const { return m_bHot != 0; }
  virtual void SetHot(bool hot) { m_bHot = hot ? 1 : 0; }
  // The root shape is never hit.
  virtual bool HitTest(const ShapePoint& point) const;
  virtual void AddPoint(ShapePoint point) { m_points.push_back(point); }
  // One step of the rubber band while the shape is drawn with the mouse.
  virtual void TrackTo(ShapeCanvas& canvas, ShapePoint point);
  // Pen selected, body drawn, tracker rectangle refreshed, selection frame drawn.
  virtual void DrawWithPen(ShapeCanvas& canvas, bool noFill, bool noDecor);
  virtual void DrawContent(ShapeCanvas& canvas, bool noFill, bool noDecor);

  // Which tracker handle of the rectangle P0-P1 (as stored) holds the point.
  int HitTestHandle(ShapePoint point) const;

  ShapePoint P0() const;
  ShapePoint P1() const;
  // The rectangle from P0 to P1, not normalised.
  ShapeRect DefiningRect() const;

  HStrokeTracker m_tracker;
  std::int32_t m_nPenStyle = 0;
  std::int32_t m_nPenWidth = 2;
  std::uint32_t m_crPenColor = 255;
  std::int32_t m_nKind = -1;
  std::vector<ShapePoint> m_points;
  std::int32_t m_bSelected = 0;
  std::int32_t m_bHot = 0;

 protected:
  // Raises std::invalid_argument unless the shape has its two defining points.
  void RequireTwoPoints() const;
  bool HasTwoPoints() const { return m_points.size() >= 2; }
};
