/*
 * Flattens a ribbon description into one list of pointers, placing each element ahead of its
 * nested items.
 */
#include "RibbonLayout.h"

namespace {

void AddElements(const std::vector<RibbonElement>& elements, std::vector<const RibbonElement*>& out) {
  for (const RibbonElement& element : elements) {
    // The pointers lead into the caller's layout, so they dangle once it is destroyed or its
    // vectors reallocate.
    out.push_back(&element);
    AddElements(element.items, out);
  }
}

}  // namespace

bool IsButtonLike(RibbonElementKind kind) {
  return kind == RibbonElementKind::kButton || kind == RibbonElementKind::kCheck || kind == RibbonElementKind::kMenu;
}

std::vector<const RibbonElement*> AllElements(const RibbonLayout& layout) {
  std::vector<const RibbonElement*> elements;
  AddElements(layout.tabRow, elements);
  for (const RibbonCategoryLayout& category : layout.categories) {
    for (const RibbonPanelLayout& panel : category.panels) AddElements(panel.elements, elements);
  }
  return elements;
}
