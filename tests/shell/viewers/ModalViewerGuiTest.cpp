// The modal viewer on the screen under Xvfb against the simulated
// controller: check boxes clicked with the X pointer, the round time typed,
// Round pressed, the round's timer events fired by the test, and pictures
// of the list and the tree.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "CDialogModalGroupManager.h"
#include "CModalManager.h"
#include "CModalViewer.h"
#include "CommandIds.h"
#include "ModalsWorld.h"
#include "ViewerOnScreen.h"

using vela_test::PumpUntil;

namespace {

class ModalViewerOnScreen : public ViewerOnScreen<CModalViewer> {
 protected:
  // Modals "m1" to "m3"; "Default group" lists m1 and m2, "Lobby" m2 and m3.
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    PutModals(sim, {"m1", "m2", "m3"}, {{vela::test::kDefaultModalGroup, {"m1", "m2"}}, {"Lobby", {"m2", "m3"}}});
    ShowInFrame(wxSize(760, 560), [this](wxWindow* parent) { return new CModalViewer(parent, frame); });
    viewer->Refresh(0);
    sim.ClearRequests();
  }

  // One tick of the round's timer, as the timer would give it.
  void Tick() {
    wxTimerEvent tick(viewer->RoundTimer());
    viewer->ProcessWindowEvent(tick);
  }

  void TypeRoundTime(const char* text) {
    pointer.ClickOn(viewer->RoundTimeBox());
    pointer.Key('A', wxMOD_CONTROL);
    pointer.Key(WXK_DELETE);
    if (*text) pointer.Type(text);
  }

  // The point of a tree item's check box (its state picture left of its icon), on the screen.
  wxPoint OnCheckBox(const wxString& group, const wxString& modal = {}) {
    wxTreeCtrl* tree = viewer->Tree();
    wxTreeItemIdValue cookie;
    wxTreeItemId found;
    for (wxTreeItemId id = tree->GetFirstChild(tree->GetRootItem(), cookie); id.IsOk();
         id = tree->GetNextChild(tree->GetRootItem(), cookie)) {
      if (tree->GetItemText(id) != group) continue;
      found = id;
      if (modal.empty()) break;
      wxTreeItemIdValue inner;
      for (wxTreeItemId child = tree->GetFirstChild(id, inner); child.IsOk(); child = tree->GetNextChild(id, inner)) {
        if (tree->GetItemText(child) == modal) found = child;
      }
    }
    EXPECT_TRUE(found.IsOk()) << group << " " << modal;
    wxRect label;
    tree->GetBoundingRect(found, label, true);
    // Left of the label: the item's icon, then its check box; the middle of the columns the box covers.
    int right = -1, left = -1;
    for (int x = label.x - 1; x > 0; --x) {
      int flags = 0;
      const bool onBox = tree->HitTest(wxPoint(x, label.y + label.height / 2), flags) == found &&
                         (flags & wxTREE_HITTEST_ONITEMSTATEICON);
      if (onBox && right < 0) right = x;
      if (onBox) left = x;
      if (!onBox && right >= 0) break;
    }
    EXPECT_GE(right, 0) << "no check box for " << group << " " << modal;
    return tree->ClientToScreen(wxPoint((left + right) / 2, label.y + label.height / 2));
  }

  // The middle of a tree item's label, on the screen.
  wxPoint OnLabel(const wxString& group) {
    wxTreeCtrl* tree = viewer->Tree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree->GetFirstChild(tree->GetRootItem(), cookie); id.IsOk();
         id = tree->GetNextChild(tree->GetRootItem(), cookie)) {
      wxRect label;
      if (tree->GetItemText(id) == group && tree->GetBoundingRect(id, label, true)) {
        return tree->ClientToScreen(label.GetPosition() + wxPoint(label.width / 2, label.height / 2));
      }
    }
    ADD_FAILURE() << group;
    return {};
  }

  CModalViewer*& viewer = window;
};

