/*
 * Prints the grid by wrapping the job's device context in a short-lived canvas at each step and
 * handing that to the grid's print operations. OnPreparePrinting must run first, since GetPageInfo
 * and HasPage read the page count it leaves in info_. PrintGridToPostScript makes the calls of a
 * print job itself, in that order.
 */
#include "CGridPrintout.h"

#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/gdicmn.h>

#include "CDataGrid.h"

CGridPrintCanvasWx::CGridPrintCanvasWx(wxDC& dc, bool colour)
    : dc_(dc), colour_(colour), canvas_(dc, {0, 0, dc.GetSize().x, dc.GetSize().y}, false) {
  // Until SetMapping is called, a logical unit is taken as one device pixel and ClipBox covers the
  // page.
  const wxSize size = dc.GetSize();
  logical_ = {size.x, size.y};
}

GridSize CGridPrintCanvasWx::PageSizePixels() const {
  const wxSize size = dc_.GetSize();
  return {size.x, size.y};
}

GridSize CGridPrintCanvasWx::PrinterDensity() const {
  const wxSize ppi = dc_.GetPPI();
  return {ppi.x, ppi.y};
}

GridSize CGridPrintCanvasWx::ScreenDensity() const {
  const wxSize ppi = wxGetDisplayPPI();
  return {ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96};
}

void CGridPrintCanvasWx::SetMapping(GridSize logical) {
  // Both sizes are divisors below; an empty mapping leaves the former one in force.
  if (logical.cx <= 0 || logical.cy <= 0) return;
  logical_ = logical;
  const wxSize page = dc_.GetSize();
  dc_.SetDeviceOrigin(0, 0);
  dc_.SetLogicalOrigin(0, 0);
  // Each axis is stretched on its own: a page 4800 pixels wide over 800 units gives a scale of 6,
  // so unit 100 falls on pixel 600.
  dc_.SetUserScale(static_cast<double>(page.x) / logical.cx, static_cast<double>(page.y) / logical.cy);
}

CGridPrintout::CGridPrintout(CDataGrid& grid, bool colour)
    : wxPrintout(grid.WindowParentTitle()), grid_(grid), colour_(colour) {}

// The page count comes from the layout, which the job needs before it asks for pages.
void CGridPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  CGridPrintCanvasWx canvas(*dc, colour_);
  // Starts afresh, so that no numbers of an earlier preparation remain.
  info_ = GridPrintInfo();
  grid_.OnBeginPrinting(canvas, info_);
}

void CGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = info_.maxPage;
}

bool CGridPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  // To wx, false means that the whole job is to be cancelled, not that one page is skipped.
  if (!dc || !HasPage(page)) return false;
  CGridPrintCanvasWx canvas(*dc, colour_);
  info_.currentPage = page;
  grid_.OnPrint(canvas, info_);
  return true;
}

void CGridPrintout::OnEndPrinting() {
  if (wxDC* dc = GetDC()) {
    CGridPrintCanvasWx canvas(*dc, colour_);
    grid_.OnEndPrinting(canvas, info_);
  }
}

bool PrintGridToPostScript(CDataGrid& grid, const wxString& path, bool colour) {
  wxPrintData data;
  data.SetFilename(path);
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetColour(colour);
  wxPostScriptDC dc(data);
  if (!dc.IsOk()) return false;
  CGridPrintout printout(grid, colour);
  // The printout borrows the device without owning it; dc is declared first and so outlives it.
  printout.SetDC(&dc);
  printout.SetPPIPrinter(dc.GetPPI());
  printout.SetPPIScreen(wxGetDisplayPPI());
  printout.SetPageSizePixels(dc.GetSize().x, dc.GetSize().y);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  printout.OnBeginPrinting();
  if (!printout.OnBeginDocument(from, to)) return false;
  // With a maxPage of 0 the range is 1 to 0 and no page is started.
  for (int page = from; page <= to; ++page) {
    dc.StartPage();
    printout.OnPrintPage(page);
    dc.EndPage();
  }
  printout.OnEndDocument();
  printout.OnEndPrinting();
  return dc.IsOk();
}
