// A viewer's tree window showing the items of its logic's ViewerTree: rebuilt
// whole when the items change, each window item carrying the item's number
// (its source identifier) and mapped back to the logic's item.
#pragma once

#include <wx/treectrl.h>

#include <unordered_map>

#include "ViewerTree.h"

class TreeMirror {
 public:
  // `tree` hides its root: the logic's roots are its top-level items.
  explicit TreeMirror(wxTreeCtrl& tree) : tree_(tree) {}

  // Shows the items, expanded as they say, when they changed since the last call (or always with `force`).
  void Sync(const ViewerTree& items, bool force = false);
  ViewerItem* ItemOf(const wxTreeItemId& id) const;
  wxTreeItemId IdOf(const ViewerItem* item) const;
  // Folds the item and everything below it when it is unfolded, else unfolds them all.
  void ToggleBranch(const wxTreeItemId& id);

 private:
  void AddChildren(const wxTreeItemId& parent, const ViewerTree::Items& items);
  static void MarkExpanded(ViewerItem& item, bool expanded);

  wxTreeCtrl& tree_;
  std::unordered_map<void*, ViewerItem*> items_;
  unsigned long shownVersion_ = ~0ul;
};
