#include "SourceDragImage.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "WxShapePoint.h"

// A borderless window with the picture, cut to the picture's mask.
class SourceDragImage::Picture final : public wxPopupWindow {
 public:
  Picture(wxWindow* parent, const wxBitmap& bitmap)
      : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED), bitmap_(bitmap) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(bitmap.GetSize());
    if (bitmap.GetMask() != nullptr) SetShape(wxRegion(bitmap));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.DrawBitmap(bitmap_, 0, 0, true);
    });
    Bind(wxEVT_MOTION, [](wxMouseEvent&) { SourceDragImage::Get().OnPointerMoved(); });
    Bind(wxEVT_LEFT_UP, [](wxMouseEvent&) { SourceDragImage::Get().OnReleased(); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) { SourceDragImage::Get().OnCaptureLost(); });
    // Its top-level window may close under a running drag (a lost connection
    // closing the frame): the drag goes with it.
    Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == this) {
        if (HasCapture()) ReleaseMouse();
        SourceDragImage::Get().OnPictureDestroyed(this);
      }
      event.Skip();
    });
  }

 private:
  wxBitmap bitmap_;
};

SourceDragImage& SourceDragImage::Get() {
  static SourceDragImage image;
  return image;
}

bool SourceDragImage::Begin(wxWindow* owner, const wxBitmap& picture, wxPoint hotSpot) {
  Cancel();
  wxWindow* parent = owner ? wxGetTopLevelParent(owner) : wxTheApp->GetTopWindow();
  if (parent == nullptr || !picture.IsOk()) return false;
  const ShapePoint at = state_.Begin(ToShapePoint(wxGetMousePosition()), ToShapePoint(hotSpot));
  auto* window = new Picture(parent, picture);
  picture_ = window;
  ++lastDrag_;
  window->Move(ToWxPoint(at));
  window->Show();
  // The window under the pointer until the release: every move and the release come here.
  window->CaptureMouse();
  return true;
}

void SourceDragImage::Cancel() {
  if (!state_.IsDragging()) return;
  state_.Cancel();
  TakePictureAway();
}

wxWindow* SourceDragImage::GetPictureWindow() const { return state_.IsDragging() ? picture_.get() : nullptr; }

void SourceDragImage::OnPointerMoved() {
  if (std::optional<ShapePoint> at = state_.Move(ToShapePoint(wxGetMousePosition())); at && picture_) {
    picture_->Move(ToWxPoint(*at));
  }
}

void SourceDragImage::OnReleased() {
  const wxPoint pointer = wxGetMousePosition();
  const std::optional<ShapePoint> drop = state_.Release(ToShapePoint(pointer));
  TakePictureAway();
  if (!drop) return;
  // With the picture gone, the window under the pointer is the one the user dropped on.
  wxWindow* target = wxFindWindowAtPoint(pointer);
  if (target == nullptr) return;
  const wxMouseState buttons = wxGetMouseState();
  wxMouseEvent release(wxEVT_LEFT_UP);
  release.SetEventObject(target);
  release.SetId(target->GetId());
  release.SetPosition(target->ScreenToClient(pointer));
  release.SetControlDown(buttons.ControlDown());
  release.SetShiftDown(buttons.ShiftDown());
  release.SetAltDown(buttons.AltDown());
  dropping_ = lastDrag_;
  target->GetEventHandler()->ProcessEvent(release);
  dropping_ = 0;
}

void SourceDragImage::OnCaptureLost() {
  state_.Cancel();
  TakePictureAway();
}

void SourceDragImage::OnPictureDestroyed(wxWindow* window) {
  if (picture_.get() != window) return;  // a picture of an earlier drag
  picture_ = nullptr;
  state_.Cancel();
}

void SourceDragImage::TakePictureAway() {
  wxWindow* window = picture_.get();
  picture_ = nullptr;
  if (window == nullptr) return;
  if (window->HasCapture()) window->ReleaseMouse();
  window->Hide();
  // It may be the window whose event is being handled now.
  if (wxTheApp) {
    wxTheApp->ScheduleForDestruction(window);
  } else {
    window->Destroy();
  }
}
