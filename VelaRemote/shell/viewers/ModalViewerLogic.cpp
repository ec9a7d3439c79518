/*
 * Keeps a tree of modal groups and a flat list of modals side by side, both filled by Refresh,
 * while treeMode_ decides which of them the checks are read from. The checks live in the items and
 * are carried across a rebuild by listChecks_ and treeChecks_. ToggleRound copies the checked
 * names into roundList_ and starts the timer; OnTimer then recalls one name per tick through the
 * frame. Deleting and editing change the manager and the items together without a rebuild. Refresh
 * has to come first, as currentGroup_ starts at -1.
 */
#include "ModalViewerLogic.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>

#include "AppState.h"
#include "CModalManager.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "ViewerFrameHooks.h"

namespace {

constexpr wchar_t kTreeModeSetting[] = L"ModalShowTreeMode";

std::wstring DefaultGroupName() { return LoadResString(166); }

// The modal names a group lists.
std::vector<std::wstring> ModalsOf(const S_MODAL_GROUP& group) {
  std::vector<std::wstring> names;
  // The count comes from the record, so it is held within the array: a negative one gives no names
  // and one too large stops at the last slot.
  const int count = std::clamp(group.ModalCount, 0, static_cast<int>(std::size(group.ModalList)));
  for (int i = 0; i < count; ++i) names.push_back(FieldText(group.ModalList[i]));
  return names;
}

// The text of the round-time box as a number: 0 for text that is none.
int ParseSeconds(const std::wstring& text) {
  wchar_t* end = nullptr;
  // Leading digits are enough: "12s" gives 12. The clamp makes the value fit an int, and
  // ToggleRound narrows it further, so "abc" and "-40" both end as 5 seconds and "5000" as 1000.
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  return static_cast<int>(std::clamp<long>(value, -1, 1000000));
}

}  // namespace

ModalViewerLogic::ModalViewerLogic(ViewerFrameHooks& frame, RoundTimers& timers)
    : frame_(frame), timers_(timers), treeMode_(Shell().GetProfileInt(kTreeModeSetting, 0) != 0) {}

void ModalViewerLogic::SetTreeMode(bool tree) {
  if (tree == treeMode_) return;
  // Nothing is rebuilt here, because Refresh fills the tree and the list in either mode.
  treeMode_ = tree;
  Shell().WriteProfileInt(kTreeModeSetting, tree ? 1 : 0);
  selectAll_ = false;
}

void ModalViewerLogic::Refresh(int g) {
  // Must come before the tree and the list are cleared, since it reads the checks from their
  // items.
  RememberChecks(false);
  currentGroup_ = g;
  tree_.Clear();
  selectAll_ = false;
  CModalManager& modals = TheModalManager();
  for (const S_MODAL_GROUP& group : modals.GetGroups(g)) AddGroupNode(group);
  list_.clear();
  for (const std::wstring& name : modals.GetModalNames(g)) {
    // roundList_ outlives a stopped round, so its names are checked again in list mode until the
    // next start replaces them.
    const bool inRound = std::find(roundList_.begin(), roundList_.end(), name) != roundList_.end();
    list_.push_back({name, (!treeMode_ && inRound) || listChecks_.contains(name), false});
  }
}

namespace {

// The group is part of a modal's key, so the same modal under two groups keeps two separate
// checks.
std::wstring TreeCheckKey(const ViewerItem& item) {
  return item.parent ? item.parent->label + L'\n' + item.label : item.label;
}

}  // namespace

void ModalViewerLogic::RememberChecks(bool shownOnly) {
  // Used after deletions: the keys of removed items are forgotten, so that a later item of the
  // same name does not appear checked.
  if (shownOnly) {
    listChecks_.clear();
    treeChecks_.clear();
  }
  // What is not shown now (nothing is while logged out) keeps the check it had.
  for (const ListEntry& entry : list_) {
    if (entry.checked) {
      listChecks_.insert(entry.name);
    } else {
      listChecks_.erase(entry.name);
    }
  }
  tree_.ForEach([this](ViewerItem& item) {
    if (item.checked) {
      treeChecks_.insert(TreeCheckKey(item));
    } else {
      treeChecks_.erase(TreeCheckKey(item));
    }
  });
}

void ModalViewerLogic::RefreshCurrent() {
  if (currentGroup_ == 0) Refresh(currentGroup_);
}

void ModalViewerLogic::AddGroupNode(const S_MODAL_GROUP& group) {
  ViewerItem& node = tree_.Add(nullptr, FieldText(group.GroupName), kImageGroup, kGroupNode);
  // The key is built from the added node, because it depends on the node's parent and label.
  node.checked = treeChecks_.contains(TreeCheckKey(node));
  for (const std::wstring& name : ModalsOf(group)) {
    ViewerItem& modal = tree_.Add(&node, name, kImageModal, kModalNode);
    modal.checked = treeChecks_.contains(TreeCheckKey(modal));
  }
}

