// The camera manager against the simulated controller, in English and in
// Chinese: the ungrouped group's two names, cameras added, moved and removed,
// and the camera-group dialog's list applied. The ANSI code page is the
// environment's; ctest runs these tests under UTF-8 and again under CP936.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CIpCamManager.h"
#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "SimCameras.h"
#include "platform/TextCodec.h"

using namespace vela::test;

namespace {

// The group the simulated controller keeps ungrouped cameras in, as UTF-8.
const std::string kUngroupedUtf8 = kDefaultCameraGroup;

// Builds a record as the client holds it, with Id left at 0. The EXPECT checks report a text that
// SetFieldText refuses here, where the cause is plain, instead of as a wrong layout later on.
IP_CAM_PARA NewCamera(const std::wstring& group, const std::wstring& name, const std::string& url = "rtsp://cam") {
  IP_CAM_PARA camera{};
  EXPECT_TRUE(SetFieldText(camera.Group, group));
  EXPECT_TRUE(SetFieldText(camera.Name, name));
  std::snprintf(camera.Url, sizeof camera.Url, "%s", url.c_str());
  camera.Width = 1920;
  camera.Height = 1080;
  return camera;
}

// A camera as the controller keeps it (UTF-8 texts).
Json::Value ControllerCamera(const std::string& group, const std::string& name, int id, const std::string& url = "") {
  Json::Value camera(Json::objectValue);
  // Gives the members that the tests do not look at a neutral value of the right JSON type, so
  // that the record is complete.
  for (const char* member : {"TransferMode", "Width", "Height", "AuxWidth", "AuxHeight", "AuthMode"}) camera[member] = 0;
  for (const char* member : {"AuxUrl", "AuthName", "AuthPwd"}) camera[member] = "";
  camera["Group"] = group;
  camera["Name"] = name;
  camera["Id"] = id;
  camera["Url"] = url;
  return camera;
}

// The id the controller gives a camera of that name: a source id of the camera kind.
int IdOfName(const std::wstring& name) { return static_cast<int>(0x1C000000u | (MakeIpCamId(name) & 0xFFFFFFu)); }

using Placement = std::pair<std::wstring, std::wstring>;  // the camera's Group field, its name

// The setting "Language": 0 English, 1 Chinese.
class IpCamManagerTest : public ModelOnController, public ::testing::WithParamInterface<int> {
 protected:
  // The manager is a member of the fixture and is therefore built before SetUp runs. It sees the
  // language because the tests first load after this point.
  void SetUp() override {
    ModelOnController::SetUp();
    shell.settings[L"Language"] = std::to_wstring(GetParam());
  }

  // How the client shows the controller's ungrouped group.
  std::wstring Ungrouped() const { return GetParam() == 0 ? L"No group" : L"未分组"; }

  // Replaces both lists on the simulated controller. The manager notices nothing until it loads
  // again.
  void SeedController(const std::vector<std::string>& groups, const std::vector<Json::Value>& cameras) {
    sim.WithState([&](SimState& state) {
      state.Part<SimCameras>().groups = groups;
      state.Part<SimCameras>().cameras = cameras;
      return 0;
    });
  }

  // The cameras as GetAllCameras lists them.
  std::vector<Placement> Layout() const {
    std::vector<IP_CAM_PARA> cameras;
    manager.GetAllCameras(cameras);
    std::vector<Placement> layout;
    // The fields hold text in the ANSI code page. Converting them to wide text lets the same
    // expectations hold under UTF-8 and CP936.
    for (const IP_CAM_PARA& camera : cameras) layout.emplace_back(FieldText(camera.Group), FieldText(camera.Name));
    return layout;
  }

  std::vector<std::wstring> Groups() const {
    std::vector<std::wstring> names;
    manager.GetGroupNames(names);
    return names;
  }

