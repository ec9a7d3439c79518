#include "CHDrawView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "CCardManager.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"
#include "GlobalHelpers.h"
#include "HintPlace.h"
#include "LivePicture.h"
#include "RasterImageWx.h"
#include "ShellServices.h"
#include "SourceDragImage.h"
#include "TitleBarPictures.h"
#include "VideoFailureText.h"
#include "VideoPlayer.h"
#include "WallMenus.h"
#include "WxShapeCanvas.h"
#include "platform/TextCodec.h"

namespace {

ShapePoint FromWx(const wxPoint& p) { return {p.x, p.y}; }

// Where a snapshot is made 384 pixels wide, its height in proportion.
constexpr int kSnapshotWidth = 384;
constexpr int kSnapshotQuality = 90;
constexpr unsigned long kJpegType = 2;

// The live picture: three frames of up to 8,536,000 bytes between the decoder
// and the screen, taken every 30 ms; 5 s after play began the view is drawn
// once more without its decorations.
constexpr int kLiveFrameBuffers = 3;
constexpr std::size_t kLiveFrameBytes = 8536000;
constexpr int kFrameTimerMs = 30;
constexpr int kRefreshDelayMs = 5000;
constexpr unsigned kLivePictureFailedText = 593;
// While a button drags, how often the view reads where the pointer is.
constexpr int kPointerPollMs = 20;

wxStockCursor CursorOf(DrawViewCursor cursor) {
  switch (cursor) {
    case DrawViewCursor::kArrow: return wxCURSOR_ARROW;
    case DrawViewCursor::kSizeNWSE: return wxCURSOR_SIZENWSE;
    case DrawViewCursor::kSizeNESW: return wxCURSOR_SIZENESW;
    case DrawViewCursor::kSizeNS: return wxCURSOR_SIZENS;
    case DrawViewCursor::kSizeWE: return wxCURSOR_SIZEWE;
    case DrawViewCursor::kSizeAll: return wxCURSOR_SIZING;
    case DrawViewCursor::kWait: return wxCURSOR_WAIT;
    case DrawViewCursor::kDefault: break;
  }
  return wxCURSOR_NONE;
}

}  // namespace

// The picture of a window's source while the right button drags it: the
// source's name on a small plate that follows the pointer.
class CHDrawView::DragPicture final : public wxPopupWindow {
 public:
  DragPicture(wxWindow* parent, const wxString& name) : wxPopupWindow(parent, wxBORDER_SIMPLE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    auto* label = new wxStaticText(this, wxID_ANY, name.empty() ? wxString("?") : name, wxPoint(4, 2));
    label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    SetClientSize(label->GetSize() + wxSize(8, 4));
  }
  void Follow() {
    Move(wxGetMousePosition() + wxPoint(SourceDragState::kDefaultHotSpot.x, SourceDragState::kDefaultHotSpot.y));
  }
};

namespace {

// The hint over a window button: a small bordered label that paints its own
// background, drawn over the view.
class HintLabel final : public wxWindow {
 public:
  HintLabel(wxWindow* parent, int id, const wxString& text, wxPoint at, wxSize size)
      : wxWindow(parent, id, at, size, wxBORDER_SIMPLE) {
    wxWindow::SetLabel(text);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
      dc.Clear();
      dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
      dc.SetFont(GetFont());
      dc.DrawLabel(GetLabel(), wxRect(GetClientSize()), wxALIGN_CENTER);
    });
  }
  void SetLabel(const wxString& text) override {
    if (text == GetLabel()) return;
    wxWindow::SetLabel(text);
    InvalidateBestSize();
    Refresh();
  }

 protected:
  // Its text with a margin, and never smaller than 40 x 20: the buttons'
  // names differ in length, and more so between the languages.
  wxSize DoGetBestClientSize() const override {
    const wxSize text = GetTextExtent(GetLabel());
    return wxSize(std::max(text.x + 8, 40), std::max(text.y + 4, 20));
  }
};

}  // namespace

// What the view's logic asks of the window.
class CHDrawView::Window final : public DrawViewWindow {
 public:
  explicit Window(CHDrawView& view) : view_(view) {}

