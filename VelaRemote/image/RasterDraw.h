// What Draw, Draw2 and Stretch put on a device, computed without one. The
// device hands over the pixels of the part that a drawing can touch (a canvas),
// the picture is painted into them, and the device shows them again; the
// drawing layer that talks to a real device (image/wx) only moves pixels.
#pragma once

#include "RasterImage.h"

#include <cstddef>
#include <cstdint>

// Device pixels, 4 bytes each (blue, green, red, a fourth byte), top row first.
struct RasterCanvas {
  std::uint8_t* pixels;
  std::ptrdiff_t stride;  // bytes from one row to the next
  ImageRect area;         // the device pixels held: left, top, right, bottom (exclusive)
};

enum class RasterDrawMode {
  kDraw,     // Draw: Draw's own nearest-pixel rule, alpha plane, alpha palette, transparent colour
  kDraw2,    // Draw2: stretched; pixels of the transparent colour are left out
  kStretch,  // Stretch: stretched, every pixel opaque
};

enum class RasterBlend {
  // The canvas holds what the device shows: the picture is blended over it and
  // the device takes the canvas back as it is.
  kOverCanvas,
  // The device cannot be read: each pixel gets the picture's colour and, in
  // the fourth byte, its opacity, for the device to compose.
  kCoverage,
};

// The device rectangle (right and bottom exclusive) of x, y, width, height;
// false for an empty size or one that device coordinates cannot hold.
bool RasterDestination(long x, long y, long width, long height, ImageRect* destination);

// The device rectangle that Draw and Draw2 fill
// for (x, y, width, height), a negative width or height standing for the
// image's own. False where they draw nothing and answer 0: no image, an empty
// size, a disabled image.
bool RasterDrawPlacement(const CRasterImage& image, long x, long y, long width, long height,
                         ImageRect* destination);

// Without a transparent index, an alpha plane or an alpha palette, Draw copies
// the picture and never needs the device's pixels.
bool IsPlainForDraw(const CRasterImage& image);

// Paints the image, placed at `destination`, into the part of the canvas that
// the destination covers.
void RenderRaster(const CRasterImage& image, RasterDrawMode mode, const ImageRect& destination,
                  RasterCanvas& canvas, RasterBlend blend);
