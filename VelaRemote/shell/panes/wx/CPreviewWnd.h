// The docked "Preview" pane in which the operator watches one source live:
// PreviewCore decides what plays; the pane's timer (1, every 16 ms) presents
// each new frame through its OpenGL presenter, fitted to the pane on black,
// and the pane's title names the source: the caption of its docking pane, and
// the tab of the notebook page it fills when it is docked as one. Until the
// first picture the pane says it connects, and why when the source cannot
// be played.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GLFramePresenter.h"
#include "PreviewCore.h"

class CPreviewWnd : public wxPanel {
 public:
  static constexpr int kFrameTimerId = 1;
  static constexpr int kFrameTimerMilliseconds = 16;

  // Makes the pane with its libvlc instance, pool, timer and presenter.
  CPreviewWnd(wxWindow* parent, wxWindowID id = wxID_ANY);
  ~CPreviewWnd() override;

  void PreviewInput(int sourceId);
  void PreviewStream(int sourceId);
  // Plays a plan made elsewhere (PreviewCore::Play), with the pane's timer.
  void Play(const PreviewPlan& plan);
  void Stop();
  // The player goes; libvlc stays for the next preview.
  void ReleasePlayer();
  void ReleaseAll();

  const PreviewCore& Core() const { return core_; }
  PreviewCore& Core() { return core_; }
  GLFramePresenter& Presenter() { return presenter_; }
  bool IsRendererReady() const { return rendererReady_; }

 private:
  void OnSize(wxSizeEvent& event);
  void OnShow(wxShowEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnPaint(wxPaintEvent& event);
  // The title names what the core plays, in the pane's window text, tab and caption.
  void ShowTitle();
  // A preview that cannot be played: said in the pane, with why, and once in the output pane.
  std::wstring FailureText() const;
  // What the pane itself says where the picture would be: the failure, or
  // that it connects until the first picture; empty while pictures show.
  std::wstring PaneText() const;
  void TellNewFailure();
  void PresentNewFrame();
  // The frame timer runs while the core plays, and not otherwise.
  void FollowPlayer();

  PreviewCore core_;
  GLFramePresenter presenter_;
  bool rendererReady_ = false;
  wxTimer frameTimer_;
  std::vector<std::uint8_t> scaled_;  // the frame at the pane's size, kept between frames
};
