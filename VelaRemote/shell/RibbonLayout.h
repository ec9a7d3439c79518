// The ribbon's description read from the program's resources: categories,
// panels and elements with their command identifiers and their labels in
// both interface languages. Building the wx ribbon from it is FrameRibbon's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/StringTable.h"

struct RibbonLabel {
  std::wstring english;
  std::wstring chinese;
  const std::wstring& In(resources::Language language) const {
    return language == resources::Language::Chinese ? chinese : english;
  }
};

// kItem: an item of a menu (checked while its command is) or a gallery's
// picture; kRadio: an item of a menu of choices, the current one marked.
enum class RibbonElementKind {
  kButton,
  kCheck,
  kMenu,
  kItem,
  kRadio,
  kSpin,
  kFontCombo,
  kSizeCombo,
  kColour,
  kGallery
};

struct RibbonElement {
  RibbonElementKind kind = RibbonElementKind::kButton;
  int id = -1;  // -1: no command of its own
  RibbonLabel label;
  int min = 0, max = 0, value = 0;   // spin
  unsigned autoColour = 0;           // colour, 0xRRGGBB
  int width = 0, height = 0;         // gallery pictures
  std::vector<RibbonElement> items;  // menu and gallery
};

struct RibbonPanelLayout {
  RibbonLabel label;
  std::vector<RibbonElement> elements;
};

struct RibbonCategoryLayout {
  RibbonLabel label;
  std::vector<RibbonPanelLayout> panels;
};

struct RibbonLayout {
  std::vector<RibbonElement> tabRow;
  std::vector<RibbonCategoryLayout> categories;
};

// Nothing when the text is not a ribbon description: not XML, an element of
// an unknown kind, a label missing in a language, a number that does not read.
std::optional<RibbonLayout> ParseRibbonLayout(std::string_view xml);

// The description compiled into the program.
const RibbonLayout& ProgramRibbonLayout();

// Every element (menu items included) in description order, tab row first.
std::vector<const RibbonElement*> AllElements(const RibbonLayout& layout);
