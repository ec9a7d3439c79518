// What the grid measures and draws with. The grid and its cells decide what
// goes where (colours, borders, the sort mark, text rectangles); a canvas only
// carries it out. The program's canvas is a wx device context; tests use a
// fixed-pitch measurer and a canvas that records the calls, so drawing and
// sizing are checked without a display.
#pragma once

#include <string_view>

#include "CGridTypes.h"

// The grid's pictures: cells show one of them by index.
class CGridImageList {
 public:
  virtual ~CGridImageList() = default;
  virtual int GetImageCount() const = 0;
  // Every picture of the list has this size.
  virtual GridSize GetImageSize() const = 0;
};

class CGridMeasurer {
 public:
  virtual ~CGridMeasurer() = default;
  // The text on one line as it stands, line feeds measured as characters.
  virtual GridSize TextExtent(const GridFont& font, std::wstring_view text) = 0;
  // The text broken at word boundaries to lines no wider than `width`.
  virtual GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) = 0;
};

class CGridCanvas : public CGridMeasurer {
 public:
  // The part of the device that needs drawing.
  virtual GridRect ClipBox() const = 0;
  // Right and bottom excluded.
  virtual void FillRect(const GridRect& rect, GridColour colour) = 0;
  // A solid one-pixel line; the end point is not drawn.
  virtual void Line(GridPoint from, GridPoint to, GridColour colour) = 0;
  // The text in the rectangle (right and bottom excluded) with the format's
  // alignment, breaking and ellipsis, on a transparent background.
  virtual void DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format, const GridFont& font,
                        GridColour colour) = 0;
  virtual void DrawImage(const CGridImageList& images, int index, GridPoint topLeft) = 0;
  // Printers get no fonts chosen by the screen drawing.
  virtual bool IsPrinting() const { return false; }
};
