// The logic of a screen group's main view (CVelaRemoteView), free of any
// widget: the zoom its three drawing views share, which side screens it shows,
// both kept per screen group in "ziv.ini", and where the left, main and right
// drawing views lie in its scrolled area.
//
// The zoom is a float; each zoom step adds or takes 0.05 in single precision,
// so from the default 0.2 the steps reach 0.05 to 1.0.
#pragma once

#include <vector>

#include "ShapeGeometry.h"

class CWindowManager;

// Where the three drawing views go, in the view's scrolled (logical) area. The
// view shows the area from its top-left corner: the top row's title bars are
// what the operator looks for first.
struct MainViewLayout {
  ShapeRect left;
  ShapeRect main;
  ShapeRect right;
  bool leftShown = false;
  bool rightShown = false;
  int scrollWidth = 0;
  int scrollHeight = 0;
};

class MainViewCore {
 public:
  static constexpr float kDefaultZoom = 0.2f;
  static constexpr float kZoomStep = 0.05f;
  // Margins around the views when they do not fit, and the gap between two views.
  static constexpr int kMargin = 30;
  static constexpr int kGap = 20;

  explicit MainViewCore(CWindowManager& windows) : windows_(windows) {}

  int Group() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  float Zoom() const { return zoom_; }
  bool ShowLeft() const { return showLeft_; }
  bool ShowRight() const { return showRight_; }

  // Reads "ShowLeftScreen", "ShowRightScreen" and "ZoomRatio" of the group's
  // section. A ratio of 0 or less (or no number) reads as 20, one above 100 as
  // 100: the zoom steps never go past 1.0 either, and a larger view would not be
  // a window the screen could show.
  void LoadSettings();
  // One step in or out; false (and nothing written) at the end of the range.
  // The new ratio is written to "ZoomRatio".
  bool ZoomIn();
  bool ZoomOut();
  // `hide`: the side goes; otherwise its visibility toggles. Written as "%d".
  void ShowLeftScreen(bool hide);
  void ShowRightScreen(bool hide);

  // The views' places in a client area of the given size.
  MainViewLayout Layout(int clientWidth, int clientHeight) const;

 private:
  void WriteZoom() const;
  void WriteSide(bool left) const;

  CWindowManager& windows_;
  int group_ = -1;
  float zoom_ = kDefaultZoom;
  bool showLeft_ = false;
  bool showRight_ = false;
};

// The screens whose selection goes when one on `screen` is selected: the
// other two of main (0), left (2) and right (3); none for another screen.
std::vector<int> OtherSelectableScreens(int screen);
