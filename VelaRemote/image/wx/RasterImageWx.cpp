/*
 * Draws a CRasterImage into a wxDC and converts it from and to a wxBitmap. The drawing functions
 * work out a destination and a mode and end in Paint, which renders just the visible part into a
 * canvas of four bytes a pixel (blue, green, red, opacity) and puts that on the device as one
 * bitmap. Paint takes the visible part from the DC's clipping box, so a clip must be set on the DC
 * before Paint runs.
 */
#include "RasterImageWx.h"

#include "RasterDraw.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Limits the DC to a rectangle for the life of the object, then gives it back
// the clipping it had.
class ClipScope {
 public:
  ClipScope(wxDC& dc, const wxRect* clip) : dc_(dc), active_(clip != nullptr) {
    if (!active_) return;
    wxCoord x, y, width, height;
    // The old box has to be read before the new region is set, because afterwards the DC reports
    // the intersection.
    dc_.GetClippingBox(&x, &y, &width, &height);
    previous_ = wxRect(x, y, width, height);
    dc_.SetClippingRegion(*clip);  // the new region is the intersection with the old
  }
  ~ClipScope() {
    if (!active_) return;
    // wxWidgets intersects a new region with the current one, so the temporary region must go
    // before the old one can come back at its full size.
    dc_.DestroyClippingRegion();
    // Without clipping before, the box was the whole device.
    wxRect device(dc_.DeviceToLogicalX(0), dc_.DeviceToLogicalY(0), dc_.GetSize().x, dc_.GetSize().y);
    if (previous_ != device) dc_.SetClippingRegion(previous_);
  }
  // A copy would restore the clipping a second time when it is destroyed.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  wxDC& dc_;
  bool active_;
  wxRect previous_;
};

wxRect VisibleBox(const wxDC& dc) {
  wxCoord x, y, width, height;
  dc.GetClippingBox(&x, &y, &width, &height);
  return wxRect(x, y, width, height);
}

// The device's pixels as the canvas wants them; only memory DCs can give them.
bool ReadDevice(wxDC& dc, const wxRect& area, RasterCanvas& canvas) {
  if (dynamic_cast<wxMemoryDC*>(&dc) == nullptr) return false;
  // Just the corner is converted; width and height pass unchanged because a logical unit is taken
  // to be one pixel.
  wxRect device(dc.LogicalToDeviceX(area.x), dc.LogicalToDeviceY(area.y), area.width, area.height);
  wxBitmap shown = dc.GetAsBitmap(&device);
  // The loop below walks both buffers by the size of `area`, so a bitmap of another size would be
  // read out of step or past its end.
  if (!shown.IsOk() || shown.GetWidth() != area.width || shown.GetHeight() != area.height) return false;
  wxImage pixels = shown.ConvertToImage();
  if (!pixels.IsOk()) return false;
  const unsigned char* rgb = pixels.GetData();
  for (int y = 0; y < area.height; ++y) {
    std::uint8_t* target = canvas.pixels + y * canvas.stride;
    for (int x = 0; x < area.width; ++x, rgb += 3, target += 4) {
      // wxImage stores red, green, blue and the canvas blue first, so the outer two change places.
      // The device's own pixels count as fully opaque.
      target[0] = rgb[2];
      target[1] = rgb[1];
      target[2] = rgb[0];
      target[3] = 255;
    }
  }
  return true;
}

// The canvas as a bitmap: 24 bits, or 32 with the opacity of each pixel.
wxBitmap CanvasBitmap(const RasterCanvas& canvas, int width, int height, bool withAlpha) {
  // The false skips clearing the pixels, since the loop writes each of them.
  wxImage pixels(width, height, false);
  if (withAlpha) pixels.InitAlpha();
  unsigned char* rgb = pixels.GetData();
  // wxImage keeps opacity in a plane of its own, one byte a pixel, hence the separate pointer.
  unsigned char* alpha = withAlpha ? pixels.GetAlpha() : nullptr;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = canvas.pixels + y * canvas.stride;
    for (int x = 0; x < width; ++x, source += 4, rgb += 3) {
      rgb[0] = source[2];
      rgb[1] = source[1];
      rgb[2] = source[0];
      if (alpha != nullptr) *alpha++ = source[3];
    }
  }
  return wxBitmap(pixels, withAlpha ? 32 : 24);
}

// Paints the visible part of the destination: the device's pixels are read
// back only when the picture is blended over them.
void Paint(const CRasterImage& image, wxDC& dc, RasterDrawMode mode, const ImageRect& destination,
           bool overBackground) {
  wxRect target(destination.left, destination.top, destination.right - destination.left,
                destination.bottom - destination.top);
  wxRect visible = target.Intersect(VisibleBox(dc));
  if (visible.IsEmpty()) return;
  // The pixels start as zeros. ReadDevice writes none of them before it fails, so the coverage
  // blend below still begins on an empty canvas.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(visible.width) * visible.height * 4);
  // The canvas area excludes its right and bottom edges while GetRight and GetBottom are inside
  // the rectangle: x 10 and width 5 give GetRight 14 and the edge 15.
  RasterCanvas canvas{pixels.data(), static_cast<std::ptrdiff_t>(visible.width) * 4,
                      ImageRect{visible.x, visible.y, visible.GetRight() + 1, visible.GetBottom() + 1}};
  RasterBlend blend = RasterBlend::kOverCanvas;
  // When the background cannot be read, the canvas collects the picture's opacity instead, and the
  // 32-bit bitmap leaves the blending to the device.
  if (overBackground && !ReadDevice(dc, visible, canvas)) blend = RasterBlend::kCoverage;
  RenderRaster(image, mode, destination, canvas, blend);
  dc.DrawBitmap(CanvasBitmap(canvas, visible.width, visible.height, blend == RasterBlend::kCoverage), visible.x,
                visible.y, false);
}

}  // namespace