void ModalViewerLogic::Recall(const std::wstring& name) { frame_.SendMainFrameNotify({MFN_LOAD_MODAL, name}); }

void ModalViewerLogic::OnListClick(std::optional<std::size_t> selected) {
  if (selected && *selected < list_.size()) Recall(list_[*selected].name);
}

bool ModalViewerLogic::OnTreeLabelClick(const ViewerItem* item) {
  if (!item) return false;
  if (item->data == kGroupNode) return true;
  Recall(item->label);
  return false;
}

void ModalViewerLogic::OnTreeCheckClick(ViewerItem& item) {
  const bool checked = !item.checked;
  ViewerTree::SetCheckedAll(item, checked);
}

// Leaves roundList_ and held_ alone; only StopAllRounds releases a hold.
void ModalViewerLogic::StopRound() {
  timers_.StopTimer(kFirstRoundTimer);
  running_ = false;
}

void ModalViewerLogic::StopAllRounds() {
  StopRound();
  held_ = false;
  for (int id = kFirstRoundTimer + 1; id <= kLastRoundTimer; ++id) timers_.StopTimer(id);
}

void ModalViewerLogic::ToggleRound(const std::wstring& boxText) {
  if (running_) {
    StopRound();
    return;
  }
  // A press while stopped drops the previous round's names, even when an empty box or no checked
  // modal then prevents a start.
  roundList_.clear();
  if (boxText.empty()) return;
  intervalSeconds_ = std::clamp(ParseSeconds(boxText), kMinRoundSeconds, kMaxRoundSeconds);
  if (treeMode_) {
    for (const auto& group : tree_.Roots()) {
      // The round follows tree order, and a modal checked under two groups is recalled twice per
      // pass. A check on a group node itself adds nothing.
      for (const auto& modal : group->children) {
        if (modal->checked) roundList_.push_back(modal->label);
      }
    }
  } else {
    for (const ListEntry& entry : list_) {
      if (entry.checked) roundList_.push_back(entry.name);
    }
  }
  if (roundList_.empty()) return;
  // At most 1000 seconds, so the product of 1000000 fits an int. No modal is recalled here; the
  // first one comes with the first tick.
  timers_.StartTimer(kFirstRoundTimer, intervalSeconds_ * 1000);
  running_ = true;
  roundPosition_ = 0;
}

bool ModalViewerLogic::OnTimer(int id) {
  if (id < kFirstRoundTimer || id > kLastRoundTimer) return false;
  // Only screen group 0 has a round.
  if (id != kFirstRoundTimer || roundList_.empty() || held_) return true;
  if (roundPosition_ >= roundList_.size()) roundPosition_ = 0;
  const std::wstring name = roundList_[roundPosition_];
  Recall(name);
  if (!treeMode_ && currentGroup_ == 0) {
    // Marks the recalled modal and clears the mark on the others in one pass.
    for (ListEntry& entry : list_) entry.hot = entry.name == name;
  }
  // With three modals the positions run 0, 1, 2 and back to 0.
  roundPosition_ = (roundPosition_ + 1) % roundList_.size();
  return true;
}

void ModalViewerLogic::ToggleSelectAll() {
  selectAll_ = !selectAll_;
  // Only the presentation in use changes; the checks of the other one stay as they are.
  if (treeMode_) {
    for (const auto& group : tree_.Roots()) ViewerTree::SetCheckedAll(*group, selectAll_);
  } else {
    for (ListEntry& entry : list_) entry.checked = selectAll_;
  }
}

bool ModalViewerLogic::HasModalManageRight() { return TheAppState().userRole.ModalManage != 0; }

void ModalViewerLogic::RemoveListItems(const std::wstring& name, bool firstOnly) {
  for (auto it = list_.begin(); it != list_.end(); ++it) {
    if (it->name != name) continue;
    list_.erase(it);
    if (firstOnly) return;
    // Erasing invalidates the iterator, so the search for further entries starts afresh and this
    // loop is left.
    RemoveListItems(name, false);
    return;
  }
}

