// A tree window for MultiTreeCore without any toolkit: named items, rows of
// 10 pixels under each other, labels 30 pixels wide indented 10 pixels per
// level, a client area of 100 x 50 pixels (five rows) that scrolls by rows,
// and a log of everything the core tells the parent.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MultiTreeCore.h"

// Stands in for the window under MultiTreeCore, keeping the tree, the selected bits, the caret and
// the scroll position in memory. Item handles are plain Node pointers, so the structure and state
// queries just read the node. Row positions are not stored: they are counted afresh by walking the
// visible items, and follow any change of expansion or scrolling. Calls from the core end up in
// public fields, counters or the log, where a test reads them back. A test can also steer the
// core's course by refusing selection changes by name or by running a handler after a change.
class FakeTree final : public MultiTreeHost {
 public:
  static constexpr int kRowHeight = 10;
  static constexpr int kClientWidth = 100;
  static constexpr int kClientHeight = 50;

  struct Node {
    std::string name;
    Node* parent = nullptr;
    std::vector<Node*> children;
    // Leaves start out expanded too, so the expanded bit shows up in the state of items without
    // children.
    bool expanded = true;
    bool selected = false;
    // A deleted node stays in storage with this mark, so a handle still held by a test or the core
    // points to valid memory.
    bool deleted = false;
    std::uintptr_t value = 0;
  };

