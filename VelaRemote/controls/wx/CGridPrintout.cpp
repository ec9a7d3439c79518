#include "CGridPrintout.h"

#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/gdicmn.h>

#include <cmath>

#include "CDataGrid.h"
#include "CGridPlatformWx.h"

CGridPrintCanvasWx::CGridPrintCanvasWx(wxDC& dc, bool colour)
    : dc_(dc), colour_(colour), canvas_(dc, {0, 0, dc.GetSize().x, dc.GetSize().y}) {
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
  if (logical.cx <= 0 || logical.cy <= 0) return;
  logical_ = logical;
  const wxSize page = dc_.GetSize();
  dc_.SetDeviceOrigin(0, 0);
  dc_.SetLogicalOrigin(0, 0);
  dc_.SetUserScale(static_cast<double>(page.x) / logical.cx, static_cast<double>(page.y) / logical.cy);
  // A sample line of the grid's own font, as tall on the page as on the screen.
  const GridFont sample{L"", 10};
  CGridMeasurer* screen = TheGridPlatformWx().ScreenMeasurer();
  dc_.SetFont(GridFontToWx(sample));
  const int printed = dc_.GetCharHeight();
  fontScale_ = screen && printed > 0 ? static_cast<double>(screen->TextExtent(sample, L"M").cy) / printed : 1.0;
}

GridFont CGridPrintCanvasWx::Scaled(const GridFont& font) const {
  GridFont scaled = font;
  scaled.pointSize = static_cast<float>(font.pointSize * fontScale_);
  return scaled;
}

GridSize CGridPrintCanvasWx::TextExtent(const GridFont& font, std::wstring_view text) {
  return canvas_.TextExtent(Scaled(font), text);
}

GridSize CGridPrintCanvasWx::WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) {
  return canvas_.WrappedTextExtent(Scaled(font), text, width);
}

void CGridPrintCanvasWx::DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format,
                                  const GridFont& font, GridColour colour) {
  canvas_.DrawText(text, rect, format, Scaled(font), colour);
}

CGridPrintout::CGridPrintout(CDataGrid& grid, bool colour)
    : wxPrintout(grid.WindowParentTitle()), grid_(grid), colour_(colour) {}

// The page count comes from the layout, which the job needs before it asks for pages.
void CGridPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  CGridPrintCanvasWx canvas(*dc, colour_);
  info_ = GridPrintInfo();
  grid_.OnBeginPrinting(canvas, info_);
}

void CGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = info_.maxPage;
}

bool CGridPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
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
  printout.SetDC(&dc);
  printout.SetPPIPrinter(dc.GetPPI());
  printout.SetPPIScreen(wxGetDisplayPPI());
  printout.SetPageSizePixels(dc.GetSize().x, dc.GetSize().y);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  printout.OnBeginPrinting();
  if (!printout.OnBeginDocument(from, to)) return false;
  for (int page = from; page <= to; ++page) {
    dc.StartPage();
    printout.OnPrintPage(page);
    dc.EndPage();
  }
  printout.OnEndDocument();
  printout.OnEndPrinting();
  return dc.IsOk();
}
