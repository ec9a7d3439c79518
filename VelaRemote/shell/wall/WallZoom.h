// The zoom of a wall drawing: screen pixels per wall unit, a float, as the
// views keep it. Products and quotients are taken in single precision, so that
// a zoom read as 0.35 scales 1920 to 672 (0.35f x 1920 rounds to 672.0f) as
// the views always did.
#pragma once

#include <cmath>

// [value x zoom]: rounded to the nearest integer (halves away from zero).
inline int ZoomRound(int value, float zoom) { return static_cast<int>(std::lround(static_cast<float>(value) * zoom)); }

// value x zoom with the fraction dropped.
inline int ZoomTrunc(int value, float zoom) { return static_cast<int>(static_cast<float>(value) * zoom); }

// [pixels / zoom]: back from the view to wall units; 0 for a zoom that is not positive.
inline int Unzoom(int pixels, float zoom) {
  return zoom > 0.0f ? static_cast<int>(std::lround(static_cast<float>(pixels) / zoom)) : 0;
}
