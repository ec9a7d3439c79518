// Names the controller reports, at every place they enter, met by the
// program's own commands: a name that would lead out of its folder of the data
// folder (or holds a line break) touches no file anywhere, reaches the
// controller's file service in neither direction, and is said once in the
// "Error" tab. Where each name would land were it joined as it stands, a file
// of someone else's waits, and every byte under the test's folder is compared.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "CModalManager.h"
#include "CommandsOnController.h"
#include "FrameCommandIds.h"
#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "RefusedNames.h"
#include "SimCaptions.h"
#include "SimModals.h"
#include "SimWindows.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using namespace frame_ids;

namespace {

constexpr unsigned kModalRefused = 570;
constexpr unsigned kCaptionRefused = 560;
constexpr unsigned kPictureRefused = 571;

// The folders a name from the controller is joined to, and the endings joined after it.
constexpr const char* kNamedFolders[] = {"Modals/Group1", "Caption", "BGPics"};
constexpr const char* kEndings[] = {"",           ".jpg", "_left.jpg", "_right.jpg", ".ziv", "_left.ziv",
                                    "_right.ziv", ".cap", ".txt",      ".dat",       ".ini"};

// Every entry below `root`: a folder by its name alone, a file with its bytes.
std::map<std::string, std::string> Entries(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    entries[name] = entry.is_directory() ? "(folder)" : TempFolder::Read(entry.path());
  }
  return entries;
}

struct HostileName {
  const char* id;  // the test's name
  const char* bytes;
};
const HostileName kHostileNames[] = {
    {"Parent", "../x"},     {"ParentByBackslash", "..\\x"}, {"DownThenUp", "a/../../x"},
    {"Absolute", "/abs/x"}, {"LineBreak", "x\ny"},          {"OutOfTheDataFolder", "../../../outside/x"},
};

void PrintTo(const HostileName& name, std::ostream* os) { *os << name.id; }

class ControllerNames;

// A place where a name from the controller enters, and how the program meets it there.
struct NamePlace {
  const char* id;
  unsigned refusal;  // the string of the one line said
  bool ftp;          // the FTP device mode: files travel by FTP
  void (ControllerNames::*enter)(const std::string& name);
  void (ControllerNames::*meet)(const std::string& name);
};

void PrintTo(const NamePlace& place, std::ostream* os) { *os << place.id; }

