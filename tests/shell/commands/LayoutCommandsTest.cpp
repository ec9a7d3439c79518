// Layouts: the modal the modal viewer names is loaded by its bare name with
// its layout file and captions; the wall is saved as a modal into the group
// the controller knows, by hand or by the auto-save with its snapshots, and
// only a save the controller took is called a success or kept.
#include <gtest/gtest.h>

#include "CModalManager.h"
#include "CommandsOnController.h"
#include "ControllerCalls.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"
#include "ModalFiles.h"
#include "SimModals.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"

using namespace vela::test;
using namespace frame_ids;
using namespace std::chrono_literals;

namespace {

// Pins how ModalNameOf turns a path or snapshot name into a modal's name. Both slash and backslash
// end a folder, and ".jpg" in either case is cut from the end, so "C:\a\b\Lobby.v2.JPG" gives
// "Lobby.v2". Another ending such as ".v2" belongs to the name. A name that is nothing but ".jpg"
// stays as it is, while a path ending in a folder gives an empty name.
TEST(ModalNames, OnlyAFolderAndAFinalSnapshotExtensionAreDropped) {
  struct Case {
    const wchar_t* given;
    const wchar_t* modal;
  };
  const Case cases[] = {
      {L"x\\m1.jpg", L"m1"},
      {L"Lobby.v2", L"Lobby.v2"},
      {L"C:\\a\\b\\Lobby.v2.JPG", L"Lobby.v2"},
      {L"Modals/Group1/m2.jpg", L"m2"},
      {L"m3", L"m3"},
      {L".jpg", L".jpg"},
      {L"x\\", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ModalNameOf(c.given), c.modal) << c.given;
}

class LayoutCommands : public CommandsOnController {
 protected:
  // The controller holds a modal of that name with these windows of the main screen.
  void ModalOnController(const std::string& name, const std::vector<SimWindow>& windows = {}) {
    sim.WithState([&](SimState& state) {
      // Key 1 is the controller's number for screen group 0 here, and index 0 is the main screen.
      // The assignment creates the modal even when the window list is empty, so a recall of it is
      // accepted.
      state.Part<SimModals>().byScreenGroup[1].modals[name][0] = windows;
      return 0;
    });
  }

  // A caption shape of group 0 with its settings file.
  void AddCaption(const std::wstring& name, int fontSize, ShapeRect box) {
    AddCaptionShape(name, box);
    // The caption's font size goes through its own .cap file, apart from the shape. The checked
    // name is dereferenced without a test, so callers must pass names that are valid as file
    // names.
    platform::WriteIniInt(platform::NativePath(CaptionFilePath(*DataFileName::Checked(name), L".cap")), L"CapProperty",
                          L"FontSize", fontSize);
  }
};

// Saves a drawing as a layout file, empties the model, then recalls it. What is on the drawing
// afterwards must therefore have been read back from the file.
TEST_F(LayoutCommands, LoadingSendsTheBareNameAndReadsTheLayoutAndItsCaptions) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 960, 540});
  commands().NewWindowForSource(DeskSource(2), ShapeRect{960, 0, 1920, 540});
  AddCaption(L"Welcome", 40, {0, 600, 1920, 700});
  AddCaption(L"News", 72, {0, 800, 1920, 900});
  // The layout has to be saved before the two clears below, or the file would hold no windows and
  // captions.
  wm().SaveLayout(0, L"m1", L"");
  wm().ClearWindows(0, -1);
  wm().ClearCaptions(0);
  // The controller's copy of "m1" has no windows, so the two shapes counted later cannot have come
  // from it.
  ModalOnController("m1");
  sim.ClearRequests();

  commands().LoadModal(0, L"x\\m1.jpg");
  const std::vector<Json::Value> sent = ArgsSentFor("LoadModal");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["ModalName"], "m1");
  EXPECT_EQ(WindowShapes().size(), 2u);
  EXPECT_EQ(frame.layoutChanged, std::vector<int>{0});
  EXPECT_EQ(frame.view.title, L"m1 - Screen group 1");
  EXPECT_EQ(frame.view.relayouts, 1);
  // The current caption is the last of the layout's, loaded but not drawn.
  EXPECT_EQ(commands().CurrentCaption().Name, L"News");
  // 72 is the size AddCaption wrote for "News", the later of the two captions; 40 would mean that
  // the settings of "Welcome" were read.
  EXPECT_EQ(commands().CurrentCaption().FontSize, 72);
}

