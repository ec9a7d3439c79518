/*
 * Renders text into an off-screen bitmap through a memory device and hands the result out as raw
 * RGB bytes. The bitmap stays selected in dc_ between calls, and Pixels() takes it out just long
 * enough to read it. Font and colours are kept in members beside the device, so that
 * ApplyTextSettings() can set them again once the bitmap is reselected.
 */
#include "WxTextCanvas.h"

#include <wx/brush.h>
#include <wx/image.h>

#include <cmath>
#include <cstring>

#include "WxShapeCanvas.h"

namespace {

// An inch has 72 points: 120 tenths at 96 pixels per inch make 120 * 96 / 720 = 16 pixels.
constexpr double kTenthsPerInch = 720.0;
// Where a device tells no resolution: the usual screen's.
constexpr int kDefaultPixelsPerInch = 96;

}  // namespace

WxTextCanvas::WxTextCanvas(int width, int height)
    : width_(width), height_(height), bitmap_(width, height, 24), textColour_(*wxWHITE) {
  if (!bitmap_.IsOk()) return;
  dc_.SelectObject(bitmap_);
  Fill(0);
}

// A bitmap must not be destroyed while a device still holds it, so it is deselected first.
WxTextCanvas::~WxTextCanvas() { dc_.SelectObject(wxNullBitmap); }

bool WxTextCanvas::IsOk() const { return bitmap_.IsOk() && dc_.IsOk(); }

void WxTextCanvas::Fill(std::uint32_t colour) {
  dc_.SetBackground(wxBrush(WxShapeCanvas::ColourOf(colour)));
  dc_.Clear();
}

std::optional<TextMetrics> WxTextCanvas::SelectFont(const CanvasFont& font) {
  const int ppi = dc_.GetPPI().y > 0 ? dc_.GetPPI().y : kDefaultPixelsPerInch;
  // A point font: the size in tenths of a point is the character height in pixels at the device's resolution.
  const int pixels = std::max(1, static_cast<int>(std::lround(font.tenthsOfPoint * ppi / kTenthsPerInch)));
  // The zero width leaves the glyph width to wx; only the height is fixed.
  font_ = wxFont(wxFontInfo(wxSize(0, pixels)).FaceName(font.face));
  if (!font_.IsOk()) return std::nullopt;
  dc_.SetFont(font_);
  const wxFontMetrics metrics = dc_.GetFontMetrics();
  if (metrics.height <= 0) return std::nullopt;
  return TextMetrics{metrics.height, metrics.averageWidth};
}

void WxTextCanvas::SetTextColour(std::uint32_t colour) {
  textColour_ = WxShapeCanvas::ColourOf(colour);
  dc_.SetTextForeground(textColour_);
}

void WxTextCanvas::SetTextBackground(std::optional<std::uint32_t> colour) {
  textBackground_.reset();
  if (colour) textBackground_ = WxShapeCanvas::ColourOf(*colour);
  ApplyTextSettings();
}

void WxTextCanvas::ApplyTextSettings() {
  // Until SelectFont() has succeeded there is no valid font to set.
  if (font_.IsOk()) dc_.SetFont(font_);
  dc_.SetTextForeground(textColour_);
  dc_.SetBackgroundMode(textBackground_ ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
  if (textBackground_) dc_.SetTextBackground(*textBackground_);
}

int WxTextCanvas::CharWidth(wchar_t c) { return dc_.GetTextExtent(wxString(c)).x; }

void WxTextCanvas::DrawText(int x, int y, std::wstring_view text) {
  dc_.DrawText(wxString(text.data(), text.size()), x, y);
}

void WxTextCanvas::DrawLine(std::wstring_view text, const ShapeRect& rect, bool centred) {
  const ShapeRect r = rect.Normalized();
  const wxRect box(r.left, r.top, r.Width(), r.Height());
  // Limits drawing to the box until the function returns.
  wxDCClipper clip(dc_, box);
  const wxString line(text.data(), text.size());
  if (centred) {
    dc_.DrawLabel(line, box, wxALIGN_CENTER);
  } else {
    dc_.DrawText(line, box.x, box.y);
  }
}

RasterBitmapPixels WxTextCanvas::Pixels() {
  // The bitmap is read apart from the device, which is then given it back as it was.
  dc_.SelectObject(wxNullBitmap);
  const wxImage image = bitmap_.ConvertToImage();
  dc_.SelectObject(bitmap_);
  ApplyTextSettings();
  // Three bytes per pixel, rows without padding. The returned pointer aims into rgb_, so the next
  // Pixels() call overwrites what it shows, and it must not outlive the canvas.
  rgb_.assign(image.GetData(), image.GetData() + static_cast<std::size_t>(width_) * height_ * 3);
  return {width_, height_, 24, rgb_.data()};
}

void InstallWxTextCanvas() {
  InstallTextCanvasFactory([](int width, int height) -> std::unique_ptr<TextCanvas> {
    auto canvas = std::make_unique<WxTextCanvas>(width, height);
    if (!canvas->IsOk()) return nullptr;
    return canvas;
  });
}
