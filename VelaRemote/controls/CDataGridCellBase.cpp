/*
 * Draws, prints and measures a cell through virtual getters and setters that the derived cell
 * supplies. Draw and PrintCell need both a grid and its default cell, and return false without
 * them. Draw works from the outside in: background, focus frame, header border, image, sort mark
 * and then text, with the border, margin and sort mark narrowing the rectangle left for what
 * follows. A rectangle's right and bottom name the cell's last pixel, so a cell from 0 to 9 is ten
 * pixels wide. GetCellExtent builds on GetTextExtent to give the size a cell needs.
 */
#include "CDataGridCellBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CDataGridCore.h"

namespace {

// Both signs count, so text turned either way has its width and height swapped in GetTextExtent
// and its sort mark centred in DrawSortMark.
bool IsOnItsSide(const GridFont& font) { return std::abs(font.escapement) == 900; }

}  // namespace

// Copies through the virtual setters, so the derived cell stores the values its own way. The grid
// is not copied: the target stays with the one it has.
CDataGridCellBase& CDataGridCellBase::operator=(const CDataGridCellBase& other) {
  if (this == &other) return *this;
  SetText(other.GetText());
  SetImage(other.GetImage());
  SetData(other.GetData());
  SetState(other.GetState());
  SetFormat(other.GetFormat());
  SetTextClr(other.GetTextClr());
  SetBackClr(other.GetBackClr());
  // GetFont may answer with the default cell's font. Passing null for an unset font keeps the copy
  // following its default cell instead of owning a font.
  SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
  SetMargin(other.GetMargin());
  return *this;
}

