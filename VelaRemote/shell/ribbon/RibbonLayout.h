// The ribbon's description as the program's resources give it: categories,
// panels and elements with their command identifiers and their labels in
// both interface languages. Reading it from its XML is RibbonLayoutReader's,
// building the wx ribbon from it FrameRibbon's.
#pragma once

#include <string>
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

// A button, check button or menu button: the kinds a panel's button bar
// holds, each with a picture.
bool IsButtonLike(RibbonElementKind kind);

// Every element (menu items included) in description order, tab row first.
std::vector<const RibbonElement*> AllElements(const RibbonLayout& layout);
