#include "WallMenus.h"

#include "resources/StringTable.h"

namespace {

wxString TextOf(const resources::MenuItem& item) {
  const std::wstring_view text =
      resources::InterfaceLanguage() == resources::Language::Chinese ? item.chinese : item.english;
  return wxString(text.data(), text.size());
}

// Commands from 0x8000 land on 0x6000 and up, clear of the stock ids and
// of the dialogs' control ids.
constexpr unsigned kFirstCommand = 0x8000;
constexpr int kFirstCommandWxId = 0x6000;
constexpr unsigned kLastCommand = kFirstCommand + (0x7fff - kFirstCommandWxId) - 1;

struct EditCommand {
  unsigned command;
  int wxId;
};
constexpr EditCommand kEditCommands[] = {{57635, wxID_CUT}, {57634, wxID_COPY}, {57637, wxID_PASTE}};

constexpr std::size_t kWindowPopup = 0;
constexpr std::size_t kScreenPopup = 2;
constexpr std::size_t kQuickTemplate = 0;
// "Forty eight screes" and "Sixty screens" of the quick templates.
constexpr std::size_t kFirstLargeTemplate = 4;

}  // namespace

int WxIdOfCommand(unsigned command) {
  for (const EditCommand& edit : kEditCommands) {
    if (edit.command == command) return edit.wxId;
  }
  if (command < kFirstCommand) return static_cast<int>(command);
  if (command <= kLastCommand) return static_cast<int>(command - kFirstCommand) + kFirstCommandWxId;
  return wxID_NONE;
}

unsigned CommandOfWxId(int id) {
  for (const EditCommand& edit : kEditCommands) {
    if (edit.wxId == id) return edit.command;
  }
  if (id >= kFirstCommandWxId && id < 0x7fff) return static_cast<unsigned>(id - kFirstCommandWxId) + kFirstCommand;
  if (id > 0 && id < kFirstCommandWxId) return static_cast<unsigned>(id);
  return 0;
}

std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuItem& popup) {
  auto menu = std::make_unique<wxMenu>();
  for (const resources::MenuItem& item : popup.items) {
    if (item.items.empty()) {
      menu->Append(WxIdOfCommand(item.id), TextOf(item));
    } else {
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
    menu->Destroy(templates);
  } else if (wxMenu* sub = templates->GetSubMenu()) {
    while (sub->GetMenuItemCount() > kFirstLargeTemplate) sub->Destroy(sub->FindItemByPosition(kFirstLargeTemplate));
  }
  return menu;
}
