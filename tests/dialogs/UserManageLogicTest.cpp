// The user dialog and the password dialog without their windows: role
// templates, the rights of a selected user, and adding, changing and deleting
// users on the simulated controller, with every refusal and the account
// "admin" that is never changed or deleted here.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "MainScreenSwitch.h"
#include "Md5Digest.h"
#include "ModifyPasswordLogic.h"
#include "UserManageLogic.h"
#include "UsersOnController.h"

using vela::test::ScriptedReply;
using vela::test::SimState;
using vela::test::SimUser;
using Right = UserManageLogic::RightBox;

namespace {

// The boxes checked.
std::set<int> Checked(const UserManageLogic& logic) {
  // The set holds just the boxes whose value is true, so a box stored as false and a box with no
  // entry compare alike, and the order of the map has no effect.
  std::set<int> boxes;
  for (const auto& [box, on] : logic.checked) {
    if (on) boxes.insert(box);
  }
  return boxes;
}

// Each test drives the logic directly: the password callback stands in for the password dialog,
// the fixture's shell answers questions and records boxes, and the simulated controller holds the
// users that the results are checked against.
class UserLogicOnController : public UsersOnController {
 protected:
  // The callback captures the fixture and reads its password when it is called, not when the logic
  // is built. A test can therefore change the password after opening and before Add. Init fills
  // the rows from the controller, so changes to the controller's users belong before this call if
  // the rows are to show them.
  UserManageLogic Opened() {
    UserManageLogic logic([this](const std::wstring& name) {
      askedFor.push_back(name);
      return password;
    });
    logic.Init();
    return logic;
  }