// No layout of this name was ever saved here, so LoadModal falls back to the windows the
// controller holds. The shape keeps the controller's window identifier, 7, instead of getting the
// lowest free one, so that later requests about the window name the right one.
TEST_F(LayoutCommands, WithoutTheLayoutsFileTheWindowsComeFromTheController) {
  SimWindow window;
  window.id = 7;
  window.name = "Desk 3";
  window.videoId = static_cast<int>(DeskSource(3));
  window.rect = {1920, 0, 3840, 1080};
  ModalOnController("elsewhere", {window});
  commands().LoadModal(0, L"elsewhere");
  EXPECT_EQ(WindowShapes(), (std::vector<ShapeSeen>{{7, static_cast<int>(DeskSource(3)), {1920, 0, 3840, 1080}}}));
  EXPECT_EQ(frame.view.title, L"elsewhere - Screen group 1");
}

// The layout file "gone" exists here with Desk 1, but the controller has no such modal. With Desk
// 2 on the drawing, reading the file in spite of the refusal would show up as a changed source and
// box.
TEST_F(LayoutCommands, ARefusedRecallKeepsTheDrawingAndTheTitleAndSaysWhy) {
  commands().NewWindowForSource(DeskSource(1), ShapeRect{0, 0, 960, 540});
  wm().SaveLayout(0, L"gone", L"");
  wm().ClearWindows(0, -1);
  commands().NewWindowForSource(DeskSource(2), ShapeRect{960, 0, 1920, 540});
  const std::vector<ShapeSeen> before = WindowShapes();
  // Emptied so that the check below sees just what the recall itself reports.
  frame.layoutChanged.clear();
  commands().LoadModal(0, L"gone");
  EXPECT_EQ(ArgsSentFor("LoadModal").size(), 1u);
  EXPECT_EQ(WindowShapes(), before) << "the wall kept its windows, and so does the drawing";
  // The title is optional; empty means that the recall never set one, not that it set an empty
  // text.
  EXPECT_FALSE(frame.view.title);
  EXPECT_TRUE(frame.layoutChanged.empty());
  EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"gone: Modal not exist"});
}

// Whatever stops a recall, its line in the Error tab ends with why.
TEST_F(LayoutCommands, AFailedRecallsLineSaysWhy) {
  // The modal exists on the controller, so each failure below comes from the scripted reply and
  // not from a missing modal.
  ModalOnController("Meeting");
  using Fault = HttpResponse::Fault;
  struct Case {
    const char* what;
    ScriptedReply reply;
    std::wstring why;
  };
  // The controller's own message wins when there is one; without it a stock text stands in. The
  // last two cases share the same fault and differ just in the delay: an end that comes 150 ms
  // past kAnswerLate is told as no answer in time (623), an early one as a plain failure (624).
  const Case cases[] = {
      {"the controller's reason", {.body = R"({"Status":"Error","Message":"Screen busy"})"}, L"Screen busy"},
      {"refused without one", {.body = R"({"Status":"Error"})"}, LoadResString(624)},
      {"the connection closed", {.fault = Fault::kCloseBeforeReply}, LoadResString(624)},
      {"no answer in time",
       {.fault = Fault::kCloseBeforeReply, .delay = ControllerCalls::kAnswerLate + 150ms},
       LoadResString(623)},
  };
  for (const Case& c : cases) {
    // A script given for every try does not run out, so the one of the case before has to be
    // removed first.
    sim.ClearScripts();
    // Every try: the transport tries a closed connection again once.
    sim.Script("LoadModal", c.reply, -1);
    shell.notices.clear();
    commands().LoadModal(0, L"Meeting");
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Meeting: " + c.why}) << c.what;
  }
  sim.ClearScripts();
  // The late case leaves the controller counted as not answering, and ControllerCalls is shared by
  // the whole process. A call that returns a result ends that state, so the tests that follow can
  // send again.
  ControllerCalls::Instance().Run([] { return 1; });
}

TEST_F(LayoutCommands, AModalNameWithFullStopsIsSentWhole) {
  // Goes in as the notice that asks for a modal, so the way from OnNotice to the request is
  // covered too. The ".v2" must not be taken for a file extension.
  commands().OnNotice({MFN_LOAD_MODAL, std::wstring(L"Lobby.v2")});
  const std::vector<Json::Value> sent = ArgsSentFor("LoadModal");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ModalName"], "Lobby.v2");
}

// An empty name skips the request but not the rest of LoadModal: the group is still marked as
// changed, and the view gets a new title and layout.
TEST_F(LayoutCommands, AnEmptyNameSendsNothingButStillMarksAndRedraws) {
  commands().LoadModal(0, L"");
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(frame.layoutChanged, std::vector<int>{0});
  EXPECT_EQ(frame.view.title, L"Screen group 1") << "the group's name alone";
  EXPECT_EQ(frame.view.relayouts, 1);
}

