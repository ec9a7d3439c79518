/*
 * Paints the small tree icons in memory and returns them in wxImageLists that the caller owns.
 * Each shape helper passes a drawing lambda to one shared template, which fills the ground with
 * the mask colour, runs the lambda and then makes that colour transparent. The source tree's list
 * is built up position by position, while the camera tree's list starts from the shared source
 * images and has one entry swapped.
 */
#include "ViewerImages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "IpCamViewerLogic.h"
#include "SelVideoInputLogic.h"
#include "SourceImages.h"
#include "VideoViewerLogic.h"

namespace {

// Any pixel left in exactly this colour turns transparent, so no fill or outline may use it; the
// no-signal dot's red (200, 40, 40) is distinct.
const wxColour kMask(255, 0, 0);

// A picture of `size` on the mask colour, drawn by `draw`.
template <class Draw>
wxBitmap Picture(wxSize size, Draw&& draw) {
  wxBitmap bitmap(size, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(kMask));
  dc.Clear();
  draw(dc);
  // The bitmap has to leave the DC before the mask is made from it, as wxWidgets restricts other
  // use of a bitmap while it is selected.
  dc.SelectObject(wxNullBitmap);
  bitmap.SetMask(new wxMask(bitmap, kMask));
  return bitmap;
}

wxBitmap Box(wxSize size, const wxColour& fill, bool hollow = false) {
  return Picture(size, [&](wxDC& dc) {
    dc.SetPen(wxPen(fill.ChangeLightness(60)));
    dc.SetBrush(hollow ? *wxTRANSPARENT_BRUSH : wxBrush(fill));
    dc.DrawRectangle(1, 2, size.x - 2, size.y - 4);
  });
}

wxBitmap Dot(wxSize size, const wxColour& fill) {
  return Picture(size, [&](wxDC& dc) {
    dc.SetPen(wxPen(fill.ChangeLightness(60)));
    dc.SetBrush(wxBrush(fill));
    dc.DrawCircle(size.x / 2, size.y / 2, size.y / 2 - 2);
  });
}

wxBitmap Folder(wxSize size) {
  return Picture(size, [&](wxDC& dc) {
    const wxColour fill(230, 180, 60);
    dc.SetPen(wxPen(fill.ChangeLightness(60)));
    dc.SetBrush(wxBrush(fill));
    // The tab covers rows 3 to 5 and the body starts at row 5, so the two outlines share a row and
    // join.
    dc.DrawRectangle(1, 3, 7, 3);
    dc.DrawRectangle(1, 5, size.x - 2, size.y - 7);
  });
}

}  // namespace

std::unique_ptr<wxImageList> MakeSourceTreeImages() {
  const wxSize size(16, 15);
  // One past the highest index drawn; a picture with a higher index needs this bound raised too.
  constexpr int kCount = VideoViewerLogic::kTreeManualFormat + 1;
  auto images = std::make_unique<wxImageList>(size.x, size.y, true, kCount);
  // Add appends, so a picture's position equals its index only because each pass adds exactly one.
  // The default case keeps that true for an index without a picture of its own.
  for (int index = 0; index < kCount; ++index) {
    switch (index) {
      case VideoViewerLogic::kTreeModule: images->Add(Box(size, wxColour(90, 120, 170))); break;
      case VideoViewerLogic::kTreeNoCard: images->Add(Box(size, wxColour(150, 150, 150), true)); break;
      case VideoViewerLogic::kTreeInputGroup: images->Add(Folder(size)); break;
      case VideoViewerLogic::kTreeCard: images->Add(Box(size, wxColour(40, 90, 60))); break;
      case VideoViewerLogic::kTreeFrame: images->Add(Box(size, wxColour(60, 60, 60))); break;
      case VideoViewerLogic::kTreeCombined: images->Add(Box(size, wxColour(220, 120, 20))); break;
      case VideoViewerLogic::kTreeNoSignal: images->Add(Dot(size, wxColour(200, 40, 40))); break;
      case VideoViewerLogic::kTreeSignal: images->Add(Dot(size, wxColour(40, 170, 60))); break;
      case VideoViewerLogic::kTreeManualFormat: images->Add(Dot(size, wxColour(40, 90, 220))); break;
      default: images->Add(Box(size, wxColour(200, 200, 200), true)); break;
    }
  }
  return images;
}

std::unique_ptr<wxImageList> MakeCameraTreeImages() {
  std::unique_ptr<wxImageList> images = MakeSourceImages(16);
  // Replacing in place leaves the other indexes as they were; the folder is drawn at 16 x 16 to
  // match the size requested above.
  images->Replace(IpCamViewerLogic::kImageGroup, Folder(wxSize(16, 16)));
  return images;
}