  // The group the controller holds each camera in, in its order.
  std::vector<std::pair<std::string, std::string>> ControllerLayout() {
    return sim.WithState([](SimState& state) {
      std::vector<std::pair<std::string, std::string>> layout;
      for (const Json::Value& camera : state.Part<SimCameras>().cameras) {
        layout.emplace_back(camera["Group"].asString(), camera["Name"].asString());
      }
      return layout;
    });
  }

  // The controller appends a new camera, so the last entry is the one just added. An empty list
  // fails the test but still returns a pair, because calling back() on an empty vector is
  // undefined.
  std::pair<std::string, std::string> LastOnController() {
    const auto layout = ControllerLayout();
    EXPECT_FALSE(layout.empty());
    return layout.empty() ? std::pair<std::string, std::string>() : layout.back();
  }

  // Finds the camera by name in the layout; the test fails when it is missing.
  IP_CAM_PARA Camera(const std::wstring& name) const {
    std::vector<IP_CAM_PARA> cameras;
    manager.GetAllCameras(cameras);
    for (const IP_CAM_PARA& camera : cameras) {
      // The first match wins. The test with same-named cameras relies on this to get the first
      // twin.
      if (FieldText(camera.Name) == name) return camera;
    }
    // ASSERT macros return without a value and cannot be used in a function that returns a record.
    // The failure is recorded here and the test goes on with a zeroed record.
    ADD_FAILURE() << "no camera " << platform::WideToUtf8(name);
    return IP_CAM_PARA{};
  }

  CIpCamManager manager;
};

TEST_P(IpCamManagerTest, LoadAllShowsTheUngroupedGroupUnderTheInterfaceName) {
  SeedController({kUngroupedUtf8, "Lobby", "大厅"}, {ControllerCamera(kUngroupedUtf8, "gate", 0x1C000001),
                                                    ControllerCamera("大厅", "hall", 0x1C000002),
                                                    ControllerCamera(kUngroupedUtf8, "门口", 0x1C000003),
                                                    ControllerCamera("Lobby", "desk", 0x1C000004),
                                                    // One id twice: the group first in name order wins.
                                                    ControllerCamera(kUngroupedUtf8, "twin a", 0x1C0000AA),
                                                    ControllerCamera("大厅", "twin b", 0x1C0000AA)});
  manager.LoadAll();

  const std::wstring none = Ungrouped();
  EXPECT_EQ(Groups(), (std::vector<std::wstring>{none, L"Lobby", L"大厅"}));
  // Groups keep the controller's order, and so do the cameras within each group. "desk" comes
  // fourth on the controller but is listed ahead of "hall", because Lobby stands before 大厅 in the
  // group list.
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"gate"}, {none, L"门口"}, {none, L"twin a"}, {L"Lobby", L"desk"},
                                              {L"大厅", L"hall"}, {L"大厅", L"twin b"}}));
  EXPECT_TRUE(manager.IsKnownGroup(none));
  // Just the name in the current language is known; the other language's name is not accepted as
  // an alias.
  EXPECT_FALSE(manager.IsKnownGroup(GetParam() == 0 ? L"未分组" : L"No group"));

  IP_CAM_PARA found{};
  ASSERT_TRUE(manager.FindCamera(0x1C000003, found));
  EXPECT_EQ(FieldText(found.Name), L"门口");
  EXPECT_EQ(std::string(found.Group), platform::WideToAnsi(none)) << "the record's own field carries the shown name";
  // Compares with fixed bytes, two for each character, so the check does not lean on WideToAnsi as
  // the one above does.
  if (GetParam() == 1 && platform::AnsiCodePage() == "CP936") {
    EXPECT_STREQ(found.Group, "\xCE\xB4\xB7\xD6\xD7\xE9");
  }
  // "No group" sorts before "大厅", which sorts before "未分组".
  ASSERT_TRUE(manager.FindCamera(0x1C0000AA, found));
  // The lookup by id goes by name order and not by the order in which groups are listed. 大 is
  // U+5927 and 未 is U+672A, so in Chinese the ungrouped group falls behind 大厅 and twin b is found.
  EXPECT_EQ(FieldText(found.Name), GetParam() == 0 ? L"twin a" : L"twin b");
  EXPECT_FALSE(manager.FindCamera(1, found));
  EXPECT_TRUE(shell.messages.empty());
}

