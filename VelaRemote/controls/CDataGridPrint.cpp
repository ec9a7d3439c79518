// Printing: the grid laid out on pages in screen pixels (a header, the fixed
// rows atop every page, as many rows and columns as the body holds, and a
// footer with the page number), and each cell as a printer shows it.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cwchar>

#include "CDataGridCore.h"

namespace {

// A sample of every letter, whose width gives the average character width.
constexpr std::wstring_view kAlphabet = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr GridColour kBlack = 0;

// a * b / c rounded, as the system's MulDiv; 0 for c = 0.
int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (product < 0) == (c < 0) ? c / 2 : -(c / 2);
  return static_cast<int>((product + half) / c);
}

std::wstring LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  wchar_t text[128];
  const std::size_t length = std::wcsftime(text, std::size(text), L"%c", &local);
  return std::wstring(text, length);
}

}  // namespace

std::vector<int> CDataGridCore::PageStarts(bool rows, int room) const {
  const int fixed = rows ? fixedRows_ : fixedCols_;
  const int count = rows ? rows_ : cols_;
  std::vector<int> starts{fixed};
  int used = 0;
  for (int index = fixed; index < count; ++index) {
    const int size = SizeOf(rows, index);
    // A row or column larger than a page has a page of its own rather than none.
    if (used > 0 && used + size > room) {
      starts.push_back(index);
      used = 0;
    }
    used += size;
  }
  return starts;
}

void CDataGridCore::OnBeginPrinting(CGridPrintCanvas& canvas, GridPrintInfo& info) {
  // "Arial" of 10 pixels on the screen.
  printFont_ = GridFont{L"Arial", 7.5f};
  CGridMeasurer* screen = platform_.ScreenMeasurer();
  const GridSize sample = (screen ? *screen : static_cast<CGridMeasurer&>(canvas)).TextExtent(printFont_, kAlphabet);
  printCharSize_ = {sample.cx / static_cast<int>(kAlphabet.size()), sample.cy};
  const GridSize device = canvas.PageSizePixels();

  const GridPrintLayout& layout = printLayout_;
  const int margins = (layout.leftMargin + layout.rightMargin) * printCharSize_.cx;
  if (wysiwygPrinting_) {
    const GridSize screenDensity = canvas.ScreenDensity();
    const GridSize printerDensity = canvas.PrinterDensity();
    const auto scaled = [](int size, int screenDpi, int printerDpi) {
      return printerDpi > 0 ? size * screenDpi / printerDpi * 3 / 4 : size;
    };
    printPage_ = {scaled(device.cx, screenDensity.cx, printerDensity.cx),
                  scaled(device.cy, screenDensity.cy, printerDensity.cy)};
  } else {
    // The whole width of the grid on one page.
    const int width = GetVirtualWidth() + margins;
    printPage_ = {width, MulDiv(width, device.cy, device.cx)};
  }
  const int bands = layout.headerHeight + layout.footerHeight + 2 * layout.gap;
  printRowPages_ = PageStarts(true, printPage_.cy - bands * printCharSize_.cy - GetFixedRowHeight());
  printColumnPages_ = wysiwygPrinting_ ? PageStarts(false, printPage_.cx - margins - GetFixedColumnWidth())
                                       : std::vector<int>{fixedCols_};
  info.maxPage = static_cast<int>(printRowPages_.size() * printColumnPages_.size());
}

