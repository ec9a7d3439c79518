// The pictures the client draws for the controller to show on the wall: the
// names of the input ports and the numbers of the output ports, drawn on
// pages of known measures, stored in the data folder and, for a controller in
// FTP device mode, sent to a real FTP server on the simulator's address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CWindowManager.h"
#include "CardsOnController.h"
#include "RasterImage.h"
#include "RecordingTextCanvas.h"
#include "ReferencePicture.h"
#include "SimCaptions.h"

using namespace vela::test;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

// Gives bare file names, sorted and without their folder. The iterator throws for a folder that
// does not exist, so even a check for "no files" needs the folder to be there.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The numbers count from 1, while RenderVideoName takes indexes from 0: its call (1, 2, 0, 3)
// makes the file named here by (2, 3, 1, 4).
std::string VideoNameFile(int frame, int card, int sub, int port) {
  return "VideoName_F" + std::to_string(frame) + "_C" + std::to_string(card) + "_S" + std::to_string(sub) + "_P" +
         std::to_string(port) + ".bmp";
}

// A port's place in the list is its port number, and the value there decides whether it gets a
// picture: of {0, 2, -1, 4} the second and fourth ports do, zero and negative values do not.
Json::Value OutputCard(int number, std::vector<int> ports) {
  Json::Value card(Json::objectValue);
  card["CardNO"] = number;
  for (int port : ports) card["PortVOList"].append(port);
  return card;
}

class LabelPictures : public CardsOverFtp {
 protected:
  void SetUp() override {
    CardsOverFtp::SetUp();
    // A fatal failure or a skip in the base ends the base's function alone, so it is asked for
    // here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    RecordingTextCanvas::Install(log);
  }
  void TearDown() override {
    // These globals outlive a test. One test shrinks them, while the page of 640 x 120 expected in
    // another rests on 1920 x 1080.
    g_nVoMinWidth = 1920;
    g_nVoMinHeight = 1080;
    CardsOverFtp::TearDown();
  }

  // Paths in the order the server was told to store them; the cut of 5 drops "STOR " with its
  // blank.
  std::vector<std::string> Stored() {
    std::vector<std::string> stored;
    for (const std::string& command : ftp.Commands()) {
      if (command.starts_with("STOR ")) stored.push_back(command.substr(5));
    }
    return stored;
  }

  // Adds a card of `type` (and second type) with `ports` inputs named "<name> <n>".
  void AddInputCard(int card, int type, int type2, int ports, const std::string& name) {
    // Changes the simulator alone: the client sees the card after its next ReloadVideoTree.
    ChangeVideo([&](SimVideo& video) {
      for (int port = 1; port <= ports; ++port) {
        Json::Value settings(Json::objectValue);
        settings["Type"] = name;
        settings["Name"] = name + " " + std::to_string(port);
        settings["FullName"] = "F1-" + name + " " + std::to_string(port);
        settings["VideoMode"] = 44;
        AddSimPort(video, 1, card, 1, port, settings);
      }
      // Looked up after the ports are in. The result is dereferenced without a check, so the
      // sub-card must exist by now.
      Json::Value& sub = *FindSimSubCard(video, 1, card, 1);
      sub["CardType"] = type;
      sub["CardType2"] = type2;
    });
  }

  void SetOutputCards(const std::vector<Json::Value>& outputCards) {
    ChangeVideo([&](SimVideo& video) {
      Json::Value& frame = video.voFrames[0];
      // The list is replaced, not added to, and the order of the cards given is the order in which
      // their pictures are drawn and sent.
      frame["CardVOList"] = Json::Value(Json::arrayValue);
      for (const Json::Value& card : outputCards) frame["CardVOList"].append(card);
    });
  }

  TextCanvasLog log;
};

