/*
 * Stores an item's number as data that the tree deletes with the item.
 */
#include "WxTreeStructure.h"

void SetTreeItemValue(wxTreeCtrl& tree, const wxTreeItemId& item, wxUIntPtr value) {
  tree.SetItemData(item, new TreeItemValue(value));
}

wxUIntPtr GetTreeItemValue(const wxTreeCtrl& tree, const wxTreeItemId& item) {
  if (!item.IsOk()) return 0;
  // Item data of another class also yields 0.
  const auto* data = dynamic_cast<const TreeItemValue*>(tree.GetItemData(item));
  return data ? data->Get() : 0;
}
