/*
 * Chooses what each button of a ribbon page is drawn with, and finds icon files on disk. A
 * button's command is looked up in a fixed table of icon names and the caller's test decides
 * whether that icon can be used; failing either, a badge is built from the label and compared with
 * the badges already given on that page. The disk side is a separate chain: data folders give
 * theme folders, and these are searched in order for a name and size.
 */
#include "RibbonPictures.h"

#include <cstdlib>
#include <cwctype>
#include <set>
#include <sstream>
#include <system_error>

#include "FrameCommandIds.h"

using namespace frame_ids;

namespace {

// The first letter of each of the label's first two words, upper case;
// a one-word label gives its first two letters.
std::wstring Initials(const std::wstring& label) {
  std::wstring initials;
  std::wistringstream words(label);
  std::wstring word;
  std::vector<std::wstring> all;
  while (words >> word) all.push_back(word);
  if (all.size() == 1) initials = all[0].substr(0, 2);
  // Runs on until two letters are there, so "Auto save option" gives "AS". A word of a single
  // letter is doubled, "X" to "XX", and a label without words gives an empty string.
  for (std::size_t i = 0; i < all.size() && initials.size() < 2; ++i) initials += all[i][0];
  for (wchar_t& c : initials) c = static_cast<wchar_t>(std::towupper(c));
  return initials;
}

// The screen group a button opens (1-4), or 0.
int GroupOf(int command) {
  // Relies on the four group commands having consecutive identifiers in ascending order.
  return command >= ID_SCREEN_GROUP1 && command <= ID_SCREEN_GROUP4 ? command - ID_SCREEN_GROUP1 + 1 : 0;
}

}  // namespace

std::string RibbonIconName(int command) {
  static const std::map<int, std::string> icons = {
      // Main function
      {ID_MODAL_REFRESH, "view-refresh"},
      {ID_MODAL_CLEAR, "edit-clear"},
      {IDC_QUICK_MODAL, "window-new"},
      {ID_MODAL_SAVE, "document-save"},
      {ID_MODAL_AUTO_SAVE, "appointment-soon"},
      {ID_SCREEN_GROUP1, "video-display"},
      {ID_SCREEN_GROUP2, "video-display"},
      {ID_SCREEN_GROUP3, "video-display"},
      {ID_SCREEN_GROUP4, "video-display"},
      {ID_SCREEN_MATRIX_MODE, "x-office-spreadsheet"},
      {ID_CHECK_SHOW_BG_PIC, "image-x-generic"},
      {ID_CHECK_SCR_SHOW_SNAPSHOT, "preferences-desktop-wallpaper"},
      {ID_STOP_OSD_UNUSED, "media-playback-stop"},
      {ID_CHECK_LEFT_SCREEN, "go-previous"},
      {ID_CHECK_RIGHT_SCREEN, "go-next"},
      {ID_VIEW_ZOOMIN, "zoom-in"},
      {ID_VIEW_ZOOMOUT, "zoom-out"},
      // Background manage
      {ID_BACKGROUND_BEGINEDIT, "accessories-text-editor"},
      {ID_BACKGROUND_ENDEDIT, "emblem-default"},
      {ID_BACKGROUND_CANCEL, "process-stop"},
      {ID_BACKGROUND_ADDPIC, "insert-image"},
      {ID_BACKGROUND_CLEARPIC, "edit-delete"},
      // Subtitle manage
      {ID_TEXT_BEGINEDIT, "accessories-text-editor"},
      {ID_TEXT_ENDEDIT, "emblem-default"},
      {ID_TEXT_IMPORT, "document-open"},
      {ID_TEXT_CLEAR, "edit-clear"},
      {ID_TEXT_EDITTEXT, "insert-text"},
      {ID_TEXT_SCROLL_LEFT_ONTOP, "go-previous"},
      {ID_TEXT_SCROLL_LEFT_BOTTOM, "go-first"},
      {ID_TEXT_SCROLL_UP, "go-up"},
      {ID_TEXT_BG_INC, "list-add"},
      {ID_TEXT_BG_DEC, "list-remove"},
      // Maintenance
      {ID_SETTING_SCREEN, "preferences-desktop-display"},
      {ID_SETTING_DECODER, "video-x-generic"},
      {ID_SETTING_ENCODER, "camera-video"},
      {ID_COM_SETTING, "modem"},
      {ID_CAP_DISPLAY, "font-x-generic"},
      {ID_CAP_FONTSIZE_INC, "list-add"},
      {ID_CAP_FONTSIZE_DEC, "list-remove"},
      {ID_BUTTON_TURNON_DISPLAY, "video-display"},
      {ID_BUTTON_TURNOFF_DISPLAY, "system-shutdown"},
      {ID_SETTING_SCR_POWER, "text-x-script"},
      {ID_BUTTON_RUNTIME_INFO, "dialog-information"},
      {ID_BUTTON_DEVICE_STATUS, "utilities-system-monitor"},
      {ID_BUTTON_DEBUG, "utilities-terminal"},
      {ID_BUTTON_EDIT_EDID, "document-properties"},
      // System
      {ID_DEV_CONNECT, "network-wired"},
      {ID_DEV_DISCONNECT, "network-offline"},
      {ID_DEV_POWER_CTRL, "system-shutdown"},
      {ID_USER_MANAGEMENT, "system-users"},
      {ID_SEETING_LANGUAGE, "preferences-desktop-locale"},
      {ID_REMOVE_ALL_SETTING, "document-revert"},
  };
  // An unlisted command gives an empty name, which PagePictures takes as a request for a badge.
  auto found = icons.find(command);
  return found == icons.end() ? std::string() : found->second;
}

