// The toolkit-free half of drawing: building an image from a bitmap of the
// drawing layer, and painting an image into device pixels as Draw, Draw2 and
// Stretch show it.
#include "RasterDraw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

void CRasterImage::CreateFromHBITMAP(const RasterBitmapPixels* bitmap) {
  Destroy();
  if (bitmap == nullptr) return;
  if (Create(bitmap->width, bitmap->height, bitmap->depth > 8 ? 24 : bitmap->depth, RASTER_FORMAT_BMP) == nullptr) {
    return;
  }
  if (head_.bitCount == 1) {
    SetPaletteIndex(0, RgbQuad{0, 0, 0, 0});
    SetPaletteIndex(1, RgbQuad{255, 255, 255, 0});
  } else {
    SetStdPalette();
  }
  if (bitmap->rgb == nullptr) {
    SetLastError("GetDIBits failed");
    return;
  }
  const long width = head_.width, height = head_.height;
  for (long row = 0; row < height; ++row) {
    const std::uint8_t* source = bitmap->rgb + static_cast<std::size_t>(row) * width * 3;
    const long y = height - 1 - row;
    if (head_.bitCount == 24) {
      std::uint8_t* target = RowPointer(y);
      for (long x = 0; x < width; ++x, source += 3, target += 3) {
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
      }
    } else {
      for (long x = 0; x < width; ++x, source += 3) {
        SetPixelIndex(x, y, GetNearestIndex(RgbQuad{source[2], source[1], source[0], 0}));
      }
    }
  }
}

bool RasterDestination(long x, long y, long width, long height, ImageRect* destination) {
  // Device coordinates are 32-bit; a rectangle beyond them cannot be shown.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  if (x < INT32_MIN || y < INT32_MIN || x > INT32_MAX - width || y > INT32_MAX - height) return false;
  *destination = ImageRect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                           static_cast<std::int32_t>(x + width), static_cast<std::int32_t>(y + height)};
  return true;
}

bool RasterDrawPlacement(const CRasterImage& image, long x, long y, long width, long height,
                         ImageRect* destination) {
  if (!image.IsValid() || width == 0 || height == 0 || !image.IsEnabled()) return false;
  if (width < 0) width = image.GetWidth();
  if (height < 0) height = image.GetHeight();
  return RasterDestination(x, y, width, height, destination);
}

bool IsPlainForDraw(const CRasterImage& image) {
  return !image.IsTransparent() && !image.HasAlpha() && !(image.IsIndexed() && image.IsAlphaPaletteEnabled());
}

namespace {

// Which source column (or row) each device column (or row) of the visible
// part shows; rows are given as the image counts them, from the bottom.
//
// Draw's rule: column offset x takes floor(x x width / destination width); a
// row takes, counted from the bottom of both, ceil(offset x height /
// destination height). When enlarging, that ceiling reaches one row past the
// top of the picture for the top row of the destination: it is held to the
// last row.
//
// Stretch and Draw2 take the pixel under the centre of each device pixel.
std::vector<long> SourceIndexes(RasterDrawMode mode, bool rows, long sourceLength, long destinationStart,
                                long destinationLength, long visibleStart, long visibleLength) {
  std::vector<long> indexes(static_cast<std::size_t>(visibleLength));
  const auto s = static_cast<std::int64_t>(sourceLength), d = static_cast<std::int64_t>(destinationLength);
  for (long i = 0; i < visibleLength; ++i) {
    const std::int64_t offset = visibleStart + i - destinationStart;
    std::int64_t index;
    if (mode != RasterDrawMode::kDraw) {
      index = std::min((2 * offset + 1) * s / (2 * d), s - 1);
      if (rows) index = s - 1 - index;
    } else if (rows) {
      index = ((d - 1 - offset) * s + d - 1) / d;
    } else {
      index = offset * s / d;
    }
    indexes[i] = static_cast<long>(std::min(index, s - 1));
  }
  return indexes;
}

bool SameColor(const RgbQuad& a, const RgbQuad& b) {
  return a.blue == b.blue && a.green == b.green && a.red == b.red && a.reserved == b.reserved;
}

}  // namespace

void RenderRaster(const CRasterImage& image, RasterDrawMode mode, const ImageRect& destination,
                  RasterCanvas& canvas, RasterBlend blend) {
  if (!image.IsValid() || destination.right <= destination.left || destination.bottom <= destination.top) return;
  const long left = std::max(destination.left, canvas.area.left);
  const long top = std::max(destination.top, canvas.area.top);
  const long right = std::min(destination.right, canvas.area.right);
  const long bottom = std::min(destination.bottom, canvas.area.bottom);
  if (left >= right || top >= bottom) return;

  const std::vector<long> columns = SourceIndexes(mode, false, image.GetWidth(), destination.left,
                                                  static_cast<long>(destination.right) - destination.left, left,
                                                  right - left);
  const std::vector<long> rows = SourceIndexes(mode, true, image.GetHeight(), destination.top,
                                               static_cast<long>(destination.bottom) - destination.top, top,
                                               bottom - top);

  const bool indexed = image.IsIndexed();
  const bool plain = mode == RasterDrawMode::kStretch || (mode == RasterDrawMode::kDraw && IsPlainForDraw(image));
  const bool keyed = image.IsTransparent();
  const RgbQuad key = image.GetTransColor();
  const bool alphaPalette = indexed && image.IsAlphaPaletteEnabled();
  const unsigned alphaScale = image.AlphaGetMax() + 1u;

  for (long i = 0; i < bottom - top; ++i) {
    std::uint8_t* target = canvas.pixels + (top + i - canvas.area.top) * canvas.stride + (left - canvas.area.left) * 4;
    const long sy = rows[i];
    for (long j = 0; j < right - left; ++j, target += 4) {
      const long sx = columns[j];
      const RgbQuad color = image.GetPixelColor(sx, sy);  // an entry's fourth byte too
      unsigned a = 255;
      if (mode == RasterDrawMode::kDraw2) {
        if (keyed && color.blue == key.blue && color.green == key.green && color.red == key.red) a = 0;
      } else if (!plain) {
        a = image.HasAlpha() ? image.AlphaGet(sx, sy) : 255;
        a = (alphaScale * a) >> 8;
        if (alphaPalette) a = ((color.reserved + 1u) * a) >> 8;
        if (keyed && SameColor(color, key)) a = 0;
      }
      if (blend == RasterBlend::kCoverage) {
        target[0] = color.blue;
        target[1] = color.green;
        target[2] = color.red;
        target[3] = static_cast<std::uint8_t>(a);
      } else if (a >= 255) {
        target[0] = color.blue;
        target[1] = color.green;
        target[2] = color.red;
      } else if (a > 0) {
        target[0] = static_cast<std::uint8_t>((color.blue * a + target[0] * (255 - a)) >> 8);
        target[1] = static_cast<std::uint8_t>((color.green * a + target[1] * (255 - a)) >> 8);
        target[2] = static_cast<std::uint8_t>((color.red * a + target[2] * (255 - a)) >> 8);
      }
    }
  }
}