// Two different guards: a group other than 0 is passed over silently, even while connected,
// whereas a lost connection is told in a message box. The first check of the messages has to come
// before the flag is cleared, to keep the two apart.
TEST_F(LayoutCommands, OtherGroupsAndNoConnectionLoadNothing) {
  commands().LoadModal(1, L"m1");
  EXPECT_TRUE(shell.messages.empty());
  TheAppState().ConnectedFlag = 0;
  commands().LoadModal(0, L"m1");
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(frame.layoutChanged.empty());
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
}

TEST_F(LayoutCommands, SavingIntoTheDefaultGroupSendsTheControllersOwnName) {
  // Stands for the answer of the save dialog, which shows the default group under its English
  // name. SaveModal has to translate it back, as the controller knows the group by its Chinese
  // name.
  frame.modalToSave = ModalSaveChoice{L"m1", L"Default group"};
  Command(ID_MODAL_SAVE);
  const std::vector<Json::Value> sent = ArgsSentFor("AddModalToGroup");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScreenGroup"], 1);
  EXPECT_EQ(sent[0]["GroupName"], "默认分组");
  EXPECT_EQ(sent[0]["ModalName"], "m1");
  EXPECT_EQ(sim.File("\\Modals\\Group1\\m1.jpg"), frame.view.Main().SnapshotBytes()) << "the snapshot uploaded";
  EXPECT_EQ(frame.view.title, L"m1 - Screen group 1") << "the view names the saved modal";
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"\"m1\" Save success!"});
  EXPECT_EQ(frame.viewerRefreshed, std::vector<int>{0});

  // Another group keeps its name.
  frame.modalToSave = ModalSaveChoice{L"m2", L"Lobby"};
  // The group must exist on the simulated controller first, or the save would be refused with
  // "Modal group not exist".
  sim.WithState([](SimState& state) {
    state.Part<SimModals>().byScreenGroup[1].groups.push_back(SimModalGroup{"Lobby"});
    return 0;
  });
  commands().SaveModal();
  // The requests were not cleared after the first save, so the second one is at index 1.
  ASSERT_EQ(ArgsSentFor("AddModalToGroup").size(), 2u);
  EXPECT_EQ(ArgsSentFor("AddModalToGroup")[1]["GroupName"], "Lobby");
}

// The auto-save's turn with the modal "m1" on the wall and the modal groups read, as after a log-in.
class LayoutAutoSave : public LayoutCommands {
 protected:
  void SetUp() override {
    LayoutCommands::SetUp();
    // A failed ASSERT in the base's set-up returns from that function alone. Without this check
    // the lines below would go on with a fixture that is half set up.
    if (HasFatalFailure()) return;
    SetCurrentModal("m1");
    TheModalManager().LoadGroups(0);
    // Drops what reading the groups sent, so that RequestNames starts with the auto-save's own
    // first request.
    sim.ClearRequests();
  }
  // Sets the modal the controller reports as being on the wall; an empty name stands for none.
  void SetCurrentModal(const std::string& name) {
    sim.WithState([&](SimState& state) { state.Part<SimModals>().byScreenGroup[1].current = name; });
  }
  // Gives the requests in the order they arrived. One without a command, such as a file upload, is
  // shown by its method and target, for example "POST \Modals\Group1\m1.jpg".
  std::vector<std::string> RequestNames() const {
    std::vector<std::string> names;
    for (const RecordedRequest& request : sim.Requests()) {
      const std::string command = CommandOf(request);
      names.push_back(command.empty() ? request.method + " " + request.target : command);
    }
    return names;
  }
};

// The order matters: the controller is asked for the modal on the wall, then takes it into the
// group, and the three snapshots go up after that. A refused modal therefore leaves no pictures
// behind.
TEST_F(LayoutAutoSave, AddsTheModalOnTheWallToItsGroupThenUploadsTheSnapshots) {
  commands().AutoSaveLayout(0);
  const std::vector<std::string> expected = {"GetCurrModal", "AddModalToGroup", "POST \\Modals\\Group1\\m1.jpg",
                                             "POST \\Modals\\Group1\\m1_left.jpg",
                                             "POST \\Modals\\Group1\\m1_right.jpg"};
  EXPECT_EQ(RequestNames(), expected);
  const std::vector<Json::Value> sent = ArgsSentFor("AddModalToGroup");
  ASSERT_EQ(sent.size(), 1u);
  // The controller's own name of its default group, whatever the list shows in English.
  EXPECT_EQ(sent[0]["GroupName"], "默认分组");
  EXPECT_EQ(sent[0]["ModalName"], "m1");
  // The number is the kind of drawing view each picture is taken from: 0 for the plain name, 2 for
  // "_left" and 3 for "_right".
  const std::pair<const char*, int> snapshots[] = {
      {"\\Modals\\Group1\\m1.jpg", 0}, {"\\Modals\\Group1\\m1_left.jpg", 2}, {"\\Modals\\Group1\\m1_right.jpg", 3}};
  for (const auto& [file, kind] : snapshots) {
    EXPECT_EQ(sim.File(file), static_cast<FakeDrawView*>(frame.view.DrawView(kind))->SnapshotBytes()) << file;
  }
  EXPECT_TRUE(std::filesystem::exists(platform::NativePath(LocalModalFile(0, 0, DataFileName(L"m1"), L".ziv"))));
  S_MODAL_GROUP group{};
  EXPECT_TRUE(TheModalManager().FindGroupOfModal(0, L"m1", group)) << "the modal joined its group here too";
  EXPECT_EQ(frame.view.title, L"m1 - Screen group 1");
}

