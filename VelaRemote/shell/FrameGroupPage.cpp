/*
 * Lets the main frame work with a page of screens through plain link objects instead of the view
 * classes. A page holds three FrameDrawView adapters, for the main, left and right screens, and
 * each passes its calls on to one drawing view. The page hands out pointers to these adapters, and
 * requests about the page as a whole go to the view that holds the drawing views.
 */
#include "FrameGroupPage.h"

#include "CHDrawView.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"

int FrameDrawView::ScreenGroup() const { return view_->Core().Group(); }
int FrameDrawView::ViewKind() const { return view_->Kind(); }

// The shapes are asked for by screen group and kind of view, so after a change of group this has
// to run again for the view to show the new group's windows.
void FrameDrawView::ShowWindowShapes() {
  view_->SetWindowShapes(TheWindowManager().GetScreenWindowShapes(ScreenGroup(), ViewKind()));
  // The argument false leaves the background unerased before painting, which avoids a flash.
  view_->Refresh(false);
}

bool FrameDrawView::IsBackgroundEdit() const { return view_->IsEditingBackgrounds(); }
bool FrameDrawView::IsCaptionEdit() const { return view_->IsEditingCaptions(); }
bool FrameDrawView::MatrixMode() const { return view_->Core().IsMatrixMode(); }
void FrameDrawView::SetMatrixMode(bool on) { view_->SetMatrixMode(on); }
bool FrameDrawView::IsLiveVideoOn() const { return view_->IsVideoOn(); }
void FrameDrawView::TogglePreview() { view_->TogglePreview(); }
void FrameDrawView::ClearSelection() {
  view_->ClearSelection();
  view_->Refresh(false);
}
int FrameDrawView::GetSelectedSourceId() const { return view_->GetSelectedSourceId(); }
int FrameDrawView::GetSelectedWindowId() const { return view_->GetSelectedWindowId(); }
void FrameDrawView::SetPendingSource(SOURCE_ID id, const std::wstring& name) { view_->SetPendingSource(id, name); }
void FrameDrawView::Redraw() { view_->Refresh(false); }
bool FrameDrawView::DrawSnapshot(const std::wstring& path) { return view_->DrawSnapshot(path); }

// The base class is built first, so the view already exists when the adapters ask it for the three
// drawing views. Their order here, main, left, right, is what DrawView counts on.
FrameGroupPage::FrameGroupPage(wxWindow* notebook)
    : CChildFrame(notebook),
      draws_{FrameDrawView(GetView()->GetMainDrawView()), FrameDrawView(GetView()->GetLeftDrawView()),
             FrameDrawView(GetView()->GetRightDrawView())} {}

// The children go while this object is still whole. Left to the base destructor, they would go
// after the adapters and this class's overrides were gone.
FrameGroupPage::~FrameGroupPage() { DestroyChildren(); }

int FrameGroupPage::ScreenGroup() const { return GetView()->GetScreenGroup(); }
void FrameGroupPage::SetScreenGroup(int g) { GetView()->SetScreenGroup(g); }

// The pointer leads into the page's own array: the caller must not delete it or keep it beyond the
// page. A kind other than these three gives null.
DrawViewLink* FrameGroupPage::DrawView(int kind) {
  switch (kind) {
    case kMainScreen: return &draws_[0];
    case kLeftScreen: return &draws_[1];
    case kRightScreen: return &draws_[2];
    default: return nullptr;
  }
}

// Finds the adapter by the window it wraps, and gives null when the current view matches none, so
// callers have to check.
DrawViewLink* FrameGroupPage::CurrentDrawView() {
  CHDrawView* current = GetView()->GetCurrentDrawView();
  for (FrameDrawView& draw : draws_) {
    if (draw.Window() == current) return &draw;
  }
  return nullptr;
}

void FrameGroupPage::ShowLeftScreen(int off) { GetView()->ShowLeftScreen(off != 0); }
void FrameGroupPage::ShowRightScreen(int off) { GetView()->ShowRightScreen(off != 0); }
bool FrameGroupPage::LeftScreenShown() const { return GetView()->IsLeftScreenShown(); }
bool FrameGroupPage::RightScreenShown() const { return GetView()->IsRightScreenShown(); }
void FrameGroupPage::Relayout() { GetView()->Layout(); }
