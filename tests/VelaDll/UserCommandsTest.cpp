// Log-in, users and rights against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ControllerFixture.h"
#include "Md5Digest.h"

using namespace vela::test;

namespace {

// The same three characters in two encodings: nine UTF-8 bytes, as request bodies and URLs carry
// them, and six CP936 bytes, as the API takes and returns them.
const char kChineseNameUtf8[] = "\xE6\x93\x8D\xE4\xBD\x9C\xE5\x91\x98";  // 操作员
const char kChineseNameCp936[] = "\xB2\xD9\xD7\xF7\xD4\xB1";

// Zeroing the record first means fields not set here, such as UserManage or VideoInput, go out as
// 0, and so do the slots after the last given group: {0, 1} yields 0, 1, 0, 0. Nothing is
// bounds-checked, so callers must keep the groups and the video list within their fields.
S_USER_ROLE Rights(int role, std::initializer_list<int> groups, int videoAuth, const char* videoList) {
  S_USER_ROLE rights;
  std::memset(&rights, 0, sizeof rights);
  rights.Role = role;
  int i = 0;
  for (int group : groups) rights.ScreenGroup[i++] = group;
  rights.WebSwitch = 1;
  rights.ModalManage = 1;
  rights.OsdText = 1;
  rights.VideoAuth = videoAuth;
  std::strcpy(rights.VideoList, videoList);
  rights.DeviceMode = 77;  // never sent
  return rights;
}

// The names are copied into the set before the library's list is released, and the set makes
// comparisons independent of the order in which users come back. Starting count at -1 keeps the
// loop from running if the call fails without writing it.
std::set<std::string> AllUsers() {
  char(*list)[512] = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllUsers(&list, &count), 1);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) names.insert(list[i]);
  Vela_FreeUsersList(list);
  return names;
}

}  // namespace

class UserCommands : public ControllerTest {};

TEST_F(UserCommands, AccountLifeFromLogInToDisconnect) {
  // The code page must be set before any name is passed, because the CP936 bytes are converted to
  // UTF-8 according to it.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  // The value 4 differs from the 77 that Rights puts in, so reading 4 back later shows that it
  // came from the controller.
  sim.WithState([](SimState& state) { state.users.deviceMode = 4; });

  S_USER_ROLE role;
  // The fill makes a field the log-in leaves unwritten show up as garbage, so the zeros expected
  // below prove that the record was really cleared.
  std::memset(&role, 0xAB, sizeof role);
  ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1) << LastError();
  EXPECT_EQ(vela::transport::SessionId(), "sid-1");
  EXPECT_EQ(role.Role, 0) << "the log-in does not read the role";
  EXPECT_EQ(role.ScreenGroup[3], 1);
  EXPECT_EQ(role.UserManage, 1);
  EXPECT_EQ(role.DeviceMode, 4);
  EXPECT_EQ(role.VideoList[0], '\0');
  ASSERT_EQ(Vela_KeepAlive(), 1);

  // A user with a Chinese name, limited to two videos.
  ASSERT_EQ(Vela_AddUser(kChineseNameCp936, "pw1", Rights(2, {1, 0, 1, 0}, 1, "1,2")), 1) << LastError();
  RecordedRequest add = OnlyRequestFor("AddUser");
  // The whole text is compared, so key order, tabs and the final newline count too. The password
  // appears only as its MD5 hex digest, the name is UTF-8, and DeviceMode is absent although
  // Rights set it.
  EXPECT_EQ(add.body,
            "{\n\t\"Background\" : 0,\n\t\"Command\" : \"AddUser\",\n\t\"ModalManage\" : 1,\n\t\"OsdText\" : 1,\n"
            "\t\"Password\" : \"" + CMd5Digest::HashToHex("pw1", 3) + "\",\n\t\"Role\" : 2,\n"
            "\t\"ScreenGroup\" : \n\t[\n\t\t1,\n\t\t0,\n\t\t1,\n\t\t0\n\t],\n\t\"ScreenSetting\" : 0,\n"
            "\t\"UserManage\" : 0,\n\t\"UserName\" : \"" + std::string(kChineseNameUtf8) + "\",\n"
            "\t\"VideoAuth\" : 1,\n\t\"VideoInput\" : 0,\n\t\"VideoList\" : \"1,2\",\n\t\"WebControl\" : 0,\n"
            "\t\"WebSwitch\" : 1\n}\n");
  EXPECT_EQ(AllUsers(), (std::set<std::string>{"admin", kChineseNameCp936}));

  // Changing the rights; without video limits no "VideoList" is sent at all.
  ASSERT_EQ(Vela_ModifyUserRole(kChineseNameCp936, Rights(3, {0, 1}, 0, "ignored")), 1) << LastError();
  RecordedRequest modify = OnlyRequestFor("ModifyUserRole");
  EXPECT_EQ(modify.body.find("VideoList"), std::string::npos);
  EXPECT_EQ(modify.body.find("Password"), std::string::npos);
  EXPECT_EQ(modify.body.find("DeviceMode"), std::string::npos);

  S_USER_ROLE read;
  ASSERT_EQ(Vela_GetUserRole(kChineseNameCp936, &read), 1) << LastError();
  // Each UTF-8 byte of the name is escaped separately, so E6 93 8D becomes %E6%93%8D.
  EXPECT_EQ(OnlyRequestFor("GetUserRole").target, "/index2.html?Command=GetUserRole&UserName=%E6%93%8D%E4%BD%9C%E5%91%98");
  EXPECT_EQ(read.Role, 3);
  EXPECT_EQ(read.ScreenGroup[1], 1);
  EXPECT_EQ(read.WebSwitch, 1);
  EXPECT_EQ(read.DeviceMode, 4);

  // Passwords travel in clear for a change, as a digest for a log-in.
  EXPECT_EQ(Vela_ModifyPwd(kChineseNameCp936, "wrong", "pw2"), 0);
  EXPECT_EQ(LastError(), "Old password error");
  ASSERT_EQ(Vela_ModifyPwd(kChineseNameCp936, "pw1", "pw2"), 1);
  // Taking the last recorded request skips the rejected attempt with the wrong old password.
  EXPECT_NE(sim.RequestsFor("ModifyPwd").back().body.find("\"NewPassword\" : \"pw2\""), std::string::npos);

  ASSERT_EQ(Vela_DeleteUser(kChineseNameCp936), 1);
  EXPECT_EQ(Vela_DeleteUser(kChineseNameCp936), 0);
  EXPECT_EQ(LastError(), "User not exist");
  EXPECT_EQ(AllUsers(), (std::set<std::string>{"admin"}));

  ASSERT_EQ(Vela_LogOut("admin"), 1);
  EXPECT_EQ(Vela_KeepAlive(), 0) << "the simulator ended the session";
  EXPECT_EQ(Vela_DisConnect(), 1);
  EXPECT_EQ(Vela_DisConnect(), 1);
  // The second disconnect also reports success, but only one request may have reached the
  // controller.
  EXPECT_EQ(sim.RequestsFor("Disconnect").size(), 1u);
}

