// The operator's day, its layouts: the wall saved as modal "m1" into a modal
// group made on the way, the wall cleared and "m1" recalled from the modal
// viewer, then a round of two modals every 5 seconds, and last the auto-save
// of a modal the controller names outside the data folder; once over HTTP and
// once in the FTP device mode, where the snapshot travels by FTP.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimModals.h"
#include "WxTestSupport.h"

using vela::test::SimGroupWindows;
using vela_test::Control;
using vela_test::PixelAt;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands.
constexpr int kSaveModal = 32785;
// The save-modal dialog.
constexpr char kSaveModalTitle[] = "Save modal";
constexpr int kModalNameBox = 1043;
constexpr int kModalGroupBox = 1044;
constexpr int kAddGroup = 1110;
// The modal-group dialog.
constexpr char kModalGroupTitle[] = "Modal group attribute";
constexpr int kGroupNameBox = 1050;
constexpr int kEverydayMode = 1052;
constexpr int kIntervalBox = 1095;
constexpr int kAutoSave = 32786;
// The modal viewer.

constexpr char kMessageBoxTitle[] = "VLRemote";
constexpr char kModal[] = "m1";
constexpr char kGroup[] = "Rounds";

// The windows of the demonstration's screen group 1, screen by screen, as the operator would compare them.
std::vector<std::string> Layout(const SimGroupWindows& windows) {
  std::vector<std::string> lines;
  for (const auto& [screen, list] : windows) {
    for (const vela::test::SimWindow& window : list) {
      lines.push_back(std::to_string(screen) + ": " + std::to_string(window.id) + " " + window.name + " " +
                      std::to_string(window.videoId) + " (" + std::to_string(window.rect.left) + "," +
                      std::to_string(window.rect.top) + ")-(" + std::to_string(window.rect.right) + "," +
                      std::to_string(window.rect.bottom) + ")");
    }
  }
  return lines;
}

// The width of a JPEG picture; 0 when it is none.
int JpegWidth(const std::string& bytes) {
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage picture;
  return picture.LoadFile(stream, wxBITMAP_TYPE_JPEG) ? picture.GetWidth() : 0;
}

// The steps of the layouts, the same in both device modes.
class ModalSteps {
 public:
  // `ftp`: the FTP device mode's server, or null over HTTP.
  ModalSteps(ProgramDriver& program, vela::test::ControllerSim& sim, const vela::test::FtpTestServer* ftp,
             vela::test::SimRect wall, std::filesystem::path dataFolder)
      : program_(program), sim_(sim), ftp_(ftp), wall_(wall), dataFolder_(std::move(dataFolder)) {}