  std::vector<std::wstring> askedFor;
  // An empty optional plays the cancelled password dialog, which differs from an empty password
  // that was confirmed.
  std::optional<std::wstring> password = L"s3cret";
};

TEST_F(UserLogicOnController, RoleTemplatesCheckExactlyTheirRights) {
  struct Case {
    int role;
    std::set<int> checked;
    // True for role 0 alone: the box for managing users can be worked for an administrator and is
    // greyed for the other three roles.
    bool userManageEnabled;
  };
  const Case cases[] = {
      {0,
       {Right::kScreenGroup1, Right::kWebSwitch, Right::kWebControl, Right::kModalManage, Right::kScreenSetting,
        Right::kBackground, Right::kOsdText, Right::kVideoInput, Right::kUserManage},
       true},
      {1,
       {Right::kScreenGroup1, Right::kWebSwitch, Right::kWebControl, Right::kModalManage, Right::kScreenSetting,
        Right::kBackground, Right::kOsdText, Right::kVideoInput},
       false},
      {2, {Right::kScreenGroup1, Right::kWebSwitch, Right::kModalManage}, false},
      {3, {Right::kScreenGroup1, Right::kOsdText}, false},
  };
  // One object serves all 16 pairs of roles, so a box left checked by an earlier template shows up
  // as an extra member of the set. Going from 0 to 3, for example, must clear seven of the nine
  // boxes.
  UserManageLogic logic = Opened();
  // From each role to each other: nothing of the role before stays.
  for (const Case& from : cases) {
    for (const Case& to : cases) {
      logic.ApplyRoleTemplate(from.role);
      logic.ApplyRoleTemplate(to.role);
      EXPECT_EQ(Checked(logic), to.checked) << from.role << " -> " << to.role;
      EXPECT_EQ(logic.userManageEnabled, to.userManageEnabled) << to.role;
      EXPECT_EQ(logic.role, to.role);
    }
  }
}

TEST_F(UserLogicOnController, OpensOnTheControllersUsersWithTheAdministratorsRights) {
  // The switch is set through a free function, outside the logic, so it is set before opening, and
  // a second logic is opened below to see the other value.
  SetMainScreenEnabled(false);
  UserManageLogic logic = Opened();
  EXPECT_EQ(logic.RoleNames(),
            (std::vector<std::wstring>{L"Administrator", L"Operator", L"Web control", L"Subtitle control"}));
  EXPECT_EQ(logic.rows, (std::vector<std::wstring>{L"admin", L"op1", L"web"}));
  EXPECT_EQ(logic.role, 0);
  // Nine is the size of the role 0 set in the template test: screen group 1 and the eight named
  // rights.
  EXPECT_EQ(Checked(logic).size(), 9u);
  EXPECT_FALSE(logic.changeButtonsEnabled);
  EXPECT_FALSE(logic.jurisdictionEnabled);
  EXPECT_FALSE(logic.screenGroup1Enabled) << "the main screen is not enabled";

  SetMainScreenEnabled(true);
  EXPECT_TRUE(Opened().screenGroup1Enabled);
  // The setting outlives the logic objects, so it is put back to off for the tests that follow in
  // the same process.
  SetMainScreenEnabled(false);
}

TEST_F(UserLogicOnController, SelectedUserShowsItsRights) {
  UserManageLogic logic = Opened();
  // The rows come in name order: 0 is "admin", 1 is "op1" and 2 is "web".
  logic.SelectRow(1);
  EXPECT_EQ(logic.userName, L"op1");
  EXPECT_EQ(logic.role, 1);
  // The controller's "UserManage" is not shown for a role that cannot have it.
  EXPECT_EQ(Checked(logic),
            (std::set<int>{Right::kScreenGroup1, Right::kWebSwitch, Right::kBackground, Right::kVideoInput}));
  EXPECT_FALSE(logic.userManageEnabled);
  EXPECT_TRUE(logic.changeButtonsEnabled);
  EXPECT_TRUE(logic.jurisdictionEnabled) << "for a log-in as admin";

  logic.SelectRow(0);
  EXPECT_EQ(logic.userName, L"admin");
  EXPECT_EQ(Checked(logic).size(), 9u);
  EXPECT_TRUE(logic.userManageEnabled);
  EXPECT_FALSE(logic.changeButtonsEnabled);
  EXPECT_FALSE(logic.jurisdictionEnabled);

  // A row of -1 means that nothing is selected: the name box is emptied and the buttons that need
  // a user are disabled.
  logic.SelectRow(-1);
  EXPECT_TRUE(logic.userName.empty());
  EXPECT_FALSE(logic.changeButtonsEnabled);

  // The jurisdiction buttons depend on who is logged in as well as on the row: "web" can still be
  // changed by "op1", but its jurisdictions cannot. TearDown clears the login name, so it is not
  // restored here.
  TheAppState().loginName = L"op1";
  logic.SelectRow(2);
  EXPECT_EQ(logic.userName, L"web");
  EXPECT_TRUE(logic.changeButtonsEnabled);
  EXPECT_FALSE(logic.jurisdictionEnabled);

  // A user the controller no longer knows shows nothing new.
  sim.WithState([](SimState& state) { return state.users.users.erase("op1"); });
  // The row is still in the list, since the erase happened on the controller alone. Selecting it
  // cannot fetch any rights, so the name from the selection before stays and no box is shown.
  logic.SelectRow(1);
  EXPECT_EQ(logic.userName, L"web");
  EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(UserLogicOnController, AddAsksForThePasswordOfANewNameAndSendsTheRights) {
  UserManageLogic logic = Opened();
  logic.userName = L"screens";
  logic.ApplyRoleTemplate(2);
  ASSERT_TRUE(logic.Add());
  EXPECT_EQ(askedFor, std::vector<std::wstring>{L"screens"});
  const std::vector<Json::Value> sent = ArgsSentFor("AddUser");
  ASSERT_EQ(sent.size(), 1u);
  // Template 2 checks screen group 1, so the group array is 1,0,0,0. The whole object is compared,
  // so a missing member, an additional one or a right sent as 1 by mistake fails the test.
  Json::Value expected = Rights(2, 1, {{"WebSwitch", 1}, {"ModalManage", 1}});
  expected["Command"] = "AddUser";
  expected["UserName"] = "screens";
  // The password travels as the hex digest of its six characters, not as the text typed.
  expected["Password"] = CMd5Digest::HashToHex("s3cret", 6);
  EXPECT_EQ(sent[0], expected);
  EXPECT_EQ(shell.boxes, (std::vector<FakeShell::Box>{{L"Add user success!", MessageIcon::None, false}}));
  // The new row goes to the end of the dialog's list, while the controller lists by name and puts
  // "screens" between "op1" and "web".
  EXPECT_EQ(logic.rows.back(), L"screens");
  EXPECT_EQ(UsersOnSim(), (std::vector<std::string>{"admin", "op1", "screens", "web"}));
}

TEST_F(UserLogicOnController, AddRefusals) {
  struct Case {
    const char* what;
    std::wstring name;
    std::optional<std::wstring> password;
    const char* scriptedReply;  // for AddUser, or null
    std::wstring message;
    // Tells refusals found before the password is asked for from those that come after it.
    bool asked;
  };
  const Case cases[] = {
      {"no name", L"", L"pw", nullptr, L"Please input username", false},
      {"a name that exists", L"op1", L"pw", nullptr, L"This user already exists, please modify the user name!", false},
      {"password dialog cancelled", L"new", std::nullopt, nullptr, L"", true},
      {"controller refuses", L"new", L"pw", R"({"Status":"Error","Message":"Too many users"})",
       L"Add user failed!\nToo many users", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserManageLogic logic = Opened();
    // The shell and the list of names asked for are shared by all the cases, so both are emptied
    // before each one.
    shell.boxes.clear();
    askedFor.clear();
    password = c.password;
    // The scripted reply takes the place of the simulator's own handling of AddUser, so "new" is
    // not created and the user list after the loop is unchanged.
    if (c.scriptedReply) sim.Script("AddUser", ScriptedReply{.body = c.scriptedReply});
    logic.userName = c.name;
    EXPECT_FALSE(logic.Add());
    EXPECT_EQ(!askedFor.empty(), c.asked);
    if (c.message.empty()) {
      EXPECT_TRUE(shell.boxes.empty());
    } else {
      EXPECT_EQ(shell.boxes, (std::vector<FakeShell::Box>{{c.message, MessageIcon::Error, false}}));
    }
    EXPECT_EQ(logic.rows.size(), 3u);
  }
  EXPECT_EQ(UsersOnSim(), (std::vector<std::string>{"admin", "op1", "web"}));
}

TEST_F(UserLogicOnController, DeleteRemovesTheFirstRowOfTheNameTyped) {
  UserManageLogic logic = Opened();
  // The duplicate "web" is made by hand to show which row goes: rows 1 and 3 match the name,
  // Delete returns 1, and the later one stays as row 2.
  logic.rows = {L"admin", L"web", L"op1", L"web"};
  logic.SelectRow(2);
  // The name box names the user, not the row.
  logic.userName = L"web";
  shell.answers = {true};
  EXPECT_EQ(logic.Delete(), 1);
  EXPECT_EQ(logic.rows, (std::vector<std::wstring>{L"admin", L"op1", L"web"}));
  EXPECT_EQ(shell.boxes[0], (FakeShell::Box{L"Sure delete current user?", MessageIcon::Question, true}));
  EXPECT_EQ(shell.boxes[1], (FakeShell::Box{L"Delete user success!", MessageIcon::None, false}));
  EXPECT_EQ(UsersOnSim(), (std::vector<std::string>{"admin", "op1"}));
}

TEST_F(UserLogicOnController, DeleteAndModifyRefusals) {
  struct Case {
    const char* what;
    std::wstring name;
    // Used in two ways: as the answers the shell gives, and, when not empty, as the sign that the
    // question must come first among the messages.
    std::vector<bool> answers;
    const char* scriptedReply;           // for the change, or null
    std::vector<std::wstring> messages;  // after the question, when one is asked
  };
  const std::wstring admin = LoadResString(602);
  const std::wstring unknown = LoadResString(243);
  const Case deletes[] = {
      {"no name", L"", {}, nullptr, {L"Please input username"}},
      {"admin typed over another row", L"admin", {}, nullptr, {admin}},
      {"admin in capitals", L"ADMIN", {}, nullptr, {admin}},
      {"answered No", L"op1", {false}, nullptr, {}},
      {"unknown user", L"ghost", {true}, nullptr, {unknown}},
      // The model's DeleteUser tells of its failure itself; the dialog adds no second box.
      {"controller refuses", L"op1", {true}, R"({"Status":"Error","Message":"in use"})", {L"Delete user failed!"}},
  };
  for (const Case& c : deletes) {
    SCOPED_TRACE(std::string("Delete: ") + c.what);
    UserManageLogic logic = Opened();
    // Selecting a row fills the name box with "op1", so the case's own name has to be set after
    // this.
    logic.SelectRow(1);
    shell.messages.clear();
    shell.answers.assign(c.answers.begin(), c.answers.end());
    if (c.scriptedReply) sim.Script("DeleteUser", ScriptedReply{.body = c.scriptedReply});
    logic.userName = c.name;
    // Delete returns the index of the row removed, or -1 when no row is to go, whatever the cause
    // of the refusal.
    EXPECT_EQ(logic.Delete(), -1);
    std::vector<std::wstring> expected;
    // "ghost" has an answer because the unknown name is reported after the question; an empty name
    // and "admin" are refused before it.
    if (!c.answers.empty()) expected.push_back(LoadResString(242));
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(shell.messages, expected);
    EXPECT_EQ(logic.rows.size(), 3u);
  }

  const Case modifies[] = {
      {"no name", L"", {}, nullptr, {L"Please input username"}},
      {"admin typed over another row", L"admin", {}, nullptr, {admin}},
      {"answered No", L"op1", {false}, nullptr, {}},
      {"unknown user", L"ghost", {true}, nullptr, {unknown}},
      {"controller refuses",
       L"op1",
       {true},
       R"({"Status":"Error","Message":"locked"})",
       {L"Modify user failed!\nlocked"}},
  };
  for (const Case& c : modifies) {
    SCOPED_TRACE(std::string("Modify: ") + c.what);
    // No row is selected here, so Modify has just the typed name to go by.
    UserManageLogic logic = Opened();
    shell.messages.clear();
    shell.answers.assign(c.answers.begin(), c.answers.end());
    if (c.scriptedReply) sim.Script("ModifyUserRole", ScriptedReply{.body = c.scriptedReply});
    logic.userName = c.name;
    EXPECT_FALSE(logic.Modify());
    std::vector<std::wstring> expected;
    if (!c.answers.empty()) expected.push_back(LoadResString(246));
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(shell.messages, expected);
  }
  // Both loops ran against the same controller, so its record covers all eleven cases: the two
  // with a scripted error reached it with a change, and the other nine sent none.
  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"DeleteUser", "ModifyUserRole"})) << "only the refused ones";
  EXPECT_EQ(UsersOnSim(), (std::vector<std::string>{"admin", "op1", "web"}));
}

