// Auto-save of the layout on the wall, under Xvfb against the simulated
// controller: the frame's timer hands its turn to the wall commands, the
// modal joins its group on the controller and the snapshots of the group's
// screens follow, over HTTP or, in FTP device mode, by FTP.
#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <algorithm>

#include "CModalManager.h"
#include "COutputWnd.h"
#include "DataFolder.h"
#include "FrameCommandIds.h"
#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "MainFrameCommandHost.h"
#include "MainFrameFixture.h"
#include "ModalFiles.h"
#include "ShellServices.h"
#include "SimModals.h"
#include "platform/FileIo.h"

using namespace frame_ids;

namespace {

// The width of a JPEG picture; 0 when it is none.
int JpegWidth(const std::string& bytes) {
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage picture;
  return picture.LoadFile(stream, wxBITMAP_TYPE_JPEG) ? picture.GetWidth() : 0;
}

class AutoSave : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    SetCurrentModal("m1");
  }

  // The frame as the program makes it: its wall commands save.
  void MakeFrameWithCommands() {
    MakeFrame();
    AttachFrameCommands(*frame);
  }

  void SetCurrentModal(const std::string& name) {
    sim.WithState(
        [&](vela::test::SimState& state) { state.Part<vela::test::SimModals>().byScreenGroup[1].current = name; });
  }

  // The frame with the option on and the layout changed, as after a move on the wall.
  void ChangeLayoutWithAutoSaveOn() {
    if (!frame->AutoSaveOption()) Command(ID_MODAL_AUTO_SAVE);
    Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{0}});
    vela_test::PumpUntil([this] { return frame->LayoutChanged(0); });
    sim.ClearRequests();
  }
};

}  // namespace

TEST_F(AutoSave, AddsTheModalToItsGroupThenUploadsTheSnapshots) {
  MakeFrameWithCommands();
  StartSession();
  ChangeLayoutWithAutoSaveOn();
  modals.refreshed.clear();
  frame->OnTimerTick(kAutoSaveTimer);

  const std::vector<std::string> names = RequestNames();
  const std::vector<std::string> expected = {"GetCurrModal", "AddModalToGroup", "POST \\Modals\\Group1\\m1.jpg",
                                             "POST \\Modals\\Group1\\m1_left.jpg",
                                             "POST \\Modals\\Group1\\m1_right.jpg"};
  EXPECT_EQ(names, expected);
  // The controller's own name of its default group, whatever the list shows in English.
  Json::Value members;
  members["ScreenGroup"] = 1;
  members["GroupName"] = "默认分组";
  members["ModalName"] = "m1";
  EXPECT_TRUE(Sent("AddModalToGroup", members));
  for (const char* file :
       {"\\Modals\\Group1\\m1.jpg", "\\Modals\\Group1\\m1_left.jpg", "\\Modals\\Group1\\m1_right.jpg"}) {
    const std::optional<std::string> bytes = sim.File(file);
    ASSERT_TRUE(bytes) << file;
    EXPECT_EQ(JpegWidth(*bytes), 384) << file;
  }
  EXPECT_FALSE(frame->LayoutChanged(0));
  EXPECT_EQ(modals.refreshed, (std::vector<int>{0}));
  EXPECT_EQ(frame->Notebook()->GetPageText(0), wxString(L"m1 - Screen group 1"));
  S_MODAL_GROUP group{};
  EXPECT_TRUE(TheModalManager().FindGroupOfModal(0, L"m1", group)) << "the modal joined its group here too";

  // Nothing changed since: the next tick saves nothing.
  sim.ClearRequests();
  frame->OnTimerTick(kAutoSaveTimer);
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(AutoSave, SavesNothingWhileTheOptionIsOffOrNoModalIsOnTheWall) {
  MakeFrameWithCommands();
  StartSession();
  Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{0}});
  vela_test::PumpUntil([this] { return frame->LayoutChanged(0); });
  sim.ClearRequests();
  frame->OnTimerTick(kAutoSaveTimer);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(frame->LayoutChanged(0)) << "the change waits for the option";

  // No modal on the wall: nothing to save under, yet the change is taken as seen.
  SetCurrentModal("");
  ChangeLayoutWithAutoSaveOn();
  modals.refreshed.clear();
  frame->OnTimerTick(kAutoSaveTimer);
  EXPECT_EQ(RequestNames(), (std::vector<std::string>{"GetCurrModal"}));
  EXPECT_FALSE(frame->LayoutChanged(0));
  EXPECT_EQ(modals.refreshed, (std::vector<int>{0}));
  sim.ClearRequests();
  frame->OnTimerTick(kAutoSaveTimer);
  EXPECT_TRUE(sim.Requests().empty()) << "the controller is not asked every 3 seconds";
}