  void SaveIntoNewGroup() {
    saved_ = GroupWindows();
    ASSERT_FALSE(Layout(saved_).empty());
    Control frame = program_.WaitForWindow(kMainTitle, true);
    wallBefore_ = WallColours("road-modals-before");
    program_.Click(RibbonButton(frame, kSaveModal).GetPosition() + wxPoint(12, 8));
    Control dialog = program_.WaitForWindow(kSaveModalTitle);
    ASSERT_TRUE(dialog.Found()) << "Save modal opens its dialog";
    EXPECT_EQ(dialog.FindId(kModalGroupBox).Items(),
              (std::vector<std::string>{"Default group", vela::test::demo::kRoundsGroup}));
    program_.Click(dialog.FindId(kModalNameBox).Centre());
    program_.Type(kModal);
    program_.Screenshot("road-modals-save-dialog");

    // "Add group": a group that shows its modals in turn every 5 seconds, every day.
    program_.Click(dialog.FindId(kAddGroup).Centre());
    Control group = program_.WaitForWindow(kModalGroupTitle);
    ASSERT_TRUE(group.Found()) << "Add group opens the modal-group dialog";
    program_.Click(group.FindId(kGroupNameBox).Centre());
    program_.Key('A', wxMOD_CONTROL);
    program_.Type(kGroup);
    program_.Click(group.FindId(kEverydayMode).Centre());
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kModalGroupTitle).FindId(kIntervalBox).json["enabled"].asBool();
    })) << "Everyday lets the interval be set";
    program_.Click(group.FindId(kIntervalBox).Centre());
    program_.Key('A', wxMOD_CONTROL);
    program_.Type("5");
    program_.Screenshot("road-modals-group-dialog");
    program_.Click(group.FindId(wxID_OK).Centre());
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      return !ProgramDriver::TopLevel(dump, kModalGroupTitle).Found() &&
             ProgramDriver::TopLevel(dump, kSaveModalTitle).FindId(kModalGroupBox).json["selection"].asInt() == 2;
    })) << "the new group is offered and chosen";
    const vela::test::SimModalGroup made = GroupOnController(kGroup);
    EXPECT_EQ(made.name, kGroup) << "the controller holds the new group";
    EXPECT_EQ(made.playMode, 1);
    EXPECT_EQ(made.playTime, 5);
    EXPECT_TRUE(made.modals.empty());

    dialog = program_.WaitForWindow(kSaveModalTitle);
    EXPECT_EQ(dialog.FindId(kModalNameBox).Value(), kModal);
    program_.Click(dialog.FindId(wxID_OK).Centre());
    const std::string said = program_.AnswerMessageBox(kMessageBoxTitle);
    EXPECT_EQ(said, "\"m1\" Save success!");

    EXPECT_EQ(GroupOnController(kGroup).modals, std::vector<std::string>{kModal}) << "m1 is in the new group";
    EXPECT_EQ(Layout(sim_.WithState([](vela::test::SimState& state) {
                return state.Part<vela::test::SimModals>().byScreenGroup[1].modals[kModal];
              })),
              Layout(saved_))
        << "m1 holds the wall's windows";
    // The snapshot of the main screen, 384 pixels wide: by FTP in the FTP device mode, else by HTTP.
    if (ftp_) {
      const std::vector<std::string> commands = ftp_->Commands();
      EXPECT_NE(std::find(commands.begin(), commands.end(), "STOR ./Modals/Group1/m1.jpg"), commands.end());
      EXPECT_EQ(JpegWidth(ftp_->ReadFile("Modals/Group1/m1.jpg")), 384);
      EXPECT_FALSE(sim_.File("\\Modals\\Group1\\m1.jpg")) << "nothing uploaded by HTTP";
    } else {
      const std::optional<std::string> snapshot = sim_.File("\\Modals\\Group1\\m1.jpg");
      ASSERT_TRUE(snapshot) << "the snapshot was uploaded";
      EXPECT_EQ(JpegWidth(*snapshot), 384);
    }
  }

  void ClearWall() {
    Control frame = program_.WaitForWindow(kMainTitle, true);
    program_.Click(RibbonButton(frame, kClearWall).GetPosition() + wxPoint(12, 8));
    ASSERT_TRUE(Eventually([&] { return Layout(GroupWindows()).empty(); })) << Layout(GroupWindows()).size();
    ASSERT_TRUE(Eventually([&] { return WallColours("road-modals-cleared") != wallBefore_; }))
        << "the windows left the drawing";
    const std::vector<wxColour> cleared = WallColours("road-modals-cleared");
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), cleared.front()), static_cast<long>(cleared.size()))
        << "the drawing shows one colour, no window";
  }

  void RecallFromViewer() {
    ShowModalList();
    const Control row = RowInView(kModal);
    ASSERT_TRUE(row.Found()) << "the viewer lists m1";
    const int loads = CountCommands(sim_, "LoadModal");
    program_.Click(row.Centre());
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim_, "LoadModal") == loads + 1; }));
    EXPECT_EQ(vela::test::ArgsOf(sim_.RequestsFor("LoadModal").back())["ModalName"].asString(), kModal);
    EXPECT_EQ(Layout(GroupWindows()), Layout(saved_)) << "the same windows are back at the controller";
    EXPECT_TRUE(Eventually([&] { return WallColours("road-modals-recalled") == wallBefore_; })) << "and on the screen";
    ExpectDrawingShowsWall(program_, sim_, wall_, "road-modals-recalled-drawn");
  }

  // Evening and Morning checked, 5 seconds typed, Round: the viewer's timer recalls them in turn.
  void RoundOfTwo() {
    ShowModalList();
    const int loads = CountCommands(sim_, "LoadModal");
    for (const char* name : {"Evening", "Morning"}) {
      const Control row = RowInView(name);
      ASSERT_TRUE(row.Found()) << name;
      // The check box stands left of the thumbnail.
      program_.Click(wxPoint(row.Rect().x + 14, row.Centre().y));
    }
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      const Control shown = ModalList(dump);
      return shown.TreeItem("Evening")["checked"].asBool() && shown.TreeItem("Morning")["checked"].asBool() &&
             !shown.TreeItem(kModal)["checked"].asBool();
    })) << "two modals checked";
    EXPECT_EQ(CountCommands(sim_, "LoadModal"), loads) << "a check box recalls nothing";
    Control frame = program_.WaitForWindow(kMainTitle, true);
    const Control roundTime = frame.Find([](const Json::Value& c) {
      return c["class"].asString() == "wxTextCtrl" && c["shown"].asBool() && c["value"].asString() == "10";
    });
    ASSERT_TRUE(roundTime.Found()) << "the round-time box";
    program_.Click(roundTime.Centre());
    program_.Key('A', wxMOD_CONTROL);
    program_.Type("5");
    const wxRect round = ToolButton(frame, kRound);
    ASSERT_FALSE(round.IsEmpty()) << "Round is on the viewer's tool bar";

    auto recalled = [&] {
      std::vector<std::string> names;
      const std::vector<vela::test::RecordedRequest> requests = sim_.RequestsFor("LoadModal");
      for (std::size_t i = static_cast<std::size_t>(loads); i < requests.size(); ++i)
        names.push_back(vela::test::ArgsOf(requests[i])["ModalName"].asString());
      return names;
    };
    program_.Click(round.GetPosition() + round.GetSize() / 2);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return ToolState(dump, kRound); }))
        << "Round is pressed";
    EXPECT_TRUE(recalled().empty()) << "the first recall waits for the timer";
    // At 5 seconds a modal both come within some 12 seconds; at the default 10 the first alone would take 10.
    ASSERT_TRUE(Eventually([&] { return recalled().size() >= 1; }, std::chrono::seconds(7)));
    const auto first = std::chrono::steady_clock::now();
    EXPECT_EQ(sim_.WithState([](vela::test::SimState& state) {
      return state.Part<vela::test::SimModals>().byScreenGroup[1].current;
    }),
              "Evening");
    const wxImage evening = ExpectDrawingShowsWall(program_, sim_, wall_, "road-modals-round-evening");
    ASSERT_TRUE(Eventually([&] { return recalled().size() >= 2; }, std::chrono::seconds(7)));
    const auto second = std::chrono::steady_clock::now();
    EXPECT_EQ(recalled(), (std::vector<std::string>{"Evening", "Morning"}));
    if (ftp_) {
      // What the round draws came by FTP at the log-in.
      const std::vector<std::string> commands = ftp_->Commands();
      for (const char* layout : {"RETR ./Modals/Group1/Evening.ziv", "RETR ./Modals/Group1/Morning.ziv"}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), layout), commands.end()) << layout;
      }
    }
    // A timer never fires early: a recall comes at least one interval after the last.
    EXPECT_GE(first - started, std::chrono::milliseconds(4500));
    EXPECT_GE(second - first, std::chrono::milliseconds(4000));
    const wxImage morning = ExpectDrawingShowsWall(program_, sim_, wall_, "road-modals-round-morning");
    // Evening's one window and Morning's four are drawn apart.
    const wxRect drawing = MainDrawing(program_.WaitForWindow(kMainTitle, true)).Rect();
    int differing = 0;
    for (int y = drawing.y; y < drawing.GetBottom() && y < morning.GetHeight(); ++y) {
      for (int x = drawing.x; x < drawing.GetRight() && x < morning.GetWidth(); ++x) {
        differing += PixelAt(evening, {x, y}) != PixelAt(morning, {x, y}) ? 1 : 0;
      }
    }
    EXPECT_GT(differing, 1000) << "the drawing follows the round";

    program_.Click(round.GetPosition() + round.GetSize() / 2);
    EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return !ToolState(dump, kRound); }))
        << "Round again stops it";
  }

  // The controller names its current modal so that the auto-save's snapshots
  // would land beside the data folder, over someone's pictures. With the auto-save
  // on, turn after turn of its timer nothing is saved or sent, and the "Error"
  // tab says why once.
  void AutoSaveOfAModalNamedOutside() {
    const std::string modal = "../../../outside/holiday";
    const std::filesystem::path outside = dataFolder_.parent_path() / "outside";
    std::filesystem::create_directories(outside);
    const char* const pictures[] = {"holiday.jpg", "holiday_left.jpg", "holiday_right.jpg"};
    for (const char* picture : pictures) std::ofstream(outside / picture, std::ios::binary) << "mine: " << picture;
    sim_.WithState(
        [&](vela::test::SimState& state) { state.Part<vela::test::SimModals>().byScreenGroup[1].current = modal; });
    const std::size_t first = sim_.Requests().size();
    const std::size_t ftpFirst = ftp_ ? ftp_->Commands().size() : 0;
    const std::string refused = "Modal name cannot be a file name: " + modal;

    PressInCategory(program_, "Main function", kAutoSave);
    // Each change of the layout gives the timer a turn: two changes, two turns. A turn may
    // come at once after the change, so the questions are counted before it.
    for (int turn = 1; turn <= 2; ++turn) {
      const int asked = CountCommands(sim_, "GetCurrModal");
      PressInCategory(program_, "Main function", kClearWall);
      ASSERT_TRUE(Eventually([&] { return CountCommands(sim_, "GetCurrModal") > asked; }))
          << "the auto-save's turn " << turn << " asks for the modal on the wall";
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(ErrorLines(dump), refused); }))
          << ::testing::PrintToString(ErrorLines(program_.Dump()));
    }
    LetFollowersArrive(program_, sim_);
    ShowErrorTab(program_);
    if (::testing::Test::HasFatalFailure()) return;
    // The last line chosen, so that the list shows it.
    const Control list = Frame(program_).FindId(kOutputPane).FindId(kErrorList);
    program_.Click(list.Rect().GetPosition() + wxPoint(40, 8));
    program_.Key(WXK_END);
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      const Control shown = ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).FindId(kErrorList);
      return shown.json["selection"].asInt() + 1 == static_cast<int>(shown.json["items"].size());
    })) << "the last line of the tab chosen";
    program_.Screenshot("road-modals-auto-save-refused");
    const std::vector<std::string> lines = ErrorLines(program_.Dump());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with(refused)) << "the last line says why: " << lines.back();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.ends_with(refused); }), 1)
        << ::testing::PrintToString(lines);
    for (const std::string& command : CommandsSince(sim_, first)) {
      EXPECT_NE(command, "AddModalToGroup") << "the name is not saved back";
    }
    const std::vector<vela::test::RecordedRequest> requests = sim_.Requests();
    for (std::size_t i = first; i < requests.size(); ++i) {
      EXPECT_FALSE(vela::test::CommandOf(requests[i]).empty() && requests[i].method == "POST")
          << "nothing uploaded: " << requests[i].target;
    }
    if (ftp_) {
      const std::vector<std::string> commands = ftp_->Commands();
      for (std::size_t i = ftpFirst; i < commands.size(); ++i) {
        EXPECT_NE(commands[i].rfind("STOR", 0), 0u) << "nothing uploaded: " << commands[i];
      }
    }
    for (const char* picture : pictures) {
      EXPECT_EQ(ReadFile(outside / picture), std::string("mine: ") + picture) << "kept: " << picture;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 3) << "nothing added beside them";
  }

 private:
  SimGroupWindows GroupWindows() {
    return sim_.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimWindows>().groups[1]; });
  }

  vela::test::SimModalGroup GroupOnController(const std::string& name) {
    return sim_.WithState([&](vela::test::SimState& state) {
      for (const vela::test::SimModalGroup& group : state.Part<vela::test::SimModals>().byScreenGroup[1].groups) {
        if (group.name == name) return group;
      }
      return vela::test::SimModalGroup{};
    });
  }

  // The colours of the drawing at a point of each display, off its middle
  // where the view draws its lines and label, from a screenshot kept under `name`.
  std::vector<wxColour> WallColours(const std::string& name) {
    const Control drawing = MainDrawing(program_.WaitForWindow(kMainTitle, true));
    wxImage screen;
    program_.Screenshot(name, &screen);
    std::vector<wxColour> colours;
    // The view shows the wall from its top: the bottom row is looked at just under its title bars.
    for (int y : {3, 5}) {
      for (int x : {3, 7}) {
        colours.push_back(PixelAt(screen, OnDrawing(drawing, wall_.right * x / 8, wall_.bottom * y / 8, wall_)));
      }
    }
    return colours;
  }

  void ShowModalList() { operator_day::ShowModalList(program_); }
  Control RowInView(const std::string& name) { return operator_day::RowInView(program_, name); }

  ProgramDriver& program_;
  vela::test::ControllerSim& sim_;
  const vela::test::FtpTestServer* ftp_;
  vela::test::SimRect wall_;
  SimGroupWindows saved_;
  std::vector<wxColour> wallBefore_;
  std::filesystem::path dataFolder_;
};

