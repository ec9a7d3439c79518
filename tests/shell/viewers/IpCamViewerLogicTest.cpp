/*
 * Checks the camera viewer's rules without a window: how the tree is built from the controller's
 * cameras and active sources, and what deleting, filtering, moving, searching, clicking and
 * dragging do to it. The fixture fills the tree from the simulated controller and then clears the
 * recorded requests, so each test sees only the traffic it causes. Tests look items up by label,
 * pass them to the viewer and compare the tree as text lines. Effects outside the tree are read
 * from the simulator's requests, the recording frame and the shell's messages, boxes and notices.
 * Questions are answered from shell.answers, which has to be set before the command that asks.
 */
#include <gtest/gtest.h>

#include "IpCamViewerLogic.h"
#include "RecordingFrame.h"
#include "ViewerWorld.h"

namespace {

using C = IpCamViewerLogic;

// "label|image" per item, indented by depth (the source viewer's Lines add the data).
std::vector<std::wstring> CameraLines(const ViewerTree::Items& items, int depth = 0) {
  std::vector<std::wstring> lines;
  for (const auto& item : items) {
    // A camera one level down, such as Gate with image 9, becomes "  Gate|9"; its children follow
    // directly, so the lines read like the tree from top to bottom.
    lines.push_back(std::wstring(depth * 2, L' ') + item->label + L"|" + std::to_wstring(item->image));
    for (const std::wstring& line : CameraLines(item->children, depth + 1)) lines.push_back(line);
  }
  return lines;
}

class CameraViewer : public ViewerWorld {
 protected:
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    viewer.FillTree();
    sim.ClearRequests();
  }

  // ForEach visits the whole tree, so the test on found keeps the first match when a label occurs
  // twice. A missing label records a failure and gives null. The pointer refers to an item in the
  // viewer's own tree, so tests look it up anew for each command instead of keeping it across a
  // refill.
  const ViewerItem* Item(const std::wstring& label) const {
    const ViewerItem* found = nullptr;
    viewer.Tree().ForEach([&](ViewerItem& item) {
      if (!found && item.label == label) found = &item;
    });
    EXPECT_NE(found, nullptr) << label;
    return found;
  }

  RecordingFrame frame;
  // Members are built in the order of declaration, so frame must stay above the viewer that is
  // constructed with it.
  C viewer{frame};
};

// The tree right after SetUp, which clearing the filter and a refused removal must bring back as
// well.
const std::vector<std::wstring> kFullTree = {
    L"No group|10",      L"  Gate|9",    L"Lobby|10",    L"  cam lobby|9", L"  Desk|9",  L"Yard|10",   L"  yard cam|9",
    L"Remote desktop|4", L"  Desk PC|4", L"  Browser|4", L"  Logo|14",     L"  Clip|13", L"  Loop|13",
};

TEST_F(CameraViewer, GroupsCamerasAndRemoteDesktops) {
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()), kFullTree);
  // The data tells the kinds apart: a camera carries its controller id, a group the shared
  // kGroupNode value, and a remote desktop its source id.
  EXPECT_EQ(Item(L"Desk")->data, static_cast<SOURCE_ID>(CameraIdOf("Desk")));
  EXPECT_EQ(Item(L"Lobby")->data, C::kGroupNode);
  EXPECT_EQ(Item(L"Logo")->data, 0x24000003u);
  viewer.Tree().ForEach([](ViewerItem& item) {
    if (!item.children.empty()) {
      EXPECT_TRUE(item.expanded) << item.label;
    }
  });
}

TEST_F(CameraViewer, RemoteDesktopBranchOnlyWhileSourcesAreActive) {
  // With no active sources the refill leaves out the whole branch, so the last camera becomes the
  // last line.
  ChangeVideo([](vela::test::SimVideo& video) { video.activeSources = Json::Value(Json::arrayValue); });
  Reload();
  viewer.FillTree();
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()).back(), L"  yard cam|9");

  // Without a connection the node stays, empty, after the message.
  TheAppState().ConnectedFlag = 0;
  // Only the branch is filled here, not the whole tree, so the node seen at the end comes from
  // this call.
  viewer.FillRemoteDesktop();
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()).back(), L"Remote desktop|4");
  EXPECT_EQ(shell.messages.back(), LoadResString(503));
}