void CDataGridCore::OnPrint(CGridPrintCanvas& canvas, GridPrintInfo& info) {
  if (printRowPages_.empty() || printColumnPages_.empty()) return;
  const GridPrintLayout& layout = printLayout_;
  const GridSize ch = printCharSize_;
  canvas.SetMapping(printPage_);
  const int left = layout.leftMargin * ch.cx;
  printRight_ = printPage_.cx - layout.rightMargin * ch.cx;

  const GridRect header{left, 0, printRight_, layout.headerHeight * ch.cy};
  PrintHeader(canvas, header, info);

  const int columnPages = static_cast<int>(printColumnPages_.size());
  const int page = std::clamp(info.currentPage, 1, info.maxPage > 0 ? info.maxPage : 1) - 1;
  const std::size_t rowPage = std::min<std::size_t>(page / columnPages, printRowPages_.size() - 1);
  const std::size_t columnPage = page % columnPages;
  const int firstRow = printRowPages_[rowPage];
  const int endRow = rowPage + 1 < printRowPages_.size() ? printRowPages_[rowPage + 1] : rows_;
  printPageCols_[0] = printColumnPages_[columnPage];
  printPageCols_[1] = (columnPage + 1 < printColumnPages_.size() ? printColumnPages_[columnPage + 1] : cols_) - 1;
  printBodyBottom_ = printPage_.cy - (layout.footerHeight + layout.gap) * ch.cy;

  const int bodyTop = PrintColumnHeadings(canvas, (layout.headerHeight + layout.gap) * ch.cy);
  int y = bodyTop;
  int right = left;
  for (int row = firstRow; row < endRow && y < printBodyBottom_; ++row) {
    if (GetRowHeight(row) == 0) continue;
    PrintRowButtons(canvas, row, y, printBodyBottom_);
    right = PrintRowCells(canvas, row, printPageCols_[0], printPageCols_[1], left + GetFixedColumnWidth(), y,
                          printBodyBottom_);
    y = std::min(y + GetRowHeight(row), printBodyBottom_);
  }

  // Grid lines between the printed cells, where the screen draws them.
  if (gridLines_ & kGridLinesVert) {
    int x = left + GetFixedColumnWidth();
    for (int col = printPageCols_[0]; col <= printPageCols_[1] && x < right; ++col) {
      x += GetColumnWidth(col);
      if (GetColumnWidth(col) > 0 && x - 1 < printRight_) canvas.Line({x - 1, bodyTop}, {x - 1, y}, gridLineColour_);
    }
  }
  if (gridLines_ & kGridLinesHorz) {
    int lineY = bodyTop;
    for (int row = firstRow; row < endRow && lineY < y; ++row) {
      lineY += GetRowHeight(row);
      if (GetRowHeight(row) > 0 && lineY - 1 < y)
        canvas.Line({left + GetFixedColumnWidth(), lineY - 1}, {right, lineY - 1}, gridLineColour_);
    }
  }

  const GridRect footer{left, printPage_.cy - layout.footerHeight * ch.cy, printRight_, printPage_.cy};
  PrintFooter(canvas, footer, info);
}

// The layout is kept for whoever asks; the print font is a description, with nothing to free.
void CDataGridCore::OnEndPrinting(CGridPrintCanvas&, GridPrintInfo&) {}

int CDataGridCore::PrintColumnHeadings(CGridPrintCanvas& canvas, int top) {
  const int left = printLayout_.leftMargin * printCharSize_.cx;
  for (int row = 0; row < fixedRows_; ++row) {
    const int bottom = top + GetRowHeight(row);
    if (bottom == top) continue;
    PrintRowButtons(canvas, row, top, bottom);
    PrintRowCells(canvas, row, printPageCols_[0], printPageCols_[1], left + GetFixedColumnWidth(), top, bottom);
    top = bottom;
  }
  return top;
}

int CDataGridCore::PrintRowButtons(CGridPrintCanvas& canvas, int row, int top, int limit) {
  const int left = printLayout_.leftMargin * printCharSize_.cx;
  return PrintRowCells(canvas, row, 0, fixedCols_ - 1, left, top, limit);
}

int CDataGridCore::PrintRowCells(CGridPrintCanvas& canvas, int row, int firstCol, int lastCol, int left, int top,
                                 int limit) {
  // A row taller than the body prints as much of it as the body holds, and
  // a column wider than the page as much as the page holds.
  const int bottom = std::min(top + GetRowHeight(row), limit) - 1;
  int x = left;
  for (int col = firstCol; col <= lastCol && x < printRight_; ++col) {
    const int width = GetColumnWidth(col);
    if (width <= 0) continue;
    const GridRect rect{x, top, std::min(x + width, printRight_) - 1, bottom};
    if (CDataGridCellBase* cell = GetCell(row, col)) cell->PrintCell(canvas, row, col, rect);
    x += width;
  }
  return std::min(x, printRight_);
}

void CDataGridCore::PrintHeader(CGridPrintCanvas& canvas, const GridRect& band, GridPrintInfo&) {
  GridFont bold = printFont_;
  bold.weight = 700;
  canvas.DrawText(WindowParentTitle(), band, GridFormat::kCenter | GridFormat::kVCenter | GridFormat::kNoPrefix, bold,
                  kBlack);
  canvas.DrawText(WindowAppTitle(), band, GridFormat::kRight | GridFormat::kVCenter | GridFormat::kNoPrefix, bold,
                  kBlack);
  canvas.Line({band.left, band.bottom}, {band.right, band.bottom}, kBlack);
}

void CDataGridCore::PrintFooter(CGridPrintCanvas& canvas, const GridRect& band, GridPrintInfo& info) {
  canvas.Line({band.left, band.top}, {band.right, band.top}, kBlack);
  GridFont bold = printFont_;
  bold.weight = 700;
  const std::wstring page = L"Page " + std::to_wstring(info.currentPage) + L" of " + std::to_wstring(info.maxPage);
  canvas.DrawText(page, band, GridFormat::kVCenter | GridFormat::kNoPrefix, bold, kBlack);
  canvas.DrawText(LocalDateTime(), band, GridFormat::kRight | GridFormat::kVCenter | GridFormat::kNoPrefix, bold,
                  kBlack);
}
