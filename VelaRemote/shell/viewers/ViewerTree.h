// The items a viewer shows in a tree, as its logic builds and changes them and
// its window mirrors them: a label, an image index, the item's number (a
// source identifier or a mark) and whether it is expanded or checked. Items
// stay where they are in memory until removed, so a window can keep a map
// from its own items to them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ViewerItem {
  std::wstring label;
  int image = 0;
  std::uint32_t data = 0;
  bool expanded = false;
  bool checked = false;
  ViewerItem* parent = nullptr;
  std::vector<std::unique_ptr<ViewerItem>> children;
};

class ViewerTree {
 public:
  using Items = std::vector<std::unique_ptr<ViewerItem>>;

  // Appends an item under `parent` (a root for null).
  ViewerItem& Add(ViewerItem* parent, std::wstring label, int image, std::uint32_t data);
  // Takes the item and its branch out.
  void Remove(const ViewerItem* item);
  void Clear();
  const Items& Roots() const { return roots_; }
  // The first root with that label; null when none.
  ViewerItem* FindRoot(const std::wstring& label) const;
  // Expands the item and all its descendants.
  static void ExpandAll(ViewerItem& item);
  static void SetCheckedAll(ViewerItem& item, bool checked);
  // Every item depth first, parents before their children.
  void ForEach(const std::function<void(ViewerItem&)>& visit) const;
  // Counts changes of the tree's shape (items added, removed, cleared), so a window knows when to rebuild.
  unsigned long Version() const { return version_; }

 private:
  Items roots_;
  unsigned long version_ = 0;
};

// One entry of a viewer's list.
struct ViewerListItem {
  std::wstring label;
  int image = 0;
  std::uint32_t data = 0;
  friend bool operator==(const ViewerListItem&, const ViewerListItem&) = default;
};
