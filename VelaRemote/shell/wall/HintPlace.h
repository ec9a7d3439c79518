// Where the hint over a window's title-bar button goes: below and to the
// right of the pointer, moved as far as it must to lie whole in the part of
// the drawing the operator sees (a button near the view's right edge kept
// its hint cut there), and above the pointer where there is no room below.
#pragma once

#include "ShapeGeometry.h"

// The hint's top-left corner for a hint of `width` x `height` pixels, the
// pointer at `pointer`, and `shown` the part of the view in sight (all in the
// view's client pixels). A hint larger than `shown` keeps to its left and top.
ShapePoint HintPlace(ShapePoint pointer, int width, int height, const ShapeRect& shown);