TEST_F(ModalViewerOnScreen, ListRoundWithTheTimeBroughtIntoRange) {
  wxListCtrl* list = viewer->List();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0), "m1");
  list->CheckItem(1, true);
  list->CheckItem(2, true);
  TypeRoundTime("3");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  EXPECT_EQ(viewer->RoundTimeBox()->GetValue(), "5");
  EXPECT_TRUE(viewer->RoundTimer().IsRunning());
  EXPECT_EQ(viewer->RoundTimer().GetInterval(), 5000);
  EXPECT_TRUE(frame.sent.empty());
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m2", L"m3", L"m2"}));
  ASSERT_TRUE(vela_test::SaveScreenshot(viewer, ScreenshotPath("modal_list_round")));

  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return !viewer->Logic().IsRoundRunning(); }));
  EXPECT_FALSE(viewer->RoundTimer().IsRunning());
  TypeRoundTime("5000");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  EXPECT_EQ(viewer->RoundTimeBox()->GetValue(), "1000");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return !viewer->Logic().IsRoundRunning(); }));

  // The session's end stops every round, and the button shows it.
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  ASSERT_TRUE(viewer->RoundBar()->GetToolState(WxIdOfCommand(CModalViewer::ID_ROUND)));
  viewer->StopAllRounds();
  EXPECT_FALSE(viewer->Logic().IsRoundRunning());
  EXPECT_FALSE(viewer->RoundBar()->GetToolState(WxIdOfCommand(CModalViewer::ID_ROUND)));

  // An empty box starts nothing; nor does a round with nothing checked.
  TypeRoundTime("");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  RealPointer::Settle(std::chrono::milliseconds(200));
  EXPECT_FALSE(viewer->Logic().IsRoundRunning());
  list->CheckItem(1, false);
  list->CheckItem(2, false);
  TypeRoundTime("8");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  RealPointer::Settle(std::chrono::milliseconds(200));
  EXPECT_FALSE(viewer->Logic().IsRoundRunning());
  EXPECT_FALSE(viewer->RoundBar()->GetToolState(WxIdOfCommand(CModalViewer::ID_ROUND)));
}

TEST_F(ModalViewerOnScreen, AListClickRecallsEvenTheSelectedModalWhileKeysAndCheckBoxesRecallNothing) {
  wxListCtrl* list = viewer->List();
  ASSERT_EQ(list->GetItemCount(), 3);
  // Where on the screen an item's thumbnail and its check box are.
  auto onItem = [&](long item, bool checkBox) {
    wxRect row;
    list->GetItemRect(item, row);
    const wxPoint inRow(checkBox ? row.x + 12 : row.x + 100, row.y + row.height / 2);
    wxWindow* items = list->GetChildren().empty() ? static_cast<wxWindow*>(list) : list->GetChildren().front();
    return items->ClientToScreen(inRow);
  };
  pointer.ClickAt(onItem(1, false));
  ASSERT_TRUE(PumpUntil([&] { return frame.Recalled().size() == 1; }));
  EXPECT_TRUE(list->GetItemState(1, wxLIST_STATE_SELECTED));
  // The modal selected already is recalled again: the operator re-applies the layout on the wall
  // with a click of its own, past the double-click time.
  RealPointer::Settle(std::chrono::milliseconds(700));
  pointer.ClickAt(onItem(1, false));
  ASSERT_TRUE(PumpUntil([&] { return frame.Recalled().size() == 2; }));
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m2", L"m2"}));

  // The keys move the selection over the live wall's modals without recalling one.
  pointer.Key(WXK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemState(2, wxLIST_STATE_SELECTED) != 0; }));
  pointer.Key(WXK_UP);
  pointer.Key(WXK_UP);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemState(0, wxLIST_STATE_SELECTED) != 0; }));
  // A check box chooses for the round.
  pointer.ClickAt(onItem(2, true));
  ASSERT_TRUE(PumpUntil([&] { return list->IsItemChecked(2); }));
  RealPointer::Settle(std::chrono::milliseconds(200));
  EXPECT_EQ(frame.Recalled().size(), 2u) << "keys and check boxes recall nothing";

  // The round's modals stay checked when the viewer is filled again.
  pointer.ClickAt(onItem(1, true));
  ASSERT_TRUE(PumpUntil([&] { return list->IsItemChecked(1); }));
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  viewer->Refresh(0);
  EXPECT_FALSE(list->IsItemChecked(0));
  EXPECT_TRUE(list->IsItemChecked(1));
  EXPECT_TRUE(list->IsItemChecked(2));
}

