// Transforms of CRasterImage that change depth, size by cutting, orientation or
// colours. Each builds a new image and takes it over at the end, so that a
// failure leaves the image untouched.
#include "RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Converts pictures between depths, cuts and turns them, and changes their colours. Work that
// needs a second image gets it from NewResult, fills it from this one and ends with TakeResult; a
// return before that leaves this image as it was. CopyPlanesTo serves results of unchanged size,
// while Crop, Turn and Rotate map the alpha plane along with the pixels. KeepTransparency must
// follow the setting of the result's palette, because it searches that palette. Flip, Mirror and
// Negative work in place instead.
std::uint8_t Luminance(const RgbQuad& color) {
  return static_cast<std::uint8_t>((color.red * 30 + color.green * 59 + color.blue * 11) / 100);
}

std::uint8_t ClampByte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Error diffusion over the rows of a picture, from the bottom row up. Two rows
// of working components (the row being converted and the next one up) receive
// what each converted pixel could not show; working here, not in the source
// picture, keeps the source intact, and every spread stops at the picture's
// edges. `load(x, y, components)` gives a source pixel's components;
// `convert(x, y, components, error)` writes the pixel from its working
// components, clamped to 0-255, and leaves what it could not show in `error`;
// `spread` holds the sixteenths that go to the pixel to the right and to the
// pixels up-left, up and up-right. `stopped(y)` is asked before each row.
template <int Channels, class Load, class Convert, class Stopped>
bool DiffuseRows(long width, long height, const int (&spread)[4], Load load, Convert convert, Stopped stopped) {
  // Components are ints because errors are signed and sums can leave the byte range before they
  // are clamped.
  std::vector<int> current(static_cast<std::size_t>(width) * Channels), next(current.size());
  auto fill = [&](std::vector<int>& row, long y) {
    for (long x = 0; x < width; ++x) load(x, y, &row[static_cast<std::size_t>(x) * Channels]);
  };
  auto add = [](int* target, const int* error, int share) {
    // The division drops the fraction towards zero, and clamping after each addition keeps a run
    // of errors from building up beyond black or white. Part of an error can be lost in both ways.
    for (int c = 0; c < Channels; ++c) target[c] = std::clamp(target[c] + error[c] * share / 16, 0, 255);
  };
  fill(current, 0);
  // The next row has to hold its source values before the first pixel is converted, since errors
  // are added on top of them.
  if (height > 1) fill(next, 1);
  for (long y = 0; y < height; ++y) {
    if (stopped(y)) return false;
    bool nextExists = y + 1 < height;
    for (long x = 0; x < width; ++x) {
      int* here = &current[static_cast<std::size_t>(x) * Channels];
      int error[Channels];
      convert(x, y, here, error);
      if (x + 1 < width) add(here + Channels, error, spread[0]);
      if (!nextExists) continue;
      int* above = &next[static_cast<std::size_t>(x) * Channels];
      if (x > 0) add(above - Channels, error, spread[1]);
      add(above, error, spread[2]);
      if (x + 1 < width) add(above + Channels, error, spread[3]);
    }
    // The row that has gathered errors becomes the current one, and the finished row's buffer is
    // refilled from the source two rows up. Filling before the swap would wipe out the gathered
    // errors.
    std::swap(current, next);
    if (y + 2 < height) fill(next, y + 2);
  }
  return true;
}

}  // namespace

// Prepares an image of the given size and depth with this one's settings, resolution and as many
// palette entries as both can hold. Going from 8 to 4 bits keeps the first 16 entries; callers
// that want other colours overwrite them afterwards. On false the result is to be dropped.
bool CRasterImage::NewResult(CRasterImage& result, long width, long height, unsigned long bpp) const {
  result.CopyInfo(*this);
  if (result.Create(width, height, static_cast<long>(bpp), info_.type) == nullptr) return false;
  result.head_.xPelsPerMeter = head_.xPelsPerMeter;
  result.head_.yPelsPerMeter = head_.yPelsPerMeter;
  // The header exists twice, in head_ and at the start of the block, so the resolution set above
  // has to be written to the block as well.
  std::memcpy(result.dib_, &result.head_, sizeof(result.head_));
  RgbQuad* palette = result.GetPalette();
  if (palette != nullptr && GetPalette() != nullptr) {
    std::memcpy(palette, GetPalette(), std::min(result.GetPaletteSize(), GetPaletteSize()));
  }
  return true;
}

