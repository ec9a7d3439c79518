/*
 * Implements the shape root: class records looked up by name, archiving, geometry and the common
 * drawing frame. FindShapeClass leads from a name to a record whose create function builds the
 * shape, and Serialize then fills in its kind, pen and points. The point list drives everything
 * else: the functions that need a rectangle take it from the first two points and throw when these
 * are missing. DrawWithPen also derives the tracker's rectangle from them, so the tracker follows
 * the points and not the reverse.
 */
#include "HStroke.h"

#include <array>
#include <stdexcept>

#include "HStrokeEllipse.h"
#include "HStrokeLine.h"
#include "HStrokePoly.h"
#include "HStrokeRect.h"
#include "HStrokeText.h"
#include "HStrokeWindow.h"
#include "ShapeArchive.h"
#include "ShapeCanvas.h"

// Its null base ends the walk in IsDerivedFrom, and its null create function means it cannot be
// instantiated.
const ShapeClass kCObjectClass{"CObject", nullptr, 0xFFFF, nullptr};
const ShapeClass HStroke::classHStroke{"HStroke", &kCObjectClass, 1, &CreateShape<HStroke>};

// Compares record addresses, not names, so each class needs exactly one record. A class counts as
// derived from itself.
bool ShapeClass::IsDerivedFrom(const ShapeClass& other) const {
  for (const ShapeClass* cls = this; cls != nullptr; cls = cls->base) {
    if (cls == &other) return true;
  }
  return false;
}

const ShapeClass* FindShapeClass(std::string_view name) {
  // A kind missing from this table cannot be found by name, so a new shape class must be added
  // here. "CObject" is not listed and gives null.
  static const std::array<const ShapeClass*, 7> kClasses = {
      &HStroke::classHStroke,         &HStrokeLine::classHStrokeLine, &HStrokePoly::classHStrokePoly,
      &HStrokeRect::classHStrokeRect, &HStrokeWindow::classHStrokeWindow,
      &HStrokeEllipse::classHStrokeEllipse, &HStrokeText::classHStrokeText};
  for (const ShapeClass* cls : kClasses) {
    if (name == cls->name) return cls;
  }
  return nullptr;
}

void HStroke::RequireTwoPoints() const {
  if (!HasTwoPoints()) throw std::invalid_argument("shape needs its two defining points");
}

ShapePoint HStroke::P0() const {
  RequireTwoPoints();
  return m_points[0];
}

ShapePoint HStroke::P1() const {
  RequireTwoPoints();
  return m_points[1];
}

ShapeRect HStroke::DefiningRect() const {
  RequireTwoPoints();
  return {m_points[0].x, m_points[0].y, m_points[1].x, m_points[1].y};
}

// Loading must read the fields in exactly the order storing writes them; a change to one branch
// needs the same change in the other.
void HStroke::Serialize(ShapeArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteInt32(m_nKind);
    archive.WriteInt32(m_nPenWidth);
    archive.WriteUInt32(m_crPenColor);
    archive.WriteCount(static_cast<std::uint32_t>(m_points.size()));
    for (const ShapePoint& p : m_points) {
      archive.WriteInt32(p.x);
      archive.WriteInt32(p.y);
    }
    return;
  }
  const std::int32_t kind = archive.ReadInt32();
  m_nPenWidth = archive.ReadInt32();
  m_crPenColor = archive.ReadUInt32();
  m_nKind = kind;
  const std::uint32_t count = archive.ReadCount(8);
  // The points are read into a local vector and moved in at the end, so an exception while reading
  // them leaves the old points in place.
  std::vector<ShapePoint> points(count);
  for (ShapePoint& p : points) {
    // Coordinates are limited on loading only, so an out-of-range stored value comes back changed.
    p.x = ClampCoordinate(archive.ReadInt32());
    p.y = ClampCoordinate(archive.ReadInt32());
  }
  m_points = std::move(points);
}