void CreateFromHBITMAP(CRasterImage& image, const wxBitmap* bitmap) {
  if (bitmap == nullptr || !bitmap->IsOk()) {
    image.CreateFromHBITMAP(nullptr);
    return;
  }
  wxImage pixels = bitmap->ConvertToImage();
  // The view borrows the buffer of `pixels`, which must live until the call below returns. The
  // depth is the bitmap's own, although wxImage hands out three bytes a pixel.
  RasterBitmapPixels view{bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetDepth(),
                          pixels.IsOk() ? pixels.GetData() : nullptr};
  image.CreateFromHBITMAP(&view);
}

wxBitmap MakeBitmap(const CRasterImage& image, const wxDC* dc) {
  if (!image.IsValid()) return wxBitmap();
  const int width = image.GetWidth(), height = image.GetHeight();
  // The cast comes before the multiplication: 50000 by 50000 is 2500000000 pixels, more than a
  // 32-bit int holds.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  RasterCanvas canvas{pixels.data(), static_cast<std::ptrdiff_t>(width) * 4, ImageRect{0, 0, width, height}};
  RenderRaster(image, RasterDrawMode::kStretch, canvas.area, canvas, RasterBlend::kOverCanvas);
  return CanvasBitmap(canvas, width, height, false);
}

long Draw(const CRasterImage& image, wxDC* dc, long x, long y, long width, long height, const wxRect* clip) {
  ImageRect destination;
  if (dc == nullptr || !RasterDrawPlacement(image, x, y, width, height, &destination)) return 0;
  // Set before Paint, which reads the clipping box, and undone on return.
  ClipScope scope(*dc, clip);
  Paint(image, *dc, RasterDrawMode::kDraw, destination, !IsPlainForDraw(image));
  return 1;
}

long Draw(const CRasterImage& image, wxDC* dc, const wxRect& destination, const wxRect* clip) {
  return Draw(image, dc, destination.x, destination.y, destination.width, destination.height, clip);
}

long Draw2(const CRasterImage& image, wxDC* dc, long x, long y, long width, long height) {
  ImageRect destination;
  if (dc == nullptr || !RasterDrawPlacement(image, x, y, width, height, &destination)) return 0;
  // Without a transparent colour nothing of the background shows through, so the plain stretch
  // does and the device is not read back.
  if (image.IsTransparent()) {
    Paint(image, *dc, RasterDrawMode::kDraw2, destination, true);
  } else {
    Paint(image, *dc, RasterDrawMode::kStretch, destination, false);
  }
  return 1;
}

long Draw2(const CRasterImage& image, wxDC* dc, const wxRect& destination) {
  return Draw2(image, dc, destination.x, destination.y, destination.width, destination.height);
}

long Stretch(const CRasterImage& image, wxDC* dc, long x, long y, long width, long height) {
  // Unlike Draw, Stretch shows a disabled image too.
  ImageRect destination;
  if (dc == nullptr || !image.IsValid() || !RasterDestination(x, y, width, height, &destination)) return 0;
  Paint(image, *dc, RasterDrawMode::kStretch, destination, false);
  return 1;
}

long Stretch(const CRasterImage& image, wxDC* dc, const wxRect& destination) {
  return Stretch(image, dc, destination.x, destination.y, destination.width, destination.height);
}

long Tile(const CRasterImage& image, wxDC* dc, const wxRect* rectangle) {
  if (dc == nullptr || !image.IsValid() || rectangle == nullptr) return 0;
  ClipScope scope(*dc, rectangle);
  const wxRect visible = rectangle->Intersect(VisibleBox(*dc));
  if (visible.IsEmpty()) return 1;
  const long width = image.GetWidth(), height = image.GetHeight();
  // Only the copies that reach the visible part are drawn.
  const long firstColumn = (visible.x - rectangle->x) / width, firstRow = (visible.y - rectangle->y) / height;
  // Starts at the copy holding the first visible pixel: with copies 100 wide from x 0 and the
  // visible part from x 250, the column is 250 / 100 = 2 and drawing begins at 200.
  for (long y = rectangle->y + firstRow * height; y <= visible.GetBottom(); y += height) {
    // Copies are drawn whole and without a clip of their own; the scope above cuts those that
    // cross the rectangle's edges.
    for (long x = rectangle->x + firstColumn * width; x <= visible.GetRight(); x += width) Draw(image, dc, x, y);
  }
  return 1;
}
