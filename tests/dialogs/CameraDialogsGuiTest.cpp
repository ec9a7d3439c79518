// The camera dialogs on the screen under Xvfb against the simulated
// controller, typed into and clicked with the X pointer and keyboard: adding
// a camera, renaming one (also when the controller refuses), the group dialog
// that "Add group" opens modally, and the credentials of the camera search.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

#include "CDialogAddIpCamera.h"
#include "CDialogFindIpcSet.h"
#include "CDialogIpCamGroupManage.h"
#include "CamerasOnController.h"
#include "DialogOnScreen.h"
#include "RealPointer.h"
#include "WxTestSupport.h"

using vela::test::ScriptedReply;
using vela_test::PumpUntil;

namespace {

// The camera dialogs are used as a person would use them, with X pointer clicks and typed keys,
// and the results are read from the simulated controller, the viewer and the dialog's own
// controls. Clicks travel through the X server, so where the effect is a request, a test pumps
// events until the viewer's tree is filled or a message box appears before it looks at what was
// sent. For the modal group dialog the steps are registered beforehand, since the click that opens
// it does not return until it closes.
class CameraDialogsOnScreen : public CamerasOnController {
 protected:
  // Spares the tests the pointer argument. The leading :: is needed because this member hides the
  // free function of the same name.
  void Retype(wxWindow* edit, const char* text) { ::Retype(pointer, edit, text); }

  RealPointer pointer;
};

// Checks the way from control to request: what is typed or chosen must arrive at the controller,
// with credentials left out for anonymous access even though their boxes hold text.
TEST_F(CameraDialogsOnScreen, CameraTypedInIsAddedWithoutCredentialsWhenAnonymous) {
  CDialogAddIpCamera dialog(nullptr, &viewer);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Add IP camera");
  auto* group = Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_GROUP);
  ASSERT_EQ(group->GetCount(), 3u);
  EXPECT_EQ(group->GetStringSelection(), "No group");
  auto* auth = Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_AUTH);
  EXPECT_EQ(auth->GetStringSelection(), "Anonymous access");

  auto* name = Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_NAME);
  Retype(name, "Yard east");
  EXPECT_EQ(name->GetValue(), "Yard east");
  // The size fields take digits only.
  Retype(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_MAIN_WIDTH), "25x60");
  Retype(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_MAIN_HEIGHT), "1440");
  // The typed "25x60" loses its x and leaves 2560, the width expected in the request below.
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_MAIN_WIDTH)->GetValue(), "2560");
  // ChangeValue sets the text without a text event, so the URLs reach the request only if the
  // dialog reads its boxes when Add is pressed.
  Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_MAIN_URL)->ChangeValue("rtsp://10.0.0.9:554/main");
  Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_SUB_URL)->ChangeValue("rtsp://10.0.0.9:554/sub");
  group->SetStringSelection("Yard");
  // Selections count from 0 but the controller's transfer modes from 1, so entry 1 must be sent as
  // TransferMode 2.
  Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_TRANSPORT)->SetSelection(1);
  // Credentials typed, then anonymous access chosen all the same.
  Retype(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_USER_NAME), "admin");
  Retype(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_PASSWORD), "12345");
  EXPECT_TRUE(ShowsText(name));
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/add-ip-camera.png");

  pointer.ClickOn(dialog.FindWindow(CDialogAddIpCamera::IDC_ADD));
  ASSERT_TRUE(PumpUntil([&] { return viewer.treeFills > 0; }));
  const std::vector<Json::Value> sent = ArgsSentFor("AddOneIpCam");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected(Json::objectValue);
  expected["Command"] = "AddOneIpCam";
  expected["Group"] = "Yard";
  expected["Name"] = "Yard east";
  expected["TransferMode"] = 2;
  expected["Url"] = "rtsp://10.0.0.9:554/main";
  expected["Width"] = 2560;
  expected["Height"] = 1440;
  expected["AuxUrl"] = "rtsp://10.0.0.9:554/sub";
  // The sub stream's size was not typed. Empty boxes are sent as 0 and do not hold up the add.
  expected["AuxWidth"] = 0;
  expected["AuxHeight"] = 0;
  expected["AuthMode"] = 1;
  expected["AuthName"] = "";
  expected["AuthPwd"] = "";
  // The whole object is compared as text, so an unexpected member fails the test too, and a
  // failure prints both sides readably.
  EXPECT_EQ(sent[0].toStyledString(), expected.toStyledString());
  IP_CAM_PARA added{};
  EXPECT_TRUE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Yard east"), added)) << "with the controller's id";
  EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open for the next camera";

  // "Close" ends it with OK and sends nothing more.
  sim.ClearRequests();
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_TRUE(ChangesSent().empty());
}