TEST_F(UserCommands, FailedLogInKeepsTheRecordAndTheSession) {
  LogInAsAdmin();
  S_USER_ROLE role;
  std::memset(&role, 0x5A, sizeof role);
  EXPECT_EQ(Vela_LogIn("admin", "wrong", &role), 0);
  EXPECT_EQ(LastError(), "User name or password error");
  // Four untouched 0x5A bytes read as this integer, so the failed call wrote nothing to Role.
  EXPECT_EQ(role.Role, 0x5A5A5A5A);
  EXPECT_EQ(vela::transport::SessionId(), "sid-1");
  EXPECT_EQ(Vela_KeepAlive(), 1);
}

TEST_F(UserCommands, EmptyPasswordIsSentAsTheDigestOfNothing) {
  sim.WithState([](SimState& state) { state.users.users["guest"].passwordMd5 = "d47674ac2c7e54972b55dccb0338e717"; });
  S_USER_ROLE role;
  EXPECT_EQ(Vela_LogIn("guest", "", &role), 1) << LastError();
}

TEST_F(UserCommands, LogInReplyIsReadFieldByField) {
  // The checks are lambdas without captures, which is what lets them convert to a plain function
  // pointer.
  struct Case {
    const char* what;
    std::string reply;
    void (*check)(const S_USER_ROLE&);
  };
  const Case cases[] = {
      {"two screen groups fill two slots", R"({"Status":"Ok","SessionId":"s","ScreenGroup":[7,8]})",
       [](const S_USER_ROLE& r) {
         EXPECT_EQ(r.ScreenGroup[0], 7);
         EXPECT_EQ(r.ScreenGroup[1], 8);
         EXPECT_EQ(r.ScreenGroup[2], 0);
         EXPECT_EQ(r.ScreenGroup[3], 0);
       }},
      {"six screen groups fill four", R"({"Status":"Ok","ScreenGroup":[1,2,3,4,5,6],"WebControl":1})",
       [](const S_USER_ROLE& r) {
         // Values 5 and 6 have no slot and are dropped.
         EXPECT_EQ(r.ScreenGroup[3], 4);
         EXPECT_EQ(r.WebSwitch, 0);
         EXPECT_EQ(r.WebControl, 1);
       }},
      {"video list only with video limits", R"({"Status":"Ok","VideoAuth":0,"VideoList":"1,2,3"})",
       [](const S_USER_ROLE& r) { EXPECT_STREQ(r.VideoList, ""); }},
      {"video list cut to its field", R"({"Status":"Ok","VideoAuth":1,"VideoList":")" + std::string(3000, '9') + "\"}",
       [](const S_USER_ROLE& r) {
         // Of the 3000 nines, 1023 are kept, leaving room for the terminating zero.
         EXPECT_EQ(std::strlen(r.VideoList), 1023u);
         EXPECT_EQ(r.DeviceMode, 0) << "the field after the list is untouched by the cut";
       }},
      {"members of the wrong type read as absent",
       R"({"Status":"Ok","ScreenGroup":{"0":1},"Role":"x","DeviceMode":"2","VideoAuth":[1],"UserManage":true})",
       [](const S_USER_ROLE& r) {
         EXPECT_EQ(r.ScreenGroup[0], 0);
         EXPECT_EQ(r.DeviceMode, 0);
         EXPECT_EQ(r.VideoAuth, 0);
         // A boolean is the exception among the mismatched types: true is read as 1, while the
         // object, string and array above give 0.
         EXPECT_EQ(r.UserManage, 1);
       }},
  };
  for (const Case& c : cases) {
    sim.Script("Login", {.body = c.reply});
    S_USER_ROLE role;
    // Refilling for each case keeps zeros from an earlier reply from hiding a field that was not
    // written.
    std::memset(&role, 0x77, sizeof role);
    ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1) << c.what;
    EXPECT_EQ(role.Role, 0) << c.what;
    c.check(role);
  }
  // "Ok" without a session id leaves the session id empty.
  EXPECT_EQ(vela::transport::SessionId(), "");
}

