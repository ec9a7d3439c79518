/*
 * The modal viewer's logic is driven here without a window: a test fills it from the modal manager
 * with Refresh, sets checks directly or through the click methods, and calls OnTimer by hand where
 * a real timer would fire. The results are read from the recording frame (modals recalled), from
 * Timers (rounds started and stopped) and from the simulated controller (requests, modals left).
 * The controller's state reaches the viewer through the modal manager, so a test that changes that
 * state directly loads the manager again before the next Refresh.
 */
#include <gtest/gtest.h>

#include "CModalManager.h"
#include "ModalViewerLogic.h"
#include "ModalsWorld.h"
#include "RecordingFrame.h"
#include "ViewerWorld.h"

namespace {

using M = ModalViewerLogic;

// Holds the running timers as id and interval and fires nothing. Starting an id again overwrites
// its interval, stopping one that does not run does nothing, and an empty map means that no timer
// is left.
class Timers : public RoundTimers {
 public:
  void StartTimer(int id, int milliseconds) override { running[id] = milliseconds; }
  void StopTimer(int id) override { running.erase(id); }
  std::map<int, int> running;
};

// Modals "m1" to "m4" on the controller; "Default group" lists m1 and m2,
// "Lobby" lists m2 and m3, "Yard" lists m4. The controller is this PC, so no
// files move.
class ModalViewer : public ViewerWorld {
 protected:
  void SetUp() override {
    ViewerWorld::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so it is asked for
    // here before the controller is used.
    if (HasFatalFailure()) return;
    PutModals(sim, {"m1", "m2", "m3", "m4"},
              {{vela::test::kDefaultModalGroup, {"m1", "m2"}}, {"Lobby", {"m2", "m3"}}, {"Yard", {"m4"}}});
    sim.ClearRequests();
  }

  // The names recalled, in order.

  void Check(M& viewer, const std::vector<std::wstring>& names) {
    // Sets the entries both ways: one that is not named loses its check, so a second call replaces
    // the earlier choice. A name the list does not hold is passed over silently.
    for (auto& entry : viewer.List()) {
      entry.checked = std::find(names.begin(), names.end(), entry.name) != names.end();
    }
  }

  ViewerItem* Node(M& viewer, const std::wstring& group, const std::wstring& modal = {}) {
    // Null means that the group is missing or lists no such modal, which the deletion tests rely
    // on. The tree owns the node, so look it up again after a refresh or a deletion instead of
    // keeping the pointer.
    ViewerItem* node = viewer.Tree().FindRoot(group);
    if (!node || modal.empty()) return node;
    for (auto& child : node->children) {
      if (child->label == modal) return child.get();
    }
    return nullptr;
  }

  std::vector<std::string> ModalsOnController() {
    return sim.WithState([](vela::test::SimState& state) {
      std::vector<std::string> names;
      for (const auto& [name, windows] : state.Part<vela::test::SimModals>().byScreenGroup[1].modals) {
        names.push_back(name);
      }
      return names;
    });
  }