TEST_F(CameraViewer, DeletingThreeCamerasAsksOnceAfterTheFirstYes) {
  shell.answers = {false, true};
  // Gate is cancelled and stays. The yes for cam lobby also covers Desk, which gives two questions
  // and two removals for three cameras.
  viewer.DeleteSelected({Item(L"Gate"), Item(L"cam lobby"), Item(L"Desk")});
  // Cancel on the first asks again for the second; then no more questions.
  ASSERT_EQ(shell.messages.size(), 2u);
  EXPECT_EQ(shell.messages[0], LoadResString(282) + L"[Gate]？");
  EXPECT_EQ(shell.messages[1], LoadResString(282) + L"[cam lobby]？");
  EXPECT_EQ(CameraNamesOnController(), (std::vector<std::string>{"yard cam", "Gate"}));
  EXPECT_EQ(sim.RequestsFor("RemoveIpCam").size(), 2u);
  // Lobby has lost both its cameras but remains as an empty group, directly followed by Yard.
  EXPECT_EQ(CameraLines(viewer.Tree().Roots())[2], L"Lobby|10");
  EXPECT_EQ(CameraLines(viewer.Tree().Roots())[3], L"Yard|10");
}

TEST_F(CameraViewer, TheUngroupedGroupStopsTheCommand) {
  shell.answers = {true};
  // Items are handled in the order given: Yard is confirmed and removed, No group ends the command
  // with a message, and Desk is never reached. That is why the question comes first and the
  // refusal last.
  viewer.DeleteSelected({Item(L"Yard"), Item(L"No group"), Item(L"Desk")});
  EXPECT_EQ(shell.messages.back(), LoadResString(280) + L"No group");
  EXPECT_EQ(shell.messages.front(), LoadResString(281) + L"[Yard]?");
  // The group before it is gone with its camera; the camera after it stays.
  EXPECT_EQ(sim.RequestsFor("RemoveIpCamGroup").size(), 1u);
  EXPECT_TRUE(sim.RequestsFor("RemoveIpCam").empty());
  EXPECT_EQ(viewer.Tree().FindRoot(L"Yard"), nullptr);
  EXPECT_NE(viewer.Tree().FindRoot(L"No group"), nullptr);
}

TEST_F(CameraViewer, AGroupAndItsSelectedCamerasGoTogether) {
  shell.answers = {true};
  // One question, for the group, is all that is asked. Its camera needs no removal of its own, and
  // the remote desktop items are passed over without a message.
  viewer.DeleteSelected({Item(L"Lobby"), Item(L"cam lobby"), Item(L"Remote desktop"), Item(L"Logo")});
  EXPECT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(sim.RequestsFor("RemoveIpCamGroup").size(), 1u);
  // The cameras went with their group; the remote desktops are no cameras.
  EXPECT_TRUE(sim.RequestsFor("RemoveIpCam").empty());
  EXPECT_NE(viewer.Tree().FindRoot(L"Remote desktop"), nullptr);
}

TEST_F(CameraViewer, FilterListsMatchingCamerasFlatAndClearingRestoresTheTree) {
  viewer.Filter(L"cam");
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()), (std::vector<std::wstring>{L"cam lobby|9", L"yard cam|9"}));
  // Filtering works on what the viewer already holds and asks the controller nothing.
  EXPECT_TRUE(sim.Requests().empty());
  // The match is case sensitive, so "Cam" finds neither "cam lobby" nor "yard cam".
  viewer.Filter(L"Cam");
  EXPECT_TRUE(viewer.Tree().Roots().empty());
  viewer.Filter(L"");
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()), kFullTree);
}

