/*
 * Turns the static menu tables into wx menus, going down into submenus by recursion, then removes
 * the quick templates that the asked view does not offer. The removal works on the newly built
 * menu and goes by position, so the constants below must follow the order of the table entries.
 */
#include "WallMenus.h"

#include "resources/StringTable.h"

namespace {

wxString TextOf(const resources::MenuItem& item) {
  const std::wstring_view text =
      resources::InterfaceLanguage() == resources::Language::Chinese ? item.chinese : item.english;
  // A string view need not end in a null, so the length is passed along.
  return wxString(text.data(), text.size());
}

constexpr std::size_t kWindowPopup = 0;
constexpr std::size_t kScreenPopup = 2;
constexpr std::size_t kQuickTemplate = 0;
// "Forty eight screes" and "Sixty screens" of the quick templates.
constexpr std::size_t kFirstLargeTemplate = 4;

}  // namespace

std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuItem& popup) {
  auto menu = std::make_unique<wxMenu>();
  for (const resources::MenuItem& item : popup.items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else if (item.items.empty()) {
      menu->Append(WxIdOfCommand(static_cast<int>(item.id)), TextOf(item));
    } else {
      // The parent menu takes ownership of the submenu, hence the release.
      menu->AppendSubMenu(BuildPopupMenu(item).release(), TextOf(item));
    }
  }
  return menu;
}

std::unique_ptr<wxMenu> BuildDrawViewMenu(DrawViewMenu which) {
  const auto menus = resources::ContextMenu339();
  if (which == DrawViewMenu::kWindow) return BuildPopupMenu(menus[kWindowPopup]);
  std::unique_ptr<wxMenu> menu = BuildPopupMenu(menus[kScreenPopup]);
  wxMenuItem* templates = menu->FindItemByPosition(kQuickTemplate);
  if (which == DrawViewMenu::kScreenMatrix) {
    // Destroy deletes the item together with its submenu, which Delete would leave alive.
    menu->Destroy(templates);
  } else if (wxMenu* sub = templates->GetSubMenu()) {
    while (sub->GetMenuItemCount() > kFirstLargeTemplate) sub->Destroy(sub->FindItemByPosition(kFirstLargeTemplate));
  }
  return menu;
}