// The planes are taken over without any remapping, so the result must have the same width and
// height. The selection box travels with its plane, as it describes what that plane holds.
bool CRasterImage::CopyPlanesTo(CRasterImage& result) const {
  if (selection_ != nullptr) {
    if ((result.selection_ = result.NewPlane(selection_)) == nullptr) return false;
    result.info_.selectionBox = info_.selectionBox;
  }
  return alpha_ == nullptr || (result.alpha_ = result.NewPlane(alpha_)) != nullptr;
}

// With another image as out, this one stays unchanged and out receives the result; with null or
// this image itself, the result replaces the picture here.
void CRasterImage::TakeResult(CRasterImage& result, CRasterImage* out) {
  if (out != nullptr && out != this) {
    out->Transfer(result);
  } else {
    Transfer(result);
  }
}

bool CRasterImage::Stopped(long row, long rows) {
  // Widened before the multiplication, since row * 100 can overflow where long has 32 bits. Row
  // 150 of 200 reports 75; with rows counted from 0, 100 is not reached here. The number of rows
  // must not be zero.
  SetProgress(static_cast<long>(static_cast<long long>(row) * 100 / rows));
  return GetEscape() != 0;
}

void CRasterImage::KeepTransparency(CRasterImage& result) const {
  if (!IsTransparent()) return;
  RgbQuad key = GetTransColor();
  if (result.IsIndexed()) {
    // The palette may lack the exact key colour, so the nearest entry stands for it. Other colours
    // that map to that entry then share the transparent index.
    result.info_.transIndex = result.GetNearestIndex(key);
  } else {
    key.reserved = 0;  // 24-bit pixels have no fourth byte to match
    result.info_.transColor = key;
  }
}

// Lowers the depth to 1, 4 or 8 bits, giving each pixel the nearest colour of the supplied palette
// or of a standard one. The present depth counts as success without any work, even at 24 bits,
// because that test comes before the list of depths. A refused depth, failed allocation or stop
// request returns false before the picture is replaced.
bool CRasterImage::DecreaseBpp(unsigned long bpp, bool errorDiffusion, const RgbQuad* palette) {
  if (dib_ == nullptr || head_.bitCount < bpp) return false;
  if (head_.bitCount == bpp) return true;
  if (bpp != 1 && bpp != 4 && bpp != 8) return false;
  const long width = head_.width, height = head_.height;
  CRasterImage result;
  if (!NewResult(result, width, height, bpp)) return false;
  if (palette != nullptr) {
    // Reads as many entries as the result's clrUsed, so the caller's array must be at least that
    // long.
    result.SetPalette(palette, result.head_.clrUsed);
  } else if (bpp == 1) {
    result.SetPaletteIndex(0, RgbQuad{0, 0, 0, 0});
    result.SetPaletteIndex(1, RgbQuad{255, 255, 255, 0});
  } else {
    result.SetStdPalette();
  }
  // A palette made here has no alpha in its fourth bytes.
  if (palette == nullptr) result.info_.alphaPaletteEnabled = false;
  if (!CopyPlanesTo(result)) return false;
  KeepTransparency(result);

  if (!errorDiffusion) {
    for (long y = 0; y < height; ++y) {
      if (Stopped(y, height)) return false;
      for (long x = 0; x < width; ++x) result.SetPixelColor(x, y, GetPixelColor(x, y));
    }
    TakeResult(result);
    return true;
  }

  auto load = [this](long x, long y, int* components) {
    RgbQuad color = GetPixelColor(x, y);
    components[0] = color.blue;
    components[1] = color.green;
    components[2] = color.red;
  };
  // Writes the pixel and reads it back to learn which palette colour was chosen; the difference is
  // the error to spread. With black and white, a grey of 100 shows black and leaves 100 in each
  // component.
  auto convert = [&result](long x, long y, const int* wanted, int* error) {
    RgbQuad color{ClampByte(wanted[0]), ClampByte(wanted[1]), ClampByte(wanted[2]), 0};
    result.SetPixelColor(x, y, color);
    RgbQuad shown = result.GetPixelColor(x, y);
    error[0] = color.blue - shown.blue;
    error[1] = color.green - shown.green;
    error[2] = color.red - shown.red;
  };
  // These shares add up to 14 sixteenths, so an eighth of the error is not passed on. An error of
  // 100 sends 43 right, 12 up-left, 25 up and 6 up-right.
  static constexpr int kSpread[4] = {7, 2, 4, 1};
  if (!DiffuseRows<3>(width, height, kSpread, load, convert, [this, height](long y) { return Stopped(y, height); })) {
    return false;
  }
  TakeResult(result);
  return true;
}

