// The camera viewer on the screen under Xvfb against the simulated
// controller: cameras selected with the X pointer and deleted from the
// toolbar, the filter typed and cleared, "Move to group", Find without the
// FTP device mode, and a picture of the tree.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "CClassTreeWnd.h"
#include "CIpCamViewer.h"
#include "CommandIds.h"
#include "ViewerOnScreen.h"

using vela_test::PumpUntil;

namespace {

// Fixture that works a real viewer window with the X pointer and keyboard, then checks both the
// visible tree and the requests that reached the simulated controller. Items are addressed by
// label, and PumpUntil waits for effects that arrive through the event loop.
class CameraViewerOnScreen : public ViewerOnScreen<CIpCamViewer> {
 protected:
  // A fatal assertion in the base set-up returns only from that call, so it is checked before the
  // window is built. The dialog runner answers Cancel at once, because a modal dialog would hold
  // the test. Clearing the requests comes last, so that a test counts only its own and not those
  // of the fill.
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    ShowInFrame(wxSize(280, 500), [this](wxWindow* parent) { return new CIpCamViewer(parent, frame); });
    viewer->SetDialogRunner([this](wxDialog&) {
      ++dialogsRun;
      return static_cast<int>(wxID_CANCEL);
    });
    viewer->FillTree();
    sim.ClearRequests();
  }

  std::vector<std::wstring> Lines() { return WindowTreeLines(*viewer->Tree(), viewer->Tree()->GetRootItem(), false); }

  // Searches depth first for the first item with this label and returns the middle of its text in
  // screen pixels, where the pointer works. Once found is set, the loops at every level stop.
  // GetBoundingRect fails for an item scrolled out of view, so the item must be visible.
  wxPoint OnItem(const wxString& label) {
    CClassTreeWnd* tree = viewer->Tree();
    wxTreeItemId found;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
      wxTreeItemIdValue cookie;
      for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk() && !found.IsOk();
           id = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(id) == label) found = id;
        walk(id);
      }
    };
    walk(tree->GetRootItem());
    EXPECT_TRUE(found.IsOk()) << label;
    wxRect rect;
    EXPECT_TRUE(tree->GetBoundingRect(found, rect, true));
    return tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  }

  // The middle of the item's icon, in the viewer's client pixels.
  wxPoint IconOf(const wxString& label) {
    CClassTreeWnd* tree = viewer->Tree();
    int flags = 0;
    // OnItem gives a point on the label, so a hit test there yields the item without a second
    // walk.
    const wxTreeItemId id = tree->HitTest(tree->ScreenToClient(OnItem(label)), flags);
    wxRect rect;
    EXPECT_TRUE(tree->GetBoundingRect(id, rect, true));
    // Ten pixels left of the text falls on the icon. The result is relative to the viewer, not the
    // tree, because it indexes a picture of the viewer.
    return viewer->ScreenToClient(tree->ClientToScreen(wxPoint(rect.x - 10, rect.y + rect.height / 2)));
  }

  // A reference, so it follows window even though that pointer is set only later, in SetUp.
  CIpCamViewer*& viewer = window;
  int dialogsRun = 0;
};

