// The user dialog on the screen under Xvfb against the simulated controller:
// role templates, rows clicked with the X pointer, a user added through the
// password dialog it opens, and the account "admin" that is never deleted,
// whatever is typed into the name box.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <set>
#include <string>
#include <vector>

#include "CDialogModifyPassword.h"
#include "CDialogUserManage.h"
#include "DialogOnScreen.h"
#include "GlobalHelpers.h"
#include "Md5Digest.h"
#include "RealPointer.h"
#include "UsersOnController.h"
#include "WxTestSupport.h"
#include "resources/StringTable.h"

using vela_test::PumpUntil;
using D = CDialogUserManage;

namespace {

constexpr int kRightBoxes[] = {1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1138};

class UserDialogOnScreen : public UsersOnController {
 protected:
  static std::set<int> CheckedBoxes(wxDialog& dialog) {
    std::set<int> checked;
    for (int id : kRightBoxes) {
      if (Get<wxCheckBox>(&dialog, id)->GetValue()) checked.insert(id);
    }
    return checked;
  }
  RealPointer pointer;
};

TEST_F(UserDialogOnScreen, RolesRowsAndAUserAddedWithItsPassword) {
  CDialogUserManage dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetTitle(), "User management");
  auto* list = Get<wxListCtrl>(&dialog, D::IDC_USER_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0), "admin");
  EXPECT_EQ(list->GetItemText(1), "op1");
  EXPECT_EQ(list->GetItemText(0, 1), "Administrator") << "each row's role, as the controller holds it";
  EXPECT_EQ(list->GetItemText(1, 1), "Operator");
  EXPECT_EQ(list->GetItemText(2, 1), "Web control");
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_ROLE)->GetStringSelection(), "Administrator");
  EXPECT_FALSE(dialog.FindWindow(D::IDC_DELETE)->IsEnabled());
  EXPECT_FALSE(dialog.FindWindow(D::IDC_VIDEO_JURISDICTION)->IsEnabled());

  ChooseWithKeys(pointer, Get<wxChoice>(&dialog, D::IDC_ROLE), 2);
  EXPECT_EQ(CheckedBoxes(dialog), (std::set<int>{1123, 1127, 1129})) << "Web control";
  EXPECT_FALSE(Get<wxCheckBox>(&dialog, 1138)->IsEnabled());

  // A row clicked shows its user; "admin" cannot be changed.
  ClickItem(pointer, list, 1);
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, D::IDC_USER_NAME)->GetValue(), "op1");
  EXPECT_EQ(Get<wxChoice>(&dialog, D::IDC_ROLE)->GetStringSelection(), "Operator");
  EXPECT_EQ(CheckedBoxes(dialog), (std::set<int>{1123, 1127, 1131, 1133}));
  EXPECT_TRUE(dialog.FindWindow(D::IDC_DELETE)->IsEnabled());
  EXPECT_TRUE(dialog.FindWindow(D::IDC_MODAL_JURISDICTION)->IsEnabled());
  ClickItem(pointer, list, 0);
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, D::IDC_USER_NAME)->GetValue(), "admin");
  EXPECT_FALSE(dialog.FindWindow(D::IDC_DELETE)->IsEnabled());
  EXPECT_FALSE(dialog.FindWindow(D::IDC_MODIFY)->IsEnabled());

  // A new name and the Operator's rights; the password is asked for that name.
  Retype(pointer, Get<wxTextCtrl>(&dialog, D::IDC_USER_NAME), "screens");
  ChooseWithKeys(pointer, Get<wxChoice>(&dialog, D::IDC_ROLE), 1);
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/user-management.png");
  EXPECT_TRUE(ShowsText(list));
  vela_test::WhenModalShown([&](wxDialog* password) {
    EXPECT_EQ(password->GetId(), CDialogModifyPassword::IDD);
    auto* name = Get<wxTextCtrl>(password, CDialogModifyPassword::IDC_USER_NAME);
    EXPECT_EQ(name->GetValue(), "screens");
    EXPECT_FALSE(name->IsEnabled());
    EXPECT_FALSE(password->FindWindow(CDialogModifyPassword::IDC_OLD_PASSWORD)->IsEnabled());
    // Entries that differ in letter case are refused, and the dialog stays.
    Retype(pointer, Get<wxTextCtrl>(password, CDialogModifyPassword::IDC_NEW_PASSWORD), "Secret1");
    Retype(pointer, Get<wxTextCtrl>(password, CDialogModifyPassword::IDC_CONFIRM_PASSWORD), "secret1");
    pointer.ClickOn(password->FindWindow(wxID_OK));
    EXPECT_TRUE(password->IsModal());
    vela_test::SaveScreenshot(password, VELA_TEST_BINARY_DIR "/modify-password.png");
    Retype(pointer, Get<wxTextCtrl>(password, CDialogModifyPassword::IDC_CONFIRM_PASSWORD), "Secret1");
    pointer.ClickOn(password->FindWindow(wxID_OK));
  });
  vela_test::Click(&dialog, D::IDC_ADD);
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{LoadResString(255), L"Add user success!"}));
  const std::vector<Json::Value> sent = ArgsSentFor("AddUser");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["UserName"], "screens");
  EXPECT_EQ(sent[0]["Password"], CMd5Digest::HashToHex("Secret1", 7));
  EXPECT_EQ(sent[0]["Role"], 1);
  EXPECT_EQ(sent[0]["UserManage"], 0);
  EXPECT_EQ(sent[0]["ModalManage"], 1);
  ASSERT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(list->GetItemText(3), "screens");
}