// Raises the depth to 4, 8 or 24 bits without changing a colour. Between indexed depths the old
// entries keep their places, so pixels and the transparent index carry over as numbers. At 24 bits
// each pixel is looked up in the palette, and transparency has to become a colour.
bool CRasterImage::IncreaseBpp(unsigned long bpp) {
  if (dib_ == nullptr || bpp < head_.bitCount) return false;
  if (bpp == head_.bitCount) return true;
  if (bpp != 4 && bpp != 8 && bpp != 24) return false;
  const long width = head_.width, height = head_.height;
  CRasterImage result;
  if (!NewResult(result, width, height, bpp)) return false;  // keeps the palette's entries
  if (!CopyPlanesTo(result)) return false;
  if (bpp == 24) {
    KeepTransparency(result);
    result.info_.alphaPaletteEnabled = false;
  }
  for (long y = 0; y < height; ++y) {
    if (Stopped(y, height)) return false;
    if (bpp == 24) {
      std::uint8_t* pixel = result.RowPointer(y);
      for (long x = 0; x < width; ++x, pixel += 3) {
        RgbQuad color = GetPixelColor(x, y);
        pixel[0] = color.blue;
        pixel[1] = color.green;
        pixel[2] = color.red;
      }
    } else {
      for (long x = 0; x < width; ++x) result.SetPixelIndex(x, y, GetPixelIndex(x, y));
    }
  }
  TakeResult(result);
  return true;
}

bool CRasterImage::Crop(const ImageRect& rect, CRasterImage* out) {
  return Crop(rect.left, rect.top, rect.right, rect.bottom, out);
}

// Edges may come in either order and may lie outside the picture, as they are clamped first. A
// rectangle that has no area left after that returns false.
bool CRasterImage::Crop(long left, long top, long right, long bottom, CRasterImage* out) {
  if (dib_ == nullptr) return false;
  const long width = head_.width, height = head_.height;
  left = std::clamp(left, 0L, width);
  right = std::clamp(right, 0L, width);
  top = std::clamp(top, 0L, height);
  bottom = std::clamp(bottom, 0L, height);
  if (left == right || top == bottom) return false;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const long newWidth = right - left, newHeight = bottom - top;
  // With a height of 100, top 10 and bottom 30 give 20 rows starting at row 70, so the result's
  // highest row is row 89, the eleventh from the top.
  const long firstRow = height - bottom;  // rows of the image count from the bottom

  CRasterImage result;
  if (!NewResult(result, newWidth, newHeight, head_.bitCount)) return false;
  // The alpha plane is cut with the pixels: it is part of what the picture shows.
  if (alpha_ != nullptr) {
    if ((result.alpha_ = result.NewPlane()) == nullptr) return false;
    for (long y = 0; y < newHeight; ++y) {
      std::memcpy(result.alpha_ + static_cast<std::size_t>(y) * newWidth, AlphaGetPointer(left, firstRow + y),
                  static_cast<std::size_t>(newWidth));
    }
  }
  for (long y = 0; y < newHeight; ++y) {
    // Pixels of 8 or 24 bits begin on a byte, so a row is copied as one run. Smaller ones may
    // start in the middle of a byte and have to be moved one at a time.
    if (head_.bitCount >= 8) {
      std::size_t bytesPerPixel = head_.bitCount / 8;
      std::memcpy(result.RowPointer(y), RowPointer(firstRow + y) + left * bytesPerPixel, newWidth * bytesPerPixel);
    } else {
      for (long x = 0; x < newWidth; ++x) result.SetPixelIndex(x, y, GetPixelIndex(left + x, firstRow + y));
    }
  }
  TakeResult(result, out);
  return true;
}

