// A ShapeCanvas on a wxDC: what the wall shapes draw goes to that device,
// in its logical units. Colours arrive as 0x00BBGGRR. The device's pen, brush,
// font, text colour and logical function are put back when the canvas goes.
#pragma once

#include <wx/dc.h>

#include <optional>

#include "ShapeCanvas.h"

class WxShapeCanvas : public ShapeCanvas {
 public:
  explicit WxShapeCanvas(wxDC& dc);
  ~WxShapeCanvas() override;
  WxShapeCanvas(const WxShapeCanvas&) = delete;
  WxShapeCanvas& operator=(const WxShapeCanvas&) = delete;

  CanvasPen SelectPen(const CanvasPen& pen) override;
  CanvasBrush SelectBrush(const CanvasBrush& brush) override;
  CanvasFont SelectFont(const CanvasFont& font) override;
  std::uint32_t SetTextColour(std::uint32_t colour) override;
  void SetTransparentText() override;
  RasterOp SetRasterOp(RasterOp op) override;

  void MoveTo(ShapePoint p) override;
  void LineTo(ShapePoint p) override;
  void Rectangle(const ShapeRect& r) override;
  void Ellipse(const ShapeRect& r) override;
  void FillSolidRect(const ShapeRect& r, std::uint32_t colour) override;
  void Draw3dRect(const ShapeRect& r, std::uint32_t topLeft, std::uint32_t bottomRight) override;
  void DrawText(const std::wstring& text, const ShapeRect& r, TextLayout layout) override;
  void DrawImage(const CRasterImage& image, int x, int y, int width, int height) override;
  void DrawDragRect(const ShapeRect& next, const std::optional<ShapeRect>& previous) override;
  void ClipTo(const std::optional<ShapeRect>& clip) override;

  // 0x00BBGGRR as a wx colour.
  static wxColour ColourOf(std::uint32_t colour);

 private:
  wxDC& dc_;
  CanvasPen pen_;
  CanvasBrush brush_;
  CanvasFont font_;
  std::uint32_t textColour_ = 0;
  RasterOp op_ = RasterOp::kCopy;
  ShapePoint position_;
  // What the device had before the canvas touched it.
  wxPen savedPen_;
  wxBrush savedBrush_;
  wxFont savedFont_;
  wxColour savedTextColour_;
  wxRasterOperationMode savedFunction_;
  int savedBackgroundMode_;
  std::optional<wxRect> savedClip_;  // the device's own
  bool clipped_ = false;
};