TEST_F(UserLogicOnController, ModifySendsTheRightsOfTheBoxes) {
  UserManageLogic logic = Opened();
  logic.SelectRow(2);
  // "web" starts with role 2, group 1 off, and WebSwitch and ModalManage on. The template replaces
  // all of that, and the box checked by hand next must be sent although role 3 does not include
  // it.
  logic.ApplyRoleTemplate(3);
  logic.checked[Right::kVideoInput] = true;
  shell.answers = {true};
  ASSERT_TRUE(logic.Modify());
  const std::vector<Json::Value> sent = ArgsSentFor("ModifyUserRole");
  ASSERT_EQ(sent.size(), 1u);
  Json::Value expected = Rights(3, 1, {{"OsdText", 1}, {"VideoInput", 1}});
  expected["Command"] = "ModifyUserRole";
  expected["UserName"] = "web";
  EXPECT_EQ(sent[0], expected);
  EXPECT_EQ(shell.messages.back(), L"Modify user success!");
}

TEST_F(UserLogicOnController, TheRoleColumnShowsTheRolesTheControllerHolds) {
  // A user whose rights the controller cannot give has no role to show.
  sim.Script("GetUserRole", {.body = R"({"Status":"Error","Message":"User not exist"})"});
  // Opening asks for each user's role in row order, and the scripted error answers the first
  // request, which is for "admin". The later rows get the simulator's real answers.
  UserManageLogic logic = Opened();
  auto column = [&] {
    std::vector<std::wstring> roles;
    for (int row = 0; row < static_cast<int>(logic.rows.size()); ++row) roles.push_back(logic.RoleText(row));
    return roles;
  };
  EXPECT_EQ(column(), (std::vector<std::wstring>{L"", L"Operator", L"Web control"}));
  // Selecting the row asks the controller again, and this answer fills in the role that was
  // missing.
  logic.SelectRow(0);
  EXPECT_EQ(column(), (std::vector<std::wstring>{L"Administrator", L"Operator", L"Web control"})) << "read again";

  // A role changed or a user added here shows what the controller took.
  logic.SelectRow(2);
  logic.ApplyRoleTemplate(3);
  shell.answers = {true};
  ASSERT_TRUE(logic.Modify());
  // The name typed over the selected row makes this a new user, whose role is added as row 3
  // beside the changed role of "web" in row 2.
  logic.userName = L"screens";
  logic.ApplyRoleTemplate(1);
  ASSERT_TRUE(logic.Add());
  EXPECT_EQ(column(), (std::vector<std::wstring>{L"Administrator", L"Operator", L"Subtitle control", L"Operator"}));
  // With four rows the last index is 3, so 4 is just past the end; both it and -1 give an empty
  // text instead of reading outside the list.
  EXPECT_EQ(logic.RoleText(4), L"");
  EXPECT_EQ(logic.RoleText(-1), L"");
}

