#include "CVelaRemoteView.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/print.h>

#include "CHDrawView.h"
#include "CWindowManager.h"
#include "ScrollBars.h"
#include "ShellServices.h"
#include "WallMenus.h"

namespace {

// The colour around the drawing views.
const wxColour kGrey(128, 128, 128);
// Pixels of one scroll step: a wheel notch scrolls three of them, and an
// arrow of a scroll bar one.
constexpr int kScrollStep = 20;

}  // namespace

CVelaRemoteView::CVelaRemoteView(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      core_(TheWindowManager()) {
  surface_ = new wxWindow(this, wxID_ANY);
  // The left view first, then the right one, then the main one.
  left_ = new CHDrawView(surface_, core_.Group(), kLeftScreen, core_.Zoom(), this);
  right_ = new CHDrawView(surface_, core_.Group(), kRightScreen, core_.Zoom(), this);
  main_ = new CHDrawView(surface_, core_.Group(), kMainScreen, core_.Zoom(), this);
  SetBackgroundColour(kGrey);
  surface_->SetBackgroundColour(kGrey);
  SetScrollRate(kScrollStep, kScrollStep);
  // A wall larger than the view shows the bars that scroll to the rest of it.
  KeepScrollBarsShown(this);

  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Layout();
    event.Skip();
  });
  Bind(wxEVT_MOUSEWHEEL, &CVelaRemoteView::OnWheel, this);
  surface_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(surface_);
    // The frame learns which screen group is in front each time it is drawn.
    Shell().SendMainFrameNotify(MainFrameNotice{MFN_GROUP_ACTIVATED, {}});
  });
  // The wheel over the grey area zooms as it does over a drawing view.
  surface_->Bind(wxEVT_MOUSEWHEEL, &CVelaRemoteView::OnWheel, this);
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    const auto menus = resources::ContextMenu119();
    std::unique_ptr<wxMenu> menu = BuildPopupMenu(menus[0]);
    PopupMenu(menu.get());
  });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Print(false); }, wxID_PRINT);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Print(true); }, wxID_PREVIEW);
}

CVelaRemoteView::~CVelaRemoteView() {
  // Sent while the drawing views still exist: the frame switches their live picture off.
  Shell().SendMainFrameNotify(MainFrameNotice{MFN_MAIN_VIEW_CLOSED, static_cast<std::int64_t>(core_.Group())});
}

void CVelaRemoteView::SetScreenGroup(int group) {
  core_.SetGroup(group);
  LoadViewSettings();
}

void CVelaRemoteView::LoadViewSettings() {
  core_.LoadSettings();
  for (CHDrawView* view : {left_, right_, main_}) {
    view->SetGroup(core_.Group());
    view->Refresh(false);
    view->SetZoom(core_.Zoom());
  }
  Layout();
  Refresh();
  Update();
}

void CVelaRemoteView::ShowLeftScreen(bool hide) {
  core_.ShowLeftScreen(hide);
  Layout();
  Refresh();
}

void CVelaRemoteView::ShowRightScreen(bool hide) {
  core_.ShowRightScreen(hide);
  Layout();
  Refresh();
}

void CVelaRemoteView::ZoomIn() {
  if (core_.ZoomIn()) ApplyZoom();
}

void CVelaRemoteView::ZoomOut() {
  if (core_.ZoomOut()) ApplyZoom();
}

void CVelaRemoteView::ApplyZoom() {
  for (CHDrawView* view : {left_, right_, main_}) view->SetZoom(core_.Zoom());
  Layout();
  Refresh();
}

void CVelaRemoteView::OnWheel(wxMouseEvent& event) {
  if (!event.ControlDown()) {
    event.Skip();
    return;
  }
  if (event.GetWheelRotation() < 1) {
    ZoomOut();
  } else {
    ZoomIn();
  }
}

CHDrawView* CVelaRemoteView::GetCurrentDrawView() const {
  CHDrawView* current = main_;
  for (CHDrawView* view : {left_, right_}) {
    if (view->Core().ActivationTime() > current->Core().ActivationTime()) current = view;
  }
  return current;
}

bool CVelaRemoteView::Layout() {
  if (layingOut_) return false;
  layingOut_ = true;
  // Shown from the top-left: the top row of windows with its title bars.
  Scroll(0, 0);
  const wxSize client = GetClientSize();
  const MainViewLayout layout = core_.Layout(client.x, client.y);
  SetVirtualSize(layout.scrollWidth, layout.scrollHeight);
  surface_->SetSize(0, 0, layout.scrollWidth, layout.scrollHeight);
  auto place = [](CHDrawView* view, bool shown, const ShapeRect& r) {
    view->Show(shown);
    if (shown) view->SetSize(r.left, r.top, r.Width(), r.Height());
  };
  place(left_, layout.leftShown, layout.left);
  place(main_, true, layout.main);
  place(right_, layout.rightShown, layout.right);
  layingOut_ = false;
  return true;
}

void CVelaRemoteView::Print(bool preview) {
  CHDrawView* view = GetCurrentDrawView();
  if (!preview) {
    wxPrinter printer;
    std::unique_ptr<wxPrintout> printout(view->MakePrintout());
    printer.Print(this, printout.get(), true);
    return;
  }
  auto* previewing = new wxPrintPreview(view->MakePrintout(), view->MakePrintout());
  if (!previewing->IsOk()) {
    delete previewing;
    return;
  }
  auto* frame = new wxPreviewFrame(previewing, wxGetTopLevelParent(this), "VLRemote");
  frame->Initialize();
  frame->Show();
}
