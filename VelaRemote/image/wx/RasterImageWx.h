// CRasterImage on wxWidgets devices: the image made from a bitmap and turned
// into one, and drawn into a wxDC. Rectangles are in the DC's logical units,
// which are taken to be device pixels.
//
// Draw shows the picture with its alpha plane, alpha palette and transparent
// colour, Draw2 with its transparent colour only, Stretch as it is. On a
// wxMemoryDC the blend is computed over the pixels already there, exactly as
// vela_image's RenderRaster does it; a device that cannot be read back (a
// window) composes the picture's opacity itself.
#pragma once

#include "RasterImage.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

// Rebuilds the image from the bitmap's pixels; a null or empty bitmap leaves it empty.
void CreateFromHBITMAP(CRasterImage& image, const wxBitmap* bitmap);

// The picture as a 24-bit bitmap, or an invalid bitmap without an image. The
// device context, when given, names the device the bitmap is meant for.
wxBitmap MakeBitmap(const CRasterImage& image, const wxDC* dc);

// Each answers 1 when it ran (also when nothing was visible) and 0 without an
// image or device context, for an empty size and, except Stretch, for a
// disabled image. A negative width or height of Draw and Draw2 is the image's
// own. `clip`, when given, limits Draw for this call only.
long Draw(const CRasterImage& image, wxDC* dc, long x, long y, long width = -1, long height = -1,
          const wxRect* clip = nullptr);
long Draw(const CRasterImage& image, wxDC* dc, const wxRect& destination, const wxRect* clip = nullptr);
long Draw2(const CRasterImage& image, wxDC* dc, long x, long y, long width = -1, long height = -1);
long Draw2(const CRasterImage& image, wxDC* dc, const wxRect& destination);
long Stretch(const CRasterImage& image, wxDC* dc, long x, long y, long width, long height);
long Stretch(const CRasterImage& image, wxDC* dc, const wxRect& destination);
// Copies of the picture at its own size from the rectangle's top-left corner,
// in rows and columns, cut at the rectangle's edges.
long Tile(const CRasterImage& image, wxDC* dc, const wxRect* rectangle);
