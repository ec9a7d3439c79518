// The add-camera dialog's logic against the simulated controller: the fields
// it opens with, what "Add" and "Save" send, renames that never lose the
// camera, refusals, and texts too long for the controller's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AddIpCameraLogic.h"
#include "CamerasOnController.h"
#include "platform/TextCodec.h"

using vela::test::ArgsOf;
using vela::test::ScriptedReply;

namespace {

// Each test builds an AddIpCameraLogic from a camera id and the viewer, calls Init to fill the
// public fields, changes those fields as the controls would, and calls Apply or GroupsChanged. The
// outcome is then read from three sides: the requests the simulated controller recorded, the
// camera list that results, and what the shell and viewer saw. Init has to come before the edits,
// because it writes the fields itself. The simulator and shell gather records across steps, so a
// test that goes through several steps clears them in between or counts upwards.
class AddIpCameraLogicTest : public CamerasOnController {
 protected:
  // Returns the arguments of the one request expected under this command. EXPECT is used because
  // an ASSERT cannot stand in a function that returns a value, so the empty case is handled by
  // hand: a null Json::Value comes back and the caller's comparisons fail instead of front() being
  // called on an empty vector.
  Json::Value OnlyArgsSentFor(const std::string& command) {
    const std::vector<Json::Value> sent = ArgsSentFor(command);
    EXPECT_EQ(sent.size(), 1u) << command;
    return sent.empty() ? Json::Value() : sent.front();
  }

  // A camera that passes all checks, so a test can spoil one field and know the cause of a
  // refusal. Main and sub stream differ in every value (2560x1440 against 704x576, two URLs),
  // which makes a mix-up between them visible. The sign-in fields keep the defaults of
  // IpCameraFields, so tests that depend on them set them.
  static IpCameraFields NewCameraFields() {
    IpCameraFields fields;
    fields.name = L"Yard east";
    fields.group = L"Yard";
    fields.transferMode = 2;
    fields.mainUrl = L"rtsp://10.0.0.9:554/main";
    fields.mainWidth = 2560;
    fields.mainHeight = 1440;
    fields.subUrl = L"rtsp://10.0.0.9:554/sub";
    fields.subWidth = 704;
    fields.subHeight = 576;
    return fields;
  }
};

// The id -1 stands for "no camera yet" and puts the logic into Add mode. The test adds twice with
// one object, first anonymously and then with credentials, which also shows that a successful add
// leaves the object usable.
TEST_F(AddIpCameraLogicTest, AddOffersTheGroupsAndSendsTheCameraWithoutCredentialsWhenAnonymous) {
  AddIpCameraLogic logic(-1, &viewer);
  logic.Init();
  EXPECT_EQ(logic.GetMode(), AddIpCameraLogic::Mode::Add);
  EXPECT_EQ(logic.Groups(), (std::vector<std::wstring>{L"No group", L"Lobby", L"Yard"}));
  EXPECT_EQ(logic.fields.group, L"No group") << "the first group is chosen";
  EXPECT_EQ(logic.fields.transferMode, 1);
  EXPECT_EQ(logic.fields.authMode, 1);

  // Replacing the whole struct drops what Init had chosen. Group and transfer mode change from "No
  // group" and 1 to "Yard" and 2, so the values checked below cannot be leftovers of the defaults.
  logic.fields = NewCameraFields();
  // Anonymous access: what the credential fields still hold is not sent.
  logic.fields.authMode = 1;
  logic.fields.userName = L"admin";
  logic.fields.password = L"12345";
  ASSERT_TRUE(logic.Apply());

  const Json::Value sent = OnlyArgsSentFor("AddOneIpCam");
  EXPECT_EQ(sent["Name"], "Yard east");
  EXPECT_EQ(sent["Group"], "Yard");
  EXPECT_EQ(sent["TransferMode"], 2);
  EXPECT_EQ(sent["Url"], "rtsp://10.0.0.9:554/main");
  EXPECT_EQ(sent["Width"], 2560);
  EXPECT_EQ(sent["Height"], 1440);
  EXPECT_EQ(sent["AuxUrl"], "rtsp://10.0.0.9:554/sub");
  EXPECT_EQ(sent["AuxWidth"], 704);
  EXPECT_EQ(sent["AuxHeight"], 576);
  EXPECT_EQ(sent["AuthMode"], 1);
  // The members must be present and empty: a missing member reads as JSON null, which does not
  // equal an empty string.
  EXPECT_EQ(sent["AuthName"], "");
  EXPECT_EQ(sent["AuthPwd"], "");
  EXPECT_FALSE(sent.isMember("Id")) << "the controller gives the id";
  EXPECT_EQ(ChangesSent(), std::vector<std::string>{"AddOneIpCam"});

  // The viewer shows the cameras as the controller now lists them, the new one with the controller's id.
  EXPECT_EQ(viewer.treeFills, 1);
  // The id is not known beforehand, so the camera is looked up by name first and the manager must
  // then know that id.
  IP_CAM_PARA listed{};
  EXPECT_TRUE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Yard east"), listed));
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_REFRESH_INPUTS2);
  EXPECT_EQ(shell.notices[0].payload, NoticePayload(std::int64_t{0}));
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(logic.CameraId(), -1) << "the dialog stays ready for the next new camera";

