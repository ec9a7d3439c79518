// The logic of one drawing view of the wall (CHDrawView), free of any widget:
// which shape list it shows and edits and in which mode, its zoom, the
// selected sub-cell, the mouse and keyboard (selecting, the window buttons,
// moving and resizing, dragging out a new window or caption, dropping and
// swapping sources, the full-screen toggle, the context menus), and what it
// draws. Every change the controller must know of is sent with one Vela_ call
// and mirrored in the window manager; the main frame hears of it through
// notices (MainFrameNotify.h).
//
// Units: the wall model works in wall units (controller pixels); the view
// multiplies by its zoom to draw and divides by it to go back (WallZoom.h).
// Points given to the mouse handlers are client pixels.
//
// Moving and resizing follow the mouse between the press on a window and the
// release (no loop of its own runs inside the press), so the view keeps
// drawing and the release is the one the window receives.
//
// User-interface thread only.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "CScreenGroup.h"
#include "DrawViewWindow.h"
#include "SourceId.h"
#include "WallGrid.h"

class CCardManager;
class CWindowManager;
class HStrokeWindow;
class ShapeCanvas;
struct S_WINDOW_RECT;

// What the view's live picture and timers add to a drawing.
struct DrawViewPaintFlags {
  bool videoOn = false;   // the live picture is on: black background, windows left unfilled
  bool playing = false;   // it plays: no lines between displays, no port labels
  bool refresh = false;   // the refresh after 5 s of playing: no decorations, no selected cell
  bool snapshot = false;  // a snapshot: no clock, no selected cell
};

// kWait: the busy pointer, while the view takes no gesture because the controller is not answering.
enum class DrawViewCursor { kDefault, kArrow, kSizeNWSE, kSizeNESW, kSizeNS, kSizeWE, kSizeAll, kWait };

enum class DrawViewKey { kEscape, kDelete, kSelectAll, kOther };

// The keys the view handles, as the keyboard sends them (the key's code, with
// Ctrl or not), and their names: the view reads its keys from this table, and
// the program's list of what an operator can reach reads their names.
struct DrawViewKeyBinding {
  DrawViewKey key;
  int code;  // the character, or 27 for Escape and 127 for Delete
  bool control;
  const char* name;
};
inline constexpr DrawViewKeyBinding kDrawViewKeys[] = {
    {DrawViewKey::kEscape, 27, false, "Escape"},
    {DrawViewKey::kDelete, 127, false, "Delete"},
    {DrawViewKey::kSelectAll, 'A', true, "Ctrl+A"},
};

class DrawViewCore {
 public:
  using Clock = std::chrono::steady_clock;

  // `kind`: 0 main, 2 left, 3 right, 5 cloud screen (then `group` is the IP
  // encoder's index in the card manager).
  DrawViewCore(int group, int kind, float zoom, DrawViewWindow& window, CWindowManager& windows, CCardManager& cards);
  DrawViewCore(const DrawViewCore&) = delete;
  DrawViewCore& operator=(const DrawViewCore&) = delete;

  int Group() const { return group_; }
  int Kind() const { return kind_; }
  bool IsCloud() const { return kind_ == kCloudScreenKind; }
  float Zoom() const { return zoom_; }
  void SetGroup(int group) { group_ = group; }

  // --- what the main frame and the dispatcher drive ---------------------------------
  // The shapes to show and edit, in window, caption or background-picture mode.
  void SetWindowShapes(ShapeList* list);
  void SetCaptionShapes(ShapeList* list);
  void SetBackgroundShapes(ShapeList* list);
  ShapeList* Shapes() const { return list_; }
  bool IsEditingCaptions() const { return editCaptions_; }
  bool IsEditingBackgrounds() const { return editBackgrounds_; }
  // Outside matrix mode windows are selected, moved and resized; in it a click only selects display cells.
  void SetMatrixMode(bool on) { matrixMode_ = on; }
  bool IsMatrixMode() const { return matrixMode_; }
  // Keeps the zoom and draws again at once.
  void SetZoom(float zoom);
  // A source picked up in a viewer, dropped on the release that ends drag
  // number `dragNumber` (SourceDragImage) over one of the windows.
  void SetPendingSource(SOURCE_ID source, const std::wstring& name, unsigned dragNumber);
  bool HasPendingSource() const { return pending_.has_value(); }
  // Deselects every shape and the sub-cell, and draws again.
  void ClearSelection();
  // On to the next sub-cell: along the display's row, down the display, then
  // the next display to the right, then the next row of displays, wrapping.
  void SelectNextCell();
  // (row << 8) + column over the screen's whole grid of sub-cells; -1 for none.
  int SelectedCell() const { return selectedCell_; }
  // The selected sub-cell in wall units; false (and `out` untouched) without a group.
  bool GetSelectedCellRect(ShapeRect& out) const;
  // The display holding the selected sub-cell, row by row; 0 for a cloud view, -1 with none.
  int GetSelectedScreenIndex() const;
  // Display `index` (row by row) in client pixels; false for an index outside the grid.
  bool GetScreenCellRect(int index, ShapeRect& out) const;
  // The first selected window (window mode only): its rectangle, source, name
  // and alpha; false when there is none or an edit mode is on.
  bool SetSelectedWindow(int x, int y, int width, int height, int source, const std::wstring& name, int alpha);
  bool GetSelectedWindow(int& x, int& y, int& width, int& height, int& source, int& alpha, int& windowId) const;
  // Of the first selected shape; -1 when none or no list.
  int GetSelectedSourceId() const;
  int GetSelectedWindowId() const;
  // The index of the last selected shape (-1 for none); every shape is deselected.
  int TakeSelectedIndex();

