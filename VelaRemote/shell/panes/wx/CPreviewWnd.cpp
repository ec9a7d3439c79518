#include "CPreviewWnd.h"

#include <wx/arrstr.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/dcclient.h>

#include "FrameScaler.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "VideoFailureText.h"

namespace {

constexpr unsigned kPreviewText = 157;
constexpr unsigned kPreviewFailedText = 590;
constexpr unsigned kConnectingText = 643;

}  // namespace

CPreviewWnd::CPreviewWnd(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      frameTimer_(this, kFrameTimerId) {
  SetBackgroundColour(*wxBLACK);
  SetLabel(wxString(LoadResString(kPreviewText)));
  core_.Create();
  rendererReady_ = presenter_.Create(this, 1280, 720);
  const wxSize size = GetClientSize();
  if (rendererReady_ && size.x > 0 && size.y > 0) presenter_.UpdateWindowSize(size.x, size.y);
  core_.SetPaneSize({size.x, size.y});
  Bind(wxEVT_SIZE, &CPreviewWnd::OnSize, this);
  Bind(wxEVT_SHOW, &CPreviewWnd::OnShow, this);
  Bind(wxEVT_TIMER, &CPreviewWnd::OnTimer, this, kFrameTimerId);
  Bind(wxEVT_PAINT, &CPreviewWnd::OnPaint, this);
}

CPreviewWnd::~CPreviewWnd() {
  // The player stops before the pool and the presenter go.
  ReleaseAll();
  frameTimer_.Stop();
  presenter_.Release();
}

void CPreviewWnd::PreviewInput(int sourceId) {
  core_.PreviewInput(sourceId);
  ShowTitle();
  FollowPlayer();
  Refresh();
  TellNewFailure();
}

void CPreviewWnd::PreviewStream(int sourceId) {
  core_.PreviewStream(sourceId);
  ShowTitle();
  FollowPlayer();
  Refresh();
  TellNewFailure();
}

std::wstring CPreviewWnd::FailureText() const {
  return core_.Failed() ? WithFailureCause(LoadResString(kPreviewFailedText) + core_.Name(), core_.Failure())
                        : std::wstring();
}

std::wstring CPreviewWnd::PaneText() const {
  if (core_.Connecting()) return LoadResString(kConnectingText) + core_.Name();
  return FailureText();
}

void CPreviewWnd::TellNewFailure() {
  if (!core_.TakeNewFailure()) return;
  // The pane says it where the picture would be; the output pane keeps it.
  Refresh();
  PostErrorLogLine(FailureText());
}

void CPreviewWnd::Play(const PreviewPlan& plan) {
  core_.Play(plan);
  FollowPlayer();
}

void CPreviewWnd::Stop() {
  core_.Stop();
  FollowPlayer();
}

void CPreviewWnd::ReleasePlayer() {
  core_.ReleasePlayer();
  FollowPlayer();
}

void CPreviewWnd::FollowPlayer() {
  // The timer runs only while something plays: every tick costs the program
  // an idle pass over its windows, which an idle program must not pay.
  if (core_.IsPlaying()) {
    if (!frameTimer_.IsRunning()) frameTimer_.Start(kFrameTimerMilliseconds);
  } else {
    frameTimer_.Stop();
    PresentNewFrame();  // the pane's own black shows
  }
}

void CPreviewWnd::ReleaseAll() { core_.ReleaseAll(); }

void CPreviewWnd::ShowTitle() {
  // A source without a name leaves the pane's own title.
  const wxString title(core_.Name().empty() ? LoadResString(kPreviewText) : core_.Name());
  SetLabel(title);
  // The operator reads the title where the pane is docked: the tab of the
  // notebook page it fills, and the caption of the docking pane while that
  // page is the one in front.
  bool inFront = true;
  for (wxWindow* window = this; window != nullptr && !window->IsTopLevel(); window = window->GetParent()) {
    wxAuiManager* manager = wxAuiManager::GetManager(window);
    if (manager != nullptr && manager->GetPane(window).IsOk()) {
      if (inFront) {
        manager->GetPane(window).Caption(title);
        manager->Update();
      }
      return;
    }
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent())) {
      const int page = book->FindPage(window);
      if (page == wxNOT_FOUND) continue;
      book->SetPageText(page, title);
      inFront = inFront && book->GetSelection() == page;
    }
  }
}

void CPreviewWnd::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize size = GetClientSize();
  if (size.x > 0 && size.y > 0 && rendererReady_) presenter_.UpdateWindowSize(size.x, size.y);
  // The next preview is decoded at the size it is shown; one playing now keeps its size.
  core_.SetPaneSize({size.x, size.y});
}

void CPreviewWnd::OnShow(wxShowEvent& event) {
  event.Skip();
  core_.Show(event.IsShown());
  FollowPlayer();
}

void CPreviewWnd::OnTimer(wxTimerEvent&) { PresentNewFrame(); }

void CPreviewWnd::PresentNewFrame() {
  if (core_.NextFrame()) {
    const VideoFrame frame = core_.CurrentFrame();
    // A hidden pane still takes each frame, so the pool keeps turning, but draws none.
    if (rendererReady_ && frame.bits != nullptr && IsShownOnScreen()) {
      int width = 0, height = 0;
      presenter_.GetSize(width, height);
      // A pane smaller than the frame gets the frame at its own size.
      const FramePicture whole{const_cast<std::uint8_t*>(frame.bits), frame.width * 4, frame.width, frame.height};
      const FramePicture shown = ScaleDownToFit(whole, width, height, scaled_);
      presenter_.DrawFrame(shown.bits, shown.bits == frame.bits ? frame.bytes : scaled_.size(), shown.width,
                           shown.height, {0, 0, width, height}, 0, true);
    }
  } else if (core_.CurrentFrame().bits == nullptr) {
    // Stopped, or not started yet: the pane's own black shows.
    presenter_.Hide();
    // A stream libvlc could not open fails after the preview began.
    TellNewFailure();
  }
}

void CPreviewWnd::OnPaint(wxPaintEvent&) {
  // The picture comes from the presenter; the pane itself only says why there is none.
  wxPaintDC dc(this);
  const std::wstring text = PaneText();
  if (text.empty()) return;
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(GetFont());
  const wxSize size = GetClientSize();
  // Word by word into lines as wide as the pane.
  wxString lines, line;
  for (const wxString& word : wxSplit(wxString(text), ' ')) {
    if (word.empty()) continue;
    const wxString longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && dc.GetTextExtent(longer).x > size.x - 8) {
      lines += line + "\n";
      line = word;
    } else {
      line = longer;
    }
  }
  dc.DrawLabel(lines + line, wxRect(4, 4, size.x - 8, size.y - 8), wxALIGN_CENTER);
}
