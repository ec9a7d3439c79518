// One drawing view of the wall on the screen: a child window of the main view
// (CVelaRemoteView) that shows one screen of a screen group (main 0, left 2,
// right 3) or one IP encoder's picture (cloud screen, 5) at the main view's
// zoom. Its logic is DrawViewCore; this window draws it off screen and copies
// it whole, hands it the mouse and the keys, shows the hint over a window
// button, the cursors, the context menus and the picture of a source dragged
// with the right button, and writes snapshots and printouts of the view.
//
// What the main frame and the dispatcher call: the shape list and its mode
// (SetWindowShapes, SetCaptionShapes, SetBackgroundShapes, SetMatrixMode),
// SetPendingSource for code 2010, the selection (ClearSelection,
// SelectNextCell, GetSelectedCellRect, GetSelectedScreenIndex,
// GetScreenCellRect, Set/GetSelectedWindow, GetSelectedSourceId,
// GetSelectedWindowId, TakeSelectedIndex), TogglePreview and DrawSnapshot.
// It posts codes 41, 1000, 1001, 1002, 1003, 2011 and 2012 to the main frame.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DrawViewCore.h"
#include "GLFramePresenter.h"
#include "VideoFailure.h"

class VideoPlayer;

class CVelaRemoteView;

class CHDrawView : public wxWindow {
 public:
  // The window id of the hint over a window button.
  static constexpr int kHintId = 1032;

  CHDrawView(wxWindow* parent, int group, int kind, float zoom, CVelaRemoteView* owner);
  ~CHDrawView() override;

  DrawViewCore& Core() { return core_; }
  const DrawViewCore& Core() const { return core_; }
  CVelaRemoteView* Owner() const { return owner_; }
  int Kind() const { return core_.Kind(); }

  void SetWindowShapes(ShapeList* list) { core_.SetWindowShapes(list); }
  void SetCaptionShapes(ShapeList* list) { core_.SetCaptionShapes(list); }
  void SetBackgroundShapes(ShapeList* list) { core_.SetBackgroundShapes(list); }
  bool IsEditingCaptions() const { return core_.IsEditingCaptions(); }
  bool IsEditingBackgrounds() const { return core_.IsEditingBackgrounds(); }
  void SetMatrixMode(bool on) { core_.SetMatrixMode(on); }
  void SetGroup(int group) { core_.SetGroup(group); }
  void SetZoom(float zoom) { core_.SetZoom(zoom); }
  // A source picked up in a viewer: it is dropped on the release of the drag
  // that the viewer begins next (SourceDragImage), when it ends over a window.
  void SetPendingSource(SOURCE_ID source, const std::wstring& name);
  void ClearSelection() { core_.ClearSelection(); }
  void SelectNextCell() { core_.SelectNextCell(); }
  bool GetSelectedCellRect(ShapeRect& out) const { return core_.GetSelectedCellRect(out); }
  int GetSelectedScreenIndex() const { return core_.GetSelectedScreenIndex(); }
  bool GetScreenCellRect(int index, ShapeRect& out) const { return core_.GetScreenCellRect(index, out); }
  bool SetSelectedWindow(int x, int y, int width, int height, int source, const std::wstring& name, int alpha) {
    return core_.SetSelectedWindow(x, y, width, height, source, name, alpha);
  }
  bool GetSelectedWindow(int& x, int& y, int& width, int& height, int& source, int& alpha, int& windowId) const {
    return core_.GetSelectedWindow(x, y, width, height, source, alpha, windowId);
  }
  int GetSelectedSourceId() const { return core_.GetSelectedSourceId(); }
  int GetSelectedWindowId() const { return core_.GetSelectedWindowId(); }
  int TakeSelectedIndex() { return core_.TakeSelectedIndex(); }
  // The busy pointer at once, wherever the pointer rests, while the controller
  // is not answering; the view's own pointers again after.
  void ShowWaitForController(bool waiting);

  // The live wall picture from the screen group's IP encoder, on or off: the
  // video under the drawing, whose black lets it through once its first frame
  // came; until then the drawing stays as it was. A picture that cannot be
  // played (or shown) goes off again, the drawing as it was, and the output
  // pane's Error tab says so. Without an encoder address nothing plays.
  void TogglePreview();
  bool IsVideoOn() const { return videoOn_; }
  bool IsPlaying() const { return playing_; }
  GLFramePresenter& Presenter() { return presenter_; }
  // A JPEG of the view 384 pixels wide, without the clock and the selected
  // sub-cell. False, and no file, for a view of no size or a path the ANSI
  // code page cannot hold.
  bool DrawSnapshot(const std::wstring& path);
  // The view as printed: the drawing fitted to the page.
  wxPrintout* MakePrintout();
  // Draws the view into `dc` at its client size.
  void RenderTo(wxDC& dc, const DrawViewPaintFlags& flags);

 private:
  class Window;
  class DragPicture;

  void OnPaint(wxPaintEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSetCursor(wxSetCursorEvent& event);
  DrawViewPaintFlags PaintFlags() const;
  // The part of the drawing the main view shows (client pixels): the whole
  // client area where the drawing fits, less where it is scrolled out of sight.
  wxRect ShownPart() const;
  // The live picture is on and has a frame to show.
  bool ShowsVideo() const;
  void OnFrameTimer();
  // The live picture ends, and the Error tab says so with why, when known.
  void LivePictureFailed(const std::wstring& address, const VideoFailure& failure = {});
  void StopLivePicture();
  // The current frame with the last drawing over it, on the presenter.
  void Present();

  CVelaRemoteView* owner_;
  std::unique_ptr<Window> window_;
  DrawViewCore core_;
  wxWindow* hint_ = nullptr;
  wxWindow* dragPicture_ = nullptr;
  // While the mouse is captured: where the pointer was last taken, and the
  // timer that reads where it is (see the constructor).
  wxTimer pointerPoll_;
  wxPoint lastPointer_;
  wxBitmap buffer_;

  // The live picture. The player and the presenter are made when it is first
  // switched on: most views never show it.
  bool videoOn_ = false;
  bool playing_ = false;
  bool refresh_ = false;  // the drawing after 5 s of play, without decorations
  bool rendererReady_ = false;
  std::unique_ptr<VideoPlayer> player_;
  GLFramePresenter presenter_;
  wxTimer frameTimer_;
  wxTimer refreshTimer_;
  wxImage overlay_;  // the last drawing, laid over each frame
  std::vector<std::uint8_t> composite_;
};