  // When the view was last pressed, released, double-clicked or shown.
  Clock::time_point ActivationTime() const { return activated_; }
  void Activate() { activated_ = Clock::now(); }

  // --- drawing ---------------------------------------------------------------------------
  WallGrid Grid() const;
  // Windows that left the wall come back to its edge; every shape is placed at the zoom.
  void KeepShapesOnWall();
  // The whole view on a client area of the given size (KeepShapesOnWall first):
  // background, background pictures, shapes, bezels, grid lines, port labels,
  // sub-cell lines, the selected sub-cell, the clock, and the rubber band or
  // the rectangle of a window being moved.
  void Paint(ShapeCanvas& canvas, int clientWidth, int clientHeight, const DrawViewPaintFlags& flags);
  // The band from the press to the pointer while a new window's rectangle is dragged out.
  std::optional<ShapeRect> RubberBand() const;
  // Where a window being moved or resized would go, while the mouse holds it.
  std::optional<ShapeRect> TrackingRect() const;

  // --- mouse and keyboard ------------------------------------------------------------------
  void OnLeftDown(ShapePoint p);
  // `droppingDrag`: the number of the source drag this release ends, or 0.
  void OnLeftUp(ShapePoint p, unsigned droppingDrag);
  void OnMouseMove(ShapePoint p);
  // The pointer left the view: no window is under it any more, and the hint goes.
  void OnMouseLeave();
  void OnLeftDoubleClick(ShapePoint p);
  void OnRightDown(ShapePoint p);
  void OnRightUp(ShapePoint p);
  // The capture went elsewhere: a move, resize or band in progress is dropped.
  void OnCaptureLost();
  // True when the key was the view's.
  bool OnKeyDown(DrawViewKey key);
  DrawViewCursor CursorAt(ShapePoint p) const;

 private:
  enum class Mode { kWindows, kCaptions, kBackgrounds };
  struct Pending {
    SOURCE_ID source;
    std::wstring name;
    unsigned dragNumber;
  };
  // A window followed by the mouse, and what the press left to do at its release.
  struct Tracking {
    HStrokeWindow* shape;
    int code;
    ShapePoint start;
    ShapeRect before;
    ShapeRect current;
    bool changed;  // the press changed the selection
    int notedWindow;
  };
  struct RightDrag {
    HStrokeWindow* origin;
    SOURCE_ID source;
    std::wstring name;
  };

  Mode CurrentMode() const;
  // 2 captions, 3 background pictures, 4 a cloud view's own list, 0 windows.
  int ListKind() const;
  int WireGroup() const { return group_ + 1; }
  bool Editable() const;
  bool Connected() const;
  // Connected while the controller takes no command (ControllerTakesCommands):
  // the view takes no gesture, since what it would change it would have to
  // send. Refused tells the output pane so.
  bool WaitsForController() const;
  bool RefusedForController() const;
  // A move, resize, band, source drop or source swap in progress ends
  // without effect: the window goes back where the press found it.
  void DropGesture();
  void Notify(int code, std::int64_t value) const;
  int TopmostAt(ShapePoint p) const;
  bool Hits(const HStrokeWindow& shape, ShapePoint p) const;
  HStrokeWindow* FirstSelected() const;
  bool InList(const HStrokeWindow* shape) const;
  // Points of the shape from a rectangle in wall units at the zoom.
  void PlaceShape(HStrokeWindow& shape, const ShapeRect& wall) const;
  // The rectangle the controller answered it applied to a window becomes the
  // window's: kept in wall units and drawn there.
  void TakeAppliedRect(HStrokeWindow& shape, const S_WINDOW_RECT& applied) const;
  bool SelectCellAt(ShapePoint p);

  // Steps of the left press.
  bool PressButton(std::size_t index, int button, ShapePoint p);
  void CloseShape(HStrokeWindow& shape);
  void RemoveFirstSelected();
  bool FinishTracking(Tracking& tracking);
  void EndPress(bool changed, int notedWindow);
  void DropPendingSource(ShapePoint p, unsigned droppingDrag);
  void SwapSources(ShapePoint p, const RightDrag& drag);
  void PlainRightRelease(ShapePoint p);
  void SendChangeVideo(const HStrokeWindow& window, SOURCE_ID source, const std::wstring& name) const;

  int group_;
  int kind_;
  float zoom_;
  DrawViewWindow& window_;
  CWindowManager& windows_;
  CCardManager& cards_;

  ShapeList* list_ = nullptr;
  bool editCaptions_ = false;
  bool editBackgrounds_ = false;
  bool matrixMode_;
  int selectedCell_ = 0;
  Clock::time_point activated_{};

  bool banding_ = false;
  ShapePoint bandStart_;
  ShapePoint bandEnd_;
  std::optional<Tracking> tracking_;
  std::optional<Pending> pending_;
  std::optional<RightDrag> rightDrag_;
};
