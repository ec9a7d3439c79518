/*
 * Answers the grid's questions about the desktop by asking wxSystemSettings at each call. Only the
 * measurer is kept: it is built at the first request and shared by later callers.
 */
#include "CGridPlatformWx.h"

#include <wx/settings.h>

#include <algorithm>

GridColour CGridPlatformWx::SysColour(GridSysColour which) const {
  wxSystemColour index = wxSYS_COLOUR_WINDOW;
  switch (which) {
    case GridSysColour::kWindowText: index = wxSYS_COLOUR_WINDOWTEXT; break;
    case GridSysColour::kWindow: index = wxSYS_COLOUR_WINDOW; break;
    case GridSysColour::kButtonFace: index = wxSYS_COLOUR_BTNFACE; break;
    case GridSysColour::kButtonShadow: index = wxSYS_COLOUR_BTNSHADOW; break;
    case GridSysColour::kHighlight: index = wxSYS_COLOUR_HIGHLIGHT; break;
    case GridSysColour::kHighlightText: index = wxSYS_COLOUR_HIGHLIGHTTEXT; break;
    case GridSysColour::k3dHighlight: index = wxSYS_COLOUR_BTNHIGHLIGHT; break;
    case GridSysColour::k3dLight: index = wxSYS_COLOUR_3DLIGHT; break;
    case GridSysColour::k3dDarkShadow: index = wxSYS_COLOUR_3DDKSHADOW; break;
  }
  return WxToGridColour(wxSystemSettings::GetColour(index));
}

GridFont CGridPlatformWx::MessageFont() const {
  return WxToGridFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

// A memory device needs a bitmap selected into it before it can measure text; one pixel is enough,
// as nothing is drawn. The measurer stays the platform's, so callers must not delete it.
CGridMeasurer* CGridPlatformWx::ScreenMeasurer() {
  if (!measurer_) {
    bitmap_.Create(1, 1);
    dc_ = std::make_unique<wxMemoryDC>(bitmap_);
    measurer_ = std::make_unique<CGridMeasurerWx>(*dc_);
  }
  return measurer_.get();
}

GridSize CGridPlatformWx::DragThreshold() const {
  // The desktop may not say; a few pixels then.
  const int x = wxSystemSettings::GetMetric(wxSYS_DRAG_X);
  const int y = wxSystemSettings::GetMetric(wxSYS_DRAG_Y);
  // Each axis falls back alone: metrics of -1 and 6 give {4, 6}.
  return {x > 0 ? x : 4, y > 0 ? y : 4};
}

GridSize CGridPlatformWx::ScrollBarSize() const {
  // An unknown metric comes back as -1 and counts as 0 here, so no negative thickness enters a
  // layout.
  return {std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X), 0),
          std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y), 0)};
}

CGridPlatformWx& TheGridPlatformWx() {
  // Never destroyed: its device must not outlive the toolkit at exit.
  static CGridPlatformWx* platform = new CGridPlatformWx;
  return *platform;
}