TEST_F(CameraViewerOnScreen, ThreeSelectedCamerasDeletedWithOneQuestionAfterCancel) {
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"No group|10", L"  Gate|9", L"Lobby|10", L"  cam lobby|9", L"  Desk|9",
                                                L"Yard|10", L"  yard cam|9", L"Remote desktop|4", L"  Desk PC|4",
                                                L"  Browser|4", L"  Logo|14", L"  Clip|13", L"  Loop|13"}));
  const wxImage shot = vela_test::GrabWindow(viewer);
  ASSERT_TRUE(shot.SaveFile(ScreenshotPath("camera_tree"), wxBITMAP_TYPE_PNG));
  // A group shows the yellow folder left of its label, a camera the dark blue "IP" tile.
  const wxPoint folder = IconOf("Lobby"), tile = IconOf("Desk");
  EXPECT_GT(shot.GetRed(folder.x, folder.y), shot.GetBlue(folder.x, folder.y) + 80);
  EXPECT_GT(shot.GetBlue(tile.x, tile.y), shot.GetRed(tile.x, tile.y) + 40);

  pointer.ClickAt(OnItem("Gate"));
  pointer.ClickAt(OnItem("cam lobby"), WXK_CONTROL);
  pointer.ClickAt(OnItem("yard cam"), WXK_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return viewer->SelectedItems().size() == 3; }));
  // Clicks on cameras asked for their properties.
  EXPECT_EQ(frame.sent.size(), 3u);
  EXPECT_EQ(frame.sent[0].code, MFN_SHOW_IPCAM_PROPS);

  // Cancel keeps Gate; the yes for cam lobby also covers yard cam, so three cameras give two
  // questions and two requests.
  shell.answers = {false, true};
  ClickTool(pointer, viewer->ToolBar(), CIpCamViewer::ID_DELETE);
  ASSERT_TRUE(PumpUntil([&] { return sim.RequestsFor("RemoveIpCam").size() == 2; }));
  EXPECT_EQ(shell.messages.size(), 2u);
  EXPECT_EQ(CameraNamesOnController(), (std::vector<std::string>{"Desk", "Gate"}));
  EXPECT_EQ(Lines()[1], L"  Gate|9");
  EXPECT_EQ(Lines()[3], L"  Desk|9");
  EXPECT_EQ(Lines()[4], L"Yard|10");
}

TEST_F(CameraViewerOnScreen, FilterTypedAndCleared) {
  pointer.ClickOn(viewer->FilterBox());
  pointer.Type("cam");
  ASSERT_TRUE(PumpUntil([&] { return Lines() == std::vector<std::wstring>{L"cam lobby|9", L"yard cam|9"}; }));
  ASSERT_TRUE(vela_test::SaveScreenshot(viewer, ScreenshotPath("camera_filter")));
  pointer.ClickOn(viewer->FindWindow(CIpCamViewer::IDC_CLEAR_FILTER));
  // 13 lines are the whole tree again: three groups with four cameras, and the remote desktop node
  // with its five sources.
  ASSERT_TRUE(PumpUntil([&] { return Lines().size() == 13; }));
  EXPECT_TRUE(viewer->FilterBox()->IsEmpty());
  EXPECT_EQ(Lines().back(), L"  Loop|13");
}

TEST_F(CameraViewerOnScreen, MoveToGroupAndFind) {
  pointer.ClickAt(OnItem("Desk"));
  ASSERT_TRUE(PumpUntil([&] { return viewer->GetSelectedCameraId() == CameraIdOf("Desk"); }));
  // The move targets are No group, Lobby and Yard, so offset 2 picks Yard. The event is processed
  // directly, without opening the menu, so its handler has finished when the checks below run.
  wxCommandEvent move(wxEVT_MENU, WxIdOfCommand(IpCamViewerLogic::kFirstMoveCommand + 2));
  viewer->GetEventHandler()->ProcessEvent(move);
  EXPECT_EQ(sim.RequestsFor("ChangeIpCamGroup").size(), 1u);
  EXPECT_EQ(Lines()[4], L"Yard|10");
  EXPECT_NE(std::find(Lines().begin(), Lines().end(), L"  Desk|9"), Lines().end());
  EXPECT_EQ(Lines()[3], L"  cam lobby|9");

  // Without the FTP device mode no dialog opens and the kept record is sent.
  ClickTool(pointer, viewer->ToolBar(), CIpCamViewer::ID_FIND);
  ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("FindIpCam").empty(); }));
  EXPECT_EQ(dialogsRun, 0);
  EXPECT_EQ(ArgsSentFor("FindIpCam")[0]["IsNeedUser"].asInt(), 0);
  // With the mode on, the runner is called once and cancels, yet a second request still goes out.
  TheAppState().FTP_TRANSFER_FLAG = 1;
  ClickTool(pointer, viewer->ToolBar(), CIpCamViewer::ID_FIND);
  ASSERT_TRUE(PumpUntil([&] { return sim.RequestsFor("FindIpCam").size() == 2; }));
  EXPECT_EQ(dialogsRun, 1);
}

}  // namespace
