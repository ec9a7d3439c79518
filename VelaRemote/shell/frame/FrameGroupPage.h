// A screen group's page in the main frame's notebook as the program makes it:
// the child frame with its main view and three drawing views, reached by the
// frame through its links. The page is the group view's link itself and holds
// one link per drawing view, so that no link outlives what it stands for.
#pragma once

#include <array>

#include "CChildFrame.h"
#include "FrameCommandHost.h"
#include "FrameLinks.h"

class CHDrawView;
class CVelaRemoteView;

// What the frame and its wall commands ask of one drawing view.
class FrameDrawView : public DrawViewLink, public CommandDrawView {
 public:
  explicit FrameDrawView(CHDrawView* view) : view_(view) {}
  CHDrawView* Window() const { return view_; }

  int ScreenGroup() const override;
  int ViewKind() const override;
  void ShowWindowShapes() override;
  void ShowCaptionShapes() override;
  void ShowBackgroundShapes() override;
  bool IsBackgroundEdit() const override;
  bool IsCaptionEdit() const override;
  bool MatrixMode() const override;
  void SetMatrixMode(bool on) override;
  bool IsLiveVideoOn() const override;
  void TogglePreview() override;
  void ClearSelection() override;
  int GetSelectedSourceId() const override;
  int GetSelectedWindowId() const override;
  void SetPendingSource(SOURCE_ID id, const std::wstring& name) override;
  void Redraw() override;
  void ShowWaitForController(bool waiting) override;
  bool DrawSnapshot(const std::wstring& path) override;
  bool GetSelectedCellRect(ShapeRect& out) const override;
  int GetSelectedScreenIndex() const override;
  void SelectNextCell() override;
  bool GetSelectedWindow(ShapeRect& rect, int& source, int& windowId) const override;
  void SetSelectedWindow(const ShapeRect& rect, int source, const std::wstring& name) override;

 private:
  CHDrawView* view_;
};

class FrameGroupPage : public CChildFrame, public GroupViewLink, public CommandMainView {
 public:
  explicit FrameGroupPage(wxWindow* notebook);
  // The view tells the frame it goes while the links are still there.
  ~FrameGroupPage() override;

  int ScreenGroup() const override;
  void SetScreenGroup(int g) override;
  FrameDrawView* DrawView(int kind) override;
  DrawViewLink* CurrentDrawView() override;
  void ShowLeftScreen(int off) override;
  void ShowRightScreen(int off) override;
  bool LeftScreenShown() const override;
  bool RightScreenShown() const override;
  void Relayout() override;
  void SetLeftScreenShown(bool show) override;
  void SetRightScreenShown(bool show) override;
  void ZoomIn() override;
  void ZoomOut() override;
  void LoadViewSettings() override;
  // The page's text in the notebook.
  void SetTitle(const std::wstring& title) override;

 private:
  // Main, left, right.
  std::array<FrameDrawView, 3> draws_;
};
