// Shape archives as outside bytes: whatever they hold is read without fault,
// or refused with ArchiveError. What was read is hit-tested and drawn, and
// stores to bytes that read back to the same shapes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "HStroke.h"
#include "HStrokeLine.h"
#include "HStrokePoly.h"
#include "HStrokeText.h"
#include "HStrokeWindow.h"
#include "ShapeArchive.h"
#include "ShapeCanvas.h"

namespace {

// A canvas without a surface. The selecting and setting calls that return a value hand back their
// own argument, so it keeps no state and a fresh one can serve each shape.
class NullCanvas : public ShapeCanvas {
 public:
  CanvasPen SelectPen(const CanvasPen& pen) override { return pen; }
  CanvasBrush SelectBrush(const CanvasBrush& brush) override { return brush; }
  CanvasFont SelectFont(const CanvasFont& font) override { return font; }
  std::uint32_t SetTextColour(std::uint32_t colour) override { return colour; }
  void SetTransparentText() override {}
  RasterOp SetRasterOp(RasterOp op) override { return op; }
  void MoveTo(ShapePoint) override {}
  void LineTo(ShapePoint) override {}
  void Rectangle(const ShapeRect&) override {}
  void Ellipse(const ShapeRect&) override {}
  void FillSolidRect(const ShapeRect&, std::uint32_t) override {}
  void Draw3dRect(const ShapeRect&, std::uint32_t, std::uint32_t) override {}
  void DrawText(const std::wstring&, const ShapeRect&, TextLayout) override {}
  void DrawImage(const CRasterImage&, int, int, int, int) override {}
  void DrawDragRect(const ShapeRect&, const std::optional<ShapeRect>&) override {}
  void ClipTo(const std::optional<ShapeRect>&) override {}
};

// The archive gets borrowed pointers, so the shapes stay owned by the vector passed in. An empty
// slot goes in as null and keeps its place in the order.
std::string Store(const std::vector<std::unique_ptr<HStroke>>& shapes) {
  std::vector<const HStroke*> pointers;
  for (const auto& shape : shapes) pointers.push_back(shape.get());
  ShapeArchive out;
  StoreShapes(out, pointers);
  return out.Bytes();
}

void Exercise(HStroke& shape) {
  NullCanvas canvas;
  // A shape without points is probed at the default point, since back() on an empty vector is
  // undefined.
  const ShapePoint probe = shape.m_points.empty() ? ShapePoint{} : shape.m_points.back();
  try {
    shape.HitTest(probe);
    // A second probe away from the shape's own point: (10, 10) gives (6, 4).
    shape.HitTest({probe.x / 2 + 1, probe.y / 2 - 1});
    shape.HitTestHandle(probe);
    shape.DrawWithPen(canvas, false, false);
    if (auto* line = dynamic_cast<HStrokeLine*>(&shape)) {
      line->Draw(canvas);
      line->DrawFigure(canvas, 0);
    }
    if (auto* poly = dynamic_cast<HStrokePoly*>(&shape)) poly->DrawPolyline(canvas, 0);
    shape.TrackTo(canvas, probe);
  } catch (const std::invalid_argument&) {
    // Fewer than the two defining points: refused as the shapes' contract says.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<HStroke>> shapes;
  // ArchiveError is the one accepted refusal. Any other exception leaves this function and ends
  // the run as a failure.
  try {
    ShapeArchive in(bytes);
    shapes = LoadShapes(in);
  } catch (const ArchiveError&) {
    return 0;
  }
  const std::string stored = Store(shapes);
  // Loaded outside the try block: bytes that Store has just written must not be refused.
  ShapeArchive again(stored);
  std::vector<std::unique_ptr<HStroke>> reread = LoadShapes(again);
  // Stored form is compared with stored form, not with the input, so the input may spell the same
  // shapes differently. AtEnd also catches bytes that the second load left over.
  if (!again.AtEnd() || Store(reread) != stored) __builtin_trap();
  for (auto& shape : shapes) {
    // A loaded list may hold empty slots. Exercise runs after the comparison, so nothing it does
    // to a shape can reach the stored bytes.
    if (shape) Exercise(*shape);
  }
  return 0;
}
