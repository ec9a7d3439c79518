// The grid's canvas and measurer on a wx device context, and the conversions
// between the grid's colours, fonts and pictures and wx's. Texts are laid out
// as the grid's formats ask: alignment, vertical centring of single lines,
// breaking at blanks, and "..." where a line does not fit.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/imaglist.h>

#include <vector>

#include "CGridCanvas.h"

wxColour GridColourToWx(GridColour colour);
GridColour WxToGridColour(const wxColour& colour);
wxFont GridFontToWx(const GridFont& font);
GridFont WxToGridFont(const wxFont& font);

// A wx image list as the grid sees one; the list stays its owner's.
class CGridImageListWx : public CGridImageList {
 public:
  explicit CGridImageListWx(wxImageList* images) : images_(images) {}
  int GetImageCount() const override { return images_ ? images_->GetImageCount() : 0; }
  GridSize GetImageSize() const override;
  wxImageList* Images() const { return images_; }

 private:
  wxImageList* images_;
};

// Measures on the given device context.
class CGridMeasurerWx : public CGridMeasurer {
 public:
  explicit CGridMeasurerWx(wxDC& dc) : dc_(dc) {}
  GridSize TextExtent(const GridFont& font, std::wstring_view text) override;
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) override;

 protected:
  // Chooses the font on the device (kept between calls).
  void UseFont(const GridFont& font);
  // The lines a text is shown in, by the format, within `width`.
  std::vector<wxString> LayOut(std::wstring_view text, std::uint32_t format, int width);

  wxDC& dc_;
};

class CGridCanvasWx : public CGridCanvas {
 public:
  // Draws on `dc` inside `clip`, in the window's client coordinates. Texts
  // are clipped to their rectangles unless `clipTexts` is off: a PostScript
  // device forgets its font and colour with each clip it undoes.
  CGridCanvasWx(wxDC& dc, const GridRect& clip, bool clipTexts = true)
      : dc_(dc), measurer_(dc), clip_(clip), clipTexts_(clipTexts) {}

  GridSize TextExtent(const GridFont& font, std::wstring_view text) override {
    return measurer_.TextExtent(font, text);
  }
  GridSize WrappedTextExtent(const GridFont& font, std::wstring_view text, int width) override {
    return measurer_.WrappedTextExtent(font, text, width);
  }
  GridRect ClipBox() const override { return clip_; }
  void FillRect(const GridRect& rect, GridColour colour) override;
  void Line(GridPoint from, GridPoint to, GridColour colour) override;
  void DrawText(std::wstring_view text, const GridRect& rect, std::uint32_t format, const GridFont& font,
                GridColour colour) override;
  void DrawImage(const CGridImageList& images, int index, GridPoint topLeft) override;

 private:
  // Lays text out with the measurer's rules, on the same device.
  class Writer : public CGridMeasurerWx {
   public:
    using CGridMeasurerWx::CGridMeasurerWx;
    using CGridMeasurerWx::LayOut;
    using CGridMeasurerWx::UseFont;
  };

  wxDC& dc_;
  Writer measurer_;
  GridRect clip_;
  bool clipTexts_;
};
