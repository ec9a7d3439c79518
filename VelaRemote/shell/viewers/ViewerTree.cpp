/*
 * Keeps the items in nested vectors of unique pointers, where a parent owns its children and a
 * child merely points back. Changes of shape raise the version; changes of the expanded or checked
 * flags do not.
 */
#include "ViewerTree.h"

#include <algorithm>
#include <utility>

ViewerItem& ViewerTree::Add(ViewerItem* parent, std::wstring label, int image, std::uint32_t data) {
  auto item = std::make_unique<ViewerItem>();
  item->label = std::move(label);
  item->image = image;
  item->data = data;
  item->parent = parent;
  ++version_;
  // Growing the vector moves the pointers, not the items, so the reference stays good until the
  // item is removed.
  return *(parent ? parent->children : roots_).emplace_back(std::move(item));
}

void ViewerTree::Remove(const ViewerItem* item) {
  if (!item) return;
  Items& siblings = item->parent ? item->parent->children : roots_;
  // Erasing the entry frees its whole branch, so pointers into it are dead afterwards.
  std::erase_if(siblings, [&](const auto& entry) { return entry.get() == item; });
  ++version_;
}

void ViewerTree::Clear() {
  roots_.clear();
  ++version_;
}

ViewerItem* ViewerTree::FindRoot(const std::wstring& label) const {
  for (const auto& root : roots_) {
    if (root->label == label) return root.get();
  }
  return nullptr;
}

void ViewerTree::ExpandAll(ViewerItem& item) {
  item.expanded = true;
  for (auto& child : item.children) ExpandAll(*child);
}

void ViewerTree::SetCheckedAll(ViewerItem& item, bool checked) {
  item.checked = checked;
  for (auto& child : item.children) SetCheckedAll(*child, checked);
}

void ViewerTree::ForEach(const std::function<void(ViewerItem&)>& visit) const {
  std::function<void(const Items&)> walk = [&](const Items& items) {
    for (const auto& item : items) {
      // The visitor must not add or remove siblings of the item, as this loop is walking their
      // vector.
      visit(*item);
      walk(item->children);
    }
  };
  walk(roots_);
}
