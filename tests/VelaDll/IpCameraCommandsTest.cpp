// IP cameras and camera groups against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "SimCameras.h"

using namespace vela::test;

namespace {

// The default group's name as a caller's record holds it. Requests carry the same name as
// kDefaultCameraGroup, so the two match only while the ANSI code page is CP936.
const char kNoGroupCp936[] = "\xCE\xB4\xB7\xD6\xD7\xE9";  // 未分组

// The controller numbers a camera by its name: 0x1C000000 and the low 24 bits of
// the camera-id hash of the name (worked out apart from the simulator's code).
constexpr int kGateId = 0x1CA17748;
// The spaces and the ampersand make this the camera whose name has to be escaped in a query
// string.
constexpr int kHallId = 0x1C670509;  // "hall 1 & 2"

// Builds a complete record that differs between cameras only in group, name and the two URLs made
// from the name, so a test can build it again as the expected value.
IP_CAM_PARA Camera(const char* group, const char* name) {
  IP_CAM_PARA camera;
  // Clears the tails behind the strings and any padding too, because the first test compares whole
  // records with memcmp.
  std::memset(&camera, 0, sizeof camera);
  std::strcpy(camera.Group, group);
  std::strcpy(camera.Name, name);
  camera.Id = 999;  // the controller's to give
  camera.TransferMode = 1;
  std::snprintf(camera.Url, sizeof camera.Url, "rtsp://127.0.0.1/%s/main", name);
  camera.Width = 1920;
  camera.Height = 1080;
  std::snprintf(camera.AuxUrl, sizeof camera.AuxUrl, "rtsp://127.0.0.1/%s/sub", name);
  camera.AuxWidth = 640;
  camera.AuxHeight = 360;
  camera.AuthMode = 2;
  std::strcpy(camera.AuthName, "viewer");
  std::strcpy(camera.AuthPwd, "s3cret");
  return camera;
}

// Camera name -> group, as the controller lists them.
std::map<std::string, std::string> CameraGroups() {
  IP_CAM_PARA* list = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllIpCam(&list, &count), 1);
  std::map<std::string, std::string> groups;
  // Keyed by name, so the order of the reply plays no part. If the call fails, count stays -1 and
  // the loop does not run.
  for (int i = 0; i < count; ++i) groups[list[i].Name] = list[i].Group;
  // An empty list leaves the pointer as the caller set it, so there is something to free only for
  // a positive count.
  if (count > 0) Vela_FreeIPCList(list);
  return groups;
}

// Groups arrive as camera records with just the group field filled in, and go back through the
// same free function as cameras. The order of the reply is kept, and the tests compare it.
std::vector<std::string> GroupNames() {
  IP_CAM_PARA* list = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllIpCamGroup(&list, &count), 1);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.emplace_back(list[i].Group);
    EXPECT_STREQ(list[i].Name, "") << "a group entry carries its name only";
  }
  if (count > 0) Vela_FreeIPCList(list);
  return names;
}

}  // namespace

class IpCameraCommands : public ControllerTest {};

// Follows two cameras through one session: each step builds on the groups and cameras the steps
// before it left in the simulator.
TEST_F(IpCameraCommands, CamerasAreAddedMovedBetweenGroupsAndRemoved) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  LogInAsAdmin();
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{kNoGroupCp936}));

  IP_CAM_PARA gate = Camera(kNoGroupCp936, "gate");
  ASSERT_EQ(Vela_AddOneIpCam(&gate), 1) << LastError();
  EXPECT_EQ(gate.Id, kGateId) << "the controller's id replaces the caller's";
  const Json::Value sent = BodyOf(OnlyRequestFor("AddOneIpCam"));
  EXPECT_FALSE(sent.isMember("Id"));
  // Twelve is every field that Camera() fills in except Id, which the controller assigns.
  EXPECT_EQ(sent.getMemberNames().size(), 13u) << "the command and twelve members";
  EXPECT_EQ(sent["Group"].asString(), kDefaultCameraGroup);
  IP_CAM_PARA hall = Camera(kNoGroupCp936, "hall 1 & 2");
  ASSERT_EQ(Vela_AddOneIpCam(&hall), 1) << LastError();
  EXPECT_EQ(hall.Id, kHallId);
  // The name is already taken by the camera in the default group, yet the refusal is about the
  // unknown group.
  IP_CAM_PARA lost = Camera("Lost group", "hall 1 & 2");
  lost.Id = kHallId;
  EXPECT_EQ(Vela_AddOneIpCam(&lost), 0);
  EXPECT_EQ(LastError(), "Camera group not exist");
  EXPECT_EQ(lost.Id, kHallId) << "a refused camera keeps its id";

  IP_CAM_PARA read;
  // With the record full of 'x', the memcmp below passes only if the export writes every byte,
  // including the zeros behind each string.
  std::memset(&read, 'x', sizeof read);
  ASSERT_EQ(Vela_GetOneIpCam("hall 1 & 2", &read), 1) << LastError();
  // A raw ampersand would end the Name value and start another parameter, so it travels as %26 and
  // each space as %20.
  EXPECT_EQ(OnlyRequestFor("GetOneIpCam").target, "/index2.html?Command=GetOneIpCam&Name=hall%201%20%26%202");
  IP_CAM_PARA expected = Camera(kNoGroupCp936, "hall 1 & 2");
  expected.Id = kHallId;
  EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << "every field comes back";

  ASSERT_EQ(Vela_AddIpCamGroup("Lobby"), 1) << LastError();
  ASSERT_EQ(Vela_AddIpCamGroup("Yard"), 1);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{kNoGroupCp936, "Lobby", "Yard"}));
  // The records are complete, but the request takes just the group and the name from each, as the
  // member check below shows.
  IP_CAM_PARA moves[] = {Camera("Lobby", "gate"), Camera("Yard", "hall 1 & 2")};
  ASSERT_EQ(Vela_ChangeIpCamGroup(moves, 2), 1) << LastError();
  const Json::Value list = BodyOf(OnlyRequestFor("ChangeIpCamGroup"))["CamList"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].getMemberNames(), (std::vector<std::string>{"Group", "Name"}));
  EXPECT_EQ(CameraGroups(), (std::map<std::string, std::string>{{"gate", "Lobby"}, {"hall 1 & 2", "Yard"}}));

  // Removing a group sends its cameras back to the default group.
  ASSERT_EQ(Vela_RemoveIpCamGroup("Yard"), 1);
  EXPECT_EQ(CameraGroups()["hall 1 & 2"], kNoGroupCp936);
  EXPECT_EQ(Vela_RemoveIpCamGroup(kNoGroupCp936), 0);
  EXPECT_EQ(LastError(), "The default group stays");

  // Removal goes by name alone, so the group may stay empty. The list in the request holds plain
  // strings, where ChangeIpCamGroup sends objects.
  IP_CAM_PARA gone[] = {Camera("", "gate")};
  ASSERT_EQ(Vela_RemoveIpCam(gone, 1), 1) << LastError();
  const Json::Value names = BodyOf(OnlyRequestFor("RemoveIpCam"))["CamList"];
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].asString(), "gate");
  EXPECT_EQ(CameraGroups(), (std::map<std::string, std::string>{{"hall 1 & 2", kNoGroupCp936}}));
  EXPECT_EQ(Vela_GetOneIpCam("gate", &read), 0);
  EXPECT_EQ(LastError(), "Camera not exist");
}

