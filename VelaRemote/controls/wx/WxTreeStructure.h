// A wxTreeCtrl seen as the controls' logic walks trees, and the number each
// item carries (a source identifier, an output code) as its item data.
#pragma once

#include <wx/treectrl.h>

#include "TreeStructure.h"

// The item data that holds an item's number.
class TreeItemValue : public wxTreeItemData {
 public:
  explicit TreeItemValue(wxUIntPtr value) : value_(value) {}
  wxUIntPtr Get() const { return value_; }

 private:
  wxUIntPtr value_;
};

void SetTreeItemValue(wxTreeCtrl& tree, const wxTreeItemId& item, wxUIntPtr value);
// 0 for an item without a number.
wxUIntPtr GetTreeItemValue(const wxTreeCtrl& tree, const wxTreeItemId& item);

inline wxTreeItemId ToTreeItemId(TreeItemHandle item) { return wxTreeItemId(item); }
inline TreeItemHandle ToTreeItemHandle(const wxTreeItemId& item) { return item.GetID(); }

// The TreeStructure calls answered by a wxTreeCtrl, as a base for classes
// that add more of their own. With wxTR_HIDE_ROOT the hidden root's children
// are the roots.
template <class Base = TreeStructure>
class WxTreeStructureOf : public Base {
 public:
  explicit WxTreeStructureOf(const wxTreeCtrl& tree) : tree_(tree) {}

  TreeItemHandle FirstRoot() const override {
    const wxTreeItemId root = tree_.GetRootItem();
    if (!root.IsOk() || !tree_.HasFlag(wxTR_HIDE_ROOT)) return ToTreeItemHandle(root);
    wxTreeItemIdValue cookie;
    return ToTreeItemHandle(tree_.GetFirstChild(root, cookie));
  }
  TreeItemHandle Parent(TreeItemHandle item) const override {
    const wxTreeItemId parent = tree_.GetItemParent(ToTreeItemId(item));
    if (parent.IsOk() && tree_.HasFlag(wxTR_HIDE_ROOT) && parent == tree_.GetRootItem()) return nullptr;
    return ToTreeItemHandle(parent);
  }
  TreeItemHandle FirstChild(TreeItemHandle item) const override {
    wxTreeItemIdValue cookie;
    return ToTreeItemHandle(tree_.GetFirstChild(ToTreeItemId(item), cookie));
  }
  TreeItemHandle NextSibling(TreeItemHandle item) const override {
    return ToTreeItemHandle(tree_.GetNextSibling(ToTreeItemId(item)));
  }
  bool IsExpanded(TreeItemHandle item) const override { return tree_.IsExpanded(ToTreeItemId(item)); }
  std::uintptr_t ItemValue(TreeItemHandle item) const override { return GetTreeItemValue(tree_, ToTreeItemId(item)); }

 protected:
  const wxTreeCtrl& tree_;
};

using WxTreeStructure = WxTreeStructureOf<TreeStructure>;
