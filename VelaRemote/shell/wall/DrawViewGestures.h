// The pointer's gestures on a drawing view of the wall, as data: the view
// finds what a title-bar button does, and whether a double click, a drag or a
// right drag does anything, in this table, and the program's list of what an
// operator can reach reads it, so the two cannot part. A gesture without its
// row does nothing. The right click that opens the window menu or the screen
// menu is not one of them: the menus' items are the entries.
#pragma once

#include <span>

#include "HStrokeWindow.h"

enum class DrawViewGesture {
  kRestore,           // title-bar button: the controller puts the window back where it was
  kEnlarge,           // title-bar button: the window grows to the displays it covers
  kFullScreen,        // title-bar button: the window fills its display
  kClose,             // title-bar button: the window leaves the wall
  kFullScreenToggle,  // a window double-clicked fills its display, and the next double click puts it back
  kMove,              // a selected window dragged by its middle
  kResize,            // a selected window dragged by an edge or a corner
  kNewWindow,         // a band dragged out from an empty place: a new window there, or a new caption
  kSwapSources,       // the right button dragged from one window onto another: they exchange sources
};

struct DrawViewGestureBinding {
  DrawViewGesture gesture;
  // A title-bar button's place on the bar, and the string its hint shows (and
  // the list of entry points names it by); -1 and 0 for the other gestures.
  int titleBarButton;
  unsigned hintId;
  // How the list of entry points names a gesture that is no button.
  const char* name;
};

inline constexpr DrawViewGestureBinding kDrawViewGestures[] = {
    {DrawViewGesture::kRestore, HStrokeWindow::kRestore, 311, ""},
    {DrawViewGesture::kEnlarge, HStrokeWindow::kEnlarge, 309, ""},
    {DrawViewGesture::kFullScreen, HStrokeWindow::kFullScreen, 310, ""},
    {DrawViewGesture::kClose, HStrokeWindow::kClose, 308, ""},
    {DrawViewGesture::kFullScreenToggle, -1, 0, "Double click on a window"},
    {DrawViewGesture::kMove, -1, 0, "Drag of a window by its middle"},
    {DrawViewGesture::kResize, -1, 0, "Drag of a window by an edge or a corner"},
    {DrawViewGesture::kNewWindow, -1, 0, "Drag from an empty place"},
    {DrawViewGesture::kSwapSources, -1, 0, "Right drag from a window onto another"},
};

// The row of the title-bar button at that place; null for none.
inline const DrawViewGestureBinding* TitleBarButtonBinding(std::span<const DrawViewGestureBinding> gestures,
                                                           int button) {
  for (const DrawViewGestureBinding& binding : gestures) {
    if (binding.titleBarButton >= 0 && binding.titleBarButton == button) return &binding;
  }
  return nullptr;
}

inline bool IsBound(std::span<const DrawViewGestureBinding> gestures, DrawViewGesture gesture) {
  for (const DrawViewGestureBinding& binding : gestures) {
    if (binding.gesture == gesture) return true;
  }
  return false;
}
