/*
 * Keeps a group's zoom and side-screen choices in step with its settings section, and works out
 * the three views' rectangles from the window manager's sizes. SetGroup has to come before
 * LoadSettings, since the group picks the section that is read and later written. A zoom step or a
 * toggle is written at once. Layout stores nothing and asks the window manager afresh, so it must
 * run again after a change of zoom, sides or wall.
 */
#include "MainViewCore.h"

#include <algorithm>

#include "CScreenGroup.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "WallZoom.h"
#include "platform/IniFile.h"

namespace {

constexpr int kDefaultRatio = 20;
constexpr int kLargestRatio = 100;

// One drawing view's size at the zoom: its displays at their zoomed size, the fraction dropped.
struct ViewSize {
  int width = 0;
  int height = 0;
};

ViewSize SizeOf(const CWindowManager& windows, int group, int kind, float zoom) {
  const int cols = windows.GetPhyScreenCols(group, kind);
  const int rows = windows.GetPhyScreenRows(group, kind);
  // Custom sizes are summed first and scaled once, while equal displays are scaled one by one and
  // then multiplied. Three displays 1366 wide at 0.25 give 3 x 341 = 1023; as custom columns they
  // give 4098 x 0.25, cut to 1024.
  if (kind == kMainScreen && windows.IsCustomMode(group)) {
    return {ZoomTrunc(windows.SumColWidths(group, cols), zoom), ZoomTrunc(windows.SumRowHeights(group, rows), zoom)};
  }
  return {cols * ZoomTrunc(windows.GetScreenWidth(group, kind, true), zoom),
          rows * ZoomTrunc(windows.GetScreenHeight(group, kind, true), zoom)};
}

}  // namespace

void MainViewCore::LoadSettings() {
  const auto file = SettingsFilePath();
  const std::wstring section = ScreenGroupSection(group_);
  showLeft_ = platform::ReadIniInt(file, section, kShowLeftScreenKey, 0) != 0;
  showRight_ = platform::ReadIniInt(file, section, kShowRightScreenKey, 0) != 0;
  int ratio = platform::ReadIniInt(file, section, kZoomRatioKey, kDefaultRatio);
  if (ratio <= 0) ratio = kDefaultRatio;
  ratio = std::min(ratio, kLargestRatio);
  zoom_ = static_cast<float>(ratio) / 100.0f;
}

bool MainViewCore::ZoomIn() {
  if (zoom_ >= 1.0f) return false;
  zoom_ += kZoomStep;
  WriteZoom();
  return true;
}

bool MainViewCore::ZoomOut() {
  // The test looks at the zoom before the step, so the result stays above zero: a stored ratio of
  // 12 steps down to 0.07, and the next call is refused.
  if (zoom_ < 0.1f) return false;
  zoom_ -= kZoomStep;
  WriteZoom();
  return true;
}

void MainViewCore::WriteZoom() const { WriteZoomRatio(SettingsFilePath(), ScreenGroupSection(group_), zoom_); }

void MainViewCore::ShowLeftScreen(bool hide) {
  showLeft_ = hide ? false : !showLeft_;
  WriteSide(true);
}

void MainViewCore::ShowRightScreen(bool hide) {
  showRight_ = hide ? false : !showRight_;
  WriteSide(false);
}

void MainViewCore::WriteSide(bool left) const {
  platform::WriteIniInt(SettingsFilePath(), ScreenGroupSection(group_), left ? kShowLeftScreenKey : kShowRightScreenKey,
                        left ? showLeft_ : showRight_);
}

MainViewLayout MainViewCore::Layout(int clientWidth, int clientHeight) const {
  const ViewSize main = SizeOf(windows_, group_, kMainScreen, zoom_);
  const ViewSize left = SizeOf(windows_, group_, kLeftScreen, zoom_);
  const ViewSize right = SizeOf(windows_, group_, kRightScreen, zoom_);
  MainViewLayout layout;
  // A side is shown only when the group has screens there.
  layout.leftShown = showLeft_ && left.width >= 1;
  layout.rightShown = showRight_ && right.width >= 1;

  int total = main.width;
  int tallest = main.height;
  if (layout.leftShown) {
    total += left.width + kGap;
    tallest = std::max(tallest, left.height);
  }
  if (layout.rightShown) {
    total += right.width + kGap;
    tallest = std::max(tallest, right.height);
  }
  // Height and width are decided apart, so the area may scroll one way only. A tallest view of 500
  // in a client height of 400 gives a scrolled height of 560 and lies from 30 to 530; one of 300
  // in 400 is centred, from 50 to 350.
  int margin;
  if (tallest >= clientHeight) {
    margin = kMargin;
    layout.scrollHeight = tallest + 2 * kMargin;
  } else {
    margin = (clientHeight - tallest) / 2;
    layout.scrollHeight = clientHeight;
  }
  int x;
  if (total >= clientWidth) {
    x = kMargin;
    layout.scrollWidth = total + 2 * kMargin;
  } else {
    x = (clientWidth - total) / 2;
    layout.scrollWidth = clientWidth;
  }
  // One baseline for all three, the margin above the bottom of the scrolled area.
  const int baseline = layout.scrollHeight - margin;
  // Each call moves x on, so the calls must run left, main, right. With a left view of 200 and a
  // main view of 800 in a client width of 2000, x starts at 490: left takes 490 to 690, main 710
  // to 1510.
  auto place = [&](const ViewSize& size) {
    const ShapeRect r{x, baseline - size.height, x + size.width, baseline};
    x += size.width + kGap;
    return r;
  };
  if (layout.leftShown) layout.left = place(left);
  layout.main = place(main);
  if (layout.rightShown) layout.right = place(right);
  return layout;
}

std::vector<int> OtherSelectableScreens(int screen) {
  switch (screen) {
    case 0: return {2, 3};
    case 2: return {0, 3};
    case 3: return {0, 2};
    default: return {};
  }
}
