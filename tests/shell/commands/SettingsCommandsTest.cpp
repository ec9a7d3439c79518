// Screen settings and password: the right checked before the dialog, the
// frame brought in line after it, and a password change that keeps the
// stored and remembered passwords true.
#include <gtest/gtest.h>

#include "CommandsOnController.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using namespace frame_ids;

namespace {

class SettingsCommands : public CommandsOnController {
 protected:
  // The base's set-up runs first, so these values are the ones in force when a test starts. The
  // password here must match the one the simulated controller holds, or the accepted changes below
  // would be refused.
  void SetUp() override {
    CommandsOnController::SetUp();
    TheAppState().loginName = L"admin";
    TheAppState().password = L"admin";
  }
};

TEST_F(SettingsCommands, WithoutTheRightNoDialogOpens) {
  TheAppState().userRole.ScreenSetting = 0;
  // Had the dialog opened, it would have reported changed settings, and the frame would have been
  // brought in line. The empty list of opened views shows that the command stopped at the right.
  frame.screenSettingsChanged = true;
  Command(ID_SETTING_SCREEN);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"No operation permissions!"});
  EXPECT_EQ(frame.screenSettingsDialogs, 0);
  EXPECT_TRUE(frame.opened.empty());
}

// Changed settings make the old window positions meaningless, so the drawing is emptied, laid out
// again and the modals of the group are read anew. The main screen is still enabled, so its view
// is opened and not closed.
TEST_F(SettingsCommands, ChangedSettingsClearTheWindowsAndReloadTheModals) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  frame.screenSettingsChanged = true;
  commands().ScreenSettings();
  EXPECT_EQ(frame.screenSettingsDialogs, 1);
  EXPECT_TRUE(WindowShapes().empty());
  EXPECT_EQ(frame.view.relayouts, 1);
  EXPECT_EQ(frame.modalsReloaded, std::vector<int>{0});
  EXPECT_EQ(frame.activeGroup, 0);
  EXPECT_EQ(frame.opened, std::vector<int>{0});
  EXPECT_TRUE(frame.closed.empty());
}

TEST_F(SettingsCommands, UnchangedOrCancelledSettingsKeepTheWall) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 500, 500});
  // False is a dialog closed with OK but without a change, and nullopt a cancelled one. The first
  // still opens the view, the second does not, which is why the count stays at 1 after both.
  frame.screenSettingsChanged = false;
  commands().ScreenSettings();
  EXPECT_EQ(frame.opened, std::vector<int>{0}) << "the view is opened or activated all the same";
  frame.screenSettingsChanged = std::nullopt;
  commands().ScreenSettings();
  EXPECT_EQ(frame.opened.size(), 1u);
  EXPECT_EQ(WindowShapes().size(), 1u);
  EXPECT_TRUE(frame.modalsReloaded.empty());
}

TEST_F(SettingsCommands, DisablingTheMainScreenClosesTheView) {
  frame.screenSettingsChanged = true;
  // Runs while the dialog is shown and plays the operator's part: the main screen of the group is
  // disabled on the controller, and the wall is then loaded again. ScreenSettings thus finds the
  // new state when the dialog returns.
  frame.onScreenSettings = [this] {
    sim.WithState([](SimState& state) {
      state.Part<SimScreenGroups>().settings[1]["Enable"][0] = 0;
      return 0;
    });
    LoadWall();
  };
  commands().ScreenSettings();
  EXPECT_EQ(frame.closed, std::vector<int>{0});
  EXPECT_TRUE(frame.opened.empty());
  EXPECT_TRUE(frame.modalsReloaded.empty());
}

// The old password is compared with the one kept from the log-in before anything goes out, so a
// wrong guess costs no request.
TEST_F(SettingsCommands, AWrongOldPasswordSendsNothing) {
  frame.password = PasswordChoice{L"guess", L"new"};
  Command(ID_SETTING_PASSWORD);
  EXPECT_EQ(frame.passwordDialogs, std::vector<std::wstring>{L"admin"});
  EXPECT_EQ(shell.boxes, (std::vector<FakeShell::Box>{{L"Old password error!", MessageIcon::Error, false}}));
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(TheAppState().password, L"admin");
}

TEST_F(SettingsCommands, AChangedPasswordIsStoredAndRememberedForThisUserOnly) {
  struct Case {
    const char* what;
    const wchar_t* rememberedUser;
    int remember;
    bool updated;
  };
  // The stored password follows the change when it is remembered and belongs to the user logged
  // in. Either condition alone is not enough.
  const Case cases[] = {
      {"remembered for this user", L"admin", 1, true},
      {"remembered for another user", L"guest", 1, false},
      {"not remembered", L"admin", 0, false},
  };
  // The simulator keeps its password from case to case, so each change starts from the last one:
  // admin to second, second to admin, then admin to second again.
  std::wstring current = L"admin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.ClearRequests();
    shell.settings[L"LoginName"] = c.rememberedUser;
    shell.settings[L"RememberPassword"] = std::to_wstring(c.remember);
    // A value that is none of the passwords used here, so an unwanted overwrite is seen at once.
    shell.settings[L"Password"] = L"guest's";
    const std::wstring next = current == L"admin" ? L"second" : L"admin";
    frame.password = PasswordChoice{current, next};
    commands().ModifyPassword();
    const std::vector<Json::Value> sent = ArgsSentFor("ModifyPwd");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["UserName"], "admin");
    EXPECT_EQ(sent[0]["OldPassword"], platform::WideToUtf8(current));
    EXPECT_EQ(sent[0]["NewPassword"], platform::WideToUtf8(next));
    EXPECT_EQ(TheAppState().password, next);
    EXPECT_EQ(shell.settings[L"Password"], c.updated ? next : L"guest's");
    current = next;
  }
  EXPECT_TRUE(shell.messages.empty());
}

TEST_F(SettingsCommands, ARefusedChangeKeepsThePasswordAndSaysWhy) {
  // The old password given below is right, so the change passes the local check and is refused by
  // the controller itself. The new password must then not be taken over here, or later requests
  // would use one the controller does not know.
  sim.Script("ModifyPwd", {.body = ControllerSim::RenderReply(ControllerSim::Fail("Password too short"))});
  frame.password = PasswordChoice{L"admin", L"x"};
  commands().ModifyPassword();
  EXPECT_EQ(sim.RequestsFor("ModifyPwd").size(), 1u);
  EXPECT_EQ(TheAppState().password, L"admin");
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Password too short"});
}

}  // namespace
