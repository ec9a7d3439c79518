/*
 * Builds an image list by drawing each picture at run time, so any size can be had without image
 * files. MakeSourceImages walks the indexes in order, looks each one up in the tile table and has
 * DrawTile paint it. An index missing from the table gets a grey tile without a letter, which
 * keeps the later images at their own indexes.
 */
#include "SourceImages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "SelVideoInputLogic.h"

namespace {

struct Tile {
  int image;
  wxColour colour;
  const char* label;
};

const Tile kTiles[] = {
    {SelVideoInputLogic::kImageHdmi, wxColour(30, 90, 200), "H"},
    {SelVideoInputLogic::kImageBnc, wxColour(0, 130, 130), "B"},
    {SelVideoInputLogic::kImageVga, wxColour(120, 60, 170), "V"},
    {SelVideoInputLogic::kImageDesktop, wxColour(40, 140, 60), "D"},
    {SelVideoInputLogic::kImageCombined, wxColour(220, 120, 20), "C"},
    {SelVideoInputLogic::kImageSdi, wxColour(140, 90, 40), "S"},
    {SelVideoInputLogic::kImageCamera, wxColour(20, 40, 110), "IP"},
    {SelVideoInputLogic::kImageMedia, wxColour(190, 40, 60), "M"},
    {SelVideoInputLogic::kImagePicture, wxColour(200, 170, 20), "P"},
};

wxBitmap DrawTile(int size, const wxColour& colour, const char* label) {
  wxBitmap bitmap(size, size, 24);
  wxMemoryDC dc(bitmap);
  // The corners outside the rounded tile are the mask colour, as the strips' transparent colour.
  const wxColour mask(255, 0, 255);
  dc.SetBackground(wxBrush(mask));
  dc.Clear();
  dc.SetPen(wxPen(colour.ChangeLightness(70)));
  dc.SetBrush(wxBrush(colour));
  dc.DrawRoundedRectangle(0, 0, size, size, size / 5.0);
  if (label) {
    // The point size follows the tile: 16 pixels give 16 * 9 / 32 + 1 = 5, and 32 give 10.
    wxFont font(wxFontInfo(size * 9 / 32 + 1).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = dc.GetTextExtent(label);
    dc.DrawText(label, (size - extent.x) / 2, (size - extent.y) / 2);
  }
  // The bitmap must leave the device context before the mask is made from its pixels. The bitmap
  // then owns the mask.
  dc.SelectObject(wxNullBitmap);
  bitmap.SetMask(new wxMask(bitmap, mask));
  return bitmap;
}

}  // namespace

std::unique_ptr<wxImageList> MakeSourceImages(int size) {
  auto images = std::make_unique<wxImageList>(size, size, true, SelVideoInputLogic::kImageCount);
  for (int index = 0; index < SelVideoInputLogic::kImageCount; ++index) {
    const Tile* tile = nullptr;
    for (const Tile& candidate : kTiles) {
      if (candidate.image == index) tile = &candidate;
    }
    images->Add(tile ? DrawTile(size, tile->colour, tile->label) : DrawTile(size, wxColour(150, 150, 150), nullptr));
  }
  return images;
}
