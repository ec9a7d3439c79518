/*
 * Runs the model's service functions against a fake shell and checks what reaches it: message
 * boxes, posted notices, wait cursor depth and profile values. The fixture resets the global
 * application state and the interface language before each test, then the test calls the model and
 * reads what the fake collected. One test has no fixture, so it sees how the same calls behave
 * with no shell installed. The last test needs neither and checks how a pane target is packed into
 * one number and unpacked again.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "AppState.h"
#include "FakeShell.h"
#include "GlobalHelpers.h"
#include "MainFrameNotify.h"
#include "ShellServices.h"
#include "platform/TextCodec.h"
#include "resources/StringTable.h"

namespace {

class ModelServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is global to the process, so without this reset a connection flag or rights set by
    // one test would leak into the next.
    TheAppState() = AppState{};
    resources::SetInterfaceLanguage(resources::Language::English);
  }
  // Built anew for each test, so the counts of messages and notices below start from zero.
  FakeShell shell;
};

TEST_F(ModelServices, DeviceModeOfTheLoginDecidesTheFtpFlag) {
  struct Case {
    int deviceMode;
    int ftp;
  };
  AppState& state = TheAppState();
  // Modes 4 and 2 set the flag; the others, negative and out of sequence included, clear it. One
  // state object serves every case, so a flag left at 1 by an earlier case would show.
  for (const Case& c : {Case{4, 1}, Case{1, 0}, Case{2, 1}, Case{0, 0}, Case{3, 0}, Case{5, 0}, Case{-2, 0}}) {
    S_USER_ROLE rights{};
    rights.DeviceMode = c.deviceMode;
    // A marker that shows the rest of the rights is taken over along with the mode.
    rights.ScreenGroup[0] = 1;
    state.TakeLoginRights(rights);
    EXPECT_EQ(state.FTP_TRANSFER_FLAG, c.ftp) << c.deviceMode;
    EXPECT_EQ(state.userRole.ScreenGroup[0], 1);
  }
}

TEST_F(ModelServices, WithoutAConnectionTheUserIsToldToLogInAgain) {
  EXPECT_FALSE(RequireConnection());
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0], L"Disconnect from the server, please log in again!");

  // Switching between two calls shows that the text is looked up at each call, not kept from the
  // first.
  resources::SetInterfaceLanguage(resources::Language::Chinese);
  EXPECT_FALSE(RequireConnection());
  EXPECT_EQ(shell.messages.back(), LoadResString(503));
  EXPECT_NE(shell.messages.back(), shell.messages.front());

  TheAppState().ConnectedFlag = 1;
  EXPECT_TRUE(RequireConnection());
  // Still the two messages from before: a check that succeeds shows nothing.
  EXPECT_EQ(shell.messages.size(), 2u);
  EXPECT_TRUE(shell.notices.empty());
}

TEST_F(ModelServices, ErrorLogLinesArePostedWithTheirTimeStamp) {
  PostErrorLogLine(L"C:/x.jpg上传失败！");
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_LOG_ERROR);
  ASSERT_TRUE(std::holds_alternative<std::wstring>(shell.notices[0].payload));
  const std::wstring& line = std::get<std::wstring>(shell.notices[0].payload);
  // "[hh:mm:ss:mmm] " and the message.
  int hour = -1, minute = -1, second = -1, milli = -1, consumed = 0;
  // %n is not counted in the result, so four numbers give 4. The prefix is 1 + 2 + 1 + 2 + 1 + 2 +
  // 1 + 3 + 2 = 15 characters; %2d would also accept one digit, so the length is what proves the
  // padding.
  ASSERT_EQ(std::swscanf(line.c_str(), L"[%2d:%2d:%2d:%3d] %n", &hour, &minute, &second, &milli, &consumed), 4)
      << platform::WideToUtf8(line);
  EXPECT_EQ(consumed, 15) << "two digits for hour, minute and second, three for the millisecond";
  EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 61 && milli >= 0);
  EXPECT_EQ(line.substr(15), L"C:/x.jpg上传失败！");
  EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ModelServices, WaitCursorsPairUp) {
  {
    WaitCursor outer;
    WaitCursor inner;
    EXPECT_EQ(shell.waitDepth, 2);
  }
  EXPECT_EQ(shell.waitDepth, 0);
  EXPECT_EQ(shell.waitCursorsShown, 2);
}

TEST_F(ModelServices, LanguageComesFromTheProgramSettings) {
  EXPECT_EQ(ProfileLanguage(), 0);
  shell.WriteProfileInt(L"Language", 1);
  EXPECT_EQ(ProfileLanguage(), 1);
}

// A plain TEST under its own suite name, because the fixture would bring a FakeShell and
// googletest refuses to mix TEST and TEST_F in one suite.
TEST(ModelServicesWithoutShell, QuietUntilTheProgramInstallsItsServices) {
  // Nothing to show or post to yet: both are dropped, settings read as their defaults,
  // and a question nobody can see is answered No, so nothing is replaced unasked.
  TheAppState() = AppState{};
  EXPECT_FALSE(RequireConnection());
  PostErrorLogLine(L"lost");
  Shell().ShowMessageBox(L"lost", MessageIcon::Error);
  EXPECT_FALSE(Shell().AskYesNo(L"Replace it?", MessageIcon::Question));
  EXPECT_EQ(Shell().GetProfileInt(L"Language", 7), 7);
  EXPECT_EQ(Shell().GetProfileString(L"HostIp", L"none"), L"none");
  EXPECT_FALSE(Shell().WriteProfileString(L"Mac", L"1_2_3_4_5_6"));
}

}  // namespace

TEST(MainFrameNotices, PackedPaneTargets) {
  EXPECT_EQ(UnpackPaneTarget(PackPaneTarget(0, 2, 7)), (PaneTarget{0, 2, 7}));
  EXPECT_EQ(UnpackPaneTarget(PackPaneTarget(-1, 3, 0xFFFF)), (PaneTarget{-1, 3, 0xFFFF}));
  // The group is the top byte taken as signed.
  EXPECT_EQ(UnpackPaneTarget(0xFF000005).group, -1);
  // The bytes split as 0x7F = 127, 0x03 = 3 and the low sixteen bits 0x0001 = 1.
  EXPECT_EQ(UnpackPaneTarget(0x7F030001), (PaneTarget{127, 3, 1}));
}
