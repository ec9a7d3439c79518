// The user-account calls of the user-management and password dialogs against
// the simulated controller. The ANSI code page is the environment's; ctest runs
// these tests under UTF-8 and again under CP936.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "Md5Digest.h"
#include "UserAccounts.h"
#include "platform/TextCodec.h"
#include "resources/StringTable.h"

using namespace vela::test;

namespace {

// The digest is taken over the bytes as given. The literals passed in are UTF-8, so the expected
// value is the same under either ANSI code page.
std::string Md5Of(const std::string& text) {
  return CMd5Digest::HashToHex(text.data(), static_cast<std::uint32_t>(text.size()));
}

// Value initialization zeroes the rights not named here; the later check that UserManage reads
// back as 0 relies on that.
S_USER_ROLE Rights(int role) {
  S_USER_ROLE rights{};
  rights.Role = role;
  rights.ScreenGroup[0] = 1;
  rights.ModalManage = 1;
  rights.OsdText = 1;
  return rights;
}

// A text of `bytes` bytes in the ANSI code page, as many Chinese characters as fit and the rest ASCII.
std::wstring TextOfAnsiBytes(std::size_t bytes) {
  // Worked under CP936, two bytes a character: 512 gives 256 characters and no filler, 511 gives
  // 255 characters and one "a". Under UTF-8, three bytes each, 512 gives 170 characters and two
  // "a".
  const std::size_t perCharacter = platform::WideToAnsi(L"中").size();
  std::wstring text(bytes / perCharacter, L'中');
  text.append(bytes - platform::WideToAnsi(text).size(), L'a');
  return text;
}

class UserAccounts : public ModelOnController {
 protected:
  std::vector<std::string> ControllerUsers() {
    // The names are copied out inside WithState, so the result does not refer to the simulator's
    // state afterwards. They are UTF-8, unlike the wide names the account calls take.
    return sim.WithState([](SimState& state) {
      std::vector<std::string> names;
      for (const auto& [name, user] : state.users.users) names.push_back(name);
      return names;
    });
  }
};

// One account goes through its whole life, and each step builds on the one before: the role read
// back last, 3, is what the failed query at the end must leave in place.
TEST_F(UserAccounts, AUserIsAddedChangedListedAndDeleted) {
  const std::wstring name = L"操作员甲";
  const std::string nameUtf8 = platform::WideToUtf8(name);
  ASSERT_EQ(AddUser(name, L"密码1", Rights(1)), 1);
  EXPECT_EQ(ControllerUsers(), (std::vector<std::string>{"admin", nameUtf8}));
  // Matching the digest of the UTF-8 bytes shows that the password reaches the controller in UTF-8
  // even when the ANSI code page is CP936.
  EXPECT_EQ(sim.WithState([&](SimState& state) { return state.users.users[nameUtf8].passwordMd5; }), Md5Of("密码1"));

  S_USER_ROLE read{};
  ASSERT_EQ(GetUserRole(name, &read), 1);
  EXPECT_EQ(read.Role, 1);
  EXPECT_EQ(read.ScreenGroup[0], 1);
  EXPECT_EQ(read.OsdText, 1);
  EXPECT_EQ(read.UserManage, 0);

  ASSERT_EQ(ModifyUserRole(name, Rights(3)), 1);
  ASSERT_EQ(GetUserRole(name, &read), 1);
  EXPECT_EQ(read.Role, 3);

  // Drops the earlier requests so that the count below covers this password change alone.
  sim.ClearRequests();
  ASSERT_EQ(ModifyPassword(name, L"密码1", L"新密码"), 1);
  const std::vector<Json::Value> sent = ArgsSentFor("ModifyPwd");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["UserName"].asString(), nameUtf8);
  EXPECT_EQ(sent[0]["OldPassword"].asString(), "密码1") << "sent as typed, not hashed";
  EXPECT_EQ(sent[0]["NewPassword"].asString(), "新密码");
  EXPECT_EQ(ModifyPassword(name, L"密码1", L"again"), 0) << "the old password is no longer right";

  std::vector<std::wstring> users{L"kept"};
  ASSERT_EQ(LoadUsers(users), 1);
  EXPECT_EQ(users, (std::vector<std::wstring>{L"kept", L"admin", name})) << "appended in the controller's order";

  EXPECT_EQ(DeleteUser(name), 1);
  // This also covers the refused password change above: it returned 0 without a message.
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(ControllerUsers(), std::vector<std::string>{"admin"});
  EXPECT_EQ(GetUserRole(name, &read), 0);
  EXPECT_EQ(read.Role, 3) << "a failed query leaves the record alone";

  EXPECT_EQ(DeleteUser(name), 0);
  // The list holds exactly one text, so the failed GetUserRole before it was silent as well; of
  // these calls, DeleteUser reports its own failure.
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(189)});
}

