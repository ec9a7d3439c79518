// The shape of a tree control as the controls' logic walks it: items are
// opaque handles of the toolkit's tree, and an item is visible when every
// item above it is expanded (whether it is scrolled into view does not
// matter). The several top-level items are the roots; a tree that keeps a
// hidden root of its own shows that root's children as its roots.
#pragma once

#include <cstdint>
#include <functional>

using TreeItemHandle = void*;

class TreeStructure {
 public:
  virtual TreeItemHandle FirstRoot() const = 0;
  // Null for a root.
  virtual TreeItemHandle Parent(TreeItemHandle item) const = 0;
  virtual TreeItemHandle FirstChild(TreeItemHandle item) const = 0;
  virtual TreeItemHandle NextSibling(TreeItemHandle item) const = 0;
  virtual bool IsExpanded(TreeItemHandle item) const = 0;
  // The number the item carries (a source identifier, an output code); 0 when none.
  virtual std::uintptr_t ItemValue(TreeItemHandle item) const = 0;

 protected:
  ~TreeStructure() = default;
};

// Display order of the visible items.
TreeItemHandle NextVisible(const TreeStructure& tree, TreeItemHandle item);
TreeItemHandle PrevVisible(const TreeStructure& tree, TreeItemHandle item);
TreeItemHandle LastVisible(const TreeStructure& tree);
// True when the item is one of the visible ones.
bool IsVisibleItem(const TreeStructure& tree, TreeItemHandle item);
// Calls `visit` with every visible item in display order until it answers false.
void ForEachVisible(const TreeStructure& tree, const std::function<bool(TreeItemHandle)>& visit);

// Depth first from `start` (the first root when null) and the siblings after
// it: the first item carrying `value`, or null.
TreeItemHandle FindItemByValue(const TreeStructure& tree, TreeItemHandle start, std::uintptr_t value);
