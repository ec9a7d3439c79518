#include "HintPlace.h"

#include <algorithm>

namespace {

// Below and to the right of the pointer, clear of the cursor's arrow.
constexpr int kRightOfPointer = 10;
constexpr int kBelowPointer = 20;
constexpr int kAbovePointer = 4;

}  // namespace

ShapePoint HintPlace(ShapePoint pointer, int width, int height, const ShapeRect& shown) {
  int x = std::min(pointer.x + kRightOfPointer, shown.right - width);
  int y = pointer.y + kBelowPointer;
  if (y + height > shown.bottom) y = pointer.y - kAbovePointer - height;
  x = std::max(x, shown.left);
  y = std::max(y, shown.top);
  return {x, y};
}
