// The alpha plane of CRasterImage and the alpha of palette entries.
#include "RasterImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// At alpha 255 the result is `color` and at 0 it is `background`. In between, the division
// truncates: 200 over 100 at alpha 128 gives (25600 + 12700) / 255 = 150. `alpha` must not exceed
// 255, or the unsigned 255 - alpha wraps around.
std::uint8_t Blend(std::uint8_t color, std::uint8_t background, unsigned alpha) {
  return static_cast<std::uint8_t>((color * alpha + background * (255 - alpha)) / 255);
}

}  // namespace

bool CRasterImage::AlphaCreate() { return ReplacePlane(alpha_); }

void CRasterImage::AlphaDelete() {
  std::free(alpha_);
  alpha_ = nullptr;
}

void CRasterImage::AlphaClear() {
  if (alpha_ != nullptr) std::memset(alpha_, 0, PlaneBytes());
}

void CRasterImage::AlphaSet(std::uint8_t level) {
  if (alpha_ != nullptr) std::memset(alpha_, level, PlaneBytes());
}

void CRasterImage::AlphaSet(long x, long y, std::uint8_t level) {
  if (alpha_ != nullptr && IsInside(x, y)) alpha_[x + y * static_cast<std::size_t>(head_.width)] = level;
}

// A missing plane and a point outside both read as 0, the same value as full transparency. Callers
// that must tell them apart check for a plane first, as RenderRaster does with HasAlpha.
std::uint8_t CRasterImage::AlphaGet(long x, long y) const {
  if (alpha_ == nullptr || !IsInside(x, y)) return 0;
  // The plane holds one byte per pixel with no padding between rows. The cast widens the row
  // offset before multiplying, so it is not computed in `long`.
  return alpha_[x + y * static_cast<std::size_t>(head_.width)];
}

std::uint8_t* CRasterImage::AlphaGetPointer(long x, long y) const {
  if (alpha_ == nullptr || !IsInside(x, y)) return nullptr;
  return alpha_ + x + y * static_cast<std::size_t>(head_.width);
}

void CRasterImage::AlphaInvert() { InvertPlane(alpha_); }

bool CRasterImage::AlphaCopy(const CRasterImage& from) {
  if (!CopyPlaneFrom(alpha_, from, from.alpha_)) return false;
  // The levels only mean something together with their maximum, which AlphaStrip scales by, so
  // both are taken over, and only once the plane has been copied.
  info_.alphaMax = from.info_.alphaMax;
  return true;
}

bool CRasterImage::AlphaFlip() {
  if (alpha_ == nullptr) return false;
  std::size_t width = static_cast<std::size_t>(head_.width);
  std::uint8_t* swap = static_cast<std::uint8_t*>(std::malloc(width));
  // Checked before any row moves, so a failed allocation leaves the plane as it was.
  if (swap == nullptr) return false;
  // The two row numbers close in on each other. With height 5, rows 4 and 0 swap, then 3 and 1,
  // and row 2 stays in place.
  for (long top = head_.height - 1, bottom = 0; bottom < top; --top, ++bottom) {
    std::memcpy(swap, alpha_ + bottom * width, width);
    std::memcpy(alpha_ + bottom * width, alpha_ + top * width, width);
    std::memcpy(alpha_ + top * width, swap, width);
  }
  std::free(swap);
  return true;
}

bool CRasterImage::AlphaMirror() {
  if (alpha_ == nullptr) return false;
  std::size_t width = static_cast<std::size_t>(head_.width);
  for (long y = 0; y < head_.height; ++y) std::reverse(alpha_ + y * width, alpha_ + (y + 1) * width);
  return true;
}

