// The texts of the viewers' and the properties pane's tool bar buttons and
// menu entries that the string table does not hold, in both languages.
#pragma once

#include <resources/StringTable.h>

#include <string_view>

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

std::wstring_view ViewerTextIn(ViewerText text, resources::Language language);
