// How a tree with many selected items answers the mouse and the keyboard:
// a click selects one item, Ctrl toggles, Shift selects a range, Up and Down
// move the caret and extend the selection, and a rubber band drawn from empty
// space selects every row it touches, scrolling the tree while the pointer is
// outside it. The selection lives in each item's selected bit; the caret (the
// focused item) only marks where the keyboard is. Every change of a selected
// bit asks the parent first (it may refuse) and tells it afterwards.
//
// The logic runs on events the window hands it: a press starts either the
// click-or-drag wait or the band, and later moves, releases, timer ticks and
// the loss of the mouse capture carry them on; no loop of its own waits for
// input. The window behind MultiTreeHost does the drawing and the notices.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "ShapeGeometry.h"
#include "TreeStructure.h"

// State bits of an item as GetItemState and SetItemState use them.
inline constexpr unsigned kTreeItemFocused = 1;  // the item is the caret
inline constexpr unsigned kTreeItemSelected = 2;
inline constexpr unsigned kTreeItemExpanded = 32;

enum class TreeButton { Left, Right };

struct TreeModifiers {
  bool ctrl = false;
  bool shift = false;
};

// Where a press landed: the expand button, an item's icon or label, or
// anywhere else (the indent, right of an item, below all items).
enum class TreeHitZone { ExpandButton, Item, Elsewhere };

enum class TreeKey { Up, Down, Escape, Other };

// The window a MultiTreeCore drives. Points and rectangles are in client pixels.
class MultiTreeHost : public TreeStructure {
 public:
  virtual bool IsSelected(TreeItemHandle item) const = 0;
  // Changes the selected bit alone: no notice, no caret move, no scrolling.
  virtual void SetSelected(TreeItemHandle item, bool selected) = 0;
  virtual TreeItemHandle Caret() const = 0;
  // Moves the caret without touching any selected bit; null clears it. False when it could not.
  virtual bool SetCaret(TreeItemHandle item) = 0;

  // The whole row, or only the label; false when the tree shows no rectangle for it.
  virtual bool GetItemRect(TreeItemHandle item, bool labelOnly, ShapeRect& rect) const = 0;
  virtual ShapeRect ClientRect() const = 0;
  // How far the contents are scrolled, in pixels.
  virtual ShapePoint ScrollOffset() const = 0;
  // Scrolls one line in the given directions (-1, 0, 1 each).
  virtual void ScrollOneLine(int dx, int dy) = 0;
  virtual void EnsureVisible(TreeItemHandle item) = 0;
  // How far the pointer must move from a press before it counts as a drag.
  virtual ShapePoint DragThreshold() const = 0;

  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // Timer 1, every 75 ms while the band runs.
  virtual void StartBandTimer() = 0;
  virtual void StopBandTimer() = 0;
  // Shows the band at the rectangle, or takes it away (null).
  virtual void ShowBand(const ShapeRect* band) = 0;
  virtual void TakeFocus() = 0;
  // Repaints what has changed now.
  virtual void UpdateWindow() = 0;

  // Asked before a selected bit changes; true refuses the change.
  virtual bool NotifySelChanging(TreeItemHandle item, bool selecting) = 0;
  virtual void NotifySelChanged(TreeItemHandle item, bool selecting) = 0;
  // After a click on an item, or a band (or plain press) on empty space; the point is where the press was.
  virtual void NotifyClick(TreeButton button, TreeItemHandle item, ShapePoint point) = 0;
  virtual void NotifyBeginDrag(TreeItemHandle item, TreeButton button, ShapePoint point) = 0;

 protected:
  ~MultiTreeHost() = default;
};

class MultiTreeCore {
 public:
  enum class Mode { Idle, Waiting, Band };

  explicit MultiTreeCore(MultiTreeHost& host) : host_(host) {}

  // On at construction; while off, every operation acts as on a plain tree.
  void SetMultiSelect(bool on) { multiSelect_ = on; }
  bool IsMultiSelect() const { return multiSelect_; }
  // The band touches whole rows (false, the default) or only the items' labels.
  void SetBandTouchesLabels(bool on) { bandTouchesLabels_ = on; }