TEST_P(IpCamManagerTest, CameraAddedToTheUngroupedGroupLandsInTheControllers) {
  // Both device modes must give the same result. The two passes use different names, one of them
  // Chinese, so the second adds a new camera and also covers text outside ASCII.
  for (int ftp : {0, 1}) {
    SCOPED_TRACE(ftp ? "FTP device mode" : "HTTP device mode");
    TheAppState().FTP_TRANSFER_FLAG = ftp;
    const std::wstring name = ftp ? L"大门摄像机" : L"Camera 1";
    IP_CAM_PARA camera = NewCamera(Ungrouped(), name);
    // This id must not survive: the one found after the reload is worked out from the name.
    camera.Id = 999;
    // Drops the requests of the previous pass, so the counts below belong to this one call.
    sim.ClearRequests();
    EXPECT_TRUE(manager.AddCamera(camera));

    const std::vector<Json::Value> sent = ArgsSentFor("AddOneIpCam");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["Group"].asString(), kUngroupedUtf8);
    EXPECT_EQ(LastOnController(), std::make_pair(kUngroupedUtf8, platform::WideToUtf8(name)));
    EXPECT_EQ(sim.RequestsFor("GetAllIpCam").size(), 1u) << "everything is reloaded";

    IP_CAM_PARA found{};
    // For "Camera 1" the name hash is 0x1F5061A9. Its low 24 bits, 0x5061A9, under the prefix 0x1C
    // give the id 0x1C5061A9.
    ASSERT_TRUE(manager.FindCamera(IdOfName(name), found)) << "the controller's id is a camera source id";
    EXPECT_EQ(FieldText(found.Name), name);
    EXPECT_EQ(FieldText(found.Group), Ungrouped());
  }
  // The test never calls LoadAll itself, so this list comes from the reload inside AddCamera.
  EXPECT_EQ(Groups(), std::vector<std::wstring>{Ungrouped()});

  // A named group is sent as it is.
  ASSERT_EQ(Vela_AddIpCamGroup("Lobby"), 1);
  EXPECT_TRUE(manager.AddCamera(NewCamera(L"Lobby", L"desk")));
  EXPECT_EQ(LastOnController(), std::make_pair(std::string("Lobby"), std::string("desk")));
  EXPECT_EQ(Layout().back(), Placement(L"Lobby", L"desk"));

  // A refusal is answered false, with the controller's reason as the library's last error,
  // and the lists are reloaded all the same.
  sim.ClearRequests();
  // The manager shows no message for a refusal, as the last check of this test confirms, so
  // reporting the reason is left to the caller.
  EXPECT_FALSE(manager.AddCamera(NewCamera(L"Nowhere", L"porch")));
  EXPECT_EQ(LibraryLastError(), L"Camera group not exist");
  EXPECT_EQ(sim.RequestsFor("GetAllIpCam").size(), 1u);
  EXPECT_EQ(Layout().back(), Placement(L"Lobby", L"desk"));
  EXPECT_TRUE(shell.messages.empty());
}