// Quarter and half turns move every pixel to a place computed exactly; `source`
// gives for a pixel of the result the pixel of this image it shows.
template <class SourceOf>
bool CRasterImage::Turn(long newWidth, long newHeight, SourceOf source, CRasterImage* out) {
  // Callers read width and height before this test, and an image without a bitmap is turned away
  // here.
  if (dib_ == nullptr) return false;
  CRasterImage result;
  if (!NewResult(result, newWidth, newHeight, head_.bitCount)) return false;
  if (alpha_ != nullptr && (result.alpha_ = result.NewPlane()) == nullptr) return false;
  // The division gives 0 for 1 and 4 bits, which selects the path by index below.
  const std::size_t bytesPerPixel = head_.bitCount / 8;
  for (long y = 0; y < newHeight; ++y) {
    std::uint8_t* row = result.RowPointer(y);
    for (long x = 0; x < newWidth; ++x) {
      auto [sx, sy] = source(x, y);
      if (bytesPerPixel != 0) {
        std::memcpy(row + x * bytesPerPixel, RowPointer(sy) + sx * bytesPerPixel, bytesPerPixel);
      } else {
        result.SetPixelIndex(x, y, GetPixelIndex(sx, sy));
      }
      if (alpha_ != nullptr) result.alpha_[static_cast<std::size_t>(y) * newWidth + x] = *AlphaGetPointer(sx, sy);
    }
  }
  TakeResult(result, out);
  return true;
}

// Rows count from the bottom: x runs right, y runs up.
bool CRasterImage::RotateRight(CRasterImage* out) {
  const long width = head_.width;
  // In a picture 4 wide and 3 high, the result's bottom left pixel (0, 0) shows source (3, 0), the
  // bottom right one, as a clockwise turn requires.
  return Turn(head_.height, width, [width](long x, long y) { return std::pair{width - 1 - y, x}; }, out);
}

bool CRasterImage::RotateLeft(CRasterImage* out) {
  const long height = head_.height;
  // The same 4 by 3 picture now shows source (0, 2), its top left pixel, at the bottom left.
  return Turn(height, head_.width, [height](long x, long y) { return std::pair{y, height - 1 - x}; }, out);
}

bool CRasterImage::Rotate180(CRasterImage* out) {
  const long width = head_.width, height = head_.height;
  return Turn(width, height, [width, height](long x, long y) { return std::pair{width - 1 - x, height - 1 - y}; },
              out);
}

// Turns by any finite angle in degrees, clockwise when positive, and enlarges the picture to hold
// all corners. Going from each result pixel back to a source pixel leaves no holes, which moving
// source pixels forward could. The nearest pixel is taken without blending, so indexed pictures
// need no new colours.
bool CRasterImage::Rotate(float angle, CRasterImage* out) {
  if (dib_ == nullptr || !std::isfinite(angle)) return false;
  const long width = head_.width, height = head_.height;
  // Whole turns are removed first, so a huge angle does not reach the sine and cosine.
  const double radians = std::fmod(static_cast<double>(angle), 360.0) * std::numbers::pi / 180.0;
  const double cosine = std::cos(radians), sine = std::sin(radians);
  // The box around the turned rectangle: 100 by 50 at 30 degrees needs 86.6 + 25 by 50 + 43.3,
  // which rounds to 112 by 93.
  const double newWidthExact = std::fabs(width * cosine) + std::fabs(height * sine);
  const double newHeightExact = std::fabs(width * sine) + std::fabs(height * cosine);
  // Rounded, so that a quarter turn keeps the exact size despite the sine's error.
  const long newWidth = std::max(1L, std::lround(newWidthExact));
  const long newHeight = std::max(1L, std::lround(newHeightExact));

  CRasterImage result;
  if (!NewResult(result, newWidth, newHeight, head_.bitCount)) return false;
  if (alpha_ != nullptr && (result.alpha_ = result.NewPlane()) == nullptr) return false;  // transparent corners
  // Result pixels that no source pixel covers take the transparent index or, at 24 bits,
  // transColor, whether or not transparency is in use.
  const std::uint8_t outsideIndex = info_.transIndex >= 0 ? static_cast<std::uint8_t>(info_.transIndex) : 0;
  const RgbQuad outsideColor = info_.transColor;
  // Each pixel of the result shows the source pixel under its centre, turned
  // back about the centres of both pictures (x right, y up, so a clockwise turn
  // as seen is undone by turning anticlockwise).
  for (long y = 0; y < newHeight; ++y) {
    const double v = y + 0.5 - newHeight / 2.0;
    std::uint8_t* row = result.RowPointer(y);
    for (long x = 0; x < newWidth; ++x) {
      const double u = x + 0.5 - newWidth / 2.0;
      const double sourceX = width / 2.0 + u * cosine - v * sine;
      const double sourceY = height / 2.0 + u * sine + v * cosine;
      const long sx = static_cast<long>(std::floor(sourceX));
      const long sy = static_cast<long>(std::floor(sourceY));
      const bool inside = sourceX >= 0 && sourceY >= 0 && sx < width && sy < height;
      if (head_.bitCount == 24) {
        std::uint8_t* pixel = row + x * 3;
        if (inside) {
          std::memcpy(pixel, RowPointer(sy) + sx * 3, 3);
        } else {
          pixel[0] = outsideColor.blue;
          pixel[1] = outsideColor.green;
          pixel[2] = outsideColor.red;
        }
      } else {
        result.SetPixelIndex(x, y, inside ? GetPixelIndex(sx, sy) : outsideIndex);
      }
      if (alpha_ != nullptr && inside) {
        result.alpha_[static_cast<std::size_t>(y) * newWidth + x] = *AlphaGetPointer(sx, sy);
      }
    }
  }
  TakeResult(result, out);
  return true;
}