TEST_F(ModalViewerOnScreen, TreeRoundWithAModalCheckedUnderTwoGroups) {
  ClickTool(pointer, viewer->ModeBar(), CModalViewer::ID_TREE_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Tree()->IsShownOnScreen(); }));
  // A click on a group's label unfolds it; one on a check box checks the branch.
  pointer.ClickAt(OnLabel("Lobby"));
  ASSERT_TRUE(PumpUntil([&] { return viewer->Tree()->IsExpanded(viewer->Tree()->GetSelection()); }));
  EXPECT_TRUE(frame.sent.empty());
  pointer.ClickAt(OnCheckBox("Default group"));
  pointer.ClickAt(OnCheckBox("Lobby", "m2"));
  ASSERT_TRUE(PumpUntil([&] { return viewer->Tree()->GetItemState(viewer->Tree()->GetSelection()) == 1; }));
  const wxImage shot = vela_test::GrabWindow(viewer);
  ASSERT_TRUE(shot.SaveFile(ScreenshotPath("modal_tree_checked"), wxBITMAP_TYPE_PNG));
  // A checked box has its dark tick; an unchecked one only its grey frame.
  auto darkPixels = [&](wxPoint centre) {
    centre = viewer->ScreenToClient(centre);
    int dark = 0;
    for (int y = centre.y - 6; y <= centre.y + 6; ++y) {
      for (int x = centre.x - 6; x <= centre.x + 6; ++x) dark += shot.GetRed(x, y) + shot.GetGreen(x, y) < 120 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_GT(darkPixels(OnCheckBox("Default group")), 8);
  EXPECT_EQ(darkPixels(OnCheckBox("Lobby", "m3")), 0);

  TypeRoundTime("5");
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(frame.Recalled(), (std::vector<std::wstring>{L"m1", L"m2", L"m2", L"m1"}));

  // Deleting the checked modals: m1 goes from the controller, m2 (in two groups) only from the tree.
  shell.answers = {true};
  ClickTool(pointer, viewer->ToolBar(), CModalViewer::ID_DELETE);
  ASSERT_TRUE(PumpUntil([&] { return !viewer->Logic().IsRoundRunning(); }));
  EXPECT_EQ(sim.RequestsFor("RemoveModal").size(), 1u);
  EXPECT_TRUE(sim.RequestsFor("RemoveModalGroup").empty());
  EXPECT_FALSE(viewer->RoundTimer().IsRunning());
  ClickTool(pointer, viewer->ModeBar(), CModalViewer::ID_LIST_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->List()->IsShownOnScreen(); }));
  EXPECT_EQ(viewer->List()->GetItemCount(), 2);
}

// The main frame's outlook bar is 250 pixels wide: a tool bar wider than that
// hides its last tools behind an arrow, whose menu offers no boxes to type in.
TEST_F(ModalViewerOnScreen, EveryCommandFitsTheOutlookBarsWidth) {
  host->SetClientSize(250, 560);
  host->Layout();
  ASSERT_TRUE(PumpUntil([&] { return viewer->GetClientSize().x == 250; }));
  for (wxToolBar* bar : {viewer->ToolBar(), viewer->RoundBar(), viewer->ModeBar()}) {
    EXPECT_LE(bar->GetBestSize().x, viewer->GetClientSize().x) << "tools of " << bar->GetToolsCount();
  }
  EXPECT_LE(viewer->RoundTimeBox()->GetScreenRect().GetRight(), viewer->GetScreenRect().GetRight());
  // The round is started and stopped there by the pointer.
  viewer->List()->CheckItem(0, true);
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Logic().IsRoundRunning(); }));
  ClickTool(pointer, viewer->RoundBar(), CModalViewer::ID_ROUND);
  ASSERT_TRUE(PumpUntil([&] { return !viewer->Logic().IsRoundRunning(); }));
  ASSERT_TRUE(vela_test::SaveScreenshot(viewer, ScreenshotPath("modal_viewer_outlook_width")));
}

TEST_F(ModalViewerOnScreen, AGroupAddedThroughTheGroupDialog) {
  vela_test::WhenModalShown([](wxDialog* dialog) {
    auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CDialogModalGroupManager::IDC_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValue(), LoadResString(256));
    name->SetValue("Roof");
    vela_test::Click(dialog, wxID_OK);
  });
  wxCommandEvent add(wxEVT_MENU, WxIdOfCommand(CModalViewer::ID_ADD_GROUP));
  viewer->ProcessWindowEvent(add);
  EXPECT_EQ(sim.RequestsFor("NewModalGroup").size(), 1u);
  // Two groups with two modals each, and the new group without any.
  EXPECT_EQ(viewer->Tree()->GetCount(), 7u);
  const wxTreeItemId last = viewer->Tree()->GetLastChild(viewer->Tree()->GetRootItem());
  EXPECT_EQ(viewer->Tree()->GetItemText(last), "Roof");
}

}  // namespace