TEST_P(IpCamManagerTest, ChangeGroupMovesCamerasHereAndOnTheController) {
  SeedController({kUngroupedUtf8, "Lobby", "Yard"},
                 {ControllerCamera(kUngroupedUtf8, "a", 0x1C000001), ControllerCamera(kUngroupedUtf8, "b", 0x1C000002),
                  ControllerCamera("Lobby", "c", 0x1C000003)});
  manager.LoadAll();
  const std::wstring none = Ungrouped();

  // The second argument is an index into the group list: 0 is the ungrouped group, 1 is Lobby and
  // 2 is Yard. One call may take cameras from different groups, and they are appended to the
  // target in the order given.
  manager.ChangeGroup({Camera(L"a"), Camera(L"c")}, 2);
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"b"}, {L"Yard", L"a"}, {L"Yard", L"c"}}));
  // The controller rewrites the group of a camera and leaves its place in the list, so the order
  // here stays a, b, c while the manager's layout changes.
  EXPECT_EQ(ControllerLayout(), (std::vector<std::pair<std::string, std::string>>{
                                    {"Yard", "a"}, {kUngroupedUtf8, "b"}, {"Yard", "c"}}));

  // Into the group it is in already: to the end of that group.
  manager.ChangeGroup({Camera(L"a")}, 2);
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"b"}, {L"Yard", L"c"}, {L"Yard", L"a"}}));

  // Into the ungrouped group: the controller hears its own name, whatever the language.
  sim.ClearRequests();
  manager.ChangeGroup({Camera(L"c")}, 0);
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"b"}, {none, L"c"}, {L"Yard", L"a"}}));
  std::vector<Json::Value> sent = ArgsSentFor("ChangeIpCamGroup");
  ASSERT_EQ(sent.size(), 1u);
  // Each entry of CamList carries the target group, not the one the camera came from.
  EXPECT_EQ(sent[0]["CamList"][0]["Group"].asString(), kUngroupedUtf8);
  EXPECT_EQ(ControllerLayout()[2], std::make_pair(kUngroupedUtf8, std::string("c")));

  // Unknown here (no such name, or not in the group its record names): stays, and is sent with its own group.
  sim.ClearRequests();
  // The record claims Lobby while the camera sits in Yard. The manager looks for group and name
  // together, so it does not find this one and leaves its own lists alone.
  IP_CAM_PARA misplaced = Camera(L"a");
  SetFieldText(misplaced.Group, L"Lobby");
  manager.ChangeGroup({NewCamera(L"Lobby", L"ghost"), misplaced}, 1);
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"b"}, {none, L"c"}, {L"Yard", L"a"}}));
  sent = ArgsSentFor("ChangeIpCamGroup");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["CamList"][0]["Name"].asString(), "ghost");
  EXPECT_EQ(sent[0]["CamList"][0]["Group"].asString(), "Lobby");
  EXPECT_EQ(sent[0]["CamList"][1]["Name"].asString(), "a");

  // No target, or nothing to move: nothing happens.
  sim.ClearRequests();
  // With three groups the valid targets are 0 to 2, so 3 is the first index past the end.
  manager.ChangeGroup({Camera(L"b")}, 3);
  manager.ChangeGroup({Camera(L"b")}, -1);
  manager.ChangeGroup({}, 1);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(Layout(), (std::vector<Placement>{{none, L"b"}, {none, L"c"}, {L"Yard", L"a"}}));
}