TEST_F(UserCommands, QueriesThatNeedAStatusMember) {
  LogInAsAdmin();
  // The pointer and the count are markers that are compared but never dereferenced, showing
  // whether a call wrote to its outputs.
  char(*list)[512] = reinterpret_cast<char(*)[512]>(0x10);
  int count = -5;
  sim.Script("GetAllUsers", {.body = R"({"UserList":["a"]})"});
  EXPECT_EQ(Vela_GetAllUsers(&list, &count), 0);
  EXPECT_EQ(count, -5);
  sim.Script("GetAllUsers", {.body = R"({"Status":"Ok","UserList":[]})"});
  EXPECT_EQ(Vela_GetAllUsers(&list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, reinterpret_cast<char(*)[512]>(0x10)) << "an empty list leaves the pointer alone";
  sim.Script("GetAllUsers", {.body = R"({"Status":"Ok","UserList":{"Status":"Error"}})"});
  EXPECT_EQ(Vela_GetAllUsers(&list, &count), 1);
  EXPECT_EQ(count, 0) << "an object where a list is expected is an empty list";
  // The number becomes an empty string but keeps its place, so the count stays 4. The
  // 600-character name is cut to 511 plus the terminator, filling its 512-byte row.
  sim.Script("GetAllUsers", {.body = R"({"Status":"Ok","UserList":["x",5,null,")" + std::string(600, 'n') + "\"]}"});
  // These two checks abort the test on failure, since the lines below index into the list.
  ASSERT_EQ(Vela_GetAllUsers(&list, &count), 1);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(list[0], "x");
  EXPECT_STREQ(list[1], "");
  EXPECT_EQ(std::strlen(list[3]), 511u);
  Vela_FreeUsersList(list);

  S_USER_ROLE role;
  std::memset(&role, 0x11, sizeof role);
  sim.Script("GetUserRole", {.body = R"({"Message":"no status","Role":5})"});
  EXPECT_EQ(Vela_GetUserRole("admin", &role), 0);
  // Without a status the reply's message is not taken over as the error text either.
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(role.Role, 0x11111111);
  sim.Script("HeartBeat", {.body = R"({"Message":"no status"})"});
  EXPECT_EQ(Vela_KeepAlive(), 0);
}

TEST_F(UserCommands, NamesWithQueryCharactersStayOneValue) {
  LogInAsAdmin();
  S_USER_ROLE role;
  // The space, ampersand and equals signs must be escaped as %20, %26 and %3D. Otherwise the rest
  // of the name would be parsed as a second Command parameter.
  EXPECT_EQ(Vela_GetUserRole("a b&Command=DeleteUser", &role), 0);
  EXPECT_EQ(OnlyRequestFor("GetUserRole").target,
            "/index2.html?Command=GetUserRole&UserName=a%20b%26Command%3DDeleteUser");
  EXPECT_EQ(LastError(), "User not exist");
}
