/*
 * Hit-tests an ellipse by its foci and draws its outline; both work from the rectangle of the two
 * defining points.
 */
#include "HStrokeEllipse.h"

#include <cmath>
#include <cstdlib>

const ShapeClass HStrokeEllipse::classHStrokeEllipse{"HStrokeEllipse", &kCObjectClass, 1,
                                                      &CreateShape<HStrokeEllipse>};

bool HStrokeEllipse::HitTest(const ShapePoint& point) const {
  const ShapePoint a = P0();
  const ShapePoint b = P1();
  const double w = std::fabs(static_cast<double>(a.x) - b.x);
  const double h = std::fabs(static_cast<double>(a.y) - b.y);
  // Distance from the centre to each focus. For 100 by 60 it is 0.5 * sqrt(6400) = 40; a circle
  // gives 0 and both foci meet in the centre.
  const double c = 0.5 * std::sqrt(std::fabs(w * w - h * h));
  const long long sumX = static_cast<long long>(a.x) + b.x;
  const long long sumY = static_cast<long long>(a.y) + b.y;
  double f1x, f1y, f2x, f2y, major;
  if (w > h) {
    const double cx = static_cast<double>(sumX) * 0.5;
    const double cy = static_cast<double>(sumY / 2);
    f1x = cx - c;
    f2x = cx + c;
    f1y = f2y = cy;
    major = w;
  } else {
    const double cx = static_cast<double>(sumX / 2);
    const double cy = static_cast<double>(sumY / 2);
    f1x = f2x = cx;
    f1y = cy - c;
    f2y = cy + c;
    major = h;
  }
  // On the ellipse the two distances add up to the major axis, so `d` is 0 there. With major axis
  // 100 and pen width 2, sums strictly between 92 and 108 are hits.
  const double d = std::hypot(point.x - f1x, point.y - f1y) + std::hypot(point.x - f2x, point.y - f2y) - major;
  const double tolerance = 4.0 * m_nPenWidth;
  return -tolerance < d && d < tolerance;
}

void HStrokeEllipse::DrawFigure(ShapeCanvas& canvas, int) {
  if (!HasTwoPoints()) return;
  // Without a brush the interior is left unfilled; the previous brush goes back afterwards.
  const CanvasBrush previous = canvas.SelectBrush(std::nullopt);
  canvas.Ellipse(DefiningRect());
  canvas.SelectBrush(previous);
}