class ControllerNames : public CommandsOnController,
                        public ::testing::WithParamInterface<std::tuple<NamePlace, HostileName>> {
 protected:
  // The data folder one level down, so that a name can lead out of it and stay in the test's folder.
  ControllerNames() : deeper_("VELA_DATA_DIR", (folder_ / "home" / "Aviary-Series").c_str()) {}

  void SetUp() override {
    CommandsOnController::SetUp();
    if (HasFatalFailure()) return;
    TheModalManager().LoadGroups(0);
    if (std::get<NamePlace>(GetParam()).ftp) {
      TheAppState().FTP_TRANSFER_FLAG = 1;
      shell.WriteProfileString(L"HostIp", platform::Utf8ToWide(sim.Address()));
      VELA_START_FTP_SERVER_OR_RERUN(ftp_, sim.Address());
      for (const char* folder : kNamedFolders) ftp_.PutFile(std::string(folder) + "/.keep", "");
    }
  }
  // A file of someone else's wherever the name, joined as it stands, would lead.
  void PlantFilesWhereTheNameLeads(const std::string& name) {
    std::string joined = name;
    std::replace(joined.begin(), joined.end(), '\\', '/');
    for (const char* folder : kNamedFolders) {
      const std::filesystem::path base = DataRoot() / folder;
      // The name's own folders exist, so that a join would lead where it says.
      std::filesystem::create_directories(base / "a");
      std::filesystem::create_directories(base / "abs");
      for (const char* ending : kEndings) {
        const std::filesystem::path target =
            std::filesystem::path(base.string() + "/" + joined + ending).lexically_normal();
        std::filesystem::create_directories(target.parent_path());
        folder_.Write(target, "someone else's " + target.filename().string());
      }
    }
  }

  // The places and the program's ways through them, named in the table below.
 public:
  // --- where the names enter ---------------------------------------------------------------

  void CurrentModal(const std::string& name) {
    sim.WithState([&](SimState& state) { state.Part<SimModals>().byScreenGroup[1].current = name; });
  }
  void ListedModal(const std::string& name) {
    sim.WithState([&](SimState& state) { return state.Part<SimModals>().byScreenGroup[1].modals[name], 0; });
  }
  static Json::Value Caption(const std::string& name) {
    Json::Value caption(Json::objectValue);
    caption["Name"] = name;
    caption["Text"] = "Welcome";
    caption["TextColor"] = "FFFF00";
    caption["BgColor"] = "000080";
    caption["ScrollSpeed"] = 3;
    caption["Alpha"] = 128;
    caption["FontSize"] = 48;
    caption["FontName"] = "SimSun";
    caption["ScrRange"] = Ints({0, 0, 1920, 200});
    return caption;
  }
  // A caption stored on the controller, fetched when the caption edit first starts.
  void StoredCaption(const std::string& name) {
    sim.WithState([&](SimState& state) { return state.Part<SimCaptions>().stored.push_back(Caption(name)), 0; });
  }
  // A caption on the wall, shown since the captions were fetched in this session.
  void WallCaption(const std::string& name) {
    StoredCaption(name);
    sim.WithState([&](SimState& state) { return state.Part<SimCaptions>().shown[1].push_back(name), 0; });
    TheAppState().CAPTION_SYNC_FLAG = 1;
  }
  // A caption box of a modal's layout file, the file fetched from the controller before.
  void CaptionInLayout(const std::string& name) {
    ListedModal("m1");
    // Percent-encoded byte by byte, as a text of the layout file may hold any: a line break too.
    std::string encoded;
    for (unsigned char c : name) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : hex;
    }
    folder_.Write(DataRoot() / "Modals/Group1/m1.ziv",
                  "[BasicSetting]\r\nScrGroup=0\r\n[Caption0]\r\nTextName=" + encoded + "\r\n");
  }
  // A picture of the background set the controller holds, the set fetched after the log-in.
  void PictureInSet(const std::string& name) {
    if (name.find('\n') != std::string::npos) GTEST_SKIP() << "a line of the set file holds no line break";
    sim.PutFile(
        "\\BGPics\\Background_1.ini",
        "[BGPic0]\r\nVideoName=" + name + "\r\nBgPicFileName=C:\\pictures\\lobby.jpg\r\nRealRect=0 0 960 540\r\n");
    wm().RefreshBackgrounds(0);
  }

  // --- how the program meets them ----------------------------------------------------------

  // The auto-save's turn, as the frame's timer gives it after each change of the layout.
  void AutoSaveTurns(const std::string&) {
    commands().AutoSaveLayout(0);
    commands().AutoSaveLayout(0);
  }
  // The modals read after the log-in, the viewer's thumbnail, and the modal removed from the viewer.
  void ModalsLoadedShownAndRemoved(const std::string& name) {
    const std::wstring modal = platform::Utf8ToWide(name);
    TheModalManager().LoadModals(0);
    ASSERT_EQ(TheModalManager().GetModalNames(0), std::vector<std::wstring>{modal}) << "listed all the same";
    TheModalManager().LoadModalThumbnail(0, modal);
    TheModalManager().RemoveModal(0, modal);
  }
  // The caption edit started, the ribbon's buttons pressed on the caption chosen, the edit ended.
  void CaptionButtons(const std::string&) {
    Command(ID_TEXT_BEGINEDIT);
    for (int id : {ID_TEXT_COLOR, ID_TEXT_BG_INC, ID_TEXT_SCROLL_UP, ID_TEXT_FONT}) Command(id);
    Command(ID_TEXT_ENDEDIT);
  }
  // The modal recalled from the viewer, then the caption buttons.
  void RecallThenCaptionButtons(const std::string&) {
    commands().OnNotice({MFN_LOAD_MODAL, std::wstring(L"m1")});
    EXPECT_EQ(ArgsSentFor("LoadModal").size(), 1u);
    for (int id : {ID_TEXT_COLOR, ID_TEXT_BG_INC}) Command(id);
  }
  // The set read as after the log-in, then the background edit started and given up.
  void SetReadThenEditGivenUp(const std::string&) {
    wm().LoadBackgroundSet(true);
    Command(ID_BACKGROUND_BEGINEDIT);
    Command(ID_BACKGROUND_CANCEL);
  }

 protected:
  std::vector<std::string> FileTransfers() const {
    std::vector<std::string> transfers;
    for (const RecordedRequest& request : sim.Requests()) {
      if (CommandOf(request).empty()) transfers.push_back(request.method + " " + request.target);
    }
    return transfers;
  }
  // The FTP commands that name a file (SIZE, RETR, STOR...), past those of the session itself.
  std::vector<std::string> FtpTransfers() const {
    std::vector<std::string> transfers;
    for (const std::string& line : ftp_.Commands()) {
      const std::string verb = line.substr(0, line.find(' '));
      if (verb != "USER" && verb != "PASS" && verb != "PWD" && verb != "PORT" && verb != "TYPE" && verb != "QUIT") {
        transfers.push_back(line);
      }
    }
    return transfers;
  }

  ScopedEnv deeper_;
  FtpTestServer ftp_;
};

