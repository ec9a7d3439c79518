// What the "Group management" page of the outlook bar does without its
// window: the saved layouts ("modals") of the current screen group as a tree
// of modal groups with their modals or as a list of modals (the window adds
// the thumbnails), both with check boxes; a click recalls a modal through the
// main frame; the checked modals make the layout round, which recalls them
// one after the other at each tick of a window timer; the page deletes modals
// and creates, edits and deletes modal groups through the modal manager.
//
// The round belongs to screen group 0 (the client has one) and runs on
// timer 5. A recall is sent as MFN_LOAD_MODAL with the modal's name as its
// text and handled before the sender goes on, so a tick returns only after
// the main frame has recalled the layout.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VelaDll.h"
#include "ViewerTree.h"

class ViewerFrameHooks;

// The window timers of the round, which the window owns.
class RoundTimers {
 public:
  virtual ~RoundTimers() = default;
  virtual void StartTimer(int id, int milliseconds) = 0;
  virtual void StopTimer(int id) = 0;
};

class ModalViewerLogic {
 public:
  static constexpr std::uint32_t kGroupNode = 100;
  static constexpr std::uint32_t kModalNode = 200;
  enum Image { kImageGroup = 0, kImageModal = 1 };
  static constexpr int kFirstRoundTimer = 5;
  static constexpr int kLastRoundTimer = 53;
  static constexpr int kMinRoundSeconds = 5;
  static constexpr int kMaxRoundSeconds = 1000;

  // The modal-group dialog, run modally on the record, the screen group and
  // the edit mode: the record it wrote after OK, nothing otherwise.
  using GroupDialogRunner = std::function<std::optional<S_MODAL_GROUP>(const S_MODAL_GROUP&, int g, bool edit)>;

  // Reads the presentation from the program setting "ModalShowTreeMode" (default list).
  ModalViewerLogic(ViewerFrameHooks& frame, RoundTimers& timers);

  bool IsTreeMode() const { return treeMode_; }
  // Commands 238 and 239: only a change of mode is stored, and resets the select-all state.
  void SetTreeMode(bool tree);

  // Makes g current and rebuilds both presentations; the list is checked by the
  // round's names in list mode, and every item keeps the check the operator
  // left on it, also across refreshes that did not show it (while logged out).
  void Refresh(int g);
  int CurrentGroup() const { return currentGroup_; }
  // Command 32834: a refresh of the current group while it is group 0.
  void RefreshCurrent();

  const ViewerTree& Tree() const { return tree_; }
  ViewerTree& Tree() { return tree_; }

  struct ListEntry {
    std::wstring name;
    bool checked = false;
    bool hot = false;  // the round's modal now
  };
  const std::vector<ListEntry>& List() const { return list_; }
  std::vector<ListEntry>& List() { return list_; }

  // A click on a list item or on a tree item's label: a modal is recalled;
  // true for a group node, which the window folds or unfolds.
  void OnListClick(std::optional<std::size_t> selected);
  bool OnTreeLabelClick(const ViewerItem* item);
  // A click on a tree item's check box: the item and its branch take the state the click gives the item.
  void OnTreeCheckClick(ViewerItem& item);
  // The menu of a right click on a tree item: only group nodes have one.
  static bool HasGroupMenu(const ViewerItem* item) { return item && item->data == kGroupNode; }

  // Command 32838. `boxText` is the round-time box; the corrected text is RoundTimeText().
  void ToggleRound(const std::wstring& boxText);
  // A window timer went off: false for one that is not the round's.
  bool OnTimer(int id);
  void StopAllRounds();
  // A held round stays running but its ticks recall nothing and move on to no next modal.
  void HoldRound(bool hold) { held_ = hold; }
  bool IsRoundRunning() const { return running_; }
  const std::vector<std::wstring>& RoundList() const { return roundList_; }
  std::wstring RoundTimeText() const { return std::to_wstring(intervalSeconds_); }
  // Enabled while the round is not running.
  bool CanEditRoundTime() const { return !running_; }

  // Command 32835.
  void ToggleSelectAll();
  bool SelectAllState() const { return selectAll_; }
  // Command 32836, enabled with the ModalManage right.
  static bool HasModalManageRight();
  void DeleteChecked();
  // Commands 32916, 32914 and 32908 of the group menu on `item`.
  void DeleteGroup(const ViewerItem* item);
  void AddGroup(const GroupDialogRunner& runDialog);
  void EditGroup(ViewerItem* item, const GroupDialogRunner& runDialog);

 private:
  void Recall(const std::wstring& name);
  void StopRound();
  void AddGroupNode(const S_MODAL_GROUP& group);
  void RemoveListItems(const std::wstring& name, bool firstOnly);
  // Takes the checks shown into the remembered ones; `shownOnly` forgets the others.
  void RememberChecks(bool shownOnly);

  ViewerFrameHooks& frame_;
  RoundTimers& timers_;
  bool treeMode_ = false;
  int currentGroup_ = -1;
  ViewerTree tree_;
  std::vector<ListEntry> list_;
  std::vector<std::wstring> roundList_;
  std::size_t roundPosition_ = 0;
  int intervalSeconds_ = 10;
  bool running_ = false;
  bool held_ = false;
  bool selectAll_ = false;
  std::set<std::wstring> listChecks_;
  std::set<std::wstring> treeChecks_;  // group names, and "group\nmodal" for modals
};