  void Redraw() override {
    view_.Refresh(false);
    view_.Update();
  }
  void Invalidate() override { view_.Refresh(false); }
  void CaptureMouse() override {
    if (!view_.HasCapture()) view_.CaptureMouse();
    if (!view_.pointerPoll_.IsRunning()) view_.pointerPoll_.Start(kPointerPollMs);
  }
  void ReleaseMouse() override {
    view_.pointerPoll_.Stop();
    if (view_.HasCapture()) view_.ReleaseMouse();
  }
  bool HasCapture() const override { return view_.HasCapture(); }
  void ShowHint(const std::wstring& text, ShapePoint pointer) override {
    if (!view_.hint_) return;
    view_.hint_->SetLabel(text);
    const wxSize size = view_.hint_->GetBestSize();
    const wxRect part = view_.ShownPart();
    // An open hint stays where it is while its new name fits there.
    const bool shown = view_.hint_->IsShown();
    if (shown && part.Contains(wxRect(view_.hint_->GetPosition(), size))) {
      if (view_.hint_->GetSize() != size) view_.hint_->SetSize(size);
      return;
    }
    const ShapeRect room{part.GetLeft(), part.GetTop(), part.GetRight() + 1, part.GetBottom() + 1};
    const ShapePoint at = HintPlace(pointer, size.x, size.y, room);
    view_.hint_->SetSize(at.x, at.y, size.x, size.y);
    if (!shown) view_.hint_->Show();
  }
  void HideHint() override {
    if (view_.hint_) view_.hint_->Hide();
  }
  bool IsHintShown() const override { return view_.hint_ && view_.hint_->IsShown(); }
  void SetStatusText(const std::wstring& text) override {
    wxWindow* top = wxGetTopLevelParent(&view_);
    if (top && top->IsKindOf(wxCLASSINFO(wxFrame))) {
      auto* frame = static_cast<wxFrame*>(top);
      if (frame->GetStatusBar()) frame->SetStatusText(text);
    }
  }
  void ShowContextMenu(DrawViewMenu menu) override {
    std::unique_ptr<wxMenu> popup = BuildDrawViewMenu(menu);
    if (popup) view_.PopupMenu(popup.get());
  }
  void BeginSourceDrag(SOURCE_ID, const std::wstring& name) override {
    EndSourceDrag();
    auto* picture = new DragPicture(wxGetTopLevelParent(&view_), name);
    view_.dragPicture_ = picture;
    picture->Follow();
    picture->Show();
    CaptureMouse();
  }
  void MoveSourceDrag() override {
    if (view_.dragPicture_) static_cast<DragPicture*>(view_.dragPicture_)->Follow();
  }
  void EndSourceDrag() override {
    if (!view_.dragPicture_) return;
    view_.dragPicture_->Destroy();
    view_.dragPicture_ = nullptr;
    ReleaseMouse();
  }
  bool IsSourceDragShown() const override { return view_.dragPicture_ != nullptr; }
  void PassEscapeToParent() override {
    wxWindow* parent = view_.owner_ ? static_cast<wxWindow*>(view_.owner_) : view_.GetParent();
    if (!parent) return;
    auto* escape = new wxKeyEvent(wxEVT_KEY_DOWN);
    escape->m_keyCode = WXK_ESCAPE;
    escape->SetEventObject(parent);
    parent->GetEventHandler()->QueueEvent(escape);
  }

 private:
  CHDrawView& view_;
};

CHDrawView::CHDrawView(wxWindow* parent, int group, int kind, float zoom, CVelaRemoteView* owner)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxWANTS_CHARS),
      owner_(owner),
      window_(std::make_unique<Window>(*this)),
      core_(group, kind, zoom, *window_, TheWindowManager(), TheCardManager()) {
  LoadTitleBarPictures();
  // The drawing covers the whole client area: nothing is erased first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxBLACK);
  hint_ = new HintLabel(this, kHintId, "test", wxPoint(0, 0), wxSize(30, 20));
  hint_->Hide();
  core_.Activate();

  Bind(wxEVT_PAINT, &CHDrawView::OnPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    if (rendererReady_ && size.x > 0 && size.y > 0) presenter_.UpdateWindowSize(size.x, size.y);
    Refresh(false);
    event.Skip();
  });
  frameTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnFrameTimer(); });
  refreshTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    refresh_ = true;
    Refresh(false);
    Update();
  });
  // GDK holds a lone motion back until the window's next frame, and a press
  // made the instant the pointer arrived leaves none coming: the drag's first
  // motion would wait for the next one. While a button drags, the view reads
  // where the pointer is as well and takes each new place as a motion.
  pointerPoll_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (!HasCapture()) {
      pointerPoll_.Stop();
      return;
    }
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    if (at == lastPointer_) return;
    lastPointer_ = at;
    core_.OnMouseMove(FromWx(at));
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    SetFocus();
    lastPointer_ = event.GetPosition();
    core_.OnLeftDown(FromWx(event.GetPosition()));
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    core_.OnLeftUp(FromWx(event.GetPosition()), SourceDragImage::Get().DroppingDrag());
  });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { core_.OnLeftDoubleClick(FromWx(event.GetPosition())); });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    if (HasCapture() && event.GetPosition() == lastPointer_) return;  // the poll took it already
    lastPointer_ = event.GetPosition();
    core_.OnMouseMove(FromWx(event.GetPosition()));
  });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    // Leaving for the hint, which lies over the view, is no leaving.
    if (!hint_ || !hint_->GetScreenRect().Contains(wxGetMousePosition())) core_.OnMouseLeave();
    event.Skip();
  });
  Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
    lastPointer_ = event.GetPosition();
    core_.OnRightDown(FromWx(event.GetPosition()));
  });
  Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) { core_.OnRightUp(FromWx(event.GetPosition())); });
  // The view shows its own menus on the right button; the main view's is not for it.
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    pointerPoll_.Stop();
    if (dragPicture_) {
      dragPicture_->Destroy();
      dragPicture_ = nullptr;
    }
    core_.OnCaptureLost();
  });
  // Ctrl and the wheel zoom the main view.
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    if (owner_) owner_->GetEventHandler()->ProcessEvent(event);
  });
  Bind(wxEVT_KEY_DOWN, &CHDrawView::OnKeyDown, this);
  Bind(wxEVT_SET_CURSOR, &CHDrawView::OnSetCursor, this);
}