bool CRasterImage::AlphaSplit(CRasterImage* destination) const {
  if (alpha_ == nullptr || destination == nullptr || destination == this) return false;
  // Built in a local picture and transferred at the end, so a failed Create leaves the destination
  // unchanged.
  CRasterImage grey;
  if (grey.Create(head_.width, head_.height, 8, info_.type) == nullptr) return false;
  grey.SetGrayPalette();
  std::size_t width = static_cast<std::size_t>(head_.width);
  // Goes row by row because the tightly packed plane need not match the row spacing of the bitmap.
  for (long y = 0; y < head_.height; ++y) std::memcpy(grey.RowPointer(y), alpha_ + y * width, width);
  destination->Transfer(grey);
  return true;
}

void CRasterImage::AlphaStrip() {
  bool alphaPalette = info_.alphaPaletteEnabled && head_.clrUsed != 0;
  if (dib_ == nullptr || (alpha_ == nullptr && !alphaPalette)) return;
  RgbQuad background = info_.transColor;
  // Multiplies the sources of alpha, each on a 0 to 255 scale. A plane level of 128 with maximum
  // 255 stays 128, and a palette entry of 128 then brings it to 128 * 128 / 255 = 64.
  auto opacity = [this, alphaPalette](long x, long y, const RgbQuad& color) {
    unsigned a = alpha_ != nullptr ? alpha_[x + y * static_cast<std::size_t>(head_.width)] : 255;
    a = a * info_.alphaMax / 255;
    if (alphaPalette) a = a * color.reserved / 255;
    return a;
  };
  if (head_.clrUsed == 0) {
    for (long y = 0; y < head_.height; ++y) {
      std::uint8_t* pixel = RowPointer(y);
      for (long x = 0; x < head_.width; ++x, pixel += 3) {
        // Without a palette `alphaPalette` is false, so this colour only fills the parameter and
        // is not read.
        unsigned a = opacity(x, y, RgbQuad{0, 0, 0, 255});
        pixel[0] = Blend(pixel[0], background.blue, a);
        pixel[1] = Blend(pixel[1], background.green, a);
        pixel[2] = Blend(pixel[2], background.red, a);
      }
    }
    // Freed only after the loop, since `opacity` reads the plane for each pixel.
    AlphaDelete();
    return;
  }
  // An indexed picture cannot hold the blended colours: it becomes 24-bit.
  CRasterImage flat;
  flat.CopyInfo(*this);
  if (flat.Create(head_.width, head_.height, 24, info_.type) == nullptr) return;
  flat.head_.xPelsPerMeter = head_.xPelsPerMeter;
  flat.head_.yPelsPerMeter = head_.yPelsPerMeter;
  // The bitmap memory starts with its own copy of the header, which must be brought in line after
  // the resolution changes.
  std::memcpy(flat.dib_, &flat.head_, sizeof(flat.head_));
  for (long y = 0; y < head_.height; ++y) {
    std::uint8_t* pixel = flat.RowPointer(y);
    for (long x = 0; x < head_.width; ++x, pixel += 3) {
      // Colours and alpha still come from this picture, which stays intact until Transfer.
      RgbQuad color = GetPixelColor(x, y);
      unsigned a = opacity(x, y, color);
      pixel[0] = Blend(color.blue, background.blue, a);
      pixel[1] = Blend(color.green, background.green, a);
      pixel[2] = Blend(color.red, background.red, a);
    }
  }
  // The palette alpha is now blended into the pixels, and a 24-bit picture has no index that could
  // be transparent.
  flat.info_.alphaPaletteEnabled = false;
  flat.info_.transIndex = -1;
  Transfer(flat);
}

void CRasterImage::AlphaPaletteClear() {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return;
  for (unsigned long i = 0; i < head_.clrUsed; ++i) palette[i].reserved = 0;
}

// Judges by the entries alone, whether or not palette alpha is enabled. A palette whose fourth
// bytes are all 0 counts as having none.
bool CRasterImage::HasAlphaPalette() const {
  RgbQuad* palette = GetPalette();
  if (palette == nullptr) return false;
  for (unsigned long i = 0; i < head_.clrUsed; ++i) {
    if (palette[i].reserved != 0) return true;
  }
  return false;
}