TEST_F(IpCameraCommands, EachCommandSendsItsOwnMembers) {
  LogInAsAdmin();
  // The user and password are filled in from the start, so the first request shows that IsNeedUser
  // 0 holds them back and the second that 1 lets them through.
  S_FIND_IPCAM find{0, "user", "pass"};
  Vela_FindIpCam(find);
  EXPECT_EQ(MembersSentFor("FindIpCam"), (std::vector<std::string>{"Command", "IsNeedUser"}));
  // Drops the first FindIpCam so that the next check sees the second request by itself.
  sim.ClearRequests();
  find.IsNeedUser = 1;
  ASSERT_EQ(Vela_FindIpCam(find), 1);
  EXPECT_EQ(MembersSentFor("FindIpCam"), (std::vector<std::string>{"Command", "IsNeedUser", "Password", "UserName"}));

  // A zero count with no array is still sent. RemoveIpCam then leaves CamList out, while
  // ChangeIpCamGroup sends it as null.
  Vela_RemoveIpCam(nullptr, 0);
  EXPECT_EQ(MembersSentFor("RemoveIpCam"), (std::vector<std::string>{"Command"}));
  Vela_ChangeIpCamGroup(nullptr, 0);
  const Json::Value change = BodyOf(OnlyRequestFor("ChangeIpCamGroup"));
  // Reading a missing member also yields null, so isMember is needed to tell a null that was sent
  // from no member.
  EXPECT_TRUE(change.isMember("CamList") && change["CamList"].isNull());

  sim.ClearRequests();
  EXPECT_EQ(Vela_RemoveIpCam(nullptr, 3), 0) << "a count without cameras is not read";
  EXPECT_NE(LastError(), "");
  EXPECT_EQ(Vela_ChangeIpCamGroup(nullptr, 1), 0);
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(IpCameraCommands, ListsAreTheRepliesThemselves) {
  LogInAsAdmin();
  Vela_RemoveIpCamGroup("none");  // a message the list queries leave alone
  // A made-up address that is never dereferenced: finding it unchanged proves that an empty list
  // does not write the pointer.
  IP_CAM_PARA* untouched = reinterpret_cast<IP_CAM_PARA*>(0x10);
  IP_CAM_PARA* list = untouched;
  int count = -1;
  sim.Script("GetAllIpCam", {.body = "[]"});
  ASSERT_EQ(Vela_GetAllIpCam(&list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, untouched);
  sim.Script("GetAllIpCamGroup", {.body = R"({"Status":"Error","Message":"x"})"});
  ASSERT_EQ(Vela_GetAllIpCamGroup(&list, &count), 1);
  EXPECT_EQ(count, 0) << "an error object is no list";

  // Both strings exceed their fields: 700 characters are cut to 511 and 2000 to 1023, each leaving
  // room for the terminator. The bare 5 is no camera but still counts as an entry, with its fields
  // zero.
  sim.Script("GetAllIpCam", {.body = R"([{"Name":")" + std::string(700, 'n') + R"(","Url":")" + std::string(2000, 'u') +
                                     R"(","Id":"7","AuthMode":3},5])"});
  ASSERT_EQ(Vela_GetAllIpCam(&list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::strlen(list[0].Name), 511u);
  EXPECT_EQ(std::strlen(list[0].Url), 1023u);
  EXPECT_EQ(list[0].Id, 0) << "a number sent as text is absent";
  EXPECT_EQ(list[0].AuthMode, 3);
  EXPECT_EQ(list[1].Width, 0);
  Vela_FreeIPCList(list);
  // Still the refusal from the first call of this test, although several list queries have
  // succeeded since.
  EXPECT_EQ(LastError(), "Camera group not exist");

  // An HTTP error, unlike an empty or odd reply, fails the call and leaves the count unwritten.
  sim.Script("GetAllIpCam", {.status = 500});
  list = untouched;
  count = -1;
  EXPECT_EQ(Vela_GetAllIpCam(&list, &count), 0);
  EXPECT_EQ(count, -1);
}