TEST_F(UserAccounts, LoadUsersAppendsOnlyWhatTheControllerListed) {
  // An empty list is a success that appends nothing, which callers can tell from a failure only by
  // the return value.
  sim.WithState([](SimState& state) { return state.users.users.clear(); });
  std::vector<std::wstring> users{L"kept"};
  EXPECT_EQ(LoadUsers(users), 1);
  EXPECT_EQ(users, std::vector<std::wstring>{L"kept"});

  // Three ways to fail: an HTTP error, a well-formed reply whose status is an error, and a body
  // that is not complete JSON. Each must return 0 and leave the caller's vector as it was.
  for (const ScriptedReply& failure : {ScriptedReply{500}, ScriptedReply{200, R"({"Status":"Error","Message":"No"})"},
                                       ScriptedReply{200, "{"}}) {
    sim.Script("GetAllUsers", failure);
    EXPECT_EQ(LoadUsers(users), 0);
    EXPECT_EQ(users, std::vector<std::wstring>{L"kept"});
  }
}

TEST_F(UserAccounts, TextsTooLongForTheLibraryAreNotSent) {
  // 512 bytes in the ANSI code page leave no room for the NUL (under CP936: 256 Chinese characters).
  const std::vector<std::wstring> tooLong = {std::wstring(512, L'a'), TextOfAnsiBytes(512)};
  const std::wstring fits = TextOfAnsiBytes(511);
  // Confirms that the mixed text sits exactly on the limit. Under CP936 it has only 256
  // characters, so a check that counted characters instead of bytes would let it through.
  ASSERT_EQ(platform::WideToAnsi(tooLong[1]).size(), 512u);

  struct Call {
    const char* what;
    std::function<int(const std::wstring&)> call;
  };
  S_USER_ROLE read{};
  // Each entry puts the long text in one argument and keeps the others short, so a refusal can be
  // traced to that argument.
  const Call calls[] = {
      {"AddUser name", [](const std::wstring& t) { return AddUser(t, L"pw", Rights(1)); }},
      {"AddUser password", [](const std::wstring& t) { return AddUser(L"someone", t, Rights(1)); }},
      {"ModifyPassword name", [](const std::wstring& t) { return ModifyPassword(t, L"admin", L"new"); }},
      {"ModifyPassword old", [](const std::wstring& t) { return ModifyPassword(L"admin", t, L"new"); }},
      {"ModifyPassword new", [](const std::wstring& t) { return ModifyPassword(L"admin", L"admin", t); }},
      {"ModifyUserRole", [](const std::wstring& t) { return ModifyUserRole(t, Rights(1)); }},
      {"GetUserRole", [&](const std::wstring& t) { return GetUserRole(t, &read); }},
      {"DeleteUser", [](const std::wstring& t) { return DeleteUser(t); }},
  };
  for (const std::wstring& text : tooLong) {
    for (const Call& c : calls) {
      SCOPED_TRACE(c.what);
      sim.ClearRequests();
      shell.messages.clear();
      EXPECT_EQ(c.call(text), 0);
      // The return value alone proves little, since a controller that refused the call would also
      // give 0; the empty request list shows the text was stopped before sending.
      EXPECT_TRUE(sim.Requests().empty());
      EXPECT_EQ(shell.messages.size(), std::string(c.what) == "DeleteUser" ? 1u : 0u);
    }
  }

  // One byte less goes through whole.
  ASSERT_EQ(AddUser(fits, fits, Rights(2)), 1);
  // The limit counts ANSI bytes, not the UTF-8 that is sent: under CP936 this name is 255
  // characters and one "a", 511 bytes there but 766 in UTF-8, and it must arrive uncut.
  EXPECT_EQ(ControllerUsers().back(), platform::WideToUtf8(fits));
  EXPECT_EQ(ModifyPassword(fits, fits, fits), 1);
  EXPECT_EQ(GetUserRole(fits, &read), 1);
  EXPECT_EQ(read.Role, 2);
  EXPECT_EQ(DeleteUser(fits), 1);
}

TEST(UserRoleNames, EachRoleCodeInBothLanguages) {
  // The language is process-wide, so it is put back at the end. The loop uses EXPECT, which does
  // not leave the test on a failure, so the restoring line is still reached.
  const resources::Language before = resources::InterfaceLanguage();
  struct Case {
    int role;
    const wchar_t* english;
    const wchar_t* chinese;
  };
  // Codes 0 to 3 have names; the values just outside, 4 and -1, must give an empty text in both
  // languages.
  const Case cases[] = {{0, L"Administrator", L"管理员"}, {1, L"Operator", L"操作员"},   {2, L"Web control", L"Web切换"},
                        {3, L"Subtitle control", L"字幕调度"}, {4, L"", L""}, {-1, L"", L""}};
  for (const Case& c : cases) {
    resources::SetInterfaceLanguage(resources::Language::English);
    EXPECT_EQ(GetUserRoleName(c.role), c.english) << c.role;
    resources::SetInterfaceLanguage(resources::Language::Chinese);
    EXPECT_EQ(GetUserRoleName(c.role), c.chinese) << c.role;
  }
  resources::SetInterfaceLanguage(before);
}

}  // namespace