TEST_F(LabelPictures, EveryNamedInputOfFrameOneGetsItsPicture) {
  AddInputCard(3, 3, 0, 16, "BNC");  // 32 inputs, of which a sub-card records 16
  AddInputCard(4, 1, 7, 4, "Pair");  // second type IP decoder: no pictures
  AddInputCard(5, 9, 21, 1, "4K");   // second type 4K decoder: none
  AddInputCard(6, 2, 0, 1, "DVI");   // no pictures for this type
  AddInputCard(16, 6, 0, 4, "SDI");  // the last slot
  sim.WithState([](SimState& state) {
    state.Part<SimCaptions>().fontName = "黑体";
    state.Part<SimCaptions>().fontSize = 240;
    return 0;
  });
  // The tree gives the ports and their names, the caption settings give the font, so both are
  // loaded before drawing. The cursor count is zeroed after them, to count the redraw alone.
  cards.ReloadVideoTree();
  cards.LoadCaptionParam();
  shell.waitCursorsShown = 0;
  cards.RefreshVideoNameImages();
  EXPECT_EQ(shell.waitCursorsShown, 1);

  std::vector<std::string> expected;
  std::vector<std::wstring> names;
  for (int port = 1; port <= 4; ++port) expected.push_back(VideoNameFile(1, 1, 1, port));
  // A port without a name still gets a page and an empty text, so files and texts stay equal in
  // number.
  names = {L"F1-HDMI 1", L"F1-VGA 1", L"F1-DVI 1", L""};  // the fourth port is not listed
  expected.push_back(VideoNameFile(1, 2, 1, 1));
  names.push_back(L"F1-IP decoder 1");
  for (int port = 1; port <= 16; ++port) {
    expected.push_back(VideoNameFile(1, 3, 1, port));
    names.push_back(L"F1-BNC " + std::to_wstring(port));
  }
  for (int port = 1; port <= 4; ++port) {
    expected.push_back(VideoNameFile(1, 16, 1, port));
    names.push_back(L"F1-SDI " + std::to_wstring(port));
  }
  // 25 texts in card and port order: 4 + 1 + 16 + 4. The Each checks below would pass on empty
  // lists too, so this one proves that something was drawn.
  EXPECT_EQ(log.lines, names);
  EXPECT_THAT(log.fonts, ::testing::Each(CanvasFont{L"黑体", 240}));
  EXPECT_THAT(log.textColours, ::testing::Each(0xFFFFFFu));
  EXPECT_THAT(log.textBackgrounds, ::testing::Each(std::nullopt));
  EXPECT_THAT(log.pages, ::testing::Each(std::make_pair(320, 49)));

  std::set<std::string> local = FilesIn(DataRoot() / "VideoName");
  // The matcher refuses extra files as well as missing ones, so a picture for card 4, 5 or 6 would
  // fail here.
  EXPECT_THAT(local, UnorderedElementsAreArray(expected));
  std::vector<std::string> remote;
  for (const std::string& file : expected) remote.push_back("./VideoName/" + file);
  EXPECT_THAT(Stored(), UnorderedElementsAreArray(remote));
  for (const std::string& file : expected) {
    EXPECT_TRUE(ftp.ReadFile("VideoName/" + file) == TempFolder::Read(DataRoot() / "VideoName" / file)) << file;
  }

  CRasterImage picture;
  ASSERT_TRUE(picture.Load((DataRoot() / "VideoName" / expected[0]).c_str(), RASTER_FORMAT_BMP));
  EXPECT_EQ(picture.GetWidth(), 320);
  EXPECT_EQ(picture.GetHeight(), 49);
  EXPECT_EQ(picture.GetBpp(), 1u);
}