// Exchanges rows from the outside in, using one spare row; with an odd height the middle row stays
// where it is. Whole rows of effWidth bytes are moved, so the depth does not matter.
bool CRasterImage::Flip() {
  if (dib_ == nullptr) return false;
  std::vector<std::uint8_t> swap;
  try {
    swap.resize(info_.effWidth);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The alpha plane goes before the pixels because this step can fail, and at this point no pixel
  // row has moved.
  if (alpha_ != nullptr && !AlphaFlip()) return false;
  for (long bottom = 0, top = head_.height - 1; bottom < top; ++bottom, --top) {
    std::memcpy(swap.data(), RowPointer(bottom), info_.effWidth);
    std::memcpy(RowPointer(bottom), RowPointer(top), info_.effWidth);
    std::memcpy(RowPointer(top), swap.data(), info_.effWidth);
  }
  return true;
}

bool CRasterImage::Mirror() {
  if (dib_ == nullptr) return false;
  const long width = head_.width;
  for (long y = 0; y < head_.height; ++y) {
    std::uint8_t* row = RowPointer(y);
    for (long left = 0, right = width - 1; left < right; ++left, --right) {
      switch (head_.bitCount) {
        case 24: std::swap_ranges(row + left * 3, row + left * 3 + 3, row + right * 3); break;
        case 8: std::swap(row[left], row[right]); break;
        default: {
          // Held back because the next line overwrites the left pixel. Going through the index
          // methods also spares the other pixels in the same byte.
          std::uint8_t index = GetPixelIndex(left, y);
          SetPixelIndex(left, y, GetPixelIndex(right, y));
          SetPixelIndex(right, y, index);
        }
      }
    }
  }
  if (alpha_ != nullptr) AlphaMirror();
  return true;
}

// Makes an 8-bit picture whose palette is the ramp 0 to 255, so each pixel's index is its grey
// level. Pure red becomes 255 x 30 / 100 = 76.
bool CRasterImage::GrayScale() {
  if (dib_ == nullptr) return false;
  const long width = head_.width, height = head_.height;
  CRasterImage result;
  if (!NewResult(result, width, height, 8)) return false;
  result.SetGrayPalette();
  result.info_.alphaPaletteEnabled = false;
  if (!CopyPlanesTo(result)) return false;
  // In the ramp a level is its own index, so the brightness of the old key colour serves directly
  // as the new transparent index.
  if (IsTransparent()) result.info_.transIndex = Luminance(GetTransColor());
  std::uint8_t levels[256] = {};
  // Brightness is worked out once for each palette entry, and indexed pixels then need only a
  // lookup.
  for (unsigned long i = 0; i < head_.clrUsed; ++i) levels[i] = Luminance(GetPaletteColor(static_cast<long>(i)));
  for (long y = 0; y < height; ++y) {
    std::uint8_t* row = result.RowPointer(y);
    if (head_.bitCount == 24) {
      const std::uint8_t* pixel = RowPointer(y);
      for (long x = 0; x < width; ++x, pixel += 3) row[x] = Luminance(RgbQuad{pixel[0], pixel[1], pixel[2], 0});
    } else {
      for (long x = 0; x < width; ++x) row[x] = levels[GetPixelIndex(x, y)];
    }
  }
  TakeResult(result);
  return true;
}

bool CRasterImage::Negative() {
  if (dib_ == nullptr) return false;
  const long width = head_.width, height = head_.height;
  if (head_.bitCount == 24) {
    for (long y = 0; y < height; ++y) {
      std::uint8_t* pixel = RowPointer(y);
      for (long x = 0; x < width; ++x, pixel += 3) {
        if (!IsInsideSelection(x, y)) continue;
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(255 - pixel[c]);
      }
    }
    RgbQuad& key = info_.transColor;
    // The key colour is inverted with the pixels, so a pixel that matched it and was inverted
    // still matches.
    key = RgbQuad{static_cast<std::uint8_t>(255 - key.blue), static_cast<std::uint8_t>(255 - key.green),
                  static_cast<std::uint8_t>(255 - key.red), key.reserved};
    return true;
  }
  // Entries are shared by all pixels that use them, so inverting a colour palette affects the
  // whole picture, not just the selection. The transparent index stays valid because no entry
  // moves.
  if (!IsGrayScale()) {
    RgbQuad* palette = GetPalette();
    for (unsigned long i = 0; i < head_.clrUsed; ++i) {
      palette[i].blue = static_cast<std::uint8_t>(255 - palette[i].blue);
      palette[i].green = static_cast<std::uint8_t>(255 - palette[i].green);
      palette[i].red = static_cast<std::uint8_t>(255 - palette[i].red);
    }
    return true;
  }
  // A grey ramp stays a ramp: the pixels move to the opposite end of it.
  const auto last = static_cast<std::uint8_t>(head_.clrUsed - 1);
  // Only the indices change, which lets the selection limit the effect: with 256 entries, 40
  // becomes 215. The new index cannot leave the palette, as an index from 0 to last maps into the
  // same range.
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      if (IsInsideSelection(x, y)) SetPixelIndex(x, y, static_cast<std::uint8_t>(last - GetPixelIndex(x, y)));
    }
  }
  return true;
}