  // The one path that changes selection and focus (kTreeItemSelected and
  // kTreeItemFocused in mask). False when the parent refused or the caret could not move.
  bool SetItemState(TreeItemHandle item, unsigned state, unsigned mask);
  unsigned GetItemState(TreeItemHandle item, unsigned mask) const;

  // Selected items among the visible ones, in display order.
  TreeItemHandle GetFirstSelectedItem() const;
  TreeItemHandle GetNextSelectedItem(TreeItemHandle item) const;
  std::vector<TreeItemHandle> GetSelectedList() const;

  void SelectAll(bool select) { SelectAllExcept(select, nullptr); }
  void SelectAllExcept(bool select, TreeItemHandle except);
  // Selects the visible items from one end to the other, both included; with
  // clearOthers every other visible item is deselected.
  void SelectRange(TreeItemHandle first, TreeItemHandle last, bool clearOthers);

  // The plain navigation keys: the caret goes to the item and it alone is selected.
  void MoveCaretTo(TreeItemHandle item);

  // Mouse and keys. Each answers whether it took the event; false leaves it to
  // the tree's own handling.
  bool OnButtonDown(TreeButton button, TreeHitZone zone, TreeItemHandle item, ShapePoint point,
                    TreeModifiers modifiers);
  bool OnMouseMove(ShapePoint point);
  bool OnButtonUp();
  void OnCaptureLost();
  // A tick of timer 1 with the pointer where it is now.
  void OnBandTimer(ShapePoint pointer);
  bool OnKeyDown(TreeKey key, TreeModifiers modifiers);
  // Before a branch collapses: its hidden items lose their selection and the caret.
  void OnCollapsing(TreeItemHandle item);
  // An item is being deleted: nothing may keep its handle.
  void OnItemDeleted(TreeItemHandle item);

  Mode GetMode() const { return mode_; }
  TreeItemHandle Anchor() const { return anchor_; }
  // The band as shown now, in client pixels; empty until the pointer moved past the drag threshold.
  std::optional<ShapeRect> Band() const { return band_; }

 private:
  void PressLeft(TreeItemHandle item, TreeModifiers modifiers);
  void PressRight(TreeItemHandle item, TreeModifiers modifiers);
  // Deselects every other item, then selects and focuses this one; false when items were deleted on the way.
  bool SelectOnly(TreeItemHandle item);
  void EndWait(bool dragged);
  void BeginBand(TreeButton button, TreeModifiers modifiers, ShapePoint point);
  void MoveBand(ShapePoint point);
  void Reselect(const ShapeRect& band);
  void EndBand();
  void Select(TreeItemHandle item, bool select) {
    SetItemState(item, select ? kTreeItemSelected : 0, kTreeItemSelected);
  }
  void SelectAndFocus(TreeItemHandle item) {
    SetItemState(item, kTreeItemSelected | kTreeItemFocused, kTreeItemSelected | kTreeItemFocused);
  }
  void DeselectBranch(TreeItemHandle item, unsigned long deletionsBefore);
  // Calls visit with each visible item until it answers false or an item was deleted on the way.
  template <class Visit>
  void WalkVisible(Visit visit);

  MultiTreeHost& host_;
  bool multiSelect_ = true;
  bool bandTouchesLabels_ = false;
  TreeItemHandle anchor_ = nullptr;
  Mode mode_ = Mode::Idle;
  // Counts deletions, so that a walk notices when a notice handler deleted items under it.
  unsigned long deletions_ = 0;

  // The press that started the wait or the band.
  TreeItemHandle pressItem_ = nullptr;
  TreeButton pressButton_ = TreeButton::Left;
  TreeModifiers pressModifiers_;
  ShapePoint pressPoint_;

  // The band: its start in contents pixels (client point plus scroll offset),
  // whether the pointer has moved far enough for it to show, and the items
  // selected when it began (kept only with Ctrl or Shift).
  ShapePoint bandStart_;
  bool bandStarted_ = false;
  std::optional<ShapeRect> band_;
  std::unordered_set<TreeItemHandle> startSelection_;
};
