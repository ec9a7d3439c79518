// The windows of other parts that the program puts into its main frame: each
// goes into the frame's slot for it (or is made when the frame asks for it)
// and is reached through the frame's link, so that the frame reaches it
// without knowing its class.
#pragma once

#include "CIpCamViewer.h"
#include "CMainFrame.h"
#include "CModalViewer.h"
#include "CPreviewWnd.h"
#include "CPropertiesWnd.h"
#include "CVideoViewer.h"
#include "FrameLinks.h"

// The preview pane as the frame reaches it.
class FramePreviewPane : public CPreviewWnd, public PreviewPaneLink {
 public:
  explicit FramePreviewPane(wxWindow* parent) : CPreviewWnd(parent) {}
  void PreviewInput(SOURCE_ID id) override { CPreviewWnd::PreviewInput(static_cast<int>(id)); }
  void PreviewStream(SOURCE_ID id) override { CPreviewWnd::PreviewStream(static_cast<int>(id)); }
  void Stop() override { CPreviewWnd::Stop(); }
  void ReleasePlayer() override { CPreviewWnd::ReleasePlayer(); }
};

// The viewers of the outlook bar and the properties pane as the frame reaches them.
class FrameSourceViewer : public CVideoViewer, public SourceViewerLink {
 public:
  FrameSourceViewer(wxWindow* parent, ViewerFrameHooks& frame) : CVideoViewer(parent, frame) {}
  void Refill(bool withCombinedVideos, bool withList) override { CVideoViewer::Refill(withCombinedVideos, withList); }
  void FillList() override { CVideoViewer::FillList(); }
  int GetSelectedSource(int excludedKind) const override { return CVideoViewer::GetSelectedSource(excludedKind); }
  wxBitmap CreateDragImage(SOURCE_ID id) override { return CVideoViewer::CreateDragImage(id); }
};

class FrameModalViewer : public CModalViewer, public ModalViewerLink {
 public:
  FrameModalViewer(wxWindow* parent, ViewerFrameHooks& frame) : CModalViewer(parent, frame) {}
  void Refresh(int g) override { CModalViewer::Refresh(g); }
  void StopAllRounds() override { CModalViewer::StopAllRounds(); }
  void HoldRound(bool hold) override { CModalViewer::HoldRound(hold); }
};

class FrameCameraViewer : public CIpCamViewer, public CameraViewerLink {
 public:
  FrameCameraViewer(wxWindow* parent, ViewerFrameHooks& frame) : CIpCamViewer(parent, frame) {}
  void FillTree() override { CIpCamViewer::FillTree(); }
  void FillRemoteDesktop() override { CIpCamViewer::FillRemoteDesktop(); }
  int GetSelectedCameraId() const override { return CIpCamViewer::GetSelectedCameraId(); }
};

class FramePropertiesPane : public CPropertiesWnd, public PropertiesPaneLink {
 public:
  explicit FramePropertiesPane(wxWindow* parent) : CPropertiesWnd(parent) {}
  void ShowScreenProperties(int g, int screen, int cell) override {
    CPropertiesWnd::ShowScreenProperties(g, screen, cell);
  }
  void ShowWindowProperties(int g, int screen, int windowId) override {
    CPropertiesWnd::ShowWindowProperties(g, screen, windowId);
  }
  void ShowIpCamProperties(SOURCE_ID id) override { CPropertiesWnd::ShowIpCamProperties(id); }
  void ShowVideoSourceProperties(SOURCE_ID id) override { CPropertiesWnd::ShowVideoSourceProperties(id); }
};

// Puts the program's windows into the frame and attaches them.
void AttachProgramWindows(CMainFrame& frame);

// The page of screen group g's views, made in the frame's notebook when the frame opens the group.
GroupViewPage MakeGroupPage(wxWindow* notebook, int g);