// The refusal and the later success run in one open dialog: the typed name must survive the
// refused Save, as the second click sends it without any retyping.
TEST_F(CameraDialogsOnScreen, RenameAddsTheNewCameraFirstAndKeepsTheOldOneWhenRefused) {
  CDialogAddIpCamera dialog(nullptr, &viewer);
  // The id must be set before the dialog is shown, since title, button label and field contents
  // follow from it.
  dialog.SetCameraId(IdOfCameraNamed(L"Desk"));
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "Modify IPCamera");
  EXPECT_EQ(dialog.FindWindow(CDialogAddIpCamera::IDC_ADD)->GetLabel(), "Save");
  auto* name = Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_NAME);
  EXPECT_EQ(name->GetValue(), "Desk");
  EXPECT_EQ(Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_GROUP)->GetStringSelection(), "Lobby");
  EXPECT_EQ(Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_AUTH)->GetStringSelection(), "Identity authentication");
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_USER_NAME)->GetValue(), "operator");
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, CDialogAddIpCamera::IDC_MAIN_WIDTH)->GetValue(), "1920");

  Retype(name, "Front desk");
  // The scripted refusal answers the first Save only; the second click below reaches the
  // simulator's normal handling without the script being cleared.
  sim.Script("AddOneIpCam", ScriptedReply{.body = R"({"Status":"Error","Message":"Camera limit reached"})"});
  pointer.ClickOn(dialog.FindWindow(CDialogAddIpCamera::IDC_ADD));
  // The message box marks the end of the refused Save, so the checks for a missing RemoveIpCam
  // below do not run too early.
  ASSERT_TRUE(PumpUntil([&] { return !shell.boxes.empty(); }));
  EXPECT_EQ(shell.boxes[0], (FakeShell::Box{L"Camera limit reached", MessageIcon::Error, false}));
  EXPECT_EQ(ChangesSent(), std::vector<std::string>{"AddOneIpCam"});
  EXPECT_EQ(NamesOnController(), (std::vector<std::string>{"Desk", "Gate"}));
  EXPECT_EQ(viewer.treeFills, 0);

  sim.ClearRequests();
  pointer.ClickOn(dialog.FindWindow(CDialogAddIpCamera::IDC_ADD));
  ASSERT_TRUE(PumpUntil([&] { return viewer.treeFills > 0; }));
  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"AddOneIpCam", "RemoveIpCam"}));
  EXPECT_EQ(ArgsSentFor("RemoveIpCam").at(0)["CamList"][0], "Desk");
  EXPECT_EQ(NamesOnController(), (std::vector<std::string>{"Gate", "Front desk"}));
  IP_CAM_PARA renamed{};
  ASSERT_TRUE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Front desk"), renamed));
  // The password was not touched in the dialog, so it must have come from the stored record and
  // gone out again with the new name.
  EXPECT_EQ(FieldText(renamed.AuthPwd), L"secret");
}