// With no modal on the wall there is no name to save under, so the auto-save stops after its
// question and does not even take a snapshot.
TEST_F(LayoutAutoSave, WithoutAModalOnTheWallOnlyAsks) {
  SetCurrentModal("");
  commands().AutoSaveLayout(0);
  EXPECT_EQ(RequestNames(), (std::vector<std::string>{"GetCurrModal"}));
  EXPECT_TRUE(frame.view.Main().snapshots.empty());
}

// A refusal ends the auto-save before anything is kept: no upload, no local .ziv file, and no
// entry in the group list held here. The reason goes to the log lines under the modal's name.
TEST_F(LayoutAutoSave, ARefusedSaveKeepsNothingAndSaysWhy) {
  sim.Script("AddModalToGroup", {.body = R"({"Status":"Error","Message":"Modal group full"})"});
  commands().AutoSaveLayout(0);
  EXPECT_EQ(RequestNames(), (std::vector<std::string>{"GetCurrModal", "AddModalToGroup"})) << "no snapshot";
  EXPECT_FALSE(std::filesystem::exists(platform::NativePath(LocalModalFile(0, 0, DataFileName(L"m1"), L".ziv"))));
  S_MODAL_GROUP group{};
  EXPECT_FALSE(TheModalManager().FindGroupOfModal(0, L"m1", group));
  EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"m1: Modal group full"});
}

TEST_F(LayoutCommands, NoNameOrNoOkSendsNothingAndShowsNothingButRefreshesTheViewer) {
  // The two ways to give no name: OK with an empty field, then a cancelled dialog. Each still
  // refreshes the viewer, hence the two entries at the end.
  frame.modalToSave = ModalSaveChoice{L"", L"Default group"};
  commands().SaveModal();
  frame.modalToSave = std::nullopt;
  commands().SaveModal();
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_TRUE(frame.view.Main().snapshots.empty());
  EXPECT_EQ(frame.viewerRefreshed, (std::vector<int>{0, 0}));
}

TEST_F(LayoutCommands, ARefusedSaveKeepsNothingHereAndShowsTheControllersReason) {
  // The simulator has no such group and refuses by itself, so no script is needed. In a save by
  // hand the reason appears both in a message box and in the log line.
  frame.modalToSave = ModalSaveChoice{L"m1", L"No such group"};
  commands().SaveModal();
  ASSERT_EQ(sim.RequestsFor("AddModalToGroup").size(), 1u);
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Modal group not exist"});
  EXPECT_TRUE(frame.view.Main().snapshots.empty()) << "no snapshot";
  EXPECT_FALSE(std::filesystem::exists(platform::NativePath(LocalModalFile(0, 0, DataFileName(L"m1"), L".ziv"))))
      << "no layout file";
  EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"m1: Modal group not exist"});
  EXPECT_EQ(frame.viewerRefreshed, std::vector<int>{0});
}

}  // namespace

// ClampQuickCount keeps the count between 1 and the given maximum. Leading digits count, so "12x"
// gives 12; empty, zero and negative texts give 1; and a number too large for a 32-bit int ends at
// the maximum instead of wrapping round.
TEST(QuickWindowEdits, KeepTheirRanges) {
  const struct {
    const wchar_t* text;
    int maximum;
    int expected;
  } cases[] = {{L"5", 20, 5}, {L"21", 20, 20}, {L"31", 30, 30},  {L"0", 20, 1},
               {L"", 30, 1},  {L"-4", 20, 1},  {L"12x", 20, 12}, {L"99999999999", 20, 20}};
  for (const auto& c : cases) EXPECT_EQ(ClampQuickCount(c.text, c.maximum), c.expected) << c.text;
}