  RecordingFrame frame;
  Timers timers;
};

TEST_F(ModalViewer, RefreshBuildsTheGroupsAndTheList) {
  M viewer(frame, timers);
  EXPECT_FALSE(viewer.IsTreeMode());
  // Before the first Refresh there is nothing for RefreshCurrent to show again, and the tree stays
  // empty.
  viewer.RefreshCurrent();
  EXPECT_TRUE(viewer.Tree().Roots().empty());
  viewer.Refresh(0);
  ASSERT_EQ(viewer.Tree().Roots().size(), 3u);
  EXPECT_EQ(viewer.Tree().Roots()[0]->label, L"Default group");
  EXPECT_EQ(Node(viewer, L"Lobby")->children.size(), 2u);
  EXPECT_EQ(Node(viewer, L"Lobby", L"m3")->data, M::kModalNode);
  ASSERT_EQ(viewer.List().size(), 4u);
  EXPECT_EQ(viewer.List()[3].name, L"m4");
}

TEST_F(ModalViewer, RoundTimeIsBroughtIntoItsRangeAndNothingCheckedStartsNothing) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  struct Case {
    std::wstring box;
    bool checked;
    bool starts;
    std::wstring shown;
    int milliseconds;
  };
  // The round time is kept between 5 and 1000 seconds and given to the timer in milliseconds: "3"
  // becomes 5 and 5000, "5000" becomes 1000 and 1000000. Text that is no number ends at the lower
  // bound. An empty box starts nothing and shows 10, while "7" with nothing checked keeps its 7.
  const Case cases[] = {
      {L"3", true, true, L"5", 5000}, {L"5000", true, true, L"1000", 1000000}, {L"12", true, true, L"12", 12000},
      {L"", true, false, L"10", 0},   {L"7", false, false, L"7", 0},           {L"x", true, true, L"5", 5000},
  };
  for (const Case& c : cases) {
    // A new viewer for each case keeps one case's time and checks out of the next. The timers are
    // shared, so the round has to be stopped at the end of the pass.
    M fresh(frame, timers);
    fresh.Refresh(0);
    Check(fresh, c.checked ? std::vector<std::wstring>{L"m2"} : std::vector<std::wstring>{});
    fresh.ToggleRound(c.box);
    EXPECT_EQ(fresh.IsRoundRunning(), c.starts) << c.box;
    EXPECT_EQ(fresh.RoundTimeText(), c.shown) << c.box;
    // Asked with count before the interval is read, because operator[] would add a missing id with
    // 0 and make it look started.
    EXPECT_EQ(timers.running.count(M::kFirstRoundTimer), c.starts ? 1u : 0u) << c.box;
    if (c.starts) {
      EXPECT_EQ(timers.running[M::kFirstRoundTimer], c.milliseconds) << c.box;
    }
    fresh.StopAllRounds();
    EXPECT_TRUE(timers.running.empty());
  }
  // Nothing is recalled at the start: the first recall comes with the first tick.
  EXPECT_TRUE(frame.sent.empty());
}

TEST_F(ModalViewer, RoundsRecallTheCheckedModalsInTurn) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  Check(viewer, {L"m3"});
  viewer.ToggleRound(L"10");
  // With one modal checked the turn comes back to it on every tick. True says that the timer was
  // the round's.
  for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(viewer.OnTimer(M::kFirstRoundTimer));
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m3", L"m3", L"m3"}));
  EXPECT_TRUE(viewer.List()[2].hot);

  viewer.ToggleRound(L"10");
  EXPECT_FALSE(viewer.IsRoundRunning());
  // Recalled() reads from the first notice kept, so the first round's recalls are dropped before
  // the second is checked.
  frame.sent.clear();
  Check(viewer, {L"m1", L"m2", L"m4"});
  viewer.ToggleRound(L"10");
  // Four ticks over three modals show the wrap: m1, m2, m4, then m1 again.
  for (int tick = 0; tick < 4; ++tick) viewer.OnTimer(M::kFirstRoundTimer);
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m1", L"m2", L"m4", L"m1"}));
  // Other timers are not the round's.
  EXPECT_FALSE(viewer.OnTimer(4));
  // This id is accepted as a round's timer but recalls nothing, as the running round ticks on
  // another one.
  EXPECT_TRUE(viewer.OnTimer(6));
  EXPECT_EQ(frame.Recalled().size(), 4u);
}

// While the controller does not answer keep-alives the round recalls nothing
// and stays where it was; a disconnect ends the hold with the round.
TEST_F(ModalViewer, AHeldRoundRecallsNothingAndGoesOnWhereItStood) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  Check(viewer, {L"m1", L"m2", L"m3"});
  viewer.ToggleRound(L"5");
  viewer.OnTimer(M::kFirstRoundTimer);
  viewer.HoldRound(true);
  // Four held ticks over three modals are chosen to show a moving position: after m1 the round
  // stands at 1, and if held ticks counted it would reach 5, which wraps to 2 and recalls m3. The
  // m2 expected below proves that it stood still.
  for (int tick = 0; tick < 4; ++tick) EXPECT_TRUE(viewer.OnTimer(M::kFirstRoundTimer));
  EXPECT_TRUE(viewer.IsRoundRunning()) << "held, not stopped: Round stays pressed";
  viewer.HoldRound(false);
  viewer.OnTimer(M::kFirstRoundTimer);
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m1", L"m2"}));

  // The hold is never lifted by hand here; stopping the rounds has to clear it, or the next round
  // would start mute.
  viewer.HoldRound(true);
  viewer.StopAllRounds();
  viewer.ToggleRound(L"5");
  viewer.OnTimer(M::kFirstRoundTimer);
  EXPECT_EQ(frame.Recalled().size(), 3u) << "a new round after a disconnect is not held";
}

