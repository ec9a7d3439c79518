// The context menus of the wall views built from the program's menu tables
// (resources/ContextMenus.h) in the interface language, with the command ids
// the main frame handles.
#pragma once

#include <wx/menu.h>

#include <memory>

#include "CommandIds.h"
#include "DrawViewWindow.h"
#include "resources/ContextMenus.h"

// The items of one popup of a menu table as a wx menu, each with the wx id
// of its command (CommandIds.h).
std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuItem& popup);

// A drawing view's menu: the window popup, or the screen popup without the
// quick templates of 48 and 60 screens, or (matrix mode) without any quick template.
std::unique_ptr<wxMenu> BuildDrawViewMenu(DrawViewMenu which);
