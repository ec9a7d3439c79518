// Bilinear scaling of 32-bit pictures in 16.16 fixed point, each of the four
// bytes of a pixel interpolated on its own: the wall view brings a decoded
// video frame to the size of its drawing with it before laying the drawing
// over it.
//
// A sample that would need a pixel from outside the source takes the nearest
// pixel inside instead, with alpha 0, so that the picture's outer ring fades
// in alpha rather than reading past the rows.
#pragma once

#include <cstdint>
#include <vector>

// A picture in memory: `stride` bytes from one row start to the next, pixels
// of four bytes (B, G, R, A).
struct FramePicture {
  std::uint8_t* bits = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

// The largest side the fixed-point positions hold.
inline constexpr int kMaxScaledSide = 32767;

// Fills `target` from `source` (read only). Nothing happens when a size is 0
// or above kMaxScaledSide; equal sizes copy the rows.
void ScaleFrame(const FramePicture& target, const FramePicture& source);

// The picture as it will be shown in a `width` × `height` area, fitted to its
// proportions: `source` itself when it is no larger than that, otherwise
// scaled down into `buffer` (kept by the caller between frames), rows
// without padding. Handing the drawing a picture of its size on the screen
// spares uploading and sampling a full frame, which a software rasterizer
// pays for by the pixel.
FramePicture ScaleDownToFit(const FramePicture& source, int width, int height, std::vector<std::uint8_t>& buffer);