// A refresh keeps the checks the operator left, also through one that showed
// nothing (logged out), in both presentations; a deletion forgets the deleted.
TEST_F(ModalViewer, ChecksOutliveRefreshesThatDidNotShowThem) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  Check(viewer, {L"m1", L"m3", L"m4"});
  // Set directly, a check stays on its own node; OnTreeCheckClick would take the branch along. The
  // list's check on m3 and the one under Lobby are separate.
  Node(viewer, L"Lobby", L"m3")->checked = true;
  Node(viewer, L"Yard")->checked = true;
  auto checkedNames = [&] {
    std::vector<std::wstring> names;
    for (const auto& entry : viewer.List()) {
      if (entry.checked) names.push_back(entry.name);
    }
    return names;
  };
  viewer.Refresh(0);
  EXPECT_EQ(checkedNames(), (std::vector<std::wstring>{L"m1", L"m3", L"m4"}));

  // A refresh that shows none of them (a controller that lists nothing for a while).
  const auto kept = sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimModals>(); });
  // The comma makes the lambda return 0 instead of the assigned state, which is of no use here.
  sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimModals>() = {}, 0; });
  // The manager holds what it loaded last, so it is loaded again for the refresh to meet the
  // emptied controller.
  TheModalManager().LoadModals(0);
  TheModalManager().LoadGroups(0);
  viewer.Refresh(0);
  EXPECT_TRUE(viewer.List().empty());
  sim.WithState([&](vela::test::SimState& state) { return state.Part<vela::test::SimModals>() = kept, 0; });
  TheModalManager().LoadModals(0);
  TheModalManager().LoadGroups(0);
  viewer.Refresh(0);
  EXPECT_EQ(checkedNames(), (std::vector<std::wstring>{L"m1", L"m3", L"m4"}));
  // Tree checks come back by group and modal: m3 under Lobby is checked again, its neighbour m2 is
  // not.
  EXPECT_TRUE(Node(viewer, L"Lobby", L"m3")->checked);
  EXPECT_FALSE(Node(viewer, L"Lobby", L"m2")->checked);
  EXPECT_TRUE(Node(viewer, L"Yard")->checked);

  // The operator unchecks m1: the next refresh leaves it unchecked.
  viewer.List()[0].checked = false;
  // The remembered checks must follow the latest state shown; if they were only added to, m1 would
  // come back checked.
  viewer.Refresh(0);
  EXPECT_EQ(checkedNames(), (std::vector<std::wstring>{L"m3", L"m4"}));
}

TEST_F(ModalViewer, InTreeModeAModalCheckedUnderTwoGroupsComesTwiceACycle) {
  M viewer(frame, timers);
  viewer.SetTreeMode(true);
  EXPECT_EQ(shell.settings[L"ModalShowTreeMode"], L"1");
  viewer.Refresh(0);
  // The click on the group checks m1 and m2 below it. The m2 under Lobby is a node of its own, so
  // the round list, taken group by group, is m1, m2, m2, and the fourth tick starts over at m1.
  viewer.OnTreeCheckClick(*Node(viewer, L"Default group"));
  viewer.OnTreeCheckClick(*Node(viewer, L"Lobby", L"m2"));
  EXPECT_TRUE(Node(viewer, L"Default group", L"m2")->checked);
  viewer.ToggleRound(L"5");
  EXPECT_EQ(viewer.RoundList(), (std::vector<std::wstring>{L"m1", L"m2", L"m2"}));
  for (int tick = 0; tick < 4; ++tick) viewer.OnTimer(M::kFirstRoundTimer);
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m1", L"m2", L"m2", L"m1"}));
}

TEST_F(ModalViewer, DeletingInTreeModeKeepsModalsOtherGroupsList) {
  M viewer(frame, timers);
  viewer.SetTreeMode(true);
  viewer.Refresh(0);
  Node(viewer, L"Lobby", L"m2")->checked = true;
  Node(viewer, L"Lobby", L"m3")->checked = true;
  // Now both nodes of m2 are checked. It must still count as listed twice when its second node is
  // deleted; counted anew after the first one went, it would be removed from the controller too.
  viewer.OnTreeCheckClick(*Node(viewer, L"Default group"));
  viewer.ToggleRound(L"10");
  shell.answers = {true};
  viewer.DeleteChecked();
  EXPECT_EQ(shell.messages.back(), LoadResString(285));
  // m1 and m3, each listed by one group, are gone; m2, listed by two groups,
  // loses both nodes and stays; the default group stays, empty.
  EXPECT_EQ(ModalsOnController(), (std::vector<std::string>{"m2", "m4"}));
  ASSERT_NE(Node(viewer, L"Default group"), nullptr);
  EXPECT_TRUE(Node(viewer, L"Default group")->children.empty());
  EXPECT_TRUE(Node(viewer, L"Lobby")->children.empty());
  // Deleting the checked modals also ends the round that was recalling them, timer included.
  EXPECT_FALSE(viewer.IsRoundRunning());
  EXPECT_TRUE(timers.running.empty());
}

