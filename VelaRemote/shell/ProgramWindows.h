// The windows of other parts that the program puts into its main frame: each
// goes into the frame's slot for it (or is made when the frame asks for it)
// and is reached through the frame's link, so that the frame reaches it
// without knowing its class.
#pragma once

#include "CMainFrame.h"
#include "CPreviewWnd.h"
#include "FrameLinks.h"

// The preview pane as the frame reaches it.
class FramePreviewPane : public CPreviewWnd, public PreviewPaneLink {
 public:
  explicit FramePreviewPane(wxWindow* parent) : CPreviewWnd(parent) {}
  void PreviewInput(SOURCE_ID id) override { CPreviewWnd::PreviewInput(static_cast<int>(id)); }
  void PreviewStream(SOURCE_ID id) override { CPreviewWnd::PreviewStream(static_cast<int>(id)); }
  void Stop() override { CPreviewWnd::Stop(); }
  void ReleaseAll() override { CPreviewWnd::ReleaseAll(); }
};

// Puts the program's windows into the frame and attaches them.
void AttachProgramWindows(CMainFrame& frame);

// The page of screen group g's views, made in the frame's notebook when the frame opens the group.
GroupViewPage MakeGroupPage(wxWindow* notebook, int g);
