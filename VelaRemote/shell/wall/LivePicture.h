// The live wall picture with the drawing view's drawing laid over it. The
// drawing's black (judged on red, green and blue alone) is transparent, so the
// video shows wherever the view drew nothing; what it did draw (the windows'
// frames and titles, the wall's outline, bezels, the selected sub-cell, the
// clock) covers the video.
#pragma once

#include <cstdint>
#include <vector>

#include "VideoPlayer.h"

// The view's drawing: rows of R, G, B bytes, tightly packed.
struct DrawingPixels {
  const std::uint8_t* rgb = nullptr;
  int width = 0;
  int height = 0;
};

// Fills `out` with B, G, R, A rows (alpha 255) at the drawing's size: the
// frame scaled to that size, the drawing's pixels that are not black over it.
// Without a frame (bits null) the drawing alone, black included.
void ComposeLivePicture(const DrawingPixels& drawing, const VideoFrame& frame, std::vector<std::uint8_t>& out);