// Each role's name and the column's header are drawn whole, not cut short with
// an ellipsis, in both languages: the list draws a text 4 pixels in from each
// side of its column, the header 5.
TEST_F(UserDialogOnScreen, EveryRoleAndTheHeaderFitTheRoleColumnInBothLanguages) {
  // A user of each role: the longest English name is the subtitle controller's.
  sim.WithState([](vela::test::SimState& state) {
    vela::test::SimUser captions;
    captions.rights = Rights(3, 1, {{"OsdText", 1}});
    state.users.users["captions"] = captions;
    return 0;
  });
  const resources::Language before = resources::InterfaceLanguage();
  const struct {
    resources::Language language;
    const char* screenshot;
  } cases[] = {{resources::Language::English, "/user-roles-english.png"},
               {resources::Language::Chinese, "/user-roles-chinese.png"}};
  for (const auto& c : cases) {
    resources::SetInterfaceLanguage(c.language);
    CDialogUserManage dialog(nullptr);
    ShowOnScreen(dialog);
    auto* list = Get<wxListCtrl>(&dialog, D::IDC_USER_LIST);
    ASSERT_EQ(list->GetItemCount(), 4);
    const int width = list->GetColumnWidth(1);
    std::set<std::wstring> roles;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      const wxString role = list->GetItemText(row, 1);
      roles.insert(role.ToStdWstring());
      EXPECT_LE(list->GetTextExtent(role).x + 8, width) << role << " is cut";
    }
    EXPECT_EQ(roles.size(), 4u) << "every role shown";
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(1, header));
    EXPECT_EQ(header.GetText(), wxString(LoadResString(235)));
    EXPECT_LE(list->GetTextExtent(header.GetText()).x + 10, width) << "the header is cut";
    vela_test::SaveScreenshot(&dialog, std::string(VELA_TEST_BINARY_DIR) + c.screenshot);
  }
  resources::SetInterfaceLanguage(before);
}

TEST_F(UserDialogOnScreen, ExistingNamesAndAdminAreRefusedBeforeAnythingIsAskedOrSent) {
  CDialogUserManage dialog(nullptr);
  ShowOnScreen(dialog);
  auto* list = Get<wxListCtrl>(&dialog, D::IDC_USER_LIST);
  auto* name = Get<wxTextCtrl>(&dialog, D::IDC_USER_NAME);

  // A password dialog that should not come is ended and counted.
  int passwordDialogs = 0;
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* modal = dynamic_cast<wxDialog*>(window);
      if (modal && modal->IsModal()) {
        ++passwordDialogs;
        modal->EndModal(wxID_CANCEL);
      }
    }
  });
  guard.Start(50);

  Retype(pointer, name, "op1");
  pointer.ClickOn(dialog.FindWindow(D::IDC_ADD));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"This user already exists, please modify the user name!"});
  EXPECT_EQ(passwordDialogs, 0);

  // "admin" typed over another row: no question, no request.
  shell.messages.clear();
  ClickItem(pointer, list, 1);
  ASSERT_TRUE(dialog.FindWindow(D::IDC_DELETE)->IsEnabled());
  Retype(pointer, name, "admin");
  pointer.ClickOn(dialog.FindWindow(D::IDC_DELETE));
  pointer.ClickOn(dialog.FindWindow(D::IDC_MODIFY));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>(2, LoadResString(602)));
  EXPECT_TRUE(ChangesSent().empty());

  // The row's own name: the rights are changed, then the user deleted and its row removed.
  shell.messages.clear();
  Retype(pointer, name, "op1");
  shell.answers = {true, true};
  pointer.ClickOn(dialog.FindWindow(D::IDC_MODIFY));
  pointer.ClickOn(dialog.FindWindow(D::IDC_DELETE));
  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"ModifyUserRole", "DeleteUser"}));
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{LoadResString(246), L"Modify user success!", LoadResString(242),
                                                       L"Delete user success!"}));
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1), "web");
  EXPECT_EQ(passwordDialogs, 0);
  guard.Stop();
}

}  // namespace
