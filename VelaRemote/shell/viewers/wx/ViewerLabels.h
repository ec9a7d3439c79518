// The texts of the viewers' and the properties pane's toolbar buttons and
// menu entries that the string table does not hold, in the interface
// language.
#pragma once

#include <wx/string.h>

enum class ViewerText {
  kExpand,
  kSort,
  kRefresh,
  kTree,
  kList,
  kIcons,
  kImageAttribute,
  kImagePreview,
  kEdit,
  kDelete,
  kAdd,
  kFind,
  kPreview,
  kClearFilter,
  kAddGroup,
};

wxString ViewerLabel(ViewerText text);
