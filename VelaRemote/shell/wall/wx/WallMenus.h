// The context menus of the wall views built from the program's menu tables
// (resources/ContextMenus.h) in the interface language, with the command ids
// the main frame handles.
#pragma once

#include <wx/menu.h>

#include <memory>

#include "DrawViewWindow.h"
#include "resources/ContextMenus.h"

// wx takes menu ids below 0x7fff only, while the program's commands are
// numbered from 0x8000 and the framework's edit commands from 0xE000: a
// command keeps its own number in the tables and the main frame's handlers,
// and its menu item carries this id. The edit commands become wx's own Cut,
// Copy and Paste; ids below 0x8000 stand as they are.
int WxIdOfCommand(unsigned command);
// The command a menu item's id stands for; 0 for an id no command maps to.
unsigned CommandOfWxId(int id);

// The items of one popup of a menu table as a wx menu.
std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuItem& popup);

// A drawing view's menu: the window popup, or the screen popup without the
// quick templates of 48 and 60 screens, or (matrix mode) without any quick template.
std::unique_ptr<wxMenu> BuildDrawViewMenu(DrawViewMenu which);
