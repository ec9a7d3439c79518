// The pictures of the ribbon's buttons, free of widgets: an icon of the
// desktop's icon theme by its freedesktop name where one fits the command,
// otherwise a badge of letters, never two alike on one page.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RibbonLayout.h"

struct RibbonPicture {
  std::string icon;    // freedesktop icon name; empty: a badge
  std::wstring marks;  // the badge's letters, or a number drawn over the icon's corner
  friend bool operator==(const RibbonPicture&, const RibbonPicture&) = default;
};

// The icon name of a command's button; empty where none fits.
std::string RibbonIconName(int command);

// The pictures of the buttons of one category page, by command: the command's
// icon where `hasIcon` says the theme holds it, else a badge of the English
// label's initials, made unlike every other badge of the page.
std::map<int, RibbonPicture> PagePictures(const RibbonCategoryLayout& category,
                                          const std::function<bool(const std::string& icon)>& hasIcon);

// The icon theme the ribbon's pictures come from ("gnome", Debian's
// gnome-icon-theme): its folder under each of `dataFolders`.
std::vector<std::filesystem::path> IconThemeFolders(const std::vector<std::filesystem::path>& dataFolders);
// The data folders of $XDG_DATA_DIRS, by default /usr/local/share and /usr/share.
std::vector<std::filesystem::path> SystemDataFolders();

// The file of an icon at a size: the first "<theme>/<size>x<size>/<context>/<name>.png";
// empty when no theme folder holds it.
std::filesystem::path FindThemeIcon(const std::vector<std::filesystem::path>& themeFolders, const std::string& name,
                                    int size);