TEST_F(CameraViewer, MoveToGroupSendsTheChangeAndRefills) {
  const C::Menu menu = viewer.MenuFor(Item(L"Desk"));
  EXPECT_TRUE(menu.entries);
  EXPECT_EQ(menu.moveTargets, (std::vector<std::wstring>{L"No group", L"Lobby", L"Yard"}));
  // The offset from kFirstMoveCommand is an index into moveTargets, so 2 means Yard. The selected
  // group is skipped, and both cameras travel in a single request.
  viewer.MoveToGroup(C::kFirstMoveCommand + 2, {Item(L"Lobby"), Item(L"Desk"), Item(L"Gate")});
  const auto sent = ArgsSentFor("ChangeIpCamGroup");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].toStyledString().find("Yard"), std::string::npos);
  // The tree shows the cameras in the controller's order after the move.
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()),
            (std::vector<std::wstring>{L"No group|10", L"Lobby|10", L"  cam lobby|9", L"Yard|10", L"  Desk|9",
                                       L"  yard cam|9", L"  Gate|9", L"Remote desktop|4", L"  Desk PC|4",
                                       L"  Browser|4", L"  Logo|14", L"  Clip|13", L"  Loop|13"}));
}

TEST_F(CameraViewer, MenusOffersByKind) {
  EXPECT_FALSE(viewer.MenuFor(Item(L"Lobby")).shown);
  EXPECT_FALSE(viewer.MenuFor(Item(L"Browser")).shown);
  EXPECT_FALSE(viewer.MenuFor(nullptr).shown);
}

TEST_F(CameraViewer, FindOpensTheDialogOnlyInFtpDeviceMode) {
  int dialogs = 0;
  // Stands in for the dialog: it gets the record kept so far and returns the entries, while an
  // empty optional means Cancel.
  auto runner = [&](const S_FIND_IPCAM& record) -> std::optional<FindIpcSetLogic> {
    ++dialogs;
    FindIpcSetLogic entered(record);
    entered.needUser = 1;
    entered.userName = L"scan";
    entered.password = L"pw";
    return entered;
  };
  viewer.FindCameras(runner);
  EXPECT_EQ(dialogs, 0);
  auto sent = ArgsSentFor("FindIpCam");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["IsNeedUser"].asInt(), 0);

  TheAppState().FTP_TRANSFER_FLAG = 1;
  viewer.FindCameras(runner);
  EXPECT_EQ(dialogs, 1);
  // Cancel keeps the record; the search is sent in every case.
  viewer.FindCameras([](const S_FIND_IPCAM&) { return std::optional<FindIpcSetLogic>(); });
  TheAppState().FTP_TRANSFER_FLAG = 0;
  viewer.FindCameras(runner);
  sent = ArgsSentFor("FindIpCam");
  ASSERT_EQ(sent.size(), 4u);
  // The first search, with the mode off, went out without a user. The next three come from the
  // entered dialog, the cancelled one and the mode switched off again, and all carry the user
  // entered once, because the record is kept between searches.
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(sent[i]["IsNeedUser"].asInt(), 1) << i;
    EXPECT_EQ(sent[i]["UserName"].asString(), "scan") << i;
  }
}

TEST_F(CameraViewer, FindListsTheCamerasTheControllerFoundAndSaysHowMany) {
  sim.WithState([](vela::test::SimState& state) {
    vela::test::SimCameras& cameras = state.Part<vela::test::SimCameras>();
    Json::Value found = cameras.cameras.front();
    found["Name"] = "Gate";
    cameras.onNetwork.push_back(found);
    return 0;
  });
  // An empty runner will do here, as the dialog is not opened while the FTP device mode is off.
  viewer.FindCameras({});
  EXPECT_NE(Item(L"Gate"), nullptr) << "listed at once";
  ASSERT_FALSE(shell.boxes.empty());
  EXPECT_EQ(shell.boxes.back().text, L"The camera search is done: 1 new cameras listed.");
  // The same camera is still on the network but already listed, so the box counts new cameras
  // rather than all that answered.
  viewer.FindCameras({});
  EXPECT_EQ(shell.boxes.back().text, L"The camera search is done: 0 new cameras listed.");

  // A search the controller refuses says why and changes nothing.
  sim.Script("FindIpCam", {.body = R"({"Status":"Error","Message":"Search busy"})"});
  const std::size_t boxes = shell.boxes.size();
  viewer.FindCameras({});
  ASSERT_EQ(shell.boxes.size(), boxes + 1);
  EXPECT_EQ(shell.boxes.back().text, L"The camera search failed: Search busy");
  EXPECT_NE(Item(L"Gate"), nullptr);
}

