// The quick layouts of the main frame: a grid of windows over a whole screen
// (the "Quickly window" command's rows by columns) and a grid over one display
// (the screen menu's quick templates). Each clears what it replaces, adds the
// window shapes to the window manager, sends the grid to the controller in one
// call and tells the frame that the layout changed. Where the windows go is
// computed apart (the *Rects functions), so it is tested on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CWindowManager.h"

#include "ShapeGeometry.h"
#include "SourceId.h"

class CCardManager;
class CIpCamManager;

// The parts of the wall model the frame's commands use.
struct WallModel {
  CWindowManager& windows;
  CCardManager& cards;
  const CIpCamManager& cameras;
};

// A quick-window edit's number (its leading sign and digits) kept within 1 and
// `maximum`; text without a number counts as 1.
int ClampQuickCount(const std::wstring& text, int maximum);

// The shape of a new window showing a source in `rect` (wall units).
WindowDescription SourceWindowShape(SOURCE_ID source, const std::wstring& name, const ShapeRect& rect, int videoWidth,
                                    int videoHeight);

// Display `index` (row by row) of screen k of group g in wall units, with its
// borders or without them; none for an index outside the screen's displays.
std::optional<ShapeRect> DisplayRect(const CWindowManager& windows, int g, int k, int index, bool withBorders);

// The window rectangles of a `columns` x `rows` grid over the whole screen, in
// row-major order. With as many columns (rows) as the screen has displays,
// each window fills one display inside its borders; otherwise the last column
// and row end exactly at the area's edges. Empty for counts below 1 or a
// screen without displays.
std::vector<ShapeRect> QuickWindowRects(const CWindowManager& windows, int g, int k, int columns, int rows);

// The windows of a quick template over one display, inside its borders, in row-major order.
std::vector<ShapeRect> QuickTemplateRects(const ShapeRect& display, int columns, int rows);

// A quick template: its grid and the mode the controller knows it by.
struct QuickTemplateGrid {
  int rows;
  int columns;
  int wireMode;  // QUICK_WINDOW_MODE
};
// Modes 0, 1, 2, 4, 5 and 6; none for any other (mode 3 would send one record
// where the controller reads nine).
std::optional<QuickTemplateGrid> QuickTemplateGridOf(int mode);

// Both quick layouts show the sources in turn, passing over those the card
// manager cannot name (an input without a signal), and nothing happens when
// none is left; each window then takes the rectangle the controller answers
// it was given.
//
// Screen k of group g becomes a `columns` x `rows` grid of windows
// (Vela_FullScreenQuickWindow).
void QuickWindow(WallModel wall, int g, int k, int category, int columns, int rows,
                 const std::vector<SOURCE_ID>& sources);
// Display `cell` of screen k of group g becomes the template's grid of windows
// (Vela_OneScreenQuickWindow). Nothing happens for a mode without a grid or a
// display that is not there.
void QuickTemplate(WallModel wall, int g, int k, int category, int mode, int cell,
                   const std::vector<SOURCE_ID>& sources);