CHDrawView::~CHDrawView() {
  pointerPoll_.Stop();
  StopLivePicture();
  presenter_.Release();
  if (HasCapture()) ReleaseMouse();
  if (dragPicture_) dragPicture_->Destroy();
}

void CHDrawView::SetPendingSource(SOURCE_ID source, const std::wstring& name) {
  core_.SetPendingSource(source, name, SourceDragImage::Get().NextDragNumber());
}

bool CHDrawView::ShowsVideo() const {
  return videoOn_ && rendererReady_ && player_ && player_->CurrentFrame().bits != nullptr;
}

DrawViewPaintFlags CHDrawView::PaintFlags() const {
  // Until the first frame the drawing stays as it is: a picture that never
  // comes must not leave a black wall behind.
  DrawViewPaintFlags flags;
  flags.videoOn = ShowsVideo();
  flags.playing = playing_ && ShowsVideo();
  flags.refresh = refresh_;
  return flags;
}

void CHDrawView::RenderTo(wxDC& dc, const DrawViewPaintFlags& flags) {
  const wxSize size = GetClientSize();
  WxShapeCanvas canvas(dc);
  core_.Paint(canvas, size.x, size.y, flags);
}

void CHDrawView::OnPaint(wxPaintEvent&) {
  wxPaintDC window(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Drawn whole off screen and copied at once, so nothing flickers.
  if (!buffer_.IsOk() || buffer_.GetSize() != size) buffer_.Create(size, 24);
  {
    wxMemoryDC memory(buffer_);
    RenderTo(memory, PaintFlags());
  }
  if (ShowsVideo()) {
    overlay_ = buffer_.ConvertToImage();
    Present();
  } else {
    window.DrawBitmap(buffer_, 0, 0);
  }
  if (playing_) {
    if (!refresh_) refreshTimer_.StartOnce(kRefreshDelayMs);
    refresh_ = false;
  }
}

void CHDrawView::Present() {
  const VideoFrame frame = player_ ? player_->CurrentFrame() : VideoFrame{};
  int width = 0, height = 0;
  presenter_.GetSize(width, height);
  const FrameRect target{0, 0, width, height};
  if (!overlay_.IsOk()) {
    if (frame.bits) presenter_.DrawFrame(frame.bits, frame.bytes, frame.width, frame.height, target, 0, false);
    return;
  }
  const DrawingPixels drawing{overlay_.GetData(), overlay_.GetWidth(), overlay_.GetHeight()};
  ComposeLivePicture(drawing, frame, composite_);
  presenter_.DrawFrame(composite_.data(), composite_.size(), drawing.width, drawing.height, target, 0, false);
}

wxRect CHDrawView::ShownPart() const {
  wxRect part(GetClientSize());
  if (owner_) {
    const wxRect visible(ScreenToClient(owner_->ClientToScreen(wxPoint(0, 0))), owner_->GetClientSize());
    part.Intersect(visible);
  }
  return part;
}

void CHDrawView::OnFrameTimer() {
  if (!videoOn_ || !player_) return;
  if (player_->HasFailed()) {
    LivePictureFailed(platform::Utf8ToWide(player_->Address()), player_->Failure());
    return;
  }
  const bool first = !ShowsVideo();
  if (!player_->NextFrame()) return;
  // From the first frame on, the drawing is laid over the video, its black let through.
  if (first) {
    Refresh(false);
  } else {
    Present();
  }
}

void CHDrawView::LivePictureFailed(const std::wstring& address, const VideoFailure& failure) {
  StopLivePicture();
  videoOn_ = false;
  overlay_ = wxImage();
  if (rendererReady_) presenter_.Hide();
  Refresh(false);
  PostErrorLogLine(WithFailureCause(LoadResString(kLivePictureFailedText) + address, failure));
}

void CHDrawView::StopLivePicture() {
  frameTimer_.Stop();
  refreshTimer_.Stop();
  if (player_) player_->Stop();
  playing_ = false;
  refresh_ = false;
}

void CHDrawView::OnKeyDown(wxKeyEvent& event) {
  DrawViewKey key = DrawViewKey::kOther;
  for (const DrawViewKeyBinding& binding : kDrawViewKeys) {
    if (event.GetKeyCode() == binding.code && (!binding.control || event.GetModifiers() == wxMOD_CONTROL)) {
      key = binding.key;
    }
  }
  static_assert(WXK_ESCAPE == 27 && WXK_DELETE == 127);
  if (!core_.OnKeyDown(key)) event.Skip();
}

void CHDrawView::ShowWaitForController(bool waiting) { SetCursor(waiting ? wxCursor(wxCURSOR_WAIT) : wxNullCursor); }

void CHDrawView::OnSetCursor(wxSetCursorEvent& event) {
  const wxStockCursor cursor = CursorOf(core_.CursorAt({event.GetX(), event.GetY()}));
  if (cursor == wxCURSOR_NONE) {
    event.Skip();
    return;
  }
  event.SetCursor(wxCursor(cursor));
}

void CHDrawView::TogglePreview() {
  videoOn_ = !videoOn_;
  if (videoOn_) {
    std::wstring url;
    if (TheCardManager().MakeEncoderRtspUrl(core_.Group(), url)) {
      if (!player_) {
        player_ = std::make_unique<VideoPlayer>(kLiveFrameBuffers, kLiveFrameBytes);
        player_->CreateInstance();
      }
      const wxSize size = GetClientSize();
      if (!rendererReady_) rendererReady_ = presenter_.Create(this, std::max(size.x, 1), std::max(size.y, 1));
      // Without a presenter nothing of it could be shown.
      if (!rendererReady_ || !player_->Play(platform::WideToUtf8(url), {})) {
        LivePictureFailed(url);
        return;
      }
      playing_ = true;
      frameTimer_.Start(kFrameTimerMs);
    }
  } else {
    StopLivePicture();
    overlay_ = wxImage();
    if (rendererReady_) presenter_.Hide();
  }
  Refresh(false);
}

bool CHDrawView::DrawSnapshot(const std::wstring& path) {
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return false;
  char ansiPath[256];
  if (!WideToMultiByte(path, ansiPath, sizeof ansiPath, CP_ACP)) return false;
  wxBitmap bitmap(size, 24);
  {
    wxMemoryDC memory(bitmap);
    DrawViewPaintFlags flags = PaintFlags();
    flags.snapshot = true;
    RenderTo(memory, flags);
  }
  CRasterImage image;
  CreateFromHBITMAP(image, &bitmap);
  if (!image.IsValid()) return false;
  const long height = std::max<long>(1, static_cast<long>(size.y) * kSnapshotWidth / size.x);
  if (!image.Resample(kSnapshotWidth, height, 0)) return false;
  image.SetJpegQuality(kSnapshotQuality);
  return image.Save(ansiPath, kJpegType);
}

namespace {

// The drawing view on paper: the drawing at the view's client size, fitted to the page.
class DrawViewPrintout final : public wxPrintout {
 public:
  explicit DrawViewPrintout(CHDrawView* view) : wxPrintout("VLRemote"), view_(view) {}

  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override { *minPage = *maxPage = *from = *to = 1; }
  bool OnPrintPage(int) override {
    wxDC* dc = GetDC();
    if (!dc || !view_) return false;
    const wxSize size = view_->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return false;
    FitThisSizeToPage(size);
    view_->RenderTo(*dc, DrawViewPaintFlags{});
    return true;
  }

 private:
  wxWeakRef<CHDrawView> view_;
};

}  // namespace

wxPrintout* CHDrawView::MakePrintout() { return new DrawViewPrintout(this); }
