/*
 * Flattens the ribbon, menus, viewer tables and wall view bindings it is given into one list of
 * rows. Small helpers each walk one kind of source and append to the same vector, so the order of
 * the calls in EntryPointsOf is the order of the result. The ribbon and menu helpers call
 * themselves for nested items and hand down a prefix that grows by one label a level.
 * ProgramEntryPoints only feeds the program's own tables into that walk.
 */
#include "EntryPoints.h"

#include "RibbonLayoutReader.h"
#include "platform/TextCodec.h"

namespace {

// The place stays the same through the recursion and only the prefix grows: an item "B" in a menu
// "A" gets the label "A > B" under the panel that holds the menu.
void AddRibbonElements(const std::string& place, const std::string& prefix, const std::vector<RibbonElement>& elements,
                       std::vector<EntryPoint>& entries) {
  for (const RibbonElement& element : elements) {
    const std::string label = prefix + platform::WideToUtf8(element.label.english);
    // The kind is tested before the identifier, so a gallery or a menu adds no row for itself even
    // when it has an identifier.
    if (element.kind == RibbonElementKind::kGallery) {
      // A gallery's items are its pictures, chosen by their place.
      for (std::size_t i = 0; i < element.items.size(); ++i) {
        // The command is the picture's zero-based place, not the item's own identifier: the third
        // picture gives 2.
        entries.push_back(
            {place, label + " > " + platform::WideToUtf8(element.items[i].label.english), static_cast<int>(i)});
      }
    } else if (element.kind == RibbonElementKind::kMenu) {
      // The button of a menu only opens it; its items are the entries.
      AddRibbonElements(place, label + " > ", element.items, entries);
    } else if (element.id >= 0) {
      // An element with a negative identifier raises no command and is left out.
      entries.push_back({place, label, element.id});
    }
  }
}

// A menu's items under "Menu: <popup>"; an item's shortcut ("Copy all(&A)\tCtrl+A")
// is an entry of its own under "Keys: <popup>".
void AddMenuItems(const std::string& popup, const std::string& prefix, std::span<const resources::MenuItem> items,
                  std::vector<EntryPoint>& entries) {
  for (const resources::MenuItem& item : items) {
    if (item.IsSeparator()) continue;
    const std::string text = platform::WideToUtf8(item.english);
    // Without a tab this is npos, and substr(0, npos) then takes the whole text as the label.
    // "Copy all(&A)\tCtrl+A" splits into "Copy all(&A)" and "Ctrl+A"; the mnemonic stays in the
    // label.
    const std::size_t tab = text.find('\t');
    const std::string label = prefix + text.substr(0, tab);
    // An item that opens a submenu stands only as a prefix for the items below it; its own
    // identifier gets no row.
    if (!item.items.empty()) {
      AddMenuItems(popup, label + " > ", item.items, entries);
      continue;
    }
    entries.push_back({"Menu: " + popup, label, static_cast<int>(item.id)});
    if (tab != std::string::npos)
      entries.push_back({"Keys: " + popup, text.substr(tab + 1), static_cast<int>(item.id)});
  }
}

// The language is fixed, so the rows stay the same whatever language the interface runs in.
std::string English(unsigned stringId) {
  return platform::WideToUtf8(std::wstring(resources::FindString(stringId, resources::Language::English)));
}

void AddTools(const std::string& owner, std::span<const ViewerTool> tools, std::vector<EntryPoint>& entries) {
  for (const ViewerTool& tool : tools) {
    entries.push_back(
        {"Tools: " + owner, platform::WideToUtf8(ViewerToolLabel(tool, resources::Language::English)), tool.command});
  }
}

// A gesture raises no command identifier, hence the 0. What is not a double click counts as a
// drag, and what is not the tree counts as the list, so a new value in either enumeration needs
// its own case here.
void AddGestures(const std::string& page, std::span<const ViewerGesture> gestures, std::vector<EntryPoint>& entries) {
  for (const ViewerGesture& gesture : gestures) {
    entries.push_back(
        {gesture.gesture == ItemGesture::kDoubleClick ? "Double click: " + page : "Drag: " + page + " to the wall",
         gesture.view == ItemView::kTree ? "tree item" : "list item", 0});
  }
}

}  // namespace

std::vector<EntryPoint> EntryPointsOf(const RibbonLayout& ribbon,
                                      std::span<const std::span<const resources::MenuItem>> menus,
                                      std::span<const DrawViewKeyBinding> wallViewKeys,
                                      std::span<const DrawViewGestureBinding> wallViewGestures,
                                      std::span<const OutlookBarPage> outlookPages,
                                      std::span<const ViewerTool> propertiesTools) {
  std::vector<EntryPoint> entries;
  AddRibbonElements("Beside the tabs", "", ribbon.tabRow, entries);
  for (const RibbonCategoryLayout& category : ribbon.categories) {
    for (const RibbonPanelLayout& panel : category.panels) {
      AddRibbonElements(
          "Ribbon: " + platform::WideToUtf8(category.label.english) + " > " + platform::WideToUtf8(panel.label.english),
          "", panel.elements, entries);
    }
  }
  // The top level of a menu resource holds popups. A popup gives its name to the place, and its
  // items start with an empty prefix.
  for (std::span<const resources::MenuItem> menu : menus) {
    for (const resources::MenuItem& popup : menu) {
      AddMenuItems(platform::WideToUtf8(popup.english), "", popup.items, entries);
    }
  }
  for (const DrawViewKeyBinding& key : wallViewKeys) entries.push_back({"Keys: wall view", key.name, 0});
  // A binding with a hint is listed under that hint's text; a hint identifier of 0 means there is
  // none, and the binding's own name is used.
  for (const DrawViewGestureBinding& gesture : wallViewGestures) {
    entries.push_back(
        {"Mouse: wall view", gesture.hintId != 0 ? "Title bar > " + English(gesture.hintId) : gesture.name, 0});
  }
  // The pages are walked three times on purpose: all buttons first, then the tools, then the
  // gestures, with the properties pane's tools before the last. One joined loop would change the
  // order of the list.
  for (const OutlookBarPage& page : outlookPages) entries.push_back({"Outlook bar", English(page.name), page.id});
  for (const OutlookBarPage& page : outlookPages) AddTools(English(page.name), page.tools, entries);
  AddTools(English(kPropertiesPaneName), propertiesTools, entries);
  for (const OutlookBarPage& page : outlookPages) AddGestures(English(page.name), page.gestures, entries);
  return entries;
}

std::vector<EntryPoint> ProgramEntryPoints() {
  // The array lives only for this call, which is enough because the rows hold strings of their own
  // and no views into the menus.
  const std::span<const resources::MenuItem> menus[] = {resources::ContextMenu339(), resources::ContextMenu119(),
                                                        resources::OutputListMenu()};
  return EntryPointsOf(ProgramRibbonLayout(), menus, kDrawViewKeys, kDrawViewGestures, OutlookBarPages(),
                       PropertiesTools());
}
