/*
 * Computes dragged rectangles and draws the selection frame and the drag band. MoveHandle only
 * returns its result, leaving the caller to store it.
 */
#include "HStrokeTracker.h"

#include "ShapeCanvas.h"

namespace {

constexpr int kDottedPenStyle = 2;
constexpr std::uint32_t kBandLight = 0xFFFFFF;
constexpr std::uint32_t kBandDark = 0x202020;

}  // namespace

ShapeRect HStrokeTracker::MoveHandle(int handle, ShapePoint from, ShapePoint to) const {
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  ShapeRect r = m_rect;
  // A corner handle sets one horizontal and one vertical flag, an edge handle just one.
  const bool moveLeft = handle == kHitTopLeft || handle == kHitBottomLeft || handle == kHitLeft;
  const bool moveRight = handle == kHitTopRight || handle == kHitBottomRight || handle == kHitRight;
  const bool moveTop = handle == kHitTopLeft || handle == kHitTopRight || handle == kHitTop;
  const bool moveBottom = handle == kHitBottomLeft || handle == kHitBottomRight || handle == kHitBottom;
  if (handle == kHitMiddle) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  if (moveLeft) r.left += dx;
  if (moveRight) r.right += dx;
  if (moveTop) r.top += dy;
  if (moveBottom) r.bottom += dy;
  // Dragging the left edge of 0-10 by 15 gives left 15 and right 10, which Normalized turns into
  // 10-15.
  return m_bAllowInvert ? r : r.Normalized();
}

void HStrokeTracker::DrawFrame(ShapeCanvas& canvas) const {
  ShapeRect r = GetTrueRect();
  canvas.Draw3dRect(r, 0xE6E6E6, 0x5C5C5C);
  // Each frame is one unit further in, so the three lie side by side.
  r = r.Deflated(1);
  canvas.Draw3dRect(r, 0xC0C0C0, 0xC0C0C0);
  r = r.Deflated(1);
  canvas.Draw3dRect(r, 0x404040, 0x808080);
}

void HStrokeTracker::DrawBand(ShapeCanvas& canvas, const ShapeRect& rect) {
  const ShapeRect band = rect.Normalized();
  const CanvasBrush brush = canvas.SelectBrush(std::nullopt);
  const CanvasPen pen = canvas.SelectPen({0, 1, kBandLight});
  canvas.Rectangle(band);
  // Must follow the light rectangle, which would otherwise cover the dots. The returned pen is
  // ignored because it is the band's own; the caller's is already in `pen`.
  canvas.SelectPen({kDottedPenStyle, 1, kBandDark});
  canvas.Rectangle(band);
  canvas.SelectPen(pen);
  canvas.SelectBrush(brush);
}
