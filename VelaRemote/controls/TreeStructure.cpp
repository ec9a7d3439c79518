/*
 * Walks a tree in display order through its parent, first-child and next-sibling links and its
 * expanded flags, keeping no state of its own. NextVisible steps forward and drives
 * ForEachVisible, while PrevVisible and LastVisible share a helper that descends to the end of an
 * open branch. FindItemByValue ignores expansion, so it also finds items in collapsed branches.
 */
#include "TreeStructure.h"

TreeItemHandle NextVisible(const TreeStructure& tree, TreeItemHandle item) {
  if (item == nullptr) return nullptr;
  if (tree.IsExpanded(item)) {
    if (TreeItemHandle child = tree.FirstChild(item)) return child;
  }
  // The climb starts at the item itself and takes the first later sibling on the way up; running
  // out of parents means the item was the last.
  for (TreeItemHandle at = item; at != nullptr; at = tree.Parent(at)) {
    if (TreeItemHandle sibling = tree.NextSibling(at)) return sibling;
  }
  return nullptr;
}

namespace {

// The last visible item of the branch under `item` (the item itself when it is collapsed or has no children).
TreeItemHandle LastVisibleUnder(const TreeStructure& tree, TreeItemHandle item) {
  while (tree.IsExpanded(item)) {
    TreeItemHandle child = tree.FirstChild(item);
    if (child == nullptr) break;
    while (TreeItemHandle next = tree.NextSibling(child)) child = next;
    item = child;
  }
  return item;
}

}  // namespace

TreeItemHandle PrevVisible(const TreeStructure& tree, TreeItemHandle item) {
  if (item == nullptr) return nullptr;
  TreeItemHandle parent = tree.Parent(item);
  TreeItemHandle previous = nullptr;
  // Siblings link only forward, so the one before is found by walking from the first. A first
  // child has none, and its parent precedes it.
  for (TreeItemHandle at = parent ? tree.FirstChild(parent) : tree.FirstRoot(); at != nullptr && at != item;
       at = tree.NextSibling(at)) {
    previous = at;
  }
  return previous ? LastVisibleUnder(tree, previous) : parent;
}

TreeItemHandle LastVisible(const TreeStructure& tree) {
  TreeItemHandle last = tree.FirstRoot();
  if (last == nullptr) return nullptr;
  while (TreeItemHandle next = tree.NextSibling(last)) last = next;
  return LastVisibleUnder(tree, last);
}

bool IsVisibleItem(const TreeStructure& tree, TreeItemHandle item) {
  if (item == nullptr) return false;
  for (TreeItemHandle parent = tree.Parent(item); parent != nullptr; parent = tree.Parent(parent)) {
    if (!tree.IsExpanded(parent)) return false;
  }
  return true;
}

void ForEachVisible(const TreeStructure& tree, const std::function<bool(TreeItemHandle)>& visit) {
  for (TreeItemHandle item = tree.FirstRoot(); item != nullptr; item = NextVisible(tree, item)) {
    // The next item is looked up after the visit, so the callback must leave this one in the tree.
    if (!visit(item)) return;
  }
}

TreeItemHandle FindItemByValue(const TreeStructure& tree, TreeItemHandle start, std::uintptr_t value) {
  for (TreeItemHandle item = start ? start : tree.FirstRoot(); item != nullptr; item = tree.NextSibling(item)) {
    if (tree.ItemValue(item) == value) return item;
    if (TreeItemHandle child = tree.FirstChild(item)) {
      if (TreeItemHandle found = FindItemByValue(tree, child, value)) return found;
    }
  }
  return nullptr;
}