// The group dialog edits a list of its own, and the controller changes only on OK. The first round
// leaves with Esc and the second with OK, both from the same camera dialog.
TEST_F(CameraDialogsOnScreen, AddGroupOpensTheGroupDialogWhoseOkAloneChangesTheGroups) {
  CDialogAddIpCamera dialog(nullptr, &viewer);
  ShowOnScreen(dialog);
  auto* group = Get<wxChoice>(&dialog, CDialogAddIpCamera::IDC_GROUP);

  // Closed with Esc after a name was added: nothing is sent, the groups stay.
  vela_test::WhenModalShown([&](wxDialog* groups) {
    EXPECT_EQ(groups->GetId(), CDialogIpCamGroupManage::IDD);
    Retype(Get<wxTextCtrl>(groups, CDialogIpCamGroupManage::IDC_NEW_NAME), "Cellar");
    pointer.ClickOn(groups->FindWindow(CDialogIpCamGroupManage::IDC_ADD_GROUP));
    // Three groups from the controller and "Cellar" make four, but so far in the list alone.
    EXPECT_EQ(Get<wxListCtrl>(groups, CDialogIpCamGroupManage::IDC_GROUP_LIST)->GetItemCount(), 4);
    pointer.Key(WXK_ESCAPE);
  });
  vela_test::Click(&dialog, CDialogAddIpCamera::IDC_ADD_GROUP);
  EXPECT_TRUE(ChangesSent().empty());
  EXPECT_EQ(group->GetCount(), 3u);
  EXPECT_EQ(viewer.treeFills, 0);

  // OK applies the list: the new group is created, the deleted one removed, and the new one chosen here.
  vela_test::WhenModalShown([&](wxDialog* groups) {
    auto* list = Get<wxListCtrl>(groups, CDialogIpCamGroupManage::IDC_GROUP_LIST);
    ASSERT_EQ(list->GetItemCount(), 3) << "the list starts again from the controller's groups";
    Retype(Get<wxTextCtrl>(groups, CDialogIpCamGroupManage::IDC_NEW_NAME), "Roof");
    pointer.ClickOn(groups->FindWindow(CDialogIpCamGroupManage::IDC_ADD_GROUP));
    wxRect lobby;
    // Row 1 is "Lobby", after the ungrouped entry. GetItemRect answers in the list's client
    // coordinates, so the point 8 pixels in and halfway down the row is turned into screen
    // coordinates for the pointer.
    ASSERT_TRUE(list->GetItemRect(1, lobby));
    pointer.ClickAt(list->ClientToScreen(lobby.GetPosition() + wxPoint(8, lobby.height / 2)));
    pointer.ClickOn(groups->FindWindow(CDialogIpCamGroupManage::IDC_DELETE_GROUP));
    // One group added and one deleted: 3 + 1 - 1 leaves three again, so the names are checked on
    // the controller afterwards.
    EXPECT_EQ(list->GetItemCount(), 3);
    vela_test::SaveScreenshot(groups, VELA_TEST_BINARY_DIR "/ip-camera-groups.png");
    pointer.ClickOn(groups->FindWindow(wxID_OK));
  });
  vela_test::Click(&dialog, CDialogAddIpCamera::IDC_ADD_GROUP);
  // Additions are sent before removals, and both only after OK.
  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"AddIpCamGroup", "RemoveIpCamGroup"}));
  EXPECT_EQ(GroupsOnController(), (std::vector<std::string>{vela::test::kDefaultCameraGroup, "Yard", "Roof"}));
  ASSERT_EQ(group->GetCount(), 3u);
  EXPECT_EQ(group->GetString(2), "Roof");
  EXPECT_EQ(group->GetStringSelection(), "Roof");
  // The whole list of changes costs one fill of the tree, and the round left with Esc added none.
  EXPECT_EQ(viewer.treeFills, 1);
}

// The dialog only collects the credentials; the tick box decides whether the two text boxes can be
// used and is reported through GetNeedUser.
TEST_F(CameraDialogsOnScreen, SearchCredentialsAreAskedOnlyWhenTicked) {
  S_FIND_IPCAM record{};
  // The record already holds a user name, yet the box must open empty while the tick is off.
  std::strcpy(record.UserName, "kept");
  CDialogFindIpcSet dialog(record, nullptr);
  ShowOnScreen(dialog);
  auto* tick = Get<wxCheckBox>(&dialog, CDialogFindIpcSet::IDC_NEED_USER);
  auto* user = Get<wxTextCtrl>(&dialog, CDialogFindIpcSet::IDC_USER_NAME);
  auto* password = Get<wxTextCtrl>(&dialog, CDialogFindIpcSet::IDC_PASSWORD);
  EXPECT_FALSE(tick->GetValue());
  EXPECT_FALSE(user->IsEnabled());
  EXPECT_FALSE(password->IsEnabled());
  EXPECT_EQ(user->GetValue(), "");

  pointer.ClickOn(tick);
  EXPECT_TRUE(tick->GetValue());
  EXPECT_TRUE(user->IsEnabled());
  EXPECT_TRUE(password->IsEnabled());
  Retype(user, "camadmin");
  Retype(password, "pw1");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  // The answers are read after the dialog has closed, so they must outlast its OK.
  EXPECT_EQ(dialog.GetNeedUser(), 1);
  EXPECT_EQ(dialog.GetUserName(), L"camadmin");
  EXPECT_EQ(dialog.GetPassword(), L"pw1");
  EXPECT_TRUE(sim.Requests().empty()) << "the caller searches";
}

}  // namespace
