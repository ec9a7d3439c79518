/*
 * Carries out canvas drawing calls on a wxDC, converting colours, pen styles, raster operations
 * and rectangles on the way. The constructor notes the device's state and the destructor puts it
 * back, so the device must outlive the canvas. Between the two, each selecting call changes the
 * device and also a record in the canvas, from which it returns the previous choice. Helpers that
 * need a pen or brush for a moment set them on the device directly and restore them, so those
 * records stay true.
 */
#include "WxShapeCanvas.h"

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "RasterImageWx.h"

namespace {

wxPenStyle PenStyleOf(int style) {
  // The device pen styles in their own numbering: solid, dash, dot, dash-dot, dash-dot-dot, none.
  switch (style) {
    case 1: return wxPENSTYLE_SHORT_DASH;
    case 2: return wxPENSTYLE_DOT;
    case 3: return wxPENSTYLE_DOT_DASH;
    // wx has no named dash-dot-dot style, so it is drawn as dash-dot.
    case 4: return wxPENSTYLE_DOT_DASH;
    case 5: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;
  }
}

wxRasterOperationMode FunctionOf(RasterOp op) {
  switch (op) {
    // wxEQUIV combines the inverted pen with the pixel by XOR, which equals inverting the XOR of
    // the two.
    case RasterOp::kNotXorPen: return wxEQUIV;
    case RasterOp::kXorPen: return wxXOR;
    default: return wxCOPY;
  }
}

wxRect RectOf(const ShapeRect& r) {
  // A rectangle dragged up or to the left has its edges swapped; without this its width or height
  // would be negative.
  const ShapeRect n = r.Normalized();
  return wxRect(n.left, n.top, n.Width(), n.Height());
}

}  // namespace

wxColour WxShapeCanvas::ColourOf(std::uint32_t colour) {
  // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
  return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

WxShapeCanvas::WxShapeCanvas(wxDC& dc)
    : dc_(dc),
      savedPen_(dc.GetPen()),
      savedBrush_(dc.GetBrush()),
      savedFont_(dc.GetFont()),
      savedTextColour_(dc.GetTextForeground()),
      savedFunction_(dc.GetLogicalFunction()),
      savedBackgroundMode_(dc.GetBackgroundMode()) {
  wxRect clip;
  // Stays empty when the device has no clipping region, so that ClipTo knows there is none to
  // bring back.
  if (dc.GetClippingBox(clip)) savedClip_ = clip;
}

WxShapeCanvas::~WxShapeCanvas() {
  // The device's clipping is touched only if ClipTo was used.
  if (clipped_) ClipTo(std::nullopt);
  dc_.SetPen(savedPen_);
  dc_.SetBrush(savedBrush_);
  dc_.SetFont(savedFont_);
  dc_.SetTextForeground(savedTextColour_);
  dc_.SetLogicalFunction(savedFunction_);
  dc_.SetBackgroundMode(savedBackgroundMode_);
}

CanvasPen WxShapeCanvas::SelectPen(const CanvasPen& pen) {
  // A width below 1 is raised to 1.
  dc_.SetPen(wxPen(ColourOf(pen.colour), std::max(pen.width, 1), PenStyleOf(pen.style)));
  // The first call returns the default CanvasPen, not the pen the device came with; that one is in
  // savedPen_. The other selecting calls work alike.
  return std::exchange(pen_, pen);
}

CanvasBrush WxShapeCanvas::SelectBrush(const CanvasBrush& brush) {
  // An empty brush leaves shapes unfilled, so only their outline is drawn.
  dc_.SetBrush(brush ? wxBrush(ColourOf(*brush)) : *wxTRANSPARENT_BRUSH);
  return std::exchange(brush_, brush);
}

CanvasFont WxShapeCanvas::SelectFont(const CanvasFont& font) {
  // Without a face name the device keeps its font, though the choice is still recorded. 105 tenths
  // make a font of 10.5 points.
  if (!font.face.empty()) dc_.SetFont(wxFont(wxFontInfo(font.tenthsOfPoint / 10.0).FaceName(font.face)));
  return std::exchange(font_, font);
}

std::uint32_t WxShapeCanvas::SetTextColour(std::uint32_t colour) {
  dc_.SetTextForeground(ColourOf(colour));
  return std::exchange(textColour_, colour);
}

void WxShapeCanvas::SetTransparentText() { dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT); }

RasterOp WxShapeCanvas::SetRasterOp(RasterOp op) {
  dc_.SetLogicalFunction(FunctionOf(op));
  return std::exchange(op_, op);
}

void WxShapeCanvas::MoveTo(ShapePoint p) { position_ = p; }

void WxShapeCanvas::LineTo(ShapePoint p) {
  dc_.DrawLine(position_.x, position_.y, p.x, p.y);
  position_ = p;
}

