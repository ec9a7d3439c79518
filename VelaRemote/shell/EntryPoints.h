// Every entry point an operator can reach, read from the program's own
// resources and code tables rather than listed by hand: each element of the
// ribbon (the items of its menus and of its gallery too) and of the row beside
// its tabs, each item of the context menus and each shortcut they name, each
// key and each gesture of the pointer the wall view handles, each button of
// the outlook bar, each tool above a viewer or the properties pane, and each
// double click and drag a viewer's items take. The sweep of the whole program
// keeps one row per entry, so that a new entry cannot come without the row
// that proves it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "DrawViewCore.h"
#include "DrawViewGestures.h"
#include "OutlookPages.h"
#include "RibbonLayout.h"
#include "resources/ContextMenus.h"

struct EntryPoint {
  // "Ribbon: <category> > <panel>", "Beside the tabs", "Menu: <popup>", "Keys: <view or popup>",
  // "Mouse: <view>", "Outlook bar", "Tools: <page or pane>", "Double click: <page>" or "Drag: <page> to the wall";
  // for the last two the label names the item: "tree item" or "list item".
  std::string place;
  // The English label; an item of a menu after its menu's label and " > ", a
  // title-bar button's hint after "Title bar > ".
  std::string label;
  // The command it raises; for a gallery's item its place in the gallery,
  // for a key or a gesture of the wall view 0, for a button of the outlook bar its page's window.
  int command = 0;

  bool operator==(const EntryPoint&) const = default;
};

// One list of several sources, in their order: the ribbon's tab row, its
// categories, each popup of each menu resource (an item's shortcut after the
// item), the wall view's keys and gestures, the outlook bar's buttons, each
// page's tools, the properties pane's tools, then each page's gestures.
std::vector<EntryPoint> EntryPointsOf(const RibbonLayout& ribbon,
                                      std::span<const std::span<const resources::MenuItem>> menus,
                                      std::span<const DrawViewKeyBinding> wallViewKeys,
                                      std::span<const DrawViewGestureBinding> wallViewGestures,
                                      std::span<const OutlookBarPage> outlookPages,
                                      std::span<const ViewerTool> propertiesTools);

// The program's own: its ribbon, its context menus 339 and 119 and the output
// pane's, its wall view's keys and gestures, its outlook bar and the properties
// pane's tools.
std::vector<EntryPoint> ProgramEntryPoints();
