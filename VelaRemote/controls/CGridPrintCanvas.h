// A printer page as the grid prints on it: a canvas that also tells the
// page's size and density, whether the printer knows only black and white,
// and maps the grid's logical page onto the device page. The grid lays a page
// out in screen pixels; the mapping scales them to the printer, so a page
// prints as the grid looks, only larger.
#pragma once

#include "CGridCanvas.h"

class CGridPrintCanvas : public CGridCanvas {
 public:
  // The printable page in device pixels.
  virtual GridSize PageSizePixels() const = 0;
  // Pixels per inch across and down, of the printer and of the screen.
  virtual GridSize PrinterDensity() const = 0;
  virtual GridSize ScreenDensity() const = 0;
  // The colours the printer has: 2 for black and white, -1 for many.
  virtual int NumColours() const = 0;
  // From now on, drawing in `logical` units fills the whole page (each
  // direction scaled on its own).
  virtual void SetMapping(GridSize logical) = 0;
  bool IsPrinting() const override { return true; }
};

// Where a print job stands: the page being printed and, once the layout is
// known, the last page.
struct GridPrintInfo {
  int currentPage = 1;
  int maxPage = 0;
};

// How a printed page is laid out. Heights are in character heights of the
// print font and margins in its average character widths.
struct GridPrintLayout {
  bool printColours = true;
  int headerHeight = 2;
  int footerHeight = 2;
  int leftMargin = 4;
  int rightMargin = 4;
  // Kept with the layout for hosts that want them; the page does not use them.
  int topMargin = 1;
  int bottomMargin = 1;
  // Between header, body and footer.
  int gap = 1;
  friend bool operator==(const GridPrintLayout&, const GridPrintLayout&) = default;
};