// Reduces the picture to black and white by brightness: method 1 compares with a fixed pattern,
// and any other value spreads errors. The pattern treats each pixel by itself, while error
// spreading depends on the pixels already done.
bool CRasterImage::Dither(long method) {
  if (dib_ == nullptr) return false;
  const long width = head_.width, height = head_.height;
  CRasterImage result;
  if (!NewResult(result, width, height, 1)) return false;
  result.SetPaletteIndex(0, RgbQuad{0, 0, 0, 0});
  result.SetPaletteIndex(1, RgbQuad{255, 255, 255, 0});
  result.info_.alphaPaletteEnabled = false;
  if (!CopyPlanesTo(result)) return false;
  KeepTransparency(result);
  auto level = [this](long x, long y) { return Luminance(GetPixelColor(x, y)); };

  if (method == 1) {
    // A Bayer matrix: sixteen thresholds spread evenly over 0-255.
    static constexpr std::uint8_t kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (long y = 0; y < height; ++y) {
      for (long x = 0; x < width; ++x) {
        // Thresholds run from 8 to 248 in steps of 16, and the pattern repeats every four pixels
        // both ways. A flat level of 128 exceeds eight of the sixteen, so half the pixels turn
        // white; levels up to 8 stay black and those from 249 are all white.
        int threshold = kOrder[y & 3][x & 3] * 16 + 8;
        result.SetPixelIndex(x, y, level(x, y) > threshold ? 1 : 0);
      }
    }
    TakeResult(result);
    return true;
  }

  // A level of 129 or more shows white; what it lacks or exceeds goes on.
  auto convert = [&result](long x, long y, const int* grey, int* error) {
    // A grey of 200 shows white and leaves -55, which darkens the pixel to the right by 24; a grey
    // of 100 shows black and brightens it by 43.
    bool white = *grey >= 129;
    result.SetPixelIndex(x, y, white ? 1 : 0);
    *error = white ? *grey - 255 : *grey;
  };
  // These shares add up to sixteen, so the whole error is handed on apart from rounding, clamping
  // and the picture's edges.
  static constexpr int kSpread[4] = {7, 3, 5, 1};
  // The stop callback always answers false, so the run goes to the end and its return value needs
  // no test.
  DiffuseRows<1>(width, height, kSpread, [&level](long x, long y, int* grey) { *grey = level(x, y); }, convert,
                 [](long) { return false; });
  TakeResult(result);
  return true;
}