std::map<int, RibbonPicture> PagePictures(const RibbonCategoryLayout& category,
                                          const std::function<bool(const std::string& icon)>& hasIcon) {
  std::map<int, RibbonPicture> pictures;
  std::set<std::wstring> badges;
  for (const RibbonPanelLayout& panel : category.panels) {
    for (const RibbonElement& element : panel.elements) {
      if (!IsButtonLike(element.kind)) continue;
      RibbonPicture& picture = pictures[element.id];
      const std::string icon = RibbonIconName(element.id);
      if (!icon.empty() && hasIcon(icon)) {
        picture.icon = icon;
        // The groups' buttons share one icon, so the number is what tells them apart.
        if (int group = GroupOf(element.id)) picture.marks = std::to_wstring(group);
        // Icons take no part in the badge set; only letters already used can force a number.
        continue;
      }
      // A badge like one before it on the page takes a number.
      std::wstring badge = Initials(element.label.english);
      // A group's badge keeps one letter and takes the group's number: initials "SG" for group 3
      // become "S3".
      if (int group = GroupOf(element.id)) badge = badge.substr(0, 1) + std::to_wstring(group);
      const std::wstring initials = badge;
      // Each try starts again from the first letter, so numbers do not pile up. If "SA" is taken
      // the next is "S2"; with "S2" to "S4" also in use, the loop ends at "S5".
      for (int n = 2; badges.count(badge); ++n) badge = initials.substr(0, 1) + std::to_wstring(n);
      badges.insert(badge);
      picture.marks = badge;
    }
  }
  return pictures;
}

std::vector<std::filesystem::path> SystemDataFolders() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // A variable that is set but empty counts as unset.
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::vector<std::filesystem::path> folders;
  std::istringstream parts(list);
  std::string part;
  while (std::getline(parts, part, ':')) {
    // Skips the empty pieces that a leading or doubled colon leaves. The order of the list is
    // kept, and it decides which folder wins in FindThemeIcon.
    if (!part.empty()) folders.emplace_back(part);
  }
  return folders;
}

std::vector<std::filesystem::path> IconThemeFolders(const std::vector<std::filesystem::path>& dataFolders) {
  std::vector<std::filesystem::path> themes;
  // Existence is not tested here; FindThemeIcon passes over a folder that cannot be opened.
  for (const std::filesystem::path& folder : dataFolders) themes.push_back(folder / "icons" / "gnome");
  return themes;
}

std::filesystem::path FindThemeIcon(const std::vector<std::filesystem::path>& themeFolders, const std::string& name,
                                    int size) {
  const std::string sizeFolder = std::to_string(size) + "x" + std::to_string(size);
  for (const std::filesystem::path& theme : themeFolders) {
    std::error_code error;
    // With the error code given, a missing size folder yields an empty range instead of an
    // exception, and the search goes on with the next theme. The order of the context folders is
    // unspecified, so a name held by two of them may come from either.
    for (const auto& context : std::filesystem::directory_iterator(theme / sizeFolder, error)) {
      const std::filesystem::path file = context.path() / (name + ".png");
      if (std::filesystem::is_regular_file(file, error)) return file;
    }
  }
  return {};
}
