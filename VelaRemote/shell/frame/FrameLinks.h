// What the main frame asks of the parts it hosts: the screen-group views of
// its centre notebook with their drawing views, the three viewers of the
// outlook bar, the preview and properties panes, and the wall commands. Each
// implements its link and attaches to the frame; until one is attached the
// frame does without it (nothing to refill, no page to show, no notice
// handed on).
#pragma once

#include <wx/bitmap.h>

#include <string>

#include "MainFrameNotify.h"
#include "RibbonRules.h"
#include "SourceId.h"
#include "VelaDll.h"

// A drawing view (CHDrawView) of one screen of a screen group.
class DrawViewLink {
 public:
  virtual ~DrawViewLink() = default;
  virtual int ScreenGroup() const = 0;
  // SCREEN_KIND: 0 main, 2 left, 3 right.
  virtual int ViewKind() const = 0;

  // Shows and edits the window shapes of the view's own screen (the window
  // manager's list for its group and kind); leaves both edit modes.
  virtual void ShowWindowShapes() = 0;
  virtual bool IsBackgroundEdit() const = 0;
  virtual bool IsCaptionEdit() const = 0;
  virtual bool MatrixMode() const = 0;
  virtual void SetMatrixMode(bool on) = 0;

  // The live picture of the wall from the group's IP encoder.
  virtual bool IsLiveVideoOn() const = 0;
  virtual void TogglePreview() = 0;

  virtual void ClearSelection() = 0;
  // Source identifier and window identifier of the first selected shape; -1 when none.
  virtual int GetSelectedSourceId() const = 0;
  virtual int GetSelectedWindowId() const = 0;
  // A source picked up in a viewer, to be used when it is dropped on the view.
  virtual void SetPendingSource(SOURCE_ID id, const std::wstring& name) = 0;
  virtual void Redraw() = 0;
  // The busy pointer while the controller is not answering: the view takes no gesture then.
  virtual void ShowWaitForController(bool waiting) = 0;
  // Writes a JPEG picture of the view, 384 pixels wide; false when nothing was written.
  virtual bool DrawSnapshot(const std::wstring& path) = 0;
};

// The main view (CVelaRemoteView) of a screen group: its three drawing views side by side.
class GroupViewLink {
 public:
  virtual ~GroupViewLink() = default;
  virtual int ScreenGroup() const = 0;
  // Sets the group and loads the view's settings of that group.
  virtual void SetScreenGroup(int g) = 0;
  // The drawing view of kind 0, 2 or 3; null for another kind.
  virtual DrawViewLink* DrawView(int kind) = 0;
  // The drawing view activated last.
  virtual DrawViewLink* CurrentDrawView() = 0;
  // With `off` non-zero the side is hidden, with 0 it is toggled.
  virtual void ShowLeftScreen(int off) = 0;
  virtual void ShowRightScreen(int off) = 0;
  virtual bool LeftScreenShown() const = 0;
  virtual bool RightScreenShown() const = 0;
  // Lays the drawing views out again and draws them.
  virtual void Relayout() = 0;
};

// The video-source viewer (CVideoViewer), outlook-bar tab 1.
class SourceViewerLink {
 public:
  virtual ~SourceViewerLink() = default;
  // Refills the source tree, with the combined videos and the list as asked.
  virtual void Refill(bool withCombinedVideos, bool withList) = 0;
  virtual void FillList() = 0;
  // The selected source, -1 when none or when it is of `excludedKind` (a kind
  // value of SOURCE_ID, e.g. 3 for kSourceInput2 >> 26).
  virtual int GetSelectedSource(int excludedKind) const = 0;
  // The picture of the list entry of that source, for dragging it; a null
  // bitmap when the list has none.
  virtual wxBitmap CreateDragImage(SOURCE_ID id) = 0;
};

// The modal viewer (CModalViewer), outlook-bar tab 2.
class ModalViewerLink {
 public:
  virtual ~ModalViewerLink() = default;
  virtual void Refresh(int g) = 0;
  virtual void StopAllRounds() = 0;
  // While the controller does not answer keep-alives the round recalls nothing.
  virtual void HoldRound(bool hold) = 0;
};

// The IP-camera viewer (CIpCamViewer), outlook-bar tab 3.
class CameraViewerLink {
 public:
  virtual ~CameraViewerLink() = default;
  virtual void FillTree() = 0;
  // Rebuilds the "Remote desktop" branch.
  virtual void FillRemoteDesktop() = 0;
  // -1 when a group node or nothing is selected.
  virtual int GetSelectedCameraId() const = 0;
};

// The preview pane (CPreviewWnd).
class PreviewPaneLink {
 public:
  virtual ~PreviewPaneLink() = default;
  // A controller source, through the frame pool.
  virtual void PreviewInput(SOURCE_ID id) = 0;
  // An IP camera or an active network source, into the window.
  virtual void PreviewStream(SOURCE_ID id) = 0;
  virtual void Stop() = 0;
  // Stops and releases the player; the next preview makes a new one.
  virtual void ReleasePlayer() = 0;
};

// The properties pane (CPropertiesWnd).
class PropertiesPaneLink {
 public:
  virtual ~PropertiesPaneLink() = default;
  virtual void ShowScreenProperties(int g, int screen, int cell) = 0;
  virtual void ShowWindowProperties(int g, int screen, int windowId) = 0;
  virtual void ShowIpCamProperties(SOURCE_ID id) = 0;
  virtual void ShowVideoSourceProperties(SOURCE_ID id) = 0;
};

// The wall commands (FrameCommands behind MainFrameCommandHost), which add
// their commands to the frame's table themselves: what else the frame hands them.
class WallCommandsLink {
 public:
  virtual ~WallCommandsLink() = default;
  // Codes 2, 1000, 1001 and 1003; other codes are left alone.
  virtual void OnNotice(const MainFrameNotice& notice) = 0;
  // A viewer's double click: the source or camera in the selected cell of the active drawing view.
  virtual void NewWindowForSource(SOURCE_ID id) = 0;
  virtual void NewWindowForCamera(const IP_CAM_PARA& camera) = 0;
  // Adds to the record of the ribbon's states what the commands keep (the current caption).
  virtual void AddState(FrameStateRecord& state) const = 0;
  // The auto-save's turn for group g, whose layout changed.
  virtual void AutoSaveLayout(int g) = 0;
};
