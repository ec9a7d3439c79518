// What the title tip of a grid decides, apart from its window: whether a
// cell's text needs a tip at all, where the tip goes and how large it is, the
// part of the grid over which it stays, and whether a press on it is the
// second half of a double click.
#pragma once

#include <string>

#include "CGridTypes.h"

class CGridTitleTipCore {
 public:
  explicit CGridTitleTipCore(long doubleClickMs) : doubleClickMs_(doubleClickMs) {}

  struct Placement {
    // The tip's window, in the grid's client coordinates.
    GridRect window;
    // The text shown, from the tip's top-left corner: the cell's with a blank
    // on either side, the first one where the cell has its margin.
    std::wstring text;
  };
  // The text shown for a cell's text.
  static std::wstring TipText(const std::wstring& cellText) { return L" " + cellText + L" "; }
  // The tip for a title rectangle (a cell's text area; right and bottom are
  // its last pixels) whose TipText needs `textWidth` pixels in the tip's
  // font: none (an empty window) when the text fits, so only cut text gets a tip.
  static Placement Plan(const GridRect& title, const std::wstring& cellText, int textWidth, int xOffset);

  // The tip stays while the pointer is over `hover` (the cell; right and
  // bottom its last pixels, in grid coordinates) and its edges.
  void SetHover(const GridRect& hover) { hover_ = {hover.left, hover.top, hover.right + 2, hover.bottom + 2}; }
  bool KeepsTipAt(GridPoint gridPoint) const { return hover_.Contains(gridPoint); }

  // A left press at `timeMs`: whether it follows the previous one closely
  // enough to make a double click.
  bool IsDoubleClick(long timeMs);

 private:
  long doubleClickMs_;
  GridRect hover_;
  long lastClickMs_ = -1;
};
