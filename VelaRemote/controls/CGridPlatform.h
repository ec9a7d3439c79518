// What a grid reads from the desktop it runs on: system colours, the message
// font, a screen to measure text on, the wheel setting, the drag threshold and
// the scroll-bar thickness. The program passes the wx one; tests pass fixed
// values, so nothing the grid computes depends on the machine.
#pragma once

#include "CGridCanvas.h"
#include "CGridTypes.h"

class CGridPlatform {
 public:
  virtual ~CGridPlatform() = default;
  virtual GridColour SysColour(GridSysColour which) const = 0;
  virtual GridFont MessageFont() const = 0;
  // A screen to measure on outside painting; null when there is none.
  virtual CGridMeasurer* ScreenMeasurer() = 0;
  // Lines per wheel notch; -1 means a page per notch.
  virtual int WheelScrollLines() const = 0;
  // How far the pointer must move with the button held before it drags.
  virtual GridSize DragThreshold() const = 0;
  // Width of a vertical scroll bar (cx) and height of a horizontal one (cy).
  virtual GridSize ScrollBarSize() const = 0;
};
