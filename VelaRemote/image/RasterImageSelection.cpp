// The selection plane of CRasterImage: a mask of the pixels that operations
// act on, with the box that bounds it.
#include "RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// The empty box is inverted (left at the width, top at 0, right at 0, bottom at
// the height), so the first shape added sets it and each later one widens it.
void CRasterImage::ResetSelectionBox() {
  info_.selectionBox = ImageRect{head_.width, 0, 0, head_.height};
}

bool CRasterImage::SelectionCreate() {
  if (!ReplacePlane(selection_)) return false;
  ResetSelectionBox();
  return true;
}

void CRasterImage::SelectionDelete() {
  std::free(selection_);
  selection_ = nullptr;
  ResetSelectionBox();
}

void CRasterImage::SelectionClear() {
  if (selection_ != nullptr) std::memset(selection_, 0, PlaneBytes());
  ResetSelectionBox();
}

void CRasterImage::SelectionInvert() { InvertPlane(selection_); }

bool CRasterImage::SelectionCopy(const CRasterImage& from) {
  if (!CopyPlaneFrom(selection_, from, from.selection_)) return false;
  info_.selectionBox = from.info_.selectionBox;
  return true;
}

bool CRasterImage::IsInsideSelection(long x, long y) const {
  if (!IsInside(x, y)) return false;
  if (selection_ == nullptr) return true;
  return selection_[x + y * static_cast<std::size_t>(head_.width)] != 0;
}

bool CRasterImage::SelectionAddRect(ImageRect rect) {
  if (selection_ == nullptr && !SelectionCreate()) return false;
  long x0 = std::min(rect.left, rect.right), x1 = std::max(rect.left, rect.right);
  long y0 = std::min(rect.top, rect.bottom), y1 = std::max(rect.top, rect.bottom);
  x0 = std::clamp(x0, 0L, static_cast<long>(head_.width));
  x1 = std::clamp(x1, 0L, static_cast<long>(head_.width));
  y0 = std::clamp(y0, 0L, static_cast<long>(head_.height));
  y1 = std::clamp(y1, 0L, static_cast<long>(head_.height));
  for (long y = y0; y < y1; ++y) SelectSpan(y, x0, x1);
  return true;
}

void CRasterImage::SelectSpan(long y, long from, long to) {
  if (from >= to) return;
  std::memset(selection_ + y * static_cast<std::size_t>(head_.width) + from, 255, to - from);
  ImageRect& box = info_.selectionBox;
  box.left = std::min<long>(box.left, from);
  box.right = std::max<long>(box.right, to);
  box.bottom = std::min<long>(box.bottom, y);
  box.top = std::max<long>(box.top, y + 1);
}

// A pixel belongs to the ellipse when its centre lies inside it.
bool CRasterImage::SelectionAddEllipse(ImageRect rect) {
  if (selection_ == nullptr && !SelectionCreate()) return false;
  double x0 = std::min(rect.left, rect.right), x1 = std::max(rect.left, rect.right);
  double y0 = std::min(rect.top, rect.bottom), y1 = std::max(rect.top, rect.bottom);
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  if (rx <= 0 || ry <= 0) return true;
  long first = std::max(0L, static_cast<long>(std::floor(y0)));
  long last = std::min(static_cast<long>(head_.height), static_cast<long>(std::ceil(y1)));
  for (long y = first; y < last; ++y) {
    double dy = (y + 0.5 - cy) / ry;
    if (dy * dy >= 1) continue;
    double half = rx * std::sqrt(1 - dy * dy);
    // Columns whose centre x + 0.5 lies within cx +- half.
    long from = std::max(0L, static_cast<long>(std::ceil(cx - half - 0.5)));
    long to = std::min(static_cast<long>(head_.width), static_cast<long>(std::floor(cx + half - 0.5)) + 1);
    SelectSpan(y, from, to);
  }
  return true;
}

// Even-odd filling: a pixel belongs to the polygon when its centre does.
bool CRasterImage::SelectionAddPolygon(const ImagePoint* points, long count) {
  if (points == nullptr || count < 3) return false;
  if (selection_ == nullptr && !SelectionCreate()) return false;
  std::vector<double> crossings;
  for (long y = 0; y < head_.height; ++y) {
    double cy = y + 0.5;
    crossings.clear();
    for (long i = 0; i < count; ++i) {
      const ImagePoint& a = points[i];
      const ImagePoint& b = points[(i + 1) % count];
      if ((a.y <= cy) == (b.y <= cy)) continue;
      crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      long from = std::max(0L, static_cast<long>(std::ceil(crossings[i] - 0.5)));
      long to = std::min(static_cast<long>(head_.width), static_cast<long>(std::ceil(crossings[i + 1] - 0.5)));
      SelectSpan(y, from, to);
    }
  }
  return true;
}