TEST_F(ModalViewer, AModalListedInTwoGroupsLosesOnlyItsNode) {
  M viewer(frame, timers);
  viewer.SetTreeMode(true);
  viewer.Refresh(0);
  Node(viewer, L"Lobby", L"m2")->checked = true;
  shell.answers = {true};
  viewer.DeleteChecked();
  EXPECT_EQ(Node(viewer, L"Lobby", L"m2"), nullptr);
  EXPECT_NE(Node(viewer, L"Default group", L"m2"), nullptr);
  EXPECT_EQ(ModalsOnController(), (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
  // The controller keeps m2 because Default group still lists it, so no removal is requested and
  // the list stays at four.
  EXPECT_TRUE(sim.RequestsFor("RemoveModal").empty());
  EXPECT_EQ(viewer.List().size(), 4u);
}

TEST_F(ModalViewer, TheDefaultGroupIsEmptiedNeverRemoved) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  // One answer for each DeleteGroup below: yes for the default group, yes for Yard, no for Lobby.
  shell.answers = {true, true, false};
  viewer.DeleteGroup(Node(viewer, L"Default group"));
  ASSERT_NE(Node(viewer, L"Default group"), nullptr);
  EXPECT_TRUE(Node(viewer, L"Default group")->children.empty());
  EXPECT_TRUE(sim.RequestsFor("RemoveModalGroup").empty());
  // m2 stays: Lobby lists it.
  EXPECT_EQ(ModalsOnController(), (std::vector<std::string>{"m2", "m3", "m4"}));
  viewer.DeleteGroup(Node(viewer, L"Yard"));
  EXPECT_EQ(Node(viewer, L"Yard"), nullptr);
  EXPECT_EQ(sim.RequestsFor("RemoveModalGroup").size(), 1u);
  viewer.DeleteGroup(Node(viewer, L"Lobby"));
  EXPECT_NE(Node(viewer, L"Lobby"), nullptr);
}

TEST_F(ModalViewer, ListModeDeletesCheckedModalsAndTheirNodes) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  Check(viewer, {L"m2", L"m4"});
  // The first deletion is refused and must leave the list whole; the second is confirmed.
  shell.answers = {false, true};
  viewer.DeleteChecked();
  EXPECT_EQ(viewer.List().size(), 4u);
  viewer.DeleteChecked();
  // Unlike in tree mode, a modal checked in the list goes from the controller even when two groups
  // list it, as m2 shows, and its nodes go with it. Yard loses its last modal but stays as a
  // group.
  EXPECT_EQ(ModalsOnController(), (std::vector<std::string>{"m1", "m3"}));
  EXPECT_EQ(viewer.List().size(), 2u);
  EXPECT_EQ(Node(viewer, L"Default group", L"m2"), nullptr);
  EXPECT_EQ(Node(viewer, L"Lobby", L"m2"), nullptr);
  EXPECT_TRUE(Node(viewer, L"Yard")->children.empty());
}

TEST_F(ModalViewer, SelectAllAndModeSwitches) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  viewer.ToggleSelectAll();
  for (const auto& entry : viewer.List()) EXPECT_TRUE(entry.checked);
  viewer.SetTreeMode(true);
  // The list's select-all does not carry over to the tree, whose nodes are still unchecked.
  EXPECT_FALSE(viewer.SelectAllState());
  viewer.ToggleSelectAll();
  viewer.Tree().ForEach([](ViewerItem& item) { EXPECT_TRUE(item.checked) << item.label; });
  // Setting the mode that is already on must not reset the select-all state.
  viewer.SetTreeMode(true);
  EXPECT_TRUE(viewer.SelectAllState());
}

