// Printing a grid with wx: a print canvas on any wx device context (printer,
// PostScript file, preview), a wxPrintout that drives the grid's print
// operations in the order a print job runs them, and a PostScript file
// printed without a dialog. A printer without colours is the grid's
// black-and-white printer.
#pragma once

#include <wx/dc.h>
#include <wx/print.h>

#include "CGridCanvasWx.h"
#include "CGridPrintCanvas.h"

class CDataGrid;

class CGridPrintCanvasWx : public CGridPrintCanvas {
 public:
  // `colour`: whether the printer prints colours.
  CGridPrintCanvasWx(wxDC& dc, bool colour);

  GridSize PageSizePixels() const override;
  GridSize PrinterDensity() const override;
  GridSize ScreenDensity() const override;
  int NumColours() const override { return colour_ ? -1 : 2; }
  void SetMapping(GridSize logical) override;

  // Drawing is the screen's, in logical units: wx sizes a font on a printer
  // in them as on a screen of 96 dots an inch, so the page keeps the grid's
  // proportions.
  GridSize TextExtent(const GridFont& font, std::wstring_view text) override { return canvas_.TextExtent(font, text); }
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) override {
    return canvas_.WrappedTextExtent(font, text, width);
  }
  GridRect ClipBox() const override { return {0, 0, logical_.cx, logical_.cy}; }
  void FillRect(const GridRect& rect, GridColour colour) override { canvas_.FillRect(rect, colour); }
  void Line(GridPoint from, GridPoint to, GridColour colour) override { canvas_.Line(from, to, colour); }
  void DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format, const GridFont& font,
                GridColour colour) override {
    canvas_.DrawText(text, rect, format, font, colour);
  }
  void DrawImage(const CGridImageList& images, int index, GridPoint topLeft) override {
    canvas_.DrawImage(images, index, topLeft);
  }

 private:
  wxDC& dc_;
  bool colour_;
  CGridCanvasWx canvas_;
  GridSize logical_;
};

class CGridPrintout : public wxPrintout {
 public:
  CGridPrintout(CDataGrid& grid, bool colour = true);

  void OnPreparePrinting() override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool HasPage(int page) override { return page >= 1 && page <= info_.maxPage; }
  bool OnPrintPage(int page) override;
  void OnEndPrinting() override;

 private:
  CDataGrid& grid_;
  bool colour_;
  GridPrintInfo info_;
};

// Prints every page of the grid into a PostScript file; false when the file
// cannot be written.
bool PrintGridToPostScript(CDataGrid& grid, const wxString& path, bool colour = true);