void HStroke::SetFromRect(ShapeRect rect) {
  RequireTwoPoints();
  // Widened before subtracting, as the difference of two ints may not fit in an int.
  const long long dy = static_cast<long long>(m_points[0].y) - m_points[1].y;
  const long long dx = static_cast<long long>(m_points[0].x) - m_points[1].x;
  // The sign tells which way the diagonal runs. Points (10,50) and (40,20) give 30 * -30, below
  // zero, so P0 goes to the left bottom and P1 to the right top. A horizontal or vertical shape
  // gives 0 and takes the first branch.
  if (dy * dx >= 0) {
    m_points[0] = {rect.left, rect.top};
    m_points[1] = {rect.right, rect.bottom};
  } else {
    m_points[0] = {rect.left, rect.bottom};
    m_points[1] = {rect.right, rect.top};
  }
}

// Moves the points only; the tracker's rectangle keeps its old place until the next DrawWithPen.
void HStroke::Offset(int dx, int dy) {
  for (ShapePoint& p : m_points) {
    p.x += dx;
    p.y += dy;
  }
}

bool HStroke::HitTest(const ShapePoint&) const { return false; }

void HStroke::TrackTo(ShapeCanvas&, ShapePoint) {}

void HStroke::DrawWithPen(ShapeCanvas& canvas, bool noFill, bool noDecor) {
  // Throws before the pen is selected, so the canvas is left unchanged for a shape with too few
  // points.
  RequireTwoPoints();
  const CanvasPen previous = canvas.SelectPen({m_nPenStyle, m_nPenWidth, m_crPenColor});
  DrawContent(canvas, noFill, noDecor);
  m_tracker.m_nStyle = HStrokeTracker::kResizeInside;
  // Refreshed on every draw, selected or not. The frame itself needs exactly two points, so a
  // polyline with more never shows one.
  m_tracker.m_rect = DefiningRect().Normalized();
  if (m_bSelected && m_points.size() == 2 && !noDecor) m_tracker.DrawFrame(canvas);
  canvas.SelectPen(previous);
}

void HStroke::DrawContent(ShapeCanvas&, bool, bool) {}

int HStroke::HitTestHandle(ShapePoint point) const {
  const ShapePoint a = P0();
  const ShapePoint b = P1();
  const ShapeRect whole{a.x, a.y, b.x, b.y};
  if (!whole.Contains(point)) return HStrokeTracker::kHitNothing;
  constexpr int kSize = 6;
  // Corners come before edges because their squares overlap the edge strips and the first match
  // wins. For (0,0)-(100,50), the point (3,3) lies in the top-left, left and top areas and answers
  // top-left, while (3,25) answers left.
  const ShapeRect candidates[] = {
      {a.x, a.y, a.x + kSize, a.y + kSize},  // top-left
      {b.x - kSize, a.y, b.x, a.y + kSize},  // top-right
      {b.x - kSize, b.y - kSize, b.x, b.y},  // bottom-right
      {a.x, b.y - kSize, a.x + kSize, b.y},  // bottom-left
      {a.x, a.y, a.x + kSize, b.y},          // left
      {a.x, a.y, b.x, a.y + kSize},          // top
      {b.x - kSize, a.y, b.x, b.y},          // right
      {a.x, b.y - kSize, b.x, b.y},          // bottom
  };
  // Parallel to `candidates`: both lists must keep the same order and length.
  constexpr int kCodes[] = {HStrokeTracker::kHitTopLeft, HStrokeTracker::kHitTopRight,
                            HStrokeTracker::kHitBottomRight, HStrokeTracker::kHitBottomLeft,
                            HStrokeTracker::kHitLeft, HStrokeTracker::kHitTop,
                            HStrokeTracker::kHitRight, HStrokeTracker::kHitBottom};
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    if (candidates[i].Contains(point)) return kCodes[i];
  }
  return HStrokeTracker::kHitMiddle;
}
