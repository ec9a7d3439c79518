// The outlook bar's pages in their order, as data: the frame makes the bar's
// pages and their buttons from this table, and the inventory of the program's
// entry points reads it.
#pragma once

#include <span>

#include "ViewerTools.h"

struct OutlookBarPage {
  int id;                                   // the page's window, which holds its viewer
  unsigned name;                            // its name and its button's label, from the string table
  std::span<const ViewerTool> tools;        // the tools above its viewer's tree or list
  std::span<const ViewerGesture> gestures;  // the double clicks and drags its viewer's items take
};

inline constexpr std::size_t kOutlookBarPageCount = 3;
std::span<const OutlookBarPage> OutlookBarPages();

// The caption of the properties pane, under which its tools go.
inline constexpr unsigned kPropertiesPaneName = 160;
