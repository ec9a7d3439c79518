// The desktop as wxWidgets reports it: system colours and the GUI font from
// wxSystemSettings, a memory device to measure text on, the drag threshold
// and the scroll-bar thickness. One for the process; user-interface thread only.
#pragma once

#include <wx/dcmemory.h>

#include <memory>

#include "CGridCanvasWx.h"
#include "CGridPlatform.h"

class CGridPlatformWx : public CGridPlatform {
 public:
  GridColour SysColour(GridSysColour which) const override;
  GridFont MessageFont() const override;
  CGridMeasurer* ScreenMeasurer() override;
  // wxWidgets reports three lines a notch on this platform.
  int WheelScrollLines() const override { return 3; }
  GridSize DragThreshold() const override;
  GridSize ScrollBarSize() const override;

 private:
  wxBitmap bitmap_;
  std::unique_ptr<wxMemoryDC> dc_;
  std::unique_ptr<CGridMeasurerWx> measurer_;
};

CGridPlatformWx& TheGridPlatformWx();