TEST_P(IpCamManagerTest, OfTwoSameNamedCamerasTheFirstIsMovedAndRemoved) {
  // The three records share group and name, so the id and the address are what tells them apart.
  SeedController({kUngroupedUtf8, "Lobby"}, {ControllerCamera("Lobby", "twin", 0x1C000001, "rtsp://first"),
                                             ControllerCamera("Lobby", "twin", 0x1C000002, "rtsp://second"),
                                             ControllerCamera("Lobby", "twin", 0x1C000003, "rtsp://third")});
  manager.LoadAll();
  IP_CAM_PARA found{};

  // The tree hands over the record it shows, here the first one's.
  manager.ChangeGroup({Camera(L"twin")}, 0);
  ASSERT_TRUE(manager.FindCamera(0x1C000001, found));
  EXPECT_EQ(FieldText(found.Group), Ungrouped());
  ASSERT_TRUE(manager.FindCamera(0x1C000002, found)) << "the second stays where it was";
  EXPECT_EQ(FieldText(found.Group), L"Lobby");
  EXPECT_STREQ(found.Url, "rtsp://second");

  // The first twin has moved out, so the second is now the first match in Lobby. One call removes
  // one camera, which leaves the third in place.
  manager.RemoveCamera(L"Lobby", L"twin");
  EXPECT_FALSE(manager.FindCamera(0x1C000002, found));
  EXPECT_TRUE(manager.FindCamera(0x1C000003, found));
  EXPECT_TRUE(manager.FindCamera(0x1C000001, found)) << "the name in another group is left alone";
  const std::vector<Json::Value> sent = ArgsSentFor("RemoveIpCam");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0]["CamList"].size(), 1u);
  // An entry of CamList is just the camera's name here, unlike in a group change, where it is an
  // object.
  EXPECT_EQ(sent[0]["CamList"][0].asString(), "twin");

  // Sent even when nothing here matched: the controller may know the camera.
  sim.ClearRequests();
  manager.RemoveCamera(L"Yard", L"门口");
  ASSERT_EQ(ArgsSentFor("RemoveIpCam").size(), 1u);
  EXPECT_EQ(ArgsSentFor("RemoveIpCam")[0]["CamList"][0].asString(), "门口");
}

TEST_P(IpCamManagerTest, RemoveGroupDropsItsCamerasAndSendsTheControllersName) {
  SeedController({kUngroupedUtf8, "Lobby"},
                 {ControllerCamera(kUngroupedUtf8, "a", 0x1C000001), ControllerCamera("Lobby", "b", 0x1C000002)});
  manager.LoadAll();

  // The ungrouped group can be removed like any other. It is passed under its shown name and must
  // reach the controller under the controller's own.
  manager.RemoveGroup(L"Lobby");
  manager.RemoveGroup(Ungrouped());
  EXPECT_TRUE(Groups().empty());
  EXPECT_TRUE(Layout().empty());
  IP_CAM_PARA found{};
  // The lookup by id has to forget the cameras as well, not just the lists by group.
  EXPECT_FALSE(manager.FindCamera(0x1C000001, found));
  const std::vector<Json::Value> sent = ArgsSentFor("RemoveIpCamGroup");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["Group"].asString(), "Lobby");
  EXPECT_EQ(sent[1]["Group"].asString(), kUngroupedUtf8);
}

