// The camera-group dialog's logic against the simulated controller, and the
// credentials of the camera search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CamerasOnController.h"
#include "FindIpcSetLogic.h"
#include "IpCamGroupLogic.h"
#include "platform/TextCodec.h"

namespace {

// Checks that edits to the camera groups stay inside the logic object until Apply turns them into
// controller commands, and that the search credentials are checked only while they are in use. The
// group tests take the simulated controller and the recorded messages from their fixture, and
// compare the logic's own list with the commands sent and the groups the controller then holds.
// The credentials test needs no controller, just a FakeShell and a search record.
class IpCamGroupLogicTest : public CamerasOnController {};

TEST_F(IpCamGroupLogicTest, OnlyOkAppliesTheEditedList) {
  IpCamGroupLogic logic;
  // "No group" heads the list in the place of the controller's default group, which is still there
  // under its own name after Apply.
  EXPECT_EQ(logic.Init(), (std::vector<std::wstring>{L"No group", L"Lobby", L"Yard"}));

  EXPECT_TRUE(logic.AddGroup(L"Roof"));
  EXPECT_TRUE(logic.AddGroup(L"roof")) << "names compare with their letter case";
  EXPECT_FALSE(logic.AddGroup(L"Roof")) << "a name listed already";
  EXPECT_FALSE(logic.AddGroup(L""));
  logic.DeleteGroup(L"Lobby");
  EXPECT_EQ(logic.Names(), (std::vector<std::wstring>{L"No group", L"Yard", L"Roof", L"roof"}));
  EXPECT_TRUE(shell.messages.empty()) << "ignored names are ignored without a word";
  EXPECT_TRUE(ChangesSent().empty()) << "nothing is sent before OK";

  logic.Apply();
  // Only differences are sent: two names added and one removed, with no command for Yard, which
  // was there before.
  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"AddIpCamGroup", "AddIpCamGroup", "RemoveIpCamGroup"}));
  EXPECT_EQ(GroupsOnController(), (std::vector<std::string>{vela::test::kDefaultCameraGroup, "Yard", "Roof", "roof"}));

  // A second opening starts again from the controller's groups, whatever the last one left.
  sim.ClearRequests();
  IpCamGroupLogic again;
  again.Init();
  again.AddGroup(L"Cellar");
  // Opened while `again` still holds the unsent Cellar; a list shared between the objects would
  // show it here.
  IpCamGroupLogic third;
  EXPECT_EQ(third.Init(), (std::vector<std::wstring>{L"No group", L"Yard", L"Roof", L"roof"}));
  EXPECT_TRUE(ChangesSent().empty());
}

TEST_F(IpCamGroupLogicTest, NameTooLongForTheControllersRecordsIsRefusedWithAMessage) {
  IpCamGroupLogic logic;
  logic.Init();
  EXPECT_FALSE(logic.AddGroup(std::wstring(512, L'g')));
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_NE(shell.boxes[0].text.find(L"\"Group name\""), std::wstring::npos);
  EXPECT_NE(shell.boxes[0].text.find(L"511"), std::wstring::npos);
  // The field needs a byte for the closing zero, so 511 characters is the longest name and 512 the
  // first one refused.
  EXPECT_TRUE(logic.AddGroup(std::wstring(511, L'g')));
  EXPECT_EQ(logic.Names().size(), 4u);
}

TEST(FindIpcSetLogic, CredentialsShowOnlyWhenNeededAndMustFitTheSearchRecord) {
  FakeShell shell;
  S_FIND_IPCAM record{};
  std::strcpy(record.UserName, "admin");
  std::strcpy(record.Password, "pass");

  FindIpcSetLogic notNeeded(record);
  EXPECT_EQ(notNeeded.needUser, 0);
  EXPECT_EQ(notNeeded.userName, L"") << "the record's texts stay hidden while not needed";
  EXPECT_EQ(notNeeded.password, L"");
  // Ticked afterwards, the fields start empty; too long a text is refused by name.
  notNeeded.needUser = 1;
  // One more than the 63 characters that pass below.
  notNeeded.userName.assign(64, L'u');
  EXPECT_FALSE(notNeeded.Apply());
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_NE(shell.boxes[0].text.find(L"\"User name\""), std::wstring::npos);
  notNeeded.userName.assign(63, L'u');
  EXPECT_TRUE(notNeeded.Apply());
  // Unticked, the texts are not sent, so they are not checked.
  notNeeded.needUser = 0;
  notNeeded.password.assign(200, L'p');
  EXPECT_TRUE(notNeeded.Apply());

  record.IsNeedUser = 1;
  const std::wstring user = L"管理员";
  ASSERT_TRUE(SetFieldText(record.UserName, user));
  FindIpcSetLogic needed(record);
  EXPECT_EQ(needed.needUser, 1);
  // The expected text takes the same way through the ANSI code page, since a code page without
  // these characters would not give back `user` itself.
  EXPECT_EQ(needed.userName, platform::AnsiToWide(platform::WideToAnsi(user))) << "read in the ANSI code page";
  EXPECT_EQ(needed.password, L"pass");
}

}  // namespace
