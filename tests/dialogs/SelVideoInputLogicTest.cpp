// The source selection dialog's logic on the card and camera managers loaded
// from the simulated controller: the sources offered and their order, and
// what single and multiple mode give back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCardManager.h"
#include "CamerasOnController.h"
#include "SelVideoInputLogic.h"
#include "SimVideo.h"
#include "TempFolder.h"
#include "platform/TextCodec.h"

using namespace vela::test;

namespace {

// What a source row shows.
struct Row {
  SOURCE_ID id;
  std::wstring name;
  int image;
  // EXPECT_EQ on whole vectors of rows compares them member by member through this.
  bool operator==(const Row&) const = default;
};

// Googletest finds this by argument-dependent lookup, so a failed comparison prints the id in hex,
// the way the tests write it. The stream goes back to decimal before the image number.
void PrintTo(const Row& row, std::ostream* out) {
  *out << std::hex << "0x" << row.id << std::dec << " " << platform::WideToUtf8(row.name) << " " << row.image;
}

// Copies just the three members the expectations name, so a row can be written as a plain braced
// list.
std::vector<Row> Rows(const std::vector<SourceRow>& rows) {
  std::vector<Row> plain;
  for (const SourceRow& row : rows) plain.push_back({row.id, row.name, row.image});
  return plain;
}

// Two input cards (VGA, HDMI), one of their inputs without a signal, the two
// cameras of the fixture, and one active source of each type offered, listed
// by the controller in another order.
class SelVideoInputLogicTest : public CamerasOnController {
 protected:
  // data_ takes its value from folder_, so folder_ has to be constructed first. The order of the
  // member declarations below decides that, not this list.
  SelVideoInputLogicTest() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  // The order matters: the base fixture first, then the simulated state, then the managers that
  // load from it, and the request log emptied last.
  void SetUp() override {
    CamerasOnController::SetUp();
    sim.WithState([](SimState& state) {
      SimVideo& video = state.Part<SimVideo>();
      video.frames = Json::Value(Json::arrayValue);
      for (const auto& [card, type, names] : {std::tuple{1, 5, std::vector<std::string>{"VGA a", "VGA b"}},
                                              std::tuple{2, 1, std::vector<std::string>{"HDMI a", "HDMI b"}}}) {
        // Ports count from 1, while the names are indexed from 0.
        for (int port = 1; port <= 2; ++port) {
          Json::Value settings(Json::objectValue);
          settings["Name"] = names[port - 1];
          AddSimPort(video, 1, card, 1, port, settings);
        }
        (*FindSimSubCard(video, 1, card, 1))["CardType"] = type;
      }
      video.activeSources = Json::Value(Json::arrayValue);
      // Every input has a signal but "HDMI a".
      for (const auto& [name, id] : {std::pair{"VGA a", 0x0000}, {"VGA b", 0x0001}, {"HDMI b", 0x0101}}) {
        // "HDMI b" is listed as "VGA" too, yet its row is expected with the HDMI image. The image
        // therefore has to follow the card's type set above, not this text.
        video.activeSources.append(ActiveSource("VGA", name, id, 23));
      }
      // The list starts with the stream, which is expected as the last row, so passing the
      // controller's order through would fail the test. The "Other" entry must not turn up in the
      // rows at all.
      for (const Json::Value& source :
           {ActiveSource("Media", "Stream", 0x24000005, 44), ActiveSource("Window", "Notepad", 0x14000002, 44),
            ActiveSource("MediaFile", "Clip", 0x24000004, 44), ActiveSource("Desktop", "Desktop", 0x10000001, 44),
            ActiveSource("Picture", "Logo", 0x10000003, 44), ActiveSource("Other", "Not offered", 0x10000009, 44)}) {
        video.activeSources.append(source);
      }
      return 0;
    });
    // The managers are filled here, after the state is complete, because the logic under test
    // works on what they hold. The two flags are only there to satisfy the call.
    CCardManager& cards = TheCardManager();
    cards.ReloadVideoTree();
    bool inputsChanged = false, othersChanged = false;
    cards.LoadActiveVideo(inputsChanged, othersChanged);
    // Drops the requests made by the loading above, so that a later look at the log tells about
    // the dialog alone.
    sim.ClearRequests();
  }

 private:
  // Keep this above data_, which is initialised from its path. Members are destroyed in reverse,
  // so data_ also goes while the folder object still exists.
  TempFolder folder_;
  ScopedEnv data_;
};

}  // namespace

// The whole list is compared, so a missing, extra or misplaced row fails. Active sources are
// ordered by kind and not by id: Notepad, 0x14000002, comes before Logo, 0x10000003.
TEST_F(SelVideoInputLogicTest, EveryKindOfSourceIsOfferedInTheTreesOrderThenCamerasThenActiveSources) {
  SelVideoInputLogic logic(false);
  logic.LoadSources();
  const int camera = SelVideoInputLogic::kImageCamera;
  // "HDMI a" has no signal: a window of it would be refused.
  EXPECT_EQ(Rows(logic.Sources()), (std::vector<Row>{
                                       {0x0000, L"VGA a", SelVideoInputLogic::kImageVga},
                                       {0x0001, L"VGA b", SelVideoInputLogic::kImageVga},
                                       {0x0101, L"HDMI b", SelVideoInputLogic::kImageHdmi},
                                       {static_cast<SOURCE_ID>(IdOfCameraNamed(L"Gate")), L"Gate", camera},
                                       {static_cast<SOURCE_ID>(IdOfCameraNamed(L"Desk")), L"Desk", camera},
                                       {0x10000001, L"Desktop", SelVideoInputLogic::kImageDesktop},
                                       {0x14000002, L"Notepad", SelVideoInputLogic::kImageDesktop},
                                       {0x10000003, L"Logo", SelVideoInputLogic::kImagePicture},
                                       {0x24000004, L"Clip", SelVideoInputLogic::kImageMedia},
                                       {0x24000005, L"Stream", SelVideoInputLogic::kImageMedia},
                                   }));
  EXPECT_TRUE(sim.Requests().empty()) << "the dialog only reads the managers";
}