TEST_P(IpCamManagerTest, SyncGroupsCreatesNewNamesAndRemovesMissingOnes) {
  SeedController({kUngroupedUtf8, "A", "B", "C", "D"}, {ControllerCamera("B", "x", 0x1C000001)});
  manager.LoadAll();

  // The dialog edits a separate list, which has to start as a copy of the known names: SyncGroups
  // removes each known group that it does not find there.
  manager.GetGroupNames(manager.EditedGroupNames());
  manager.RemoveEditedGroup(L"B");
  manager.RemoveEditedGroup(L"C");
  // There is no group Z; asking to remove it changes nothing.
  manager.RemoveEditedGroup(L"Z");
  manager.EditedGroupNames().push_back(L"E");
  manager.EditedGroupNames().push_back(L"东门");
  // Until SyncGroups runs the two lists differ: B is gone from the edited one but still known, and
  // 东门 is the other way round.
  EXPECT_FALSE(manager.IsEditedGroup(L"B"));
  EXPECT_TRUE(manager.IsKnownGroup(L"B"));
  EXPECT_TRUE(manager.IsEditedGroup(L"东门"));
  EXPECT_FALSE(manager.IsKnownGroup(L"东门"));

  manager.SyncGroups();
  const std::wstring none = Ungrouped();
  // B and C are known but not edited, so they go; E and 东门 are edited but not known, so they are
  // created at the end. The ungrouped group is in both lists under its shown name and causes no
  // request.
  EXPECT_EQ(Groups(), (std::vector<std::wstring>{none, L"A", L"D", L"E", L"东门"}));
  EXPECT_TRUE(Layout().empty()) << "the cameras of a removed group go with it";
  std::vector<std::string> created, removed;
  for (const Json::Value& args : ArgsSentFor("AddIpCamGroup")) created.push_back(args["Group"].asString());
  for (const Json::Value& args : ArgsSentFor("RemoveIpCamGroup")) removed.push_back(args["Group"].asString());
  EXPECT_EQ(created, (std::vector<std::string>{"E", "东门"}));
  EXPECT_EQ(removed, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(sim.WithState([](SimState& state) { return state.Part<SimCameras>().groups; }),
            (std::vector<std::string>{kUngroupedUtf8, "A", "D", "E", "东门"}));

  // Applied again unchanged, it sends nothing.
  sim.ClearRequests();
  // The edited list is kept after the first run and now equals the known one, so there is no
  // difference to send.
  manager.SyncGroups();
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_P(IpCamManagerTest, FailedListQueriesLeaveTheListsEmpty) {
  SeedController({kUngroupedUtf8}, {ControllerCamera(kUngroupedUtf8, "a", 0x1C000001)});
  manager.LoadAll();
  ASSERT_EQ(Layout().size(), 1u);

  // A scripted reply serves one request. The next load gets the normal camera list again, which
  // the second half of this test needs.
  sim.Script("GetAllIpCam", ScriptedReply{500});
  manager.LoadAll();
  // The two queries stand alone: groups still load when the camera query fails, and the old
  // cameras are cleared rather than kept.
  EXPECT_EQ(Groups(), std::vector<std::wstring>{Ungrouped()});
  EXPECT_TRUE(Layout().empty());

  // A reply with status 200 still counts as failed when its body cannot be parsed.
  sim.Script("GetAllIpCamGroup", ScriptedReply{200, "not json"});
  manager.LoadAll();
  EXPECT_TRUE(Groups().empty());
  IP_CAM_PARA found{};
  // The layout goes through the groups and would show nothing here, but the lookup by id does not
  // need the group list.
  EXPECT_TRUE(manager.FindCamera(0x1C000001, found)) << "the cameras still load";
  EXPECT_TRUE(shell.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, IpCamManagerTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The returned text becomes part of the test name, where GoogleTest
                           // accepts only letters, digits and underscores.
                           return info.param == 0 ? "English" : "Chinese";
                         });

class IpCamManagerOffline : public ModelOnController {};

TEST_F(IpCamManagerOffline, WithoutAConnectionNothingIsSentOrChanged) {
  CIpCamManager manager;
  manager.LoadAll();
  // LoadAll leaves the edited list alone; filling it is up to the dialog.
  ASSERT_EQ(manager.EditedGroupNames().size(), 0u);
  std::vector<std::wstring> before;
  manager.GetGroupNames(before);
  ASSERT_EQ(before, std::vector<std::wstring>{L"No group"});
  // Differs from the known names on purpose. Without its connection check SyncGroups would have
  // one group to create and one to remove.
  manager.EditedGroupNames() = {L"New"};

  TheAppState().ConnectedFlag = 0;
  // The first LoadAll was made while connected, so its requests have to go before the check that
  // none were sent.
  sim.ClearRequests();
  manager.LoadAll();
  manager.AddCamera(NewCamera(L"No group", L"a"));
  manager.RemoveCamera(L"No group", L"a");
  // The index is valid and the list is not empty, so the missing connection is the one thing that
  // can stop this call.
  manager.ChangeGroup({NewCamera(L"No group", L"a")}, 0);
  manager.RemoveGroup(L"No group");
  manager.SyncGroups();

  // Six calls give exactly six messages. AddCamera normally reloads afterwards, and a reload here
  // would add a seventh.
  EXPECT_EQ(shell.messages, std::vector<std::wstring>(6, LoadResString(503)));
  EXPECT_TRUE(sim.Requests().empty());
  std::vector<std::wstring> after;
  manager.GetGroupNames(after);
  EXPECT_EQ(after, before);
}

}  // namespace