TEST_F(AutoSave, ARefusedSaveKeepsNothingAndSaysWhy) {
  MakeFrameWithCommands();
  StartSession();
  ChangeLayoutWithAutoSaveOn();
  const std::filesystem::path layout = platform::NativePath(LocalModalFile(0, 0, DataFileName(L"m1"), L".ziv"));
  std::filesystem::remove(layout);
  sim.Script("AddModalToGroup", {.body = R"({"Status":"Error","Message":"Modal group full"})"});
  frame->OnTimerTick(kAutoSaveTimer);
  EXPECT_EQ(RequestNames(), (std::vector<std::string>{"GetCurrModal", "AddModalToGroup"})) << "no snapshot";
  EXPECT_FALSE(std::filesystem::exists(layout)) << "no layout file";
  S_MODAL_GROUP group{};
  EXPECT_FALSE(TheModalManager().FindGroupOfModal(0, L"m1", group));
  EXPECT_FALSE(frame->LayoutChanged(0));
  // The output pane's "Error" tab says why.
  const OutputLines& errors = frame->OutputPane()->List(COutputWnd::kErrorTab)->Lines();
  EXPECT_TRUE(vela_test::PumpUntil([&] {
    return std::any_of(errors.Lines().begin(), errors.Lines().end(),
                       [](const std::wstring& line) { return line.ends_with(L"] m1: Modal group full"); });
  }));
}

TEST_F(AutoSave, InFtpModeTheSnapshotsGoByFtp) {
  vela::test::FtpTestServer ftp;
  VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
  // The controller's group folders are there from the start; FTP creates no folder.
  std::filesystem::create_directories(ftp.Root() / "Modals" / "Group1");
  sim.WithState([](vela::test::SimState& state) { state.users.deviceMode = 2; });
  ASSERT_EQ(ConnectAndLogIn(host, L"admin", L"admin"), LoginVerdict::kLoggedIn);
  ASSERT_EQ(TheAppState().FTP_TRANSFER_FLAG, 1);
  MakeFrameWithCommands();
  StartSession();
  ChangeLayoutWithAutoSaveOn();
  frame->OnTimerTick(kAutoSaveTimer);

  EXPECT_EQ(sim.RequestsFor("AddModalToGroup").size(), 1u);
  for (const char* file : {"Modals/Group1/m1.jpg", "Modals/Group1/m1%5Fleft.jpg", "Modals/Group1/m1%5Fright.jpg"}) {
    ASSERT_TRUE(ftp.HasFile(file)) << file;
    EXPECT_EQ(JpegWidth(ftp.ReadFile(file)), 384) << file;
  }
  for (const std::string& name : RequestNames()) EXPECT_NE(name.rfind("POST ", 0), 0u) << name;
}

// The controller names its current modal so that the snapshots would land
// outside the data folder, over someone's pictures: turn after turn of the
// timer, the auto-save saves and sends nothing, and the "Error" tab says why once.
TEST_F(AutoSave, ACurrentModalNamedOutsideTheDataFolderSavesNothingAndIsSaidOnce) {
  const ScopedEnv data("VELA_DATA_DIR", (home / "data" / "Aviary-Series").c_str());
  CreateDataFolders();
  const std::filesystem::path outside = home / "data" / "outside";
  std::filesystem::create_directories(outside);
  const char* const pictures[] = {"holiday.jpg", "holiday_left.jpg", "holiday_right.jpg"};
  for (const char* picture : pictures) home.Write(outside / picture, std::string("mine: ") + picture);
  const std::string modal = "../../../outside/holiday";
  SetCurrentModal(modal);
  MakeFrameWithCommands();
  StartSession();
  for (int turn = 0; turn < 3; ++turn) {
    ChangeLayoutWithAutoSaveOn();
    frame->OnTimerTick(kAutoSaveTimer);
    EXPECT_EQ(RequestNames(), (std::vector<std::string>{"GetCurrModal"})) << "turn " << turn;
    EXPECT_FALSE(frame->LayoutChanged(0)) << "the change is seen to all the same";
  }
  for (const char* picture : pictures) EXPECT_EQ(TempFolder::Read(outside / picture), std::string("mine: ") + picture);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 3);

  // Every line posted before this one has reached the tab when it does.
  PostErrorLogLine(L"the turns are over");
  const OutputLines& errors = frame->OutputPane()->List(COutputWnd::kErrorTab)->Lines();
  ASSERT_TRUE(
      vela_test::PumpUntil([&] { return !errors.Lines().empty() && errors.Lines().back().ends_with(L"over"); }));
  const std::wstring refused = LoadResString(570) + Wide(modal);
  EXPECT_EQ(std::count_if(errors.Lines().begin(), errors.Lines().end(),
                          [&](const std::wstring& line) { return line.ends_with(refused); }),
            1);
}
