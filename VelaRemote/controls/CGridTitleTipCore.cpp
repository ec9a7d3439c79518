#include "CGridTitleTipCore.h"

CGridTitleTipCore::Placement CGridTitleTipCore::Plan(const GridRect& title, const std::wstring& cellText, int textWidth,
                                                     int xOffset) {
  Placement placement;
  if (title.IsEmpty()) return placement;
  const int height = title.bottom - title.top + 1;
  const int width = textWidth + 2 * xOffset;
  const int left = title.left + xOffset;
  // Only text that reaches past the cell's right edge gets a tip.
  if (left + width <= title.right + 1) return placement;
  placement.window = {left, title.top, left + width, title.top + height};
  placement.text = TipText(cellText);
  return placement;
}

bool CGridTitleTipCore::IsDoubleClick(long timeMs) {
  const bool doubleClick = lastClickMs_ >= 0 && timeMs - lastClickMs_ <= doubleClickMs_;
  // A third press starts over rather than making a second double click.
  lastClickMs_ = doubleClick ? -1 : timeMs;
  return doubleClick;
}
