// Every entry point an operator can reach, read from the program's own
// resources and code tables rather than listed by hand: each element of the
// ribbon (the items of its menus and of its gallery too) and of the row beside
// its tabs, each item of the context menus, and each key the wall view
// handles. The sweep of the whole program keeps one row per entry, so that a
// new entry cannot come without the row that proves it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "DrawViewCore.h"
#include "RibbonLayout.h"
#include "resources/ContextMenus.h"

struct EntryPoint {
  // "Ribbon: <category> > <panel>", "Beside the tabs", "Menu: <popup>" or "Keys: <view>".
  std::string place;
  // The English label; an item of a menu after its menu's label and " > ".
  std::string label;
  // The command it raises; for a gallery's item its place in the gallery, for a key 0.
  int command = 0;

  bool operator==(const EntryPoint&) const = default;
};

// One list of several sources, in their order: the ribbon's tab row, its
// categories, each popup of each menu resource, then the keys.
std::vector<EntryPoint> EntryPointsOf(const RibbonLayout& ribbon,
                                      std::span<const std::span<const resources::MenuItem>> menus,
                                      std::span<const DrawViewKeyBinding> wallViewKeys);

// The program's own: its ribbon, its context menus 339 and 119, its wall view's keys.
std::vector<EntryPoint> ProgramEntryPoints();
