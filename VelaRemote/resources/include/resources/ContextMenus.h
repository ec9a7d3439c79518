// The program's context menus as data: each popup with its items, their
// command ids and their texts in English and Chinese. The windows build their
// menus from these tables, so the ids the main frame handles and the texts the
// user sees are written once.
#pragma once

#include <span>
#include <string_view>

namespace resources {

struct MenuItem {
  unsigned id;  // 0 for an item that opens a sub-menu, and for a separator
  // A key after a tab ("Copy all(&A)\tCtrl+A") is the item's shortcut.
  std::wstring_view english;
  std::wstring_view chinese;
  std::span<const MenuItem> items;  // the sub-menu's items; empty for a command

  bool IsSeparator() const { return id == 0 && items.empty(); }
};

// Menu resource 339, popup by popup: 0 "Window popup menu", 1 "Video source
// popup menu", 2 "Screen popup menu" (its item 0 the "Quick template"
// sub-menu), 3 "IPCAM_POPUP", 4 "COMBVI_POPUP", 5 "MODAL_GROUP".
std::span<const MenuItem> ContextMenu339();

// Menu resource 119, the main view's "Edit" popup: Cut, Copy and Paste.
std::span<const MenuItem> ContextMenu119();

// The output pane's list menu, one popup "Output": Copy select rows (Ctrl+C),
// Copy all (Ctrl+A), Clear, a separator, Hide.
std::span<const MenuItem> OutputListMenu();

}  // namespace resources
