// The client's record of the one screen group the controller drives: its
// four screens (main, display-back, left and right independent), their grids
// of displays, borders, video modes and output maps, the custom column widths
// and row heights, the switch states of the wall, and the shapes that stand on
// it: the windows of each screen, the background-picture cells and the
// captions, with the background pictures themselves.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CaptionInfo.h"
#include "HStrokeWindow.h"
#include "NameTables.h"
#include "RasterImage.h"

inline constexpr int kScreenCount = 4;
inline constexpr int kMainScreen = 0;
inline constexpr int kLeftScreen = 2;
inline constexpr int kRightScreen = 3;

// Shapes of one list in stacking order, bottom first; the list owns them.
using ShapeList = std::vector<std::unique_ptr<HStrokeWindow>>;

// {columns, rows, columns x rows output codes}; empty while the controller gave none.
// An output code is -1 for none, else frame (bits 14-15), card (8-13), sub-card (5-7), port (0-4).
using OutputMap = std::vector<int>;
// The codes a map may hold: the controller's block has room for 256 ints.
inline constexpr int kMaxOutputCodes = 254;

// A custom column width or row height; entries from 20 on (and below 0) count 0.
inline int CustomSize(const std::array<int, 20>& sizes, int i) { return i >= 0 && i < 20 ? sizes[i] : 0; }

struct CScreenGroup {
  std::wstring name;
  std::wstring layoutName;  // emptied whenever the windows are cleared
  std::wstring layoutText;

  std::array<int, kScreenCount> enable{};
  std::array<int, kScreenCount> phyRows{};
  std::array<int, kScreenCount> phyCols{};
  std::array<int, kScreenCount> lrBorder{};  // added twice to each display's width
  std::array<int, kScreenCount> tbBorder{};
  std::array<OutputMap, kScreenCount> outputMap;
  std::array<int, kScreenCount> displayMode{kVideoModeNone, kVideoModeNone, kVideoModeNone, kVideoModeNone};
  int splitRows = 0;  // cells per display of the main screen
  int splitCols = 0;
  std::array<int, 20> customWidths{};
  std::array<int, 20> customHeights{};
  int showDate = 0;
  S_CAPTION_INFO defaultCaption;
  int matrixMode = 0;
  int showBackground = 0;
  int backgroundChanged = 0;  // read by the drawing view
  int stopOsd = 0;
  // The stacking index of the next caption box read from a layout file; the
  // background set's load starts it again at 1.
  int captionNumber = 0;

  std::array<ShapeList, kScreenCount> windowShapes;
  ShapeList backgroundShapes;
  ShapeList captionShapes;
  // One picture per display of the main screen, row by row; an entry may be null.
  std::vector<std::unique_ptr<CRasterImage>> cellPictures;
  CRasterImage groupPicture;
};
