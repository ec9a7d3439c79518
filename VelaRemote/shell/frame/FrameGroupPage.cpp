/*
 * Connects the frame to the views of a screen group: the frame speaks to a page and its drawings
 * through link interfaces, and the calls are passed on to the real windows. A page holds one
 * wrapper for each of its main, left and right drawings and hands out pointers to them, which are
 * valid only as long as the page lives. Shapes are fetched from the window manager by group and
 * pushed into the drawing, which is then repainted. The group must therefore be set before shapes
 * are asked for, as OpenGroupView does.
 */
#include "FrameGroupPage.h"

#include <wx/aui/auibook.h>

#include "CHDrawView.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"

// Read from the view at each call and not kept here, so a later change of group needs no update in
// the wrapper.
int FrameDrawView::ScreenGroup() const { return view_->Core().Group(); }
int FrameDrawView::ViewKind() const { return view_->Kind(); }

void FrameDrawView::ShowWindowShapes() {
  view_->SetWindowShapes(TheWindowManager().GetScreenWindowShapes(ScreenGroup(), ViewKind()));
  // Refresh only marks the window for repainting; false leaves out erasing the background first,
  // which avoids flicker.
  view_->Refresh(false);
}

// Captions are fetched by group alone, as backgrounds are, while window shapes also depend on
// which screen this is.
void FrameDrawView::ShowCaptionShapes() {
  view_->SetCaptionShapes(TheWindowManager().GetCaptionShapes(ScreenGroup()));
  view_->Refresh(false);
}

void FrameDrawView::ShowBackgroundShapes() {
  view_->SetBackgroundShapes(TheWindowManager().GetBackgroundShapes(ScreenGroup()));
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
// Only asks for a repaint; unlike the methods that show shapes, it hands nothing new to the
// window.
void FrameDrawView::Redraw() { view_->Refresh(false); }
void FrameDrawView::ShowWaitForController(bool waiting) { view_->ShowWaitForController(waiting); }
bool FrameDrawView::DrawSnapshot(const std::wstring& path) { return view_->DrawSnapshot(path); }
bool FrameDrawView::GetSelectedCellRect(ShapeRect& out) const { return view_->GetSelectedCellRect(out); }
int FrameDrawView::GetSelectedScreenIndex() const { return view_->GetSelectedScreenIndex(); }
void FrameDrawView::SelectNextCell() { view_->SelectNextCell(); }

bool FrameDrawView::GetSelectedWindow(ShapeRect& rect, int& source, int& windowId) const {
  int x = 0, y = 0, width = 0, height = 0, alpha = 0;
  if (!view_->GetSelectedWindow(x, y, width, height, source, alpha, windowId)) return false;
  // The view gives position and size, the caller gets edges: x 100, y 50, width 640, height 360
  // become 100, 50, 740, 410. Without a selection rect stays untouched.
  rect = {x, y, x + width, y + height};
  return true;
}

void FrameDrawView::SetSelectedWindow(const ShapeRect& rect, int source, const std::wstring& name) {
  // The window keeps its transparency.
  int x, y, width, height, oldSource, alpha = 256, windowId;
  // Called for alpha alone; the other results are discarded. If the call sets no alpha, the
  // initial 256 is passed on.
  view_->GetSelectedWindow(x, y, width, height, oldSource, alpha, windowId);
  view_->SetSelectedWindow(rect.left, rect.top, rect.Width(), rect.Height(), source, name, alpha);
  view_->Refresh(false);
}

// The base class is built before the members, so GetView() can already supply the windows here.
// The order main, left, right must match the indices in DrawView.
FrameGroupPage::FrameGroupPage(wxWindow* notebook)
    : CChildFrame(notebook),
      draws_{FrameDrawView(GetView()->GetMainDrawView()), FrameDrawView(GetView()->GetLeftDrawView()),
             FrameDrawView(GetView()->GetRightDrawView())} {}

// Destroys the child windows while draws_ still exists; left to the base destructor, they would
// outlive this class's members.
FrameGroupPage::~FrameGroupPage() { DestroyChildren(); }

int FrameGroupPage::ScreenGroup() const { return GetView()->GetScreenGroup(); }
void FrameGroupPage::SetScreenGroup(int g) { GetView()->SetScreenGroup(g); }

// A kind is not an index: the frame asks for kinds 0, 2 and 3, while draws_ runs from 0 to 2.
// Unknown kinds give null, so callers test the result.
FrameDrawView* FrameGroupPage::DrawView(int kind) {
  switch (kind) {
    case kMainScreen: return &draws_[0];
    case kLeftScreen: return &draws_[1];
    case kRightScreen: return &draws_[2];
    default: return nullptr;
  }
}

// Finds the wrapper by comparing window pointers, and gives null when the current window is none
// of the three.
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
// Laying out alone need not repaint a window whose size stays the same, so all three are redrawn.
// LoadAfterLogin relies on this once the window list is loaded.
void FrameGroupPage::Relayout() {
  GetView()->Layout();
  for (FrameDrawView& draw : draws_) draw.Redraw();
}

// Asking to show a side already shown must do nothing, because the toggle would hide it. If it is
// hidden, false toggles it on; for show false, true is passed and the side is hidden whatever its
// state.
void FrameGroupPage::SetLeftScreenShown(bool show) {
  // The view hides a side, or toggles it.
  if (!show || !GetView()->IsLeftScreenShown()) GetView()->ShowLeftScreen(!show);
}

void FrameGroupPage::SetRightScreenShown(bool show) {
  if (!show || !GetView()->IsRightScreenShown()) GetView()->ShowRightScreen(!show);
}

void FrameGroupPage::ZoomIn() { GetView()->ZoomIn(); }
void FrameGroupPage::ZoomOut() { GetView()->ZoomOut(); }
void FrameGroupPage::LoadViewSettings() { GetView()->LoadViewSettings(); }

void FrameGroupPage::SetTitle(const std::wstring& title) {
  auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent());
  // Without a notebook as parent, or before the page has been added to it, the index is
  // wxNOT_FOUND and the title is dropped. That test also keeps the null pointer from being used
  // below.
  const int index = notebook ? notebook->GetPageIndex(this) : wxNOT_FOUND;
  if (index != wxNOT_FOUND) notebook->SetPageText(index, wxString(title));
}