  // Identity authentication sends both; the ungrouped group goes by the controller's own name.
  sim.ClearRequests();
  // CameraId is still -1, so the second Apply is another add and not a change to "Yard east". The
  // requests were cleared first because OnlyArgsSentFor would otherwise find two AddOneIpCam.
  logic.fields = NewCameraFields();
  logic.fields.name = L"Porch";
  logic.fields.group = L"No group";
  logic.fields.authMode = 2;
  logic.fields.userName = L"admin";
  logic.fields.password = L"12345";
  ASSERT_TRUE(logic.Apply());
  const Json::Value identified = OnlyArgsSentFor("AddOneIpCam");
  EXPECT_EQ(identified["Group"], vela::test::kDefaultCameraGroup);
  EXPECT_EQ(identified["AuthMode"], 2);
  EXPECT_EQ(identified["AuthName"], "admin");
  EXPECT_EQ(identified["AuthPwd"], "12345");
}

// The id passed to the constructor decides the mode, and in Modify mode the fields come from the
// stored record. "Desk" has credentials and "Gate" has none, so both forms of a stored camera are
// covered.
TEST_F(AddIpCameraLogicTest, ModifyOpensWithTheStoredCamera) {
  AddIpCameraLogic logic(IdOfCameraNamed(L"Desk"), &viewer);
  logic.Init();
  EXPECT_EQ(logic.GetMode(), AddIpCameraLogic::Mode::Modify);
  EXPECT_EQ(logic.fields.name, L"Desk");
  EXPECT_EQ(logic.fields.group, L"Lobby");
  EXPECT_EQ(logic.fields.transferMode, 2);
  EXPECT_EQ(logic.fields.mainUrl, L"rtsp://10.0.0.5/main");
  EXPECT_EQ(logic.fields.subUrl, L"rtsp://10.0.0.5/main/sub");
  EXPECT_EQ(logic.fields.mainWidth, 1920);
  EXPECT_EQ(logic.fields.mainHeight, 1080);
  EXPECT_EQ(logic.fields.subWidth, 640);
  EXPECT_EQ(logic.fields.subHeight, 360);
  EXPECT_EQ(logic.fields.authMode, 2);
  EXPECT_EQ(logic.fields.userName, L"operator");
  EXPECT_EQ(logic.fields.password, L"secret");

  struct Case {
    const char* what;
    int id;
    AddIpCameraLogic::Mode mode;
    const wchar_t* name;
  };
  // Two of the four ids end in Add mode with an empty name, one for an unknown camera and one for
  // another kind of source. An id that no longer fits therefore gives an empty form and not an
  // error.
  const Case cases[] = {
      {"an anonymous camera shows no credentials", IdOfCameraNamed(L"Gate"), AddIpCameraLogic::Mode::Modify, L"Gate"},
      {"a camera the manager does not know opens as for adding", 0x1C000123, AddIpCameraLogic::Mode::Add, L""},
      {"a remote-desktop item only shows", 0x24000007, AddIpCameraLogic::Mode::RemoteDesktop, L""},
      {"a source of another kind opens as for adding", 0x08000001, AddIpCameraLogic::Mode::Add, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddIpCameraLogic other(c.id, &viewer);
    other.Init();
    EXPECT_EQ(other.GetMode(), c.mode);
    EXPECT_EQ(other.fields.name, c.name);
    EXPECT_EQ(other.fields.userName, L"");
    EXPECT_EQ(other.fields.password, L"");
  }
}

// The order protects the camera: were the old name removed first and the add then refused, neither
// would be left. The controller has no rename of its own here; the change is an add followed by a
// removal.
TEST_F(AddIpCameraLogicTest, RenameAddsTheNewNameBeforeTheOldOneGoes) {
  AddIpCameraLogic logic(IdOfCameraNamed(L"Desk"), &viewer);
  logic.Init();
  logic.fields.name = L"Front desk";
  ASSERT_TRUE(logic.Apply());

  EXPECT_EQ(ChangesSent(), (std::vector<std::string>{"AddOneIpCam", "RemoveIpCam"}));
  EXPECT_EQ(OnlyArgsSentFor("AddOneIpCam")["Name"], "Front desk");
  // Cameras are removed by name, in an array, not by id. Only the old name may be in it, since the
  // new camera already exists when this request goes out.
  const Json::Value removed = OnlyArgsSentFor("RemoveIpCam")["CamList"];
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], "Desk");
  // The renamed camera moves to the end of the list, as it was added anew: "Desk", "Gate" becomes
  // "Gate", "Front desk".
  EXPECT_EQ(NamesOnController(), (std::vector<std::string>{"Gate", "Front desk"}));
  IP_CAM_PARA renamed{};
  ASSERT_TRUE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Front desk"), renamed));
  EXPECT_EQ(FieldText(renamed.AuthName), L"operator") << "the rest of the camera came along";
  // The viewer's tree is built again, after the old name went: no item of "Desk" is left behind.
  EXPECT_EQ(viewer.treeFills, 1);
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_REFRESH_INPUTS2) << "the source list, which holds the cameras, follows";
  EXPECT_EQ(logic.CameraId(), IdOfCameraNamed(L"Front desk")) << "a second Save changes the renamed camera";
  IP_CAM_PARA gone{};
  EXPECT_FALSE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Desk"), gone));

  // Saving again under the same name sends the add alone.
  sim.ClearRequests();
  // AddOneIpCam under an existing name changes that camera in place. A RemoveIpCam after it would
  // name the camera just saved and delete it, so the removal depends on the name having changed.
  logic.fields.mainUrl = L"rtsp://10.0.0.5/other";
  ASSERT_TRUE(logic.Apply());
  EXPECT_EQ(ChangesSent(), std::vector<std::string>{"AddOneIpCam"});
  IP_CAM_PARA changed{};
  ASSERT_TRUE(TheIpCamManager().FindCamera(IdOfCameraNamed(L"Front desk"), changed));
  EXPECT_EQ(FieldText(changed.Url), L"rtsp://10.0.0.5/other");
}