TEST_F(ModalViewer, ClicksRecallModalsAndFoldGroups) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  // No index stands for a click beside the items and recalls nothing; index 1 is m2.
  viewer.OnListClick(std::nullopt);
  viewer.OnListClick(1);
  // True tells the caller to fold the group, and nothing is recalled; on a modal the answer is
  // false and the modal is recalled.
  EXPECT_TRUE(viewer.OnTreeLabelClick(Node(viewer, L"Yard")));
  EXPECT_FALSE(viewer.OnTreeLabelClick(Node(viewer, L"Yard", L"m4")));
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m2", L"m4"}));
  EXPECT_TRUE(M::HasGroupMenu(Node(viewer, L"Yard")));
  EXPECT_FALSE(M::HasGroupMenu(Node(viewer, L"Yard", L"m4")));
}

TEST_F(ModalViewer, GroupsAddedAndEditedThroughTheDialog) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  S_MODAL_GROUP offered{};
  // Starts as true so that the false expected later proves that the callback ran and was told it
  // is adding.
  bool editMode = true;
  viewer.AddGroup([&](const S_MODAL_GROUP& group, int g, bool edit) -> std::optional<S_MODAL_GROUP> {
    offered = group;
    editMode = edit;
    EXPECT_EQ(g, 0);
    S_MODAL_GROUP made = group;
    SetFieldText(made.GroupName, L"Roof");
    // ModalCount has to agree with the entries filled in ModalList; the names are read up to that
    // count.
    made.ModalCount = 1;
    SetFieldText(made.ModalList[0], L"m3");
    return made;
  });
  EXPECT_FALSE(editMode);
  EXPECT_EQ(FieldText(offered.GroupName), LoadResString(256));
  EXPECT_EQ(offered.PlayTime, 10);
  EXPECT_EQ(offered.PlayDaysCount, 7);
  EXPECT_EQ(std::strlen(offered.PlayDate), 10u);
  EXPECT_EQ(sim.RequestsFor("NewModalGroup").size(), 1u);
  ASSERT_NE(Node(viewer, L"Roof", L"m3"), nullptr);

  viewer.EditGroup(Node(viewer, L"Yard"),
                   [](const S_MODAL_GROUP& group, int, bool edit) -> std::optional<S_MODAL_GROUP> {
                     EXPECT_TRUE(edit);
                     S_MODAL_GROUP changed = group;
                     SetFieldText(changed.GroupName, L"Garden");
                     // Yard already has m4 at index 0, so the added modal goes to index 1 and the
                     // count to 2.
                     changed.ModalCount = 2;
                     SetFieldText(changed.ModalList[1], L"m1");
                     return changed;
                   });
  ASSERT_NE(Node(viewer, L"Garden", L"m1"), nullptr);
  EXPECT_EQ(Node(viewer, L"Garden")->children.size(), 2u);
  const auto sent = ArgsSentFor("ModifyModalGroup");
  ASSERT_EQ(sent.size(), 1u);
  // The request carries the old name as well as the new one, as a rename needs both.
  EXPECT_NE(sent[0].toStyledString().find("Yard"), std::string::npos);
  EXPECT_NE(sent[0].toStyledString().find("Garden"), std::string::npos);
}

TEST_F(ModalViewer, ARefusedEditPutsTheGroupBackAndLogsWhy) {
  M viewer(frame, timers);
  viewer.Refresh(0);
  // The controller refuses the change, so the edit has to be undone in the tree and in the
  // manager, and the reply's message has to reach the log notice.
  sim.Script("ModifyModalGroup", {.body = R"({"Status":"Error","Message":"group busy"})"});
  viewer.EditGroup(Node(viewer, L"Yard"), [](const S_MODAL_GROUP& group, int, bool) -> std::optional<S_MODAL_GROUP> {
    S_MODAL_GROUP changed = group;
    SetFieldText(changed.GroupName, L"Garden");
    return changed;
  });
  EXPECT_NE(Node(viewer, L"Yard", L"m4"), nullptr);
  EXPECT_EQ(Node(viewer, L"Garden"), nullptr);
  S_MODAL_GROUP kept{};
  int index = -1;
  EXPECT_TRUE(TheModalManager().FindModalGroup(0, L"Yard", kept, index));
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_LOG_ERROR);
  EXPECT_NE(std::get<std::wstring>(shell.notices[0].payload).find(L"group busy"), std::wstring::npos);
}

}  // namespace