TEST(ModifyPassword, NewPasswordAndConfirmationMustAgreeExactly) {
  struct Case {
    const wchar_t* newPassword;
    const wchar_t* confirmation;
    bool accepted;
  };
  // The comparison is exact: letter case and a trailing space count, and two empty entries agree
  // and are accepted.
  const Case cases[] = {
      {L"Secret1", L"Secret1", true}, {L"Secret1", L"secret1", false}, {L"", L"", true}, {L"a", L"", false},
      {L"密码", L"密码", true},       {L"pw ", L"pw", false},
  };
  for (const Case& c : cases) {
    // A new shell for each case starts with no boxes, so a refusal must leave exactly one.
    FakeShell shell;
    ModifyPasswordLogic logic(1);
    logic.newPassword = c.newPassword;
    logic.confirmPassword = c.confirmation;
    EXPECT_EQ(logic.Apply(), c.accepted) << testing::PrintToString(std::wstring(c.newPassword));
    if (!c.accepted) {
      EXPECT_EQ(
          shell.boxes,
          (std::vector<FakeShell::Box>{{L"New password and confirm password are inconsistent, please enter again!",
                                        MessageIcon::Error, false}}));
    }
  }

  // The constructor's argument decides what can be edited: 1 leaves the name and the old password
  // open, while 0, used for a new user, locks both and takes the name from PresetUserName.
  ModifyPasswordLogic asked(1);
  EXPECT_TRUE(asked.NameEditable());
  EXPECT_TRUE(asked.OldPasswordEditable());
  ModifyPasswordLogic forNewUser(0);
  forNewUser.PresetUserName(L"screens");
  EXPECT_FALSE(forNewUser.NameEditable());
  EXPECT_FALSE(forNewUser.OldPasswordEditable());
  EXPECT_EQ(forNewUser.userName, L"screens");
}

}  // namespace
