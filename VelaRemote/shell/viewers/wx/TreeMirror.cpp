/*
 * Rebuilds a wx tree control from a ViewerTree and keeps a map from the control's ids to the
 * logic's items. The map holds plain pointers, so it is valid only until items are removed, and
 * Sync must follow such a change.
 */
#include "TreeMirror.h"

#include "WxTreeStructure.h"

void TreeMirror::Sync(const ViewerTree& items, bool force) {
  if (!force && items.Version() == shownVersion_) return;
  shownVersion_ = items.Version();
  tree_.Freeze();
  tree_.DeleteAllItems();
  items_.clear();
  // The root stands for no item and is not in the map, so ItemOf gives null for it.
  const wxTreeItemId root = tree_.AddRoot(wxEmptyString);
  AddChildren(root, items.Roots());
  tree_.Thaw();
}

void TreeMirror::AddChildren(const wxTreeItemId& parent, const ViewerTree::Items& items) {
  for (const auto& item : items) {
    const wxTreeItemId id = tree_.AppendItem(parent, item->label, item->image);
    SetTreeItemValue(tree_, id, item->data);
    items_[id.GetID()] = item.get();
    AddChildren(id, item->children);
    // Expanded only after its children are in, as an item without children cannot expand.
    if (item->expanded && !item->children.empty()) tree_.Expand(id);
  }
}

ViewerItem* TreeMirror::ItemOf(const wxTreeItemId& id) const {
  if (!id.IsOk()) return nullptr;
  auto found = items_.find(id.GetID());
  return found == items_.end() ? nullptr : found->second;
}

wxTreeItemId TreeMirror::IdOf(const ViewerItem* item) const {
  for (const auto& [id, candidate] : items_) {
    if (candidate == item) return wxTreeItemId(id);
  }
  return wxTreeItemId();
}

void TreeMirror::ToggleBranch(const wxTreeItemId& id) {
  ViewerItem* item = ItemOf(id);
  if (tree_.IsExpanded(id)) {
    tree_.CollapseAllChildren(id);
  } else {
    tree_.ExpandAllChildren(id);
  }
  // The logic's items remember it, so that a rebuild shows the branch as it was left.
  if (item) MarkExpanded(*item, tree_.IsExpanded(id));
}

void TreeMirror::MarkExpanded(ViewerItem& item, bool expanded) {
  item.expanded = expanded;
  for (auto& child : item.children) MarkExpanded(*child, expanded);
}
