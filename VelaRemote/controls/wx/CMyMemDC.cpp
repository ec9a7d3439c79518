/*
 * Starts the bitmap with the target's background and copies it over at destruction, so the target
 * must outlive this object.
 */
#include "CMyMemDC.h"

#include <wx/dcprint.h>
#include <wx/dcps.h>

namespace {

bool IsPrinter(const wxDC& dc) {
  return dc.IsKindOf(wxCLASSINFO(wxPrinterDC)) || dc.IsKindOf(wxCLASSINFO(wxPostScriptDC));
}

}  // namespace

CMyMemDC::CMyMemDC(wxDC& target, const wxRect& clip) : target_(target), clip_(clip) {
  // Returning early leaves memory_ null, so GetDC() gives the target itself.
  if (IsPrinter(target) || clip.IsEmpty()) return;
  bitmap_.Create(clip.width, clip.height, 24);
  if (!bitmap_.IsOk()) return;
  memory_ = std::make_unique<wxMemoryDC>(bitmap_);
  // The bitmap's first pixel is the clip box's: the same coordinates draw to the same places.
  memory_->SetDeviceOrigin(-clip.x, -clip.y);
  const wxColour background = target.GetBackground().IsOk() ? target.GetBackground().GetColour() : *wxWHITE;
  memory_->SetPen(*wxTRANSPARENT_PEN);
  memory_->SetBrush(wxBrush(background));
  memory_->DrawRectangle(clip);
}

CMyMemDC::~CMyMemDC() {
  if (!memory_) return;
  // memory_ keeps its shifted origin, so the source corner is clip_'s own, not 0, 0.
  target_.Blit(clip_.x, clip_.y, clip_.width, clip_.height, memory_.get(), clip_.x, clip_.y);
  memory_.reset();
}