TEST_F(CameraViewer, ClicksPreviewsAndDrags) {
  // A click on a group returns true and sends nothing; a click on a camera returns false and asks
  // the frame for its properties.
  EXPECT_TRUE(viewer.OnClick(Item(L"Lobby")));
  EXPECT_FALSE(viewer.OnClick(Item(L"Desk")));
  viewer.Preview(Item(L"Desk"));
  viewer.Preview(Item(L"Desk PC"));
  viewer.Preview(Item(L"Logo"));
  viewer.Preview(Item(L"Lobby"));
  EXPECT_FALSE(viewer.BeginDrag(Item(L"Lobby")));
  EXPECT_TRUE(viewer.BeginDrag(Item(L"Browser")));
  const std::int64_t desk = CameraIdOf("Desk");
  // Previews take two routes: Desk PC is sent to the frame, while the camera and Logo are posted
  // through the shell. The group is neither previewed nor dragged.
  EXPECT_EQ(frame.Sent(),
            (std::vector<std::pair<int, std::int64_t>>{
                {MFN_SHOW_IPCAM_PROPS, desk}, {MFN_PREVIEW_SOURCE, 0x10000001}, {MFN_SOURCE_DRAG, 0x14000002}}));
  EXPECT_EQ(PostedCodes(shell.notices), (std::vector<std::pair<int, std::int64_t>>{{MFN_PREVIEW_SOURCE2, desk},
                                                                                   {MFN_PREVIEW_SOURCE2, 0x24000003}}));

  viewer.OnDoubleClick(Item(L"Desk"));
  viewer.OnDoubleClick(Item(L"Clip"));
  viewer.OnDoubleClick(Item(L"Yard"));
  // A camera's window is opened by name, a remote desktop's by source id, and a group opens none.
  EXPECT_EQ(frame.windowsForCameras, std::vector<std::wstring>{L"Desk"});
  EXPECT_EQ(frame.windowsForSources, std::vector<SOURCE_ID>{0x24000004});
}

// Whatever changed the controller's cameras (a deletion, a move, a search)
// leaves the tree showing what the controller then lists, and tells the
// source viewer, whose list holds the cameras, once. Nothing is told when
// nothing changed.
TEST_F(CameraViewer, ChangedCamerasShowAsTheControllerListsThemAndTheSourceViewerIsTold) {
  // Notices pile up over the whole test, so the expected numbers below are running totals.
  auto refreshes = [&] {
    int count = 0;
    for (const MainFrameNotice& notice : shell.notices) count += notice.code == MFN_REFRESH_INPUTS2 ? 1 : 0;
    return count;
  };
  shell.answers = {false};
  viewer.DeleteSelected({Item(L"Gate")});
  EXPECT_EQ(refreshes(), 0) << "the question cancelled";

  // A removal the controller refuses: the camera it still holds shows again.
  sim.Script("RemoveIpCam", {.body = R"({"Status":"Error","Message":"Busy"})"});
  shell.answers = {true};
  viewer.DeleteSelected({Item(L"Gate")});
  EXPECT_EQ(CameraLines(viewer.Tree().Roots()), kFullTree);
  // A refused removal still refills the tree and tells the source viewer once, unlike the refused
  // search at the end.
  EXPECT_EQ(refreshes(), 1);

  shell.answers = {true};
  // This removal goes through, as the scripted error answered only the one before.
  viewer.DeleteSelected({Item(L"Desk")});
  EXPECT_EQ(CameraNamesOnController(), (std::vector<std::string>{"cam lobby", "yard cam", "Gate"}));
  EXPECT_EQ(CameraLines(viewer.Tree().Roots())[4], L"Yard|10");
  EXPECT_EQ(refreshes(), 2);

  viewer.MoveToGroup(C::kFirstMoveCommand + 2, {Item(L"Gate")});
  EXPECT_EQ(refreshes(), 3);
  viewer.FindCameras({});
  EXPECT_EQ(refreshes(), 4);
  sim.Script("FindIpCam", {.body = R"({"Status":"Error","Message":"Search busy"})"});
  viewer.FindCameras({});
  EXPECT_EQ(refreshes(), 4) << "a refused search changed nothing";
}

}  // namespace
