/*
 * Gives a default cell its format and colours and turns a font into sizes.
 */
#include "CDataGridDefaultCell.h"

#include "CDataGridCore.h"

CDataGridDefaultCell::CDataGridDefaultCell() {
  SetFormat(GridFormat::kDefault);
  SetTextClr(kClrDefault);
  SetBackClr(kClrDefault);
}

void CDataGridDefaultCell::SetFont(const GridFont* font) {
  if (!font) return;
  font_ = *font;
  // Without a grid or measurer the font is still kept and the margin stays as it was.
  CGridMeasurer* screen = GetGrid() ? GetGrid()->Platform().ScreenMeasurer() : nullptr;
  if (!screen) {
    width_ = 40;
    height_ = 16;
    return;
  }
  SetMargin(static_cast<unsigned>(screen->TextExtent(font_, L" ").cx));
  const GridSize sample = screen->TextExtent(font_, L" XXXXXXXXXXXX ");
  width_ = sample.cx;
  height_ = sample.cy * 3 / 2;
}