void ModalViewerLogic::DeleteChecked() {
  if (!Shell().AskYesNo(LoadResString(285), MessageIcon::Question)) return;
  CModalManager& modals = TheModalManager();
  const int g = currentGroup_;
  bool deleted = false;
  if (!treeMode_) {
    // Runs backwards so that an erase does not shift entries still to be visited: with 1 and 3
    // checked, 3 goes first and 1 keeps its index.
    for (std::size_t i = list_.size(); i-- > 0;) {
      if (!list_[i].checked) continue;
      // Copied because the entry is erased while the tree still has to be searched for the name.
      const std::wstring name = list_[i].name;
      modals.RemoveModal(g, name);
      list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
      deleted = true;
      // The tree loses a group node of that name, or else the modal's node under every group.
      if (const ViewerItem* group = tree_.FindRoot(name)) {
        tree_.Remove(group);
        continue;
      }
      for (const auto& group : tree_.Roots()) {
        const ViewerItem* found = nullptr;
        for (const auto& modal : group->children) {
          // Only noted here and removed after the loop, since a removal would change the children
          // being walked.
          if (modal->label == name) found = modal.get();
        }
        if (found) tree_.Remove(found);
      }
    }
  } else {
    std::vector<const ViewerItem*> groups;
    // Removing a group changes the roots, so the loop below walks a copy of the pointers. The
    // checked children are gathered first for the same reason.
    for (const auto& group : tree_.Roots()) groups.push_back(group.get());
    for (const ViewerItem* group : groups) {
      std::vector<const ViewerItem*> checked;
      for (const auto& modal : group->children) {
        if (modal->checked) checked.push_back(modal.get());
      }
      for (const ViewerItem* modal : checked) {
        // A modal that another group lists too stays on the controller.
        if (modals.CountGroupsWithModal(g, modal->label) < 2) {
          modals.RemoveModal(g, modal->label);
          RemoveListItems(modal->label, true);
        }
        tree_.Remove(modal);
        deleted = true;
      }
      // The default group keeps its node and its record even when checked; only its checked modals
      // go.
      if (group->checked && group->label != DefaultGroupName()) {
        const std::wstring name = group->label;
        modals.RemoveGroup(g, name);
        tree_.Remove(group);
        deleted = true;
      }
    }
  }
  // roundList_ may still name a deleted modal, so the round must not go on with it.
  if (deleted) StopRound();
  RememberChecks(true);
}

void ModalViewerLogic::DeleteGroup(const ViewerItem* item) {
  if (!item) return;
  if (!Shell().AskYesNo(LoadResString(286), MessageIcon::Question)) return;
  CModalManager& modals = TheModalManager();
  const int g = currentGroup_;
  std::vector<const ViewerItem*> children;
  for (const auto& child : item->children) children.push_back(child.get());
  for (const ViewerItem* child : children) {
    // A modal that another group also lists loses only its node here and stays with the manager
    // and in the list.
    if (modals.CountGroupsWithModal(g, child->label) < 2) {
      modals.RemoveModal(g, child->label);
      RemoveListItems(child->label, true);
    }
    tree_.Remove(child);
  }
  // The default group is emptied but not removed.
  if (item->label != DefaultGroupName()) {
    const std::wstring name = item->label;
    modals.RemoveGroup(g, name);
    tree_.Remove(item);
  }
  RememberChecks(true);
}

void ModalViewerLogic::AddGroup(const GroupDialogRunner& runDialog) {
  S_MODAL_GROUP fresh{};
  SetFieldText(fresh.GroupName, LoadResString(256));
  // Start and end time are both set to this moment, as starting values for the dialog.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The longer of the two texts, the date, takes 10 characters and the terminator.
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  std::snprintf(fresh.StartTime, sizeof fresh.StartTime, "%s", text);
  std::snprintf(fresh.EndTime, sizeof fresh.EndTime, "%s", text);
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  std::snprintf(fresh.PlayDate, sizeof fresh.PlayDate, "%s", text);
  fresh.PlayMode = 0;
  fresh.PlayTime = 10;
  fresh.PlayDaysCount = 7;
  fresh.ModalCount = 0;
  if (!runDialog) return;
  const std::optional<S_MODAL_GROUP> edited = runDialog(fresh, currentGroup_, false);
  // Until the dialog is confirmed the group exists only in the local record, so cancelling has
  // nothing to undo.
  if (!edited) return;
  TheModalManager().NewGroup(currentGroup_, *edited);
  AddGroupNode(*edited);
}

void ModalViewerLogic::EditGroup(ViewerItem* item, const GroupDialogRunner& runDialog) {
  if (!item || !runDialog) return;
  CModalManager& modals = TheModalManager();
  const int g = currentGroup_;
  S_MODAL_GROUP original{};
  int index = -1;
  // The index and the original record are both kept, because a refused change is undone by writing
  // the original back to the same place.
  if (!modals.FindModalGroup(g, item->label, original, index)) return;
  const std::optional<S_MODAL_GROUP> edited = runDialog(original, g, true);
  if (!edited) return;
  const S_MODAL_GROUP& sent = *edited;
  char oldName[512] = {};
  // Taken before the label changes, as the controller is given the old name along with the new
  // record.
  WideToMultiByte(item->label, oldName, sizeof oldName, CP_ACP);
  modals.ReplaceGroup(g, index, sent);
  // The controller call takes the screen group one higher than the page counts it: group 0 is
  // passed as 1.
  if (Vela_ModifyModalGroup(g + 1, oldName, sent) != 1) {
    // The controller kept the old group: so do the model and the tree, and the log says why.
    PostErrorLogLine(item->label + L": " + LastFailureReason());
    modals.ReplaceGroup(g, index, original);
    return;
  }
  while (!item->children.empty()) tree_.Remove(item->children.back().get());
  item->label = FieldText(sent.GroupName);
  for (const std::wstring& name : ModalsOf(sent)) tree_.Add(item, name, kImageModal, kModalNode);
}
