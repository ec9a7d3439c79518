// The output-map dialog's logic without its window: the outputs it offers
// from the controller's output list, the maps it edits (made to the screens'
// sizes), drags, drops and clears, and what it leaves alone.
#include <gtest/gtest.h>

#include "CCardManager.h"
#include "DemoWall.h"
#include "GlobalHelpers.h"
#include "OutputMaps.h"
#include "ScreenGroupOnController.h"
#include "SetVoMapLogic.h"
#include "SimScreenGroups.h"

namespace {

class OutputMapLogic : public ScreenGroupOnController {
 protected:
  // The page's request for the fixture's group: main 2 x 2 in mode 23, display-back 2 x 1 in mode 19.
  static VoMapRequest LobbyRequest() {
    VoMapRequest request;
    request.cols = {2, 2, -1, -1};
    request.rows = {2, 1, -1, -1};
    request.maps[0] = {2, 2, kO0Port0, -1, -1, -1};
    request.maps[1] = {2, 1, -1, kO1Port4};
    request.modes = {23, 19, 12, 12};
    return request;
  }
};

TEST_F(OutputMapLogic, TheOutputsAreTheNumberedPortsOfTheOutputList) {
  std::vector<OutputFrame> outputs = ControllerOutputs();
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].number, 1);
  ASSERT_EQ(outputs[0].cards.size(), 2u);
  EXPECT_EQ(outputs[0].cards[0].name, L"O0");
  EXPECT_EQ(outputs[0].cards[0].ports, (std::vector<int>{kO0Port0, kO0Port1, kO0Port2, kO0Port3}));
  EXPECT_EQ(outputs[0].cards[1].name, L"O1");
  EXPECT_EQ(outputs[0].cards[1].ports[0], kO1Port4);
  EXPECT_EQ(OutputLabel(kO1Port5), L"O1:Port5") << "as the controller's number on the wall reads";

  // Input cards before the output cards move the slots; ports without a number, and empty slots, are left out.
  sim.WithState([](vela::test::SimState& state) {
    Json::Value frame(Json::objectValue);
    frame["FrameNO"] = 1;
    frame["MatrixMode"] = JsonInts({2, 0});
    for (const auto& [number, ports] : {std::pair{1, JsonInts({1, 0, 3, -1})}, std::pair{0, JsonInts({1, 2, 3, 4})},
                                        std::pair{2, JsonInts({40, 5, 6, 7})}}) {
      Json::Value card(Json::objectValue);
      card["CardNO"] = number;
      card["PortVOList"] = ports;
      frame["CardVOList"].append(card);
    }
    state.Part<vela::test::SimVideo>().voFrames = Json::Value(Json::arrayValue);
    state.Part<vela::test::SimVideo>().voFrames.append(frame);
    return 0;
  });
  TheCardManager().LoadVoList();
  outputs = ControllerOutputs();
  ASSERT_EQ(outputs.size(), 1u);
  ASSERT_EQ(outputs[0].cards.size(), 2u);
  EXPECT_EQ(outputs[0].cards[0].name, L"O0");
  EXPECT_EQ(outputs[0].cards[0].ports, (std::vector<int>{OutputCode(2, 0), OutputCode(2, 2)}));
  EXPECT_EQ(outputs[0].cards[1].name, L"O1");
  EXPECT_EQ(outputs[0].cards[1].ports, (std::vector<int>{OutputCode(3, 4), OutputCode(3, 5), OutputCode(3, 6)}))
      << "port 40 cannot be carried by a code";
  EXPECT_EQ(OutputLabel(OutputCode(3, 4)), L"O1:Port4");
}

TEST_F(OutputMapLogic, TheDemonstrationsDisplaysAreFedByOutputsOfItsList) {
  // Each output a display of the demonstration's wall shows is a port of the
  // dialog's list, and the list names where it feeds: the two sides agree.
  vela::test::demo::StageDemoWall(sim);
  TheCardManager().LoadVoList();
  const Json::Value maps = sim.WithState(
      [](vela::test::SimState& state) { return state.Part<vela::test::SimScreenGroups>().settings[1]["PortMap"]; });
  VoMapRequest request;
  for (int kind = 0; kind < kScreenKinds; ++kind) {
    request.cols[kind] = maps[kind].isArray() ? maps[kind][0].asInt() : -1;
    request.rows[kind] = maps[kind].isArray() ? maps[kind][1].asInt() : -1;
    for (const Json::Value& value : maps[kind]) request.maps[kind].push_back(value.asInt());
  }
  const SetVoMapLogic logic(request);
  std::vector<int> listed;
  for (const OutputFrame& frame : ControllerOutputs()) {
    for (const OutputCard& card : frame.cards) listed.insert(listed.end(), card.ports.begin(), card.ports.end());
  }
  int shown = 0;
  for (int kind = 0; kind < kScreenKinds; ++kind) {
    for (int code : MapCodes(request.maps[kind])) {
      ++shown;
      EXPECT_NE(std::find(listed.begin(), listed.end(), code), listed.end()) << OutputLabel(code) << " is listed";
      EXPECT_EQ(logic.PlaceOf(code), L"Group1 " + ScreenKindName(kind)) << OutputLabel(code);
    }
  }
  EXPECT_EQ(shown, 5) << "four on the main screen, one on the left";
}