// Both halves run on one logic object. After the first refusal it must still point at "Desk" and
// hold the typed name, so the user can press Save again.
TEST_F(AddIpCameraLogicTest, RefusedRenameKeepsTheOldCameraAndShowsTheControllersReason) {
  AddIpCameraLogic logic(IdOfCameraNamed(L"Desk"), &viewer);
  logic.Init();
  logic.fields.name = L"Front desk";
  sim.Script("AddOneIpCam", ScriptedReply{.body = R"({"Status":"Error","Message":"Camera limit reached"})"});
  EXPECT_FALSE(logic.Apply());

  EXPECT_EQ(ChangesSent(), std::vector<std::string>{"AddOneIpCam"}) << "no RemoveIpCam";
  // The order is unchanged as well, which a removal and a new add of "Desk" would not leave: an
  // added camera goes to the end.
  EXPECT_EQ(NamesOnController(), (std::vector<std::string>{"Desk", "Gate"}));
  EXPECT_EQ(shell.boxes, (std::vector<FakeShell::Box>{{L"Camera limit reached", MessageIcon::Error, false}}));
  EXPECT_EQ(viewer.treeFills, 0);
  EXPECT_TRUE(shell.notices.empty());
  EXPECT_EQ(logic.CameraId(), IdOfCameraNamed(L"Desk"));

  // A refusal without a reason (the connection dropped) still says that the camera was not taken.
  sim.ClearRequests();
  sim.Script("AddOneIpCam", ScriptedReply{.fault = vela::test::HttpResponse::Fault::kCloseBeforeReply}, -1);
  EXPECT_FALSE(logic.Apply());
  sim.ClearScripts();
  ASSERT_EQ(shell.boxes.size(), 2u);
  EXPECT_FALSE(shell.boxes[1].text.empty());
  EXPECT_EQ(shell.boxes[1].icon, MessageIcon::Error);
  // Just the absence of RemoveIpCam is required; how often AddOneIpCam was tried over the dropped
  // connection is left open.
  const std::vector<std::string> changes = ChangesSent();
  EXPECT_EQ(std::count(changes.begin(), changes.end(), "RemoveIpCam"), 0);
  EXPECT_EQ(NamesOnController().front(), "Desk");
}