TEST_F(SelVideoInputLogicTest, MultipleModeGivesEveryChosenSourceInOrderOnce) {
  SelVideoInputLogic logic(false);
  logic.LoadSources();
  EXPECT_FALSE(logic.Accept(std::nullopt)) << "nothing chosen yet";
  EXPECT_FALSE(logic.Accept(0)) << "a selected source is no choice in multiple mode";
  // Rows count from 0 in the order of the first test, so these are Gate, HDMI b, Gate again,
  // Notepad and Stream. Choosing Gate twice is allowed and gives two entries.
  for (std::size_t row : {3u, 2u, 3u, 6u, 9u}) EXPECT_TRUE(logic.Choose(row));
  // There are ten rows, so 99 is out of range. It is refused, and the count checked next stays at
  // five.
  EXPECT_FALSE(logic.Choose(99));
  ASSERT_EQ(logic.Chosen().size(), 5u);
  EXPECT_EQ(logic.Chosen()[3].image, SelVideoInputLogic::kImageDesktop) << "a window source can be chosen";
  // The argument is a position in the chosen list, not a source row: position 1 is HDMI b, which
  // leaves Gate, Gate, Notepad, Stream.
  logic.Unchoose(1);
  ASSERT_TRUE(logic.Accept(std::nullopt));
  const SOURCE_ID gate = static_cast<SOURCE_ID>(IdOfCameraNamed(L"Gate"));
  EXPECT_EQ(logic.TakeChosenSources(), (std::vector<SOURCE_ID>{gate, gate, 0x14000002, 0x24000005}));
  EXPECT_TRUE(logic.TakeChosenSources().empty()) << "handed over once";
}

TEST_F(SelVideoInputLogicTest, SingleModeGivesTheSelectedSourceAndNeverAChosenList) {
  SelVideoInputLogic logic(true);
  logic.LoadSources();
  // In single mode a valid row is refused as a choice, and Accept then needs a selected row, the
  // reverse of multiple mode.
  EXPECT_FALSE(logic.Choose(1));
  EXPECT_TRUE(logic.Chosen().empty());
  EXPECT_FALSE(logic.Accept(std::nullopt));
  EXPECT_TRUE(logic.TakeChosenSources().empty());
  // Row 2 is HDMI b, hence the id 0x0101 below.
  ASSERT_TRUE(logic.Accept(2));
  EXPECT_EQ(logic.TakeChosenSources(), std::vector<SOURCE_ID>{0x0101});

  // Cancelled after a choice was made in multiple mode: nothing comes back.
  SelVideoInputLogic cancelled(false);
  cancelled.LoadSources();
  // The choice itself succeeds in this mode, but without a successful Accept the list is not
  // handed over.
  cancelled.Choose(0);
  EXPECT_TRUE(cancelled.TakeChosenSources().empty());
}

// ChosenImage is static and needs neither managers nor a controller, so this test runs without the
// fixture.
TEST(SelVideoInputImages, ChosenRowsShowTheImageOfTheirKind) {
  struct Case {
    SOURCE_ID id;
    // Decides the image for ids such as 0x0100, which gives BNC with 4, VGA with 5 and nothing
    // with -1. Ids such as 0x1C000001 get their image although this is -1.
    int inputType;
    std::optional<int> image;
  };
  const Case cases[] = {
      {0x08000001, -1, SelVideoInputLogic::kImageCombined},
      {0x1C000001, -1, SelVideoInputLogic::kImageCamera},
      {0x20000001, -1, SelVideoInputLogic::kImageCamera},
      {0x24000001, -1, SelVideoInputLogic::kImageMedia},
      {0x10000001, -1, SelVideoInputLogic::kImageDesktop},
      {0x14000001, -1, SelVideoInputLogic::kImageDesktop},
      {0x0000, 1, SelVideoInputLogic::kImageHdmi},
      {0x0C00, 3, SelVideoInputLogic::kImageBnc},
      {0x0100, 4, SelVideoInputLogic::kImageBnc},
      {0x0100, 5, SelVideoInputLogic::kImageVga},
      {0x0100, 6, SelVideoInputLogic::kImageSdi},
      {0x0100, 7, SelVideoInputLogic::kImageDesktop},
      {0x0100, 9, SelVideoInputLogic::kImageHdmi},
      // Types without an image, and sources that are no input: no row.
      {0x0100, 0, std::nullopt},
      {0x0100, 2, std::nullopt},
      {0x0100, 8, std::nullopt},
      {0x0100, 10, std::nullopt},
      {0x0100, -1, std::nullopt},
      {0x04000000, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    // The hex setting stays on for the input type as well: in a failure message 10 reads as a, and
    // -1 as ffffffff.
    EXPECT_EQ(SelVideoInputLogic::ChosenImage(c.id, c.inputType), c.image) << std::hex << c.id << " " << c.inputType;
  }
}