TEST_F(LabelPictures, OnePortsPictureByItsIndexes) {
  cards.ReloadVideoTree();
  ftp.ClearLog();
  EXPECT_TRUE(cards.RenderVideoName(1, 2, 0, 3));
  EXPECT_THAT(Stored(), ElementsAre("./VideoName/VideoName_F2_C3_S1_P4.bmp"));
  EXPECT_TRUE(std::filesystem::exists(DataRoot() / "VideoName" / "VideoName_F2_C3_S1_P4.bmp"));

  // Ports the tree holds no record of get no picture.
  for (const auto& [frame, card, sub, port] : {std::tuple{0, 0, 0, 20}, std::tuple{0, 0, 2, 0}, std::tuple{0, 16, 0, 0},
                                               std::tuple{4, 0, 0, 0}, std::tuple{-1, 0, 0, 0}}) {
    // In turn the port, the sub-card, the card and the frame are beyond the tree, then the frame
    // is negative. Card index 16 would be slot 17, one past the last.
    EXPECT_FALSE(cards.RenderVideoName(frame, card, sub, port));
  }
  // Both counts still stem from the first call: a refused port is neither stored locally nor sent.
  EXPECT_EQ(FilesIn(DataRoot() / "VideoName").size(), 1u);
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(LabelPictures, CaptionControlsRedrawTheNamesBeforeTheyAreSent) {
  cards.ReloadVideoTree();
  cards.LoadCaptionParam();
  // The controller draws the names from the pictures as the control arrives.
  std::vector<bool> picturesThere;
  // Runs while the client's control is being answered. It notes whether the picture is there and
  // then deletes it, so the next control finds one only if the client sent it anew.
  sim.Register("CaptionCtrl", [&](const SimCommand&, SimState&) {
    picturesThere.push_back(ftp.HasFile("VideoName/" + VideoNameFile(1, 1, 1, 1)));
    std::filesystem::remove(ftp.Root() / "VideoName" / VideoNameFile(1, 1, 1, 1));
    return ControllerSim::Ok();
  });
  ASSERT_TRUE(cards.SetCaptionFont(L"宋体"));
  EXPECT_EQ(log.fonts.back(), (CanvasFont{L"宋体", 24})) << "drawn with the new font";
  ASSERT_TRUE(cards.ToggleCaption());
  ASSERT_TRUE(cards.IncCaptionSize());
  EXPECT_THAT(picturesThere, ElementsAre(true, true, true));

  // Over HTTP the controller draws the names itself.
  TheAppState().FTP_TRANSFER_FLAG = 0;
  log.pages.clear();
  ASSERT_TRUE(cards.SetCaptionColor(0x00FF00));
  EXPECT_TRUE(log.pages.empty());
  // The third control's handler deleted the picture and nothing was sent since, hence the false.
  EXPECT_THAT(picturesThere, ElementsAre(true, true, true, false));
}

TEST_F(LabelPictures, DisplayNumbersNameTheirOutputCardAndPort) {
  // Three ports qualify: places 2 and 4 of card 3 and place 1 of card 5. Card 0 has good ports but
  // no valid number, and card -2 likewise.
  SetOutputCards({OutputCard(3, {0, 2, -1, 4}), OutputCard(0, {1, 2, 3, 4}), OutputCard(-2, {1, 1, 1, 1}),
                  OutputCard(5, {1, 0, 0, 0})});
  TheCardManager().ReloadVideoTree();
  TheCardManager().LoadVoList();
  CWindowManager wm;
  wm.MakeDisplayNumberImages();

  // Both measures are cut, 1920 to 640 and 1080 to 120, and the one page is reused for the three
  // texts.
  EXPECT_THAT(log.pages, ElementsAre(std::make_pair(640, 120))) << "1920 x 1080 capped, one page for all";
  EXPECT_THAT(log.fonts, ElementsAre(CanvasFont{L"黑体", 600}));
  EXPECT_THAT(log.textColours, ElementsAre(0x808080u));
  EXPECT_THAT(log.textBackgrounds, ElementsAre(0xFFFFFFu));
  // Card and port are shown counted from 0: card 3, place 2 reads "O2:Port1".
  EXPECT_THAT(log.lines, ElementsAre(L"O2:Port1", L"O2:Port3", L"O4:Port0"));
  EXPECT_THAT(log.centred, ::testing::Each(true));

  // Local names count the card from 1, the names on the server from 0, while the port counts from
  // 1 in both: O3_P2 here is O2_P2 there.
  const std::vector<std::string> local = {"DisplayNO_F1_O3_P2.jpg", "DisplayNO_F1_O3_P4.jpg", "DisplayNO_F1_O5_P1.jpg"};
  EXPECT_THAT(FilesIn(DataRoot() / "DisplayNO"), UnorderedElementsAreArray(local));
  EXPECT_THAT(Stored(), ElementsAre("./DisplayNO/DisplayNO_F1_O2_P2.jpg", "./DisplayNO/DisplayNO_F1_O2_P4.jpg",
                                    "./DisplayNO/DisplayNO_F1_O4_P1.jpg"));
  EXPECT_TRUE(ftp.ReadFile("DisplayNO/DisplayNO_F1_O2_P2.jpg") ==
              TempFolder::Read(DataRoot() / "DisplayNO" / "DisplayNO_F1_O3_P2.jpg"));

  const std::string file = (DataRoot() / "DisplayNO" / local[0]).string();
  // An outside decoder reads the file, so the check does not lean on the client's own JPEG code.
  const imagetest::ReferencePicture decoded = imagetest::Reference("djpeg -pnm '" + file + "'");
  EXPECT_EQ(decoded.width, 640);
  EXPECT_EQ(decoded.height, 120);
  EXPECT_EQ(imagetest::RunTool("identify -format %Q '" + file + "'"), "98");
}

TEST_F(LabelPictures, DisplayNumbersNeedFramesAndASizeAndStayLocalOverHttp) {
  SetOutputCards({OutputCard(1, {1, 2, 0, 0})});
  TheCardManager().ReloadVideoTree();
  TheCardManager().LoadVoList();
  CWindowManager wm;
  struct Size {
    int width, height;
  };
  // Each size has one measure of zero or below, which is enough to draw nothing.
  for (const Size& size : {Size{0, 1080}, Size{1920, 0}, Size{-5, 100}}) {
    g_nVoMinWidth = size.width;
    g_nVoMinHeight = size.height;
    wm.MakeDisplayNumberImages();
  }
  EXPECT_TRUE(log.pages.empty());
  EXPECT_TRUE(FilesIn(DataRoot() / "DisplayNO").empty());

  // A picture smaller than the cap keeps its size; over HTTP nothing leaves the PC.
  TheAppState().FTP_TRANSFER_FLAG = 0;
  g_nVoMinWidth = 300;
  g_nVoMinHeight = 50;
  sim.ClearRequests();
  wm.MakeDisplayNumberImages();
  EXPECT_THAT(log.pages, ElementsAre(std::make_pair(300, 50)));
  // Two of the four ports have a value above zero, so one page yields two files.
  EXPECT_EQ(FilesIn(DataRoot() / "DisplayNO").size(), 2u);
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(sim.Requests().empty());

  // Without the card tree's first frame no output is visited.
  sim.Script("GetViSettings", {.body = R"({"IsChange":1})"});
  // The scripted reply carries no frames, so this reload leaves the tree without its first one,
  // though the output list was loaded before.
  TheCardManager().ReloadVideoTree();
  // Emptied and made again, because FilesIn needs the folder to exist.
  std::filesystem::remove_all(DataRoot() / "DisplayNO");
  std::filesystem::create_directory(DataRoot() / "DisplayNO");
  log.pages.clear();
  wm.MakeDisplayNumberImages();
  EXPECT_TRUE(log.pages.empty());
  EXPECT_TRUE(FilesIn(DataRoot() / "DisplayNO").empty());
}

}  // namespace