// The limit counts converted bytes, with one kept for the terminator: a name of 511 letters passes
// and one of 512 is refused. For wide characters 256 are already too many, since 256 times 2 bytes
// is 512.
TEST_F(AddIpCameraLogicTest, TextTooLongForItsFieldIsRefusedByNameAndNothingIsSent) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(IpCameraFields&);
    const wchar_t* field;  // named in the message; null: nothing is refused
  };
  const Case cases[] = {
      {"name", [](IpCameraFields& f) { f.name.assign(512, L'n'); }, L"Name"},
      {"main stream", [](IpCameraFields& f) { f.mainUrl.assign(1024, L'u'); }, L"Main stream"},
      {"sub stream", [](IpCameraFields& f) { f.subUrl.assign(1024, L'u'); }, L"Sub stream"},
      {"user name",
       [](IpCameraFields& f) {
         // Credentials are measured only when they will be sent, so the case has to switch to
         // identity authentication for the long user name to matter.
         f.authMode = 2;
         f.userName.assign(512, L'a');
       },
       L"User name"},
      {"password",
       [](IpCameraFields& f) {
         f.authMode = 2;
         f.password.assign(512, L'p');
       },
       L"Password"},
      // Each Chinese character takes two bytes or more in any ANSI code page that has it.
      {"name of wide characters", [](IpCameraFields& f) { f.name.assign(256, L'门'); }, L"Name"},
      {"credentials not sent are not checked",
       [](IpCameraFields& f) {
         // With anonymous access even 4000 characters pass, because the user name goes out empty.
         f.authMode = 1;
         f.userName.assign(4000, L'a');
       },
       nullptr},
      {"the longest name that fits", [](IpCameraFields& f) { f.name.assign(511, L'n'); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.ClearRequests();
    shell.boxes.clear();
    AddIpCameraLogic logic(-1, &viewer);
    logic.Init();
    // The valid camera is put in after Init and before the change, so the changed field is the one
    // possible reason for a refusal.
    logic.fields = NewCameraFields();
    c.change(logic.fields);
    EXPECT_EQ(logic.Apply(), c.field == nullptr);
    if (c.field) {
      EXPECT_TRUE(ChangesSent().empty());
      ASSERT_EQ(shell.boxes.size(), 1u);
      // The label is searched together with its quotes, so a longer label that merely contains the
      // word does not count.
      EXPECT_NE(shell.boxes[0].text.find(L"\"" + std::wstring(c.field) + L"\""), std::wstring::npos)
          << platform::WideToUtf8(shell.boxes[0].text);
      // Refusals made here are warnings, while those from the controller are shown as errors.
      EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Warning);
    } else {
      EXPECT_EQ(ChangesSent(), std::vector<std::string>{"AddOneIpCam"});
      EXPECT_TRUE(shell.boxes.empty());
    }
  }
}

TEST_F(AddIpCameraLogicTest, WithoutAConnectionNothingIsSent) {
  AddIpCameraLogic logic(-1, &viewer);
  logic.Init();
  logic.fields = NewCameraFields();
  // The flag is cleared after Init, so the dialog opens as if connected and loses the connection
  // before Add. It belongs to the application state, not to this logic, and is therefore put back
  // at once.
  TheAppState().ConnectedFlag = 0;
  EXPECT_FALSE(logic.Apply());
  TheAppState().ConnectedFlag = 1;
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
  // The requests are not cleared in this test, so opening the dialog for a new camera must not
  // have sent anything either.
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(viewer.treeFills, 0);
}

TEST_F(AddIpCameraLogicTest, NewGroupsAreOfferedAndTheOneNamedLastIsChosen) {
  AddIpCameraLogic logic(-1, &viewer);
  logic.Init();
  // Both groups are created directly on the controller after Init has filled the list, so
  // GroupsChanged has to bring them into Groups(). "Roof" comes before "Rooftop", which decides
  // the first case below, where both begin with the typed text.
  ASSERT_EQ(Vela_AddIpCamGroup("Roof"), 1);
  ASSERT_EQ(Vela_AddIpCamGroup("Rooftop"), 1);
  TheIpCamManager().LoadAll();

  struct Case {
    const wchar_t* lastNewName;
    const wchar_t* chosen;
  };
  const Case cases[] = {
      {L"roof", L"Roof"},      // letter case ignored, the first that begins with it
      {L"Rooft", L"Rooftop"},  // a beginning is enough
      {L"Cellar", L""},        // none begins with it: nothing chosen
      {L"", L"No group"},      // an empty name finds the first
  };
  int fills = 0;
  // One logic goes through all cases, so each call must replace the choice of the one before:
  // "Cellar" has to clear "Rooftop", not keep it.
  for (const Case& c : cases) {
    logic.GroupsChanged(c.lastNewName);
    EXPECT_EQ(logic.Groups(), (std::vector<std::wstring>{L"No group", L"Lobby", L"Yard", L"Roof", L"Rooftop"}));
    EXPECT_EQ(logic.fields.group, c.chosen) << platform::WideToUtf8(c.lastNewName);
    // Nothing is cleared between cases, so tree fills and notices both grow by one per call and
    // stand at four after the last, even when no group was chosen.
    EXPECT_EQ(viewer.treeFills, ++fills);
    ASSERT_EQ(shell.notices.size(), static_cast<std::size_t>(fills));
    EXPECT_EQ(shell.notices.back().code, MFN_REFRESH_INPUTS2);
  }
}

}  // namespace
