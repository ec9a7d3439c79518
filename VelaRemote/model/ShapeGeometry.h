// Points and rectangles of the wall drawing, in view or wall units, with the
// rules the shapes and the window manager rely on: a rectangle contains the
// points of its left and top edges but not those of its right and bottom
// edges, so one whose left lies right of its right contains nothing.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// No wall or view reaches this far; coordinates from outside (archives, the
// controller) are kept inside it, so sums and differences of them never overflow.
inline constexpr int kCoordinateLimit = 1 << 24;
inline int ClampCoordinate(int value) {
  return value < -kCoordinateLimit ? -kCoordinateLimit : (value > kCoordinateLimit ? kCoordinateLimit : value);
}

struct ShapePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ShapePoint&, const ShapePoint&) = default;
};

struct ShapeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(ShapePoint p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  // Left not right of right, top not below bottom.
  ShapeRect Normalized() const;
  // True when the two share an area; touching edges share none.
  bool Intersects(const ShapeRect& other) const;
  ShapeRect Deflated(int by) const { return {left + by, top + by, right - by, bottom - by}; }

  friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};

inline ShapeRect ShapeRect::Normalized() const {
  ShapeRect r = *this;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

inline bool ShapeRect::Intersects(const ShapeRect& other) const {
  const ShapeRect a = Normalized();
  const ShapeRect b = other.Normalized();
  return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

// What of `area` none of `holes` covers, as rectangles that do not overlap;
// empty when nothing is left. Rectangles as stored (any corner order) count
// normalized.
inline std::vector<ShapeRect> RectMinus(const ShapeRect& area, const std::vector<ShapeRect>& holes) {
  std::vector<ShapeRect> left;
  if (!area.Normalized().IsEmpty()) left.push_back(area.Normalized());
  for (const ShapeRect& stored : holes) {
    const ShapeRect hole = stored.Normalized();
    std::vector<ShapeRect> next;
    for (const ShapeRect& piece : left) {
      if (!piece.Intersects(hole)) {
        next.push_back(piece);
        continue;
      }
      // The bands above and below the hole across the whole piece, then those beside it.
      const int top = std::max(piece.top, hole.top), bottom = std::min(piece.bottom, hole.bottom);
      if (piece.top < hole.top) next.push_back({piece.left, piece.top, piece.right, hole.top});
      if (hole.bottom < piece.bottom) next.push_back({piece.left, hole.bottom, piece.right, piece.bottom});
      if (piece.left < hole.left) next.push_back({piece.left, top, hole.left, bottom});
      if (hole.right < piece.right) next.push_back({hole.right, top, piece.right, bottom});
    }
    left = std::move(next);
  }
  return left;
}

// The rectangle of a place given by its corner and size, each edge kept inside the limit.
inline ShapeRect PlaceRect(long long left, long long top, long long width, long long height) {
  auto clamp = [](long long v) {
    return static_cast<int>(v < -kCoordinateLimit ? -kCoordinateLimit : (v > kCoordinateLimit ? kCoordinateLimit : v));
  };
  return {clamp(left), clamp(top), clamp(clamp(left) + width), clamp(clamp(top) + height)};
}
