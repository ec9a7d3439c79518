// The main view of one screen group: a scrolled window holding three drawing
// views side by side on one baseline (the left independent screens, the main
// screens, the right independent screens), laid out at one zoom. Ctrl and the
// mouse wheel zoom in steps; the zoom and the side screens shown are kept per
// screen group in "ziv.ini" (MainViewCore).
//
// What the main frame calls: SetScreenGroup (after creation),
// LoadViewSettings, ShowLeftScreen, ShowRightScreen, ZoomIn, ZoomOut,
// GetCurrentDrawView, the three drawing views and the side flags. It sends
// code 2004 to the main frame each time it draws and code 2001 with its screen
// group when it is destroyed.
#pragma once

#include <wx/scrolwin.h>

#include "MainViewCore.h"

class CHDrawView;

class CVelaRemoteView : public wxScrolledWindow {
 public:
  explicit CVelaRemoteView(wxWindow* parent);
  ~CVelaRemoteView() override;

  int GetScreenGroup() const { return core_.Group(); }
  // Sets the group, then LoadViewSettings.
  void SetScreenGroup(int group);
  // The group's zoom and side screens from "ziv.ini", given to the drawing views; then laid out and drawn.
  void LoadViewSettings();
  // `hide`: the side goes; false toggles it. Written, laid out and drawn again.
  void ShowLeftScreen(bool hide);
  void ShowRightScreen(bool hide);
  void ZoomIn();
  void ZoomOut();
  float GetZoom() const { return core_.Zoom(); }

  // The drawing view that was pressed or released last; the main one on a tie, then the left one.
  CHDrawView* GetCurrentDrawView() const;
  CHDrawView* GetMainDrawView() const { return main_; }
  CHDrawView* GetLeftDrawView() const { return left_; }
  CHDrawView* GetRightDrawView() const { return right_; }
  bool IsLeftScreenShown() const { return core_.ShowLeft(); }
  bool IsRightScreenShown() const { return core_.ShowRight(); }

  // Where the drawing views go, for the client size now.
  bool Layout() override;
  // Prints (or previews) the current drawing view.
  void Print(bool preview);

 private:
  void ApplyZoom();
  void OnWheel(wxMouseEvent& event);

  MainViewCore core_;
  // The scrolled area itself, holding the drawing views: it moves as a whole
  // when the view scrolls, hidden side views with it.
  wxWindow* surface_ = nullptr;
  CHDrawView* left_ = nullptr;
  CHDrawView* right_ = nullptr;
  CHDrawView* main_ = nullptr;
  bool layingOut_ = false;
};
