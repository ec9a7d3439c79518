// The drawing surface the wall shapes draw on. The shapes decide what is drawn
// where (colours, fonts, title bar, buttons, frames); a canvas only carries it
// out on a device. The program's canvas draws into a wx device context
// (vela_model_wx); tests record the calls, so shape drawing is checked without
// a display. Colours are 0x00BBGGRR. Every Select call returns the previous
// state, so a shape can put back what it changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ShapeGeometry.h"

class CRasterImage;

// How a pen's colour combines with the pixels below it.
enum class RasterOp { kCopy, kNotXorPen, kXorPen };

struct CanvasPen {
  int style = 0;  // 0 solid; other pen styles draw as dashes or dots
  int width = 1;
  std::uint32_t colour = 0;
  friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

// A solid brush, or none (hollow figures).
using CanvasBrush = std::optional<std::uint32_t>;

struct CanvasFont {
  std::wstring face;
  int tenthsOfPoint = 100;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// Text placement inside a rectangle.
enum class TextLayout {
  kTopLeft,                    // from the top-left corner, broken at the right edge
  kSingleLineCentredEllipsis,  // one line, vertically centred, cut with "..." at a word
  kSingleLineCentred,          // one line, centred both ways, not cut
  kSingleLineBottomLeft        // one line on the bottom edge, from the left, not cut
};

class ShapeCanvas {
 public:
  virtual ~ShapeCanvas() = default;

  virtual CanvasPen SelectPen(const CanvasPen& pen) = 0;
  virtual CanvasBrush SelectBrush(const CanvasBrush& brush) = 0;
  virtual CanvasFont SelectFont(const CanvasFont& font) = 0;
  virtual std::uint32_t SetTextColour(std::uint32_t colour) = 0;
  virtual void SetTransparentText() = 0;
  virtual RasterOp SetRasterOp(RasterOp op) = 0;

  virtual void MoveTo(ShapePoint p) = 0;
  virtual void LineTo(ShapePoint p) = 0;
  // Outlined with the pen, filled with the brush; right and bottom excluded.
  virtual void Rectangle(const ShapeRect& r) = 0;
  virtual void Ellipse(const ShapeRect& r) = 0;
  virtual void FillSolidRect(const ShapeRect& r, std::uint32_t colour) = 0;
  // One-unit frame: top and left edges in one colour, bottom and right in the other.
  virtual void Draw3dRect(const ShapeRect& r, std::uint32_t topLeft, std::uint32_t bottomRight) = 0;
  virtual void DrawText(const std::wstring& text, const ShapeRect& r, TextLayout layout) = 0;
  // The picture stretched into the rectangle at (x, y) of the given size.
  virtual void DrawImage(const CRasterImage& image, int x, int y, int width, int height) = 0;
  // A rubber band: erases `previous` (when given) and draws `next`, each a 1 x 1 frame.
  virtual void DrawDragRect(const ShapeRect& next, const std::optional<ShapeRect>& previous) = 0;
  // Keeps what is drawn next inside the rectangle; none draws everywhere again.
  virtual void ClipTo(const std::optional<ShapeRect>& clip) = 0;
};

// A font size in tenths of a point from a computed value: truncated, and kept
// between 1 and 100000 whatever a shape's numbers were.
int FontTenths(double tenths);