  Node* Add(const std::string& name, Node* parent = nullptr, std::uintptr_t value = 0) {
    // Adding at the end of a deque does not move the existing elements, which keeps the Node
    // pointers handed out earlier valid.
    Node& node = nodes_.emplace_back();
    node.name = name;
    node.parent = parent;
    node.value = value;
    (parent ? parent->children : roots_).push_back(&node);
    return &node;
  }
  // Rows "r0" to "r<count-1>" at the root.
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) Add("r" + std::to_string(i));
  }
  Node* Find(const std::string& name) {
    for (Node& node : nodes_) {
      // Deleted nodes are passed over, so a test can check a deletion by getting null for the
      // name.
      if (node.name == name && !node.deleted) return &node;
    }
    return nullptr;
  }
  // Takes the item (and its branch) out of the tree, telling the core as the window would.
  void Delete(Node* node, MultiTreeCore& core) {
    // Walks a copy of the children, because each nested call erases its node from the original
    // list.
    for (Node* child : std::vector<Node*>(node->children)) Delete(child, core);
    // The core is told while the node is still linked to its parent and siblings, and children are
    // reported before their parent.
    core.OnItemDeleted(node);
    auto& siblings = node->parent ? node->parent->children : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    if (caret == node) caret = nullptr;
    node->deleted = true;
  }

  // Names of the selected items among all (hidden ones too), in display order of the whole tree.
  std::string Selected() const {
    std::string names;
    // A std::function, since the lambda has to call itself; it descends whether or not a branch is
    // expanded.
    std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& list) {
      for (const Node* node : list) {
        if (node->selected) names += (names.empty() ? "" : " ") + node->name;
        walk(node->children);
      }
    };
    walk(roots_);
    return names;
  }
  std::string Name(TreeItemHandle item) const { return item ? static_cast<const Node*>(item)->name : "-"; }
  std::string CaretName() const { return Name(caret); }
  // The log since the last call, entries separated by "; ".
  std::string TakeLog() {
    std::string text;
    for (const std::string& entry : log) text += (text.empty() ? "" : "; ") + entry;
    log.clear();
    return text;
  }

  // TreeStructure
  TreeItemHandle FirstRoot() const override { return roots_.empty() ? nullptr : roots_.front(); }
  TreeItemHandle Parent(TreeItemHandle item) const override { return At(item)->parent; }
  TreeItemHandle FirstChild(TreeItemHandle item) const override {
    return At(item)->children.empty() ? nullptr : At(item)->children.front();
  }
  TreeItemHandle NextSibling(TreeItemHandle item) const override {
    const Node* node = At(item);
    const auto& siblings = node->parent ? node->parent->children : roots_;
    auto at = std::find(siblings.begin(), siblings.end(), node);
    // Null for the last sibling, and also for a node no longer in its parent's list.
    return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
  }
  bool IsExpanded(TreeItemHandle item) const override { return At(item)->expanded; }
  std::uintptr_t ItemValue(TreeItemHandle item) const override { return At(item)->value; }

  // MultiTreeHost
  bool IsSelected(TreeItemHandle item) const override { return At(item)->selected; }
  void SetSelected(TreeItemHandle item, bool selected) override { At(item)->selected = selected; }
  TreeItemHandle Caret() const override { return caret; }
  bool SetCaret(TreeItemHandle item) override {
    // Null is accepted and takes the caret away.
    caret = static_cast<Node*>(item);
    return true;
  }
  bool GetItemRect(TreeItemHandle item, bool labelOnly, ShapeRect& rect) const override {
    int row = 0;
    bool found = false;
    ForEachVisible(*this, [&](TreeItemHandle visible) {
      if (visible == item) {
        found = true;
        return false;
      }
      // Counts the visible rows above the item; a hidden item is never met and makes the call
      // return false with the rectangle untouched.
      ++row;
      return true;
    });
    if (!found) return false;
    // Client coordinates, negative for rows scrolled off the top: row 2 with scrollY 30 has its
    // top at -10.
    const int top = row * kRowHeight - scrollY;
    int depth = 0;
    for (const Node* up = At(item)->parent; up != nullptr; up = up->parent) ++depth;
    // A label at depth 0 spans 20 to 50, one level down 30 to 60; the full row ignores the
    // indentation.
    rect = labelOnly ? ShapeRect{20 + 10 * depth, top, 50 + 10 * depth, top + kRowHeight}
                     : ShapeRect{0, top, kClientWidth, top + kRowHeight};
    return true;
  }
  ShapeRect ClientRect() const override { return {0, 0, kClientWidth, kClientHeight}; }
  ShapePoint ScrollOffset() const override { return {0, scrollY}; }
  void ScrollOneLine(int dx, int dy) override {
    int rows = 0;
    ForEachVisible(*this, [&](TreeItemHandle) {
      ++rows;
      return true;
    });
    // Moves by whole rows and stops at both ends: 30 rows take 300 pixels, so scrollY goes up to
    // 250. With five rows or fewer the limit is 0. The horizontal step is ignored.
    scrollY = std::clamp(scrollY + dy * kRowHeight, 0, std::max(0, rows * kRowHeight - kClientHeight));
  }
  // Records the request without scrolling, so key tests keep their row positions.
  void EnsureVisible(TreeItemHandle item) override { log.push_back("show " + Name(item)); }
  ShapePoint DragThreshold() const override { return {4, 4}; }
  void CaptureMouse() override { captured = true; }
  void ReleaseMouse() override { captured = false; }
  void StartBandTimer() override { timer = true; }
  void StopBandTimer() override { timer = false; }
  // Keeps a copy of the rectangle; null removes the band.
  void ShowBand(const ShapeRect* rect) override { band = rect ? std::optional<ShapeRect>(*rect) : std::nullopt; }
  void TakeFocus() override { focused = true; }
  void UpdateWindow() override {}

  bool NotifySelChanging(TreeItemHandle item, bool selecting) override {
    ++changing;
    // True means the change is refused, false lets it go ahead. The counter above goes up in both
    // cases.
    if (refuse.count(Name(item)) == 0) return false;
    log.push_back("refused " + Name(item));
    return true;
  }
  void NotifySelChanged(TreeItemHandle item, bool selecting) override {
    ++changed;
    // Runs while the core is still in the middle of its own work, which lets a test delete items
    // under a running walk.
    if (onChanged) onChanged(static_cast<Node*>(item));
  }
  void NotifyClick(TreeButton button, TreeItemHandle item, ShapePoint point) override {
    log.push_back(std::string(button == TreeButton::Left ? "click " : "rclick ") + Name(item));
  }
  void NotifyBeginDrag(TreeItemHandle item, TreeButton button, ShapePoint point) override {
    std::ostringstream entry;
    // Writes down the point the core passes, so a test can tell the press position from the
    // pointer's.
    entry << (button == TreeButton::Left ? "drag " : "rdrag ") << Name(item) << " at " << point.x << "," << point.y;
    log.push_back(entry.str());
  }

  Node* caret = nullptr;
  bool captured = false;
  bool timer = false;
  bool focused = false;
  std::optional<ShapeRect> band;
  int scrollY = 0;
  int changing = 0;
  int changed = 0;
  std::set<std::string> refuse;
  std::function<void(Node*)> onChanged;
  std::vector<std::string> log;

 private:
  static Node* At(TreeItemHandle item) { return static_cast<Node*>(item); }

  // Owns the nodes for the life of the tree; the roots and the children lists merely point into
  // it.
  std::deque<Node> nodes_;
  std::vector<Node*> roots_;
};
