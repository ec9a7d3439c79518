// A buffered paint of one clip box: drawing goes to a bitmap the size of the
// box (in the target's own coordinates) and lands on the target in one copy
// when the object goes, so a repaint never shows half-drawn cells. On a
// printer the drawing goes straight to the target.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <memory>

class CMyMemDC {
 public:
  // `clip`: the part of the target to paint, in its logical coordinates.
  CMyMemDC(wxDC& target, const wxRect& clip);
  ~CMyMemDC();
  CMyMemDC(const CMyMemDC&) = delete;
  CMyMemDC& operator=(const CMyMemDC&) = delete;

  // Where to draw.
  wxDC& GetDC() { return memory_ ? static_cast<wxDC&>(*memory_) : target_; }
  // Whether drawing goes to the bitmap rather than straight to the target.
  bool IsBuffered() const { return memory_ != nullptr; }

 private:
  wxDC& target_;
  wxRect clip_;
  wxBitmap bitmap_;
  std::unique_ptr<wxMemoryDC> memory_;
};