// From the log-in to the close, the layouts' steps in between.
void ModalsDay(ProgramDriver& program, ModalSteps& steps, const std::function<void()>& logIn) {
  vela_test::Road road(program);
  road.Step("log in", logIn);
  road.Step("save the wall as modal m1 into a new group; its snapshot is uploaded", [&] { steps.SaveIntoNewGroup(); });
  road.Step("clear the wall", [&] { steps.ClearWall(); });
  road.Step("recall m1 from the modal viewer: the same windows come back", [&] { steps.RecallFromViewer(); });
  road.Step("a round of two modals at 5 seconds, driven by the timer", [&] { steps.RoundOfTwo(); });
  road.Step("the auto-save on its timer, the modal on the wall named outside the data folder: nothing saved, said once",
            [&] { steps.AutoSaveOfAModalNamedOutside(); });
  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace

TEST_F(OperatorDay, ModalsSavedRecalledAndRoundedByTheTimer) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> program = StartProgram();
  ModalSteps steps(*program, sim, nullptr, Wall(), DataFolder());
  ModalsDay(*program, steps, [&] { LogIn(*program); });
}

TEST_F(OperatorDayInFtpMode, ModalsSavedRecalledAndRoundedByFtp) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> program = StartProgram();
  ModalSteps steps(*program, sim, &ftp, Wall(), DataFolder());
  ModalsDay(*program, steps, [&] { LogIn(*program); });
}

}  // namespace operator_day