CDataGridCellBase* CDataGridCellBase::GetDefaultCell() const {
  CDataGridCore* grid = GetGrid();
  if (!grid) return nullptr;
  return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

// Callers use the image list without a null check once this is true, so it must cover a missing
// grid, a missing list and an index outside the list.
bool CDataGridCellBase::ShowsImage() const {
  const CDataGridCore* grid = GetGrid();
  const CGridImageList* images = grid ? grid->GetImageList() : nullptr;
  return images && GetImage() >= 0 && GetImage() < images->GetImageCount();
}

bool CDataGridCellBase::Draw(CGridCanvas& canvas, int row, int col, GridRect rect, bool eraseBackground) {
  CDataGridCore* grid = GetGrid();
  const CDataGridCellBase* defaultCell = GetDefaultCell();
  if (!grid || !defaultCell || rect.IsEmpty()) return false;
  const CGridPlatform& platform = grid->Platform();
  const GridRect cell = rect;

  GridColour textColour = GetTextClr() == kClrDefault ? defaultCell->GetTextClr() : GetTextClr();
  GridColour backColour = defaultCell->GetBackClr();
  // A cell with its own background is filled even when the caller did not ask for erasing.
  if (GetBackClr() != kClrDefault) {
    backColour = GetBackClr();
    eraseBackground = true;
  }
  // Fills reach one pixel past the cell's last pixel, as far as the grid lines.
  const auto extended = [](const GridRect& r) { return GridRect{r.left, r.top, r.right + 1, r.bottom + 1}; };

  if (!IsFocused() && !IsDropHighlighted()) {
    if (IsSelected()) {
      canvas.FillRect(extended(rect), platform.SysColour(GridSysColour::kHighlight));
      textColour = platform.SysColour(GridSysColour::kHighlightText);
    } else if (eraseBackground) {
      canvas.FillRect(extended(rect), backColour);
    }
  } else {
    // A focused or drop-highlighted cell is filled whatever eraseBackground says; selection only
    // changes the colours.
    if (IsSelected()) {
      backColour = platform.SysColour(GridSysColour::kHighlight);
      textColour = platform.SysColour(GridSysColour::kHighlightText);
    }
    // With grid lines the frame stays inside them; without, it takes the whole cell.
    GridRect frame = grid->GetGridLines() != kGridLinesNone ? rect : extended(rect);
    canvas.FillRect(extended(rect), backColour);
    if (grid->GetFrameFocusCell()) {
      // With a right edge of 9, the frame's right side is drawn at 8 when there are grid lines and
      // at 9 when there are none.
      const int l = frame.left, t = frame.top, r = frame.right - 1, b = frame.bottom - 1;
      canvas.Line({l, t}, {r, t}, textColour);
      canvas.Line({r, t}, {r, b}, textColour);
      canvas.Line({r, b}, {l, b}, textColour);
      canvas.Line({l, b}, {l, t}, textColour);
    }
  }

  if (IsFixed() && grid->GetGridLines() != kGridLinesNone) {
    const CCellID focus = grid->GetFocusCell();
    // A header looks pressed in while the focus cell is in its column or row.
    const bool sunken = grid->GetTrackFocusCell() && grid->IsValid(focus) &&
                        ((IsFixedRow() && focus.col == col) || (IsFixedCol() && focus.row == row));
    DrawRaisedBorder(canvas, rect, sunken);
  }

  const GridFont* ownFont = GetFont();
  const GridFont font = ownFont ? *ownFont : grid->GetGridFont();

  const int margin = static_cast<int>(GetMargin());
  rect = rect.Deflated(margin, margin);
  if (ShowsImage()) {
    const GridSize image = grid->GetImageList()->GetImageSize();
    // Width and Height are one less than the pixel count, hence the added one; an image that does
    // not fit is left out, not clipped.
    if (image.cx <= rect.Width() + 1 && image.cy <= rect.Height() + 1)
      canvas.DrawImage(*grid->GetImageList(), GetImage(), {rect.left, rect.top});
  }

  // Must come before the text, because the mark takes its width off the rectangle the text is
  // given.
  if (row == 0 && col == grid->GetSortColumn()) DrawSortMark(canvas, font, cell, rect);

  GridRect textRect = rect;
  GetTextRect(textRect);
  textRect.right += 1;
  textRect.bottom += 1;
  canvas.DrawText(GetText(), textRect, GetFormat() | GridFormat::kNoPrefix, font, textColour);
  return true;
}

// Sunken puts the dark colour at the top and left and the light one at the right and bottom. The
// caller's rectangle shrinks by one pixel on each side, so later drawing stays off the border.
void CDataGridCellBase::DrawRaisedBorder(CGridCanvas& canvas, GridRect& rect, bool sunken) {
  const CGridPlatform& platform = GetGrid()->Platform();
  const GridColour lightEdge = platform.SysColour(sunken ? GridSysColour::k3dDarkShadow : GridSysColour::k3dHighlight);
  const GridColour darkEdge = platform.SysColour(sunken ? GridSysColour::k3dLight : GridSysColour::k3dDarkShadow);
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  canvas.Line({l, t}, {r, t}, lightEdge);
  canvas.Line({l, t}, {l, b}, lightEdge);
  canvas.Line({r, t}, {r, b + 1}, darkEdge);
  canvas.Line({l, b}, {r, b}, darkEdge);
  rect = rect.Deflated(1, 1);
}

bool CDataGridCellBase::PrintCell(CGridPrintCanvas& canvas, int row, int col, GridRect rect) {
  CDataGridCore* grid = GetGrid();
  const CDataGridCellBase* defaultCell = GetDefaultCell();
  if (!grid || !defaultCell || rect.IsEmpty()) return false;

  // Text prints in colour 0 unless the print layout asks for colours.
  GridColour textColour = 0;
  if (grid->GetPrintLayout().printColours) {
    textColour = GetTextClr() == kClrDefault ? defaultCell->GetTextClr() : GetTextClr();
    // Headers print in their colour; other cells only in one of their own.
    bool filled = false;
    GridColour backColour = defaultCell->GetBackClr();
    if (IsFixed()) {
      filled = true;
      if (GetBackClr() != kClrDefault) backColour = GetBackClr();
    } else if (GetBackClr() != kClrDefault && GetBackClr() != defaultCell->GetBackClr()) {
      filled = true;
      backColour = GetBackClr();
    }
    if (canvas.NumColours() == 2) {
      if (filled) {
        canvas.FillRect(rect, backColour);
      } else {
        const auto part = [textColour](int shift, double weight) {
          return static_cast<GridColour>(std::lround(((textColour >> shift) & 0xFF) * weight)) << shift;
        };
        textColour = part(0, 0.3) | part(8, 0.59) | part(16, 0.11);
      }
    } else if (filled) {
      canvas.FillRect({rect.left, rect.top, rect.right + 1, rect.bottom + 1}, backColour);
    }
  }

  const GridFont* ownFont = GetFont();
  const GridFont font = ownFont ? *ownFont : grid->GetGridFont();
  if (IsFixed() && grid->GetGridLines() != kGridLinesNone) DrawRaisedBorder(canvas, rect, false);
  const int margin = static_cast<int>(GetMargin());
  // Unlike Draw, only the left and right margins are taken off; the full height stays available.
  rect.left += margin;
  rect.right -= margin;
  if (ShowsImage()) {
    const GridSize image = grid->GetImageList()->GetImageSize();
    if (image.cx <= rect.Width() + 1 && image.cy <= rect.Height() + 1) {
      canvas.DrawImage(*grid->GetImageList(), GetImage(), {rect.left, rect.top});
      // The text moves over only when the image was really drawn.
      rect.left += margin + image.cx;
    }
  }
  canvas.DrawText(GetText(), {rect.left, rect.top, rect.right + 1, rect.bottom + 1},
                  GetFormat() | GridFormat::kNoPrefix, font, textColour);
  return true;
}

void CDataGridCellBase::DrawSortMark(CGridCanvas& canvas, const GridFont& font, const GridRect& cell, GridRect& rect) {
  CDataGridCore* grid = GetGrid();
  const int cellHeight = cell.bottom - cell.top + 1;
  // The mark fits both the font and the cell: an M 16 high in a cell of 20 gives min(12, 16) = 12.
  // With the rectangle's right at 100 it then spans 88 to 100, with its tip at 94, and the text
  // ends at 88.
  const int size = std::min(canvas.TextExtent(font, L"M").cy - 4, cellHeight - 4);
  if (size <= 0) return;
  const bool onItsSide = IsOnItsSide(font);
  const int left = onItsSide ? (rect.left + rect.right - size) / 2 : rect.right - size;
  const int right = left + size;
  const int bottom = rect.bottom - 2;
  const int top = bottom - size;
  const int middle = (left + right) / 2;
  const GridColour shadow = grid->Platform().SysColour(GridSysColour::kButtonShadow);
  const GridColour light = grid->Platform().SysColour(GridSysColour::k3dHighlight);
  // Ascending order points the triangle up, descending order points it down.
  if (grid->GetSortAscending()) {
    canvas.Line({left, bottom}, {middle, top}, shadow);
    canvas.Line({middle, top}, {right, bottom}, light);
    canvas.Line({right, bottom}, {left, bottom}, light);
  } else {
    canvas.Line({left, top}, {right, top}, shadow);
    canvas.Line({left, top}, {middle, bottom}, shadow);
    canvas.Line({middle, bottom}, {right, top}, light);
  }
  // A mark on turned text is centred, not set at the right, so it takes no width from the text.
  if (!onItsSide) rect.right -= size;
}

bool CDataGridCellBase::GetTextRect(GridRect& rect) {
  if (ShowsImage()) {
    rect.left += GetGrid()->GetImageList()->GetImageSize().cx + 1 + static_cast<int>(GetMargin());
  }
  return true;
}

GridSize CDataGridCellBase::GetTextExtent(std::wstring_view text, CGridMeasurer* measurer) {
  CDataGridCore* grid = GetGrid();
  const auto* defaultCell = dynamic_cast<const CDataGridDefaultCell*>(GetDefaultCell());
  const GridSize defaultSize = defaultCell ? GridSize{defaultCell->GetWidth(), defaultCell->GetHeight()} : GridSize{};
  if (!measurer && grid) measurer = grid->Platform().ScreenMeasurer();
  const GridFont* font = GetFont();
  // With nothing to measure or no means to do so, the default cell's size is returned as it is,
  // with no margins added.
  if (text.empty() || !measurer || !font) return defaultSize;

  const std::uint32_t format = GetFormat();
  GridSize size;
  const bool wraps = (format & GridFormat::kWordBreak) && !(format & GridFormat::kSingleLine);
  // Only the row headers at the left break their text into lines.
  if (!wraps || !(IsFixedCol() && !IsFixedRow())) {
    size = measurer->TextExtent(*font, text);
  } else {
    int widest = 0;
    std::size_t start = 0;
    // Finds the widest line between the given breaks. The loop includes start == size, so "ab\n"
    // also measures its empty last line, and then ends as start passes the size.
    while (start <= text.size()) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring_view::npos) end = text.size();
      widest = std::max(widest, measurer->TextExtent(*font, text.substr(start, end - start)).cx);
      start = end + 1;
    }
    // One more than the widest line leaves room for each line to stay whole, so the height follows
    // the given breaks.
    size = measurer->WrappedTextExtent(*font, text, widest + 1);
  }
  const int margin = static_cast<int>(GetMargin());
  // Text of 50 by 12 with a margin of 3 needs 18 by 68 on its side, and 56 by 18 upright.
  if (IsOnItsSide(*font)) return {size.cy + 2 * margin, size.cx + 6 * margin};
  return {size.cx + 2 * margin, size.cy + 2 * margin};
}

GridSize CDataGridCellBase::GetCellExtent(CGridMeasurer* measurer) {
  GridSize size = GetTextExtent(GetText(), measurer);
  if (ShowsImage()) {
    const int margin = static_cast<int>(GetMargin());
    const GridSize image = GetGrid()->GetImageList()->GetImageSize();
    // The margin between image and text is added only when the text is wider than its own two
    // margins. With a margin of 3, a text extent of 56 and an image of 16 give 75.
    size.cx += image.cx + (size.cx > 2 * margin ? margin : 0);
    size.cy = std::max(size.cy, image.cy + 2 * margin);
  }
  size.cx += 1;
  size.cy += 1;
  if (IsFixed()) size.cx += 1;
  return size;
}