TEST_F(OutputMapLogic, MapsAreMadeToTheScreensSizes) {
  struct Case {
    const char* what;
    int cols, rows;
    OutputMap given;
    OutputMap made;
  };
  const Case cases[] = {
      {"a third column", 3, 2, {2, 2, 1, 2, 3, 4}, {3, 2, 1, 2, -1, 3, 4, -1}},
      {"one row less", 2, 1, {2, 2, 1, 2, 3, 4}, {2, 1, 1, 2}},
      {"no map given", 1, 2, {}, {1, 2, -1, -1}},
      {"a map that is shorter than it says", 2, 1, {2, 2, 1}, {2, 1, -1, -1}},
      {"not in use", -1, -1, {2, 2, 1, 2, 3, 4}, {}},
      {"larger than a map holds", 16, 16, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ResizedOutputMap(c.cols, c.rows, c.given), c.made) << c.what;

  VoMapRequest request = LobbyRequest();
  request.cols[3] = 0;
  request.rows[3] = 1;
  const SetVoMapLogic logic(request);
  EXPECT_EQ(logic.Displays(),
            (std::vector<std::pair<int, std::wstring>>{{0, L"Main screen"}, {1, L"Display back screen"}}));
  EXPECT_EQ(logic.ShownKind(), 0);
}

TEST_F(OutputMapLogic, ADroppedOutputFeedsOneDisplayOfTheGroupAtMost) {
  SetVoMapLogic logic(LobbyRequest());
  EXPECT_EQ(logic.PlaceOf(kO1Port4), L"Group1 Display back screen");
  EXPECT_EQ(logic.PlaceOf(kO0Port2), L"");

  // Onto row 2, column 1 of the main screen.
  ASSERT_TRUE(logic.BeginDrag(kO0Port2));
  EXPECT_TRUE(logic.Drop(1, 0));
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, kO0Port0, -1, kO0Port2, -1}));
  EXPECT_EQ(logic.CellText(1, 0), L"Card number:O0\nPort:2");
  EXPECT_EQ(logic.PlaceOf(kO0Port2), L"Group1 Main screen");

  // The output from the display-back screen moves to the main screen, onto the display of another output.
  ASSERT_TRUE(logic.BeginDrag(kO1Port4));
  EXPECT_TRUE(logic.Drop(0, 0));
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, kO1Port4, -1, kO0Port2, -1}));
  EXPECT_EQ(logic.Maps()[1], (OutputMap{2, 1, -1, -1}));
  EXPECT_EQ(logic.PlaceOf(kO0Port0), L"") << "the output it replaced feeds nothing now";

  // Released beside the displays: the drag ends, nothing moves.
  ASSERT_TRUE(logic.BeginDrag(kO0Port2));
  EXPECT_FALSE(logic.Drop(-1, -1));
  EXPECT_FALSE(logic.IsDragging());
  EXPECT_FALSE(logic.Drop(0, 1)) << "no drag runs";
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, kO1Port4, -1, kO0Port2, -1}));

  // Double-clicks: an empty display stays empty, a fed one loses its output.
  EXPECT_FALSE(logic.Clear(0, 1));
  EXPECT_TRUE(logic.Clear(1, 0));
  EXPECT_EQ(logic.CellText(1, 0), L"");
  EXPECT_EQ(logic.Maps()[0], (OutputMap{2, 2, kO1Port4, -1, -1, -1}));

  // The other screen: its own displays.
  ASSERT_TRUE(logic.ShowKind(1));
  EXPECT_FALSE(logic.ShowKind(2));
  EXPECT_EQ(logic.Cols(), 2);
  EXPECT_EQ(logic.Rows(), 1);
  EXPECT_EQ(logic.CodeAt(0, 1), -1);

  // The window manager's maps never changed: the page takes the maps after OK.
  EXPECT_EQ(TheWindowManager().GetScreenOutputMap(0, 0), nullptr);
}

TEST_F(OutputMapLogic, OnlyPortsWhosePairRunsInTheShownModeAreDragged) {
  SetVoMapLogic logic(LobbyRequest());
  EXPECT_FALSE(logic.BeginDrag(SetVoMapLogic::kFrameRow));
  EXPECT_FALSE(logic.BeginDrag(SetVoMapLogic::kCardRow));
  EXPECT_TRUE(shell.messages.empty());
  // Port 5 pairs with port 4, which feeds the display-back screen in another mode.
  EXPECT_FALSE(logic.BeginDrag(kO1Port5));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"The mode of selected sub ccard are inconsistent!"});
  EXPECT_FALSE(logic.IsDragging());
  // On the display-back screen it may go.
  ASSERT_TRUE(logic.ShowKind(1));
  EXPECT_TRUE(logic.BeginDrag(kO1Port5));
  EXPECT_TRUE(logic.Drop(0, 0));
  EXPECT_EQ(logic.Maps()[1], (OutputMap{2, 1, kO1Port5, kO1Port4}));
}

TEST_F(OutputMapLogic, WithoutAConnectionTheDialogStillOpens) {
  TheAppState().ConnectedFlag = 0;
  const SetVoMapLogic logic(LobbyRequest());
  TheAppState().ConnectedFlag = 1;
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Disconnect from the server, please log in again!"});
  EXPECT_EQ(logic.Displays().size(), 2u);
}

}  // namespace