TEST_P(ControllerNames, TouchNoFileSendNothingAndAreSaidOnce) {
  const NamePlace& place = std::get<NamePlace>(GetParam());
  const std::string name = std::get<HostileName>(GetParam()).bytes;
  PlantFilesWhereTheNameLeads(name);
  (this->*place.enter)(name);
  if (HasFatalFailure() || IsSkipped()) return;
  sim.ClearRequests();
  if (place.ftp) ftp_.ClearLog();
  shell.notices.clear();
  const std::map<std::string, std::string> before = Entries(folder_.Path());

  (this->*place.meet)(name);
  if (HasFatalFailure()) return;

  EXPECT_EQ(Entries(folder_.Path()), before) << "no file read into, written, renamed or removed";
  EXPECT_TRUE(FileTransfers().empty()) << ::testing::PrintToString(FileTransfers());
  if (place.ftp) {
    EXPECT_TRUE(FtpTransfers().empty()) << ::testing::PrintToString(FtpTransfers());
  }
  EXPECT_TRUE(sim.RequestsFor("AddModalToGroup").empty()) << "the name is not saved back either";
  EXPECT_EQ(LogLines(),
            std::vector<std::wstring>{LoadResString(place.refusal) + OnOneLine(platform::Utf8ToWide(name))});
}

const NamePlace kNamePlaces[] = {
    {"CurrentModalAutoSave", kModalRefused, false, &ControllerNames::CurrentModal, &ControllerNames::AutoSaveTurns},
    {"CurrentModalAutoSaveByFtp", kModalRefused, true, &ControllerNames::CurrentModal, &ControllerNames::AutoSaveTurns},
    {"ModalList", kModalRefused, false, &ControllerNames::ListedModal, &ControllerNames::ModalsLoadedShownAndRemoved},
    {"ModalListByFtp", kModalRefused, true, &ControllerNames::ListedModal,
     &ControllerNames::ModalsLoadedShownAndRemoved},
    {"WallCaptionButtons", kCaptionRefused, false, &ControllerNames::WallCaption, &ControllerNames::CaptionButtons},
    {"WallCaptionButtonsByFtp", kCaptionRefused, true, &ControllerNames::WallCaption, &ControllerNames::CaptionButtons},
    {"StoredCaptionByFtp", kCaptionRefused, true, &ControllerNames::StoredCaption, &ControllerNames::CaptionButtons},
    {"CaptionInALayout", kCaptionRefused, false, &ControllerNames::CaptionInLayout,
     &ControllerNames::RecallThenCaptionButtons},
    {"PictureInTheBackgroundSet", kPictureRefused, false, &ControllerNames::PictureInSet,
     &ControllerNames::SetReadThenEditGivenUp},
};

INSTANTIATE_TEST_SUITE_P(EveryPlace, ControllerNames,
                         ::testing::Combine(::testing::ValuesIn(kNamePlaces), ::testing::ValuesIn(kHostileNames)),
                         [](const ::testing::TestParamInfo<ControllerNames::ParamType>& info) {
                           return std::string(std::get<NamePlace>(info.param).id) + "_" +
                                  std::get<HostileName>(info.param).id;
                         });

// The windows the controller lists are named after their sources: a name is a
// label, kept in the layout file's text, never a file name, whatever it holds.
class WindowNames : public CommandsOnController {};

TEST_F(WindowNames, AreLabelsThatNeverBecomeFileNames) {
  sim.WithState([](SimState& state) {
    SimWindow window;
    window.id = 1;
    window.name = "../../../outside/x";
    window.videoId = static_cast<int>(DeskSource(1));
    window.rect = {0, 0, 1920, 1080};
    state.Part<SimWindows>().groups[1][0] = {window};
    state.Part<SimModals>().byScreenGroup[1].current = "m1";
  });
  TheModalManager().LoadGroups(0);
  wm().LoadWindowList(0);
  ASSERT_EQ(wm().GetScreenWindowShapes(0, 0)->size(), 1u);
  EXPECT_EQ(wm().GetScreenWindowShapes(0, 0)->front()->m_strName, L"../../../outside/x");
  EXPECT_TRUE(wm().GetCaptionShapes(0)->empty());
  const std::map<std::string, std::string> before = Entries(folder_.Path());
  sim.ClearRequests();

  commands().AutoSaveLayout(0);
  std::map<std::string, std::string> after = Entries(folder_.Path());
  std::vector<std::string> made;
  for (const auto& [path, bytes] : after) {
    if (!before.contains(path)) made.push_back(path);
  }
  EXPECT_EQ(made, (std::vector<std::string>{"Modals/Group1/m1.jpg", "Modals/Group1/m1.ziv", "Modals/Group1/m1_left.jpg",
                                            "Modals/Group1/m1_left.ziv", "Modals/Group1/m1_right.jpg",
                                            "Modals/Group1/m1_right.ziv"}));
  EXPECT_NE(after["Modals/Group1/m1.ziv"].find("VideoName=%2E%2E%2F%2E%2E%2F%2E%2E%2Foutside%2Fx"), std::string::npos)
      << after["Modals/Group1/m1.ziv"];
  EXPECT_EQ(sim.RequestsFor("AddModalToGroup").size(), 1u);
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