void WxShapeCanvas::Rectangle(const ShapeRect& r) { dc_.DrawRectangle(RectOf(r)); }

void WxShapeCanvas::Ellipse(const ShapeRect& r) { dc_.DrawEllipse(RectOf(r)); }

void WxShapeCanvas::FillSolidRect(const ShapeRect& r, std::uint32_t colour) {
  const wxRect area = RectOf(r);
  if (area.IsEmpty()) return;
  const wxPen pen = dc_.GetPen();
  const wxBrush brush = dc_.GetBrush();
  // With a visible pen the rectangle would get an outline in that pen's colour.
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(ColourOf(colour)));
  dc_.DrawRectangle(area);
  dc_.SetPen(pen);
  dc_.SetBrush(brush);
}

void WxShapeCanvas::Draw3dRect(const ShapeRect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
  // For a rectangle from (0, 0) to (10, 6), the top line covers x 0 to 8 and the left one y 0 to
  // 4, while the right line is all of column 9 and the bottom one all of row 5. The top right and
  // bottom left corners thus take the bottomRight colour.
  const ShapeRect n = r.Normalized();
  const int w = n.Width();
  const int h = n.Height();
  // Top and left one unit short of the far corners, right and bottom the full length.
  FillSolidRect({n.left, n.top, n.left + w - 1, n.top + 1}, topLeft);
  FillSolidRect({n.left, n.top, n.left + 1, n.top + h - 1}, topLeft);
  FillSolidRect({n.right - 1, n.top, n.right, n.bottom}, bottomRight);
  FillSolidRect({n.left, n.bottom - 1, n.right, n.bottom}, bottomRight);
}

void WxShapeCanvas::DrawText(const std::wstring& text, const ShapeRect& r, TextLayout layout) {
  const wxRect area = RectOf(r);
  if (area.IsEmpty() || text.empty()) return;
  wxDCClipper clip(dc_, area);
  switch (layout) {
    case TextLayout::kTopLeft: dc_.DrawText(text, area.GetLeft(), area.GetTop()); return;
    case TextLayout::kSingleLineCentredEllipsis: {
      // The text is shortened before it is measured. The line starts at the left edge and is
      // centred in height only.
      const wxString line = wxControl::Ellipsize(text, dc_, wxELLIPSIZE_END, area.GetWidth());
      const wxSize size = dc_.GetTextExtent(line);
      dc_.DrawText(line, area.GetLeft(), area.GetTop() + (area.GetHeight() - size.GetHeight()) / 2);
      return;
    }
    case TextLayout::kSingleLineCentred: {
      const wxSize size = dc_.GetTextExtent(text);
      // Text wider than the area gets a negative offset and loses the same amount at both ends:
      // 140 in a width of 100 starts at -20.
      dc_.DrawText(text, area.GetLeft() + (area.GetWidth() - size.GetWidth()) / 2,
                   area.GetTop() + (area.GetHeight() - size.GetHeight()) / 2);
      return;
    }
    case TextLayout::kSingleLineBottomLeft:
      // GetBottom is the last row inside the area, hence the + 1. With top 10, height 20 and text
      // 12 high, the text starts at 29 + 1 - 12 = 18.
      dc_.DrawText(text, area.GetLeft(), area.GetBottom() + 1 - dc_.GetTextExtent(text).GetHeight());
      return;
  }
}

void WxShapeCanvas::DrawImage(const CRasterImage& image, int x, int y, int width, int height) {
  Draw(image, &dc_, x, y, width, height);
}

void WxShapeCanvas::DrawDragRect(const ShapeRect& next, const std::optional<ShapeRect>& previous) {
  // Inverting twice gives the pixels back: the old band disappears, the new one shows.
  const wxRasterOperationMode function = dc_.GetLogicalFunction();
  const wxPen pen = dc_.GetPen();
  const wxBrush brush = dc_.GetBrush();
  // Inverting ignores the pen's colour, so the band shows on any background.
  dc_.SetLogicalFunction(wxINVERT);
  dc_.SetPen(wxPen(*wxBLACK, 1));
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  // `previous` must be the rectangle of the last call, with the pixels unchanged since, or traces
  // of the old band remain. If it equals `next`, the band vanishes.
  if (previous) dc_.DrawRectangle(RectOf(*previous));
  dc_.DrawRectangle(RectOf(next));
  dc_.SetLogicalFunction(function);
  dc_.SetPen(pen);
  dc_.SetBrush(brush);
}

void WxShapeCanvas::ClipTo(const std::optional<ShapeRect>& clip) {
  // Each clipping region set is met with the one before: the device's own comes back first.
  clipped_ = true;
  dc_.DestroyClippingRegion();
  if (savedClip_) dc_.SetClippingRegion(*savedClip_);
  // Without a clip the device's own region stays in force, which is what the destructor relies on.
  if (clip) dc_.SetClippingRegion(RectOf(*clip));
}
