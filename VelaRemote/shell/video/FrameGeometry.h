// Where a video frame goes: its aspect fit in a target rectangle, the size a
// picture too large for a frame buffer is decoded at, the tile of the
// controller's preview mosaic that a preview shows, cutting that tile out of a
// frame in place, and the corners of a frame turned by quarter turns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct FrameRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const FrameRect&) const = default;
};

struct FrameSize {
  int width = 0;
  int height = 0;
  bool operator==(const FrameSize&) const = default;
};

// The largest rectangle of the source's proportions inside `target`, centred
// across the side it does not fill (halves rounded down). A source without
// area gives the target itself.
FrameRect FitRect(const FrameRect& target, int sourceWidth, int sourceHeight);

// The picture itself when it has at most `maxPixels` pixels; otherwise the
// largest size of (nearly) its proportions that does.
FrameSize FitPixelCount(FrameSize picture, std::size_t maxPixels);

// The picture itself when it fits in `bounds`, or when `bounds` has no area;
// otherwise the largest size of its proportions that fits (FitRect's).
FrameSize ShrinkToFit(FrameSize picture, FrameSize bounds);

// The part of the frame that a preview shows: x, y, width, height in pixels.
struct FrameCrop {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FrameCrop&) const = default;
};

// The controller's preview mosaic holds 4 × 4 sources: tile 0 to 15 is a
// quarter of the frame each way, counted along the rows; any other tile is
// the whole frame.
FrameCrop TileCrop(int tile, FrameSize frame);

// Moves the crop's rows to the start of the frame's buffer, packed (crop
// width × 4 bytes each), and answers the size of what is left there. The crop
// is first limited to the frame. Rows only move towards the start, so this
// works in place.
FrameSize CropFrameInPlace(std::uint8_t* frame, FrameSize frameSize, FrameCrop crop);

// Where the four corners of a frame, turned by `rotation` quarter turns
// clockwise (an index outside 0-3 counts as 0), lie in the unturned frame:
// top-left, top-right, bottom-right, bottom-left of the turned picture, as
// fractions of the frame's width and height.
struct FramePoint {
  float x = 0;
  float y = 0;
  bool operator==(const FramePoint&) const = default;
};
std::array<FramePoint, 4> RotatedCorners(int rotation);

// The size of a w × h frame turned by `rotation` quarter turns.
FrameSize RotatedSize(FrameSize frame, int rotation);
