// The custom-resolution and EDID dialogs' logic without their windows: the
// column widths and row heights edited for the custom mode (their preview
// and what OK stores), and the EDID sizes sent to the simulated controller.
#include <gtest/gtest.h>

#include <climits>

#include "CustomSetLogic.h"
#include "EdidSetLogic.h"
#include "ScreenGroupOnController.h"

using vela::test::ScriptedReply;

namespace {

using CustomSizesLogic = ScreenGroupOnController;

// Follows the sizes from Init, which takes them from the window manager, through typing to Store,
// which writes them back within their limits. The constructor takes the row count before the
// column count, so (0, 1, 3) means one row of three columns.
TEST_F(CustomSizesLogic, TheSizesStartFromTheEditedOnesAndOkStoresThemClamped) {
  CWindowManager& manager = TheWindowManager();
  // Only the first column gets an edited width; the other two make Init fall back to the stored
  // widths.
  const int edited[] = {700};
  manager.SetEditedColWidths(0, 1, edited);
  CustomSetLogic logic(0, 1, 3);
  logic.Init();
  ASSERT_EQ(logic.ColCount(), 3);
  ASSERT_EQ(logic.RowCount(), 1);
  EXPECT_EQ(logic.Widths()[0], 700);
  EXPECT_EQ(logic.Widths()[1], manager.GetCustomColWidth(0, 1)) << "not edited: the stored width";
  EXPECT_EQ(logic.SelectedWidth(), 700);

  // Widths typed 10, 5000 and 480, a height of 2000.
  const int typed[] = {10, 5000, 480};
  // WidthTyped changes the selected column, so each SelectCol must come before its value.
  for (int c = 0; c < 3; ++c) {
    logic.SelectCol(c);
    logic.WidthTyped(typed[c]);
  }
  logic.HeightTyped(2000);
  logic.SelectCol(7);
  EXPECT_EQ(logic.SelectedCol(), 2) << "a selection outside the list is ignored";
  // Store brings each size into range: 10 rises to 64, 5000 falls to 1920, 480 stays, and the
  // height 2000 falls to 1080.
  logic.Store();
  EXPECT_EQ(manager.GetEditedColWidth(0, 0), 64);
  EXPECT_EQ(manager.GetEditedColWidth(0, 1), 1920);
  EXPECT_EQ(manager.GetEditedColWidth(0, 2), 480);
  EXPECT_EQ(manager.GetMinEditedColWidth(0, 4), -1) << "the fourth column is not edited";
  EXPECT_EQ(manager.GetEditedRowHeight(0, 0), 1080);
}

TEST_F(CustomSizesLogic, ApplyToAllTakesTheValueTypedLast) {
  CustomSetLogic logic(0, 2, 3);
  logic.Init();
  logic.SelectCol(1);
  logic.WidthTyped(480);
  // The 480 was typed for column 1, and ApplyWidthToAll must still use it although column 2 is now
  // selected.
  logic.SelectCol(2);  // choosing another column types nothing
  logic.ApplyWidthToAll();
  EXPECT_EQ(logic.Widths(), (std::vector<int>{480, 480, 480}));
  logic.HeightTyped(300);
  logic.ApplyHeightToAll();
  EXPECT_EQ(logic.Heights(), (std::vector<int>{300, 300}));
  // Equal sizes share the frame evenly: 300 / 3 columns gives 100 each and 100 / 2 rows gives 50.
  // Cells run row by row, so index 4 is the second row's middle cell.
  const std::vector<ShapeRect> cells = logic.PreviewCells(300, 100);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], (ShapeRect{0, 0, 100, 50}));
  EXPECT_EQ(cells[4], (ShapeRect{100, 50, 200, 100}));
  EXPECT_EQ(cells[5], (ShapeRect{200, 50, 300, 100}));
}

TEST_F(CustomSizesLogic, ThePreviewScalesAnySizesIntoItsFrame) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    std::vector<int> heights;
    std::vector<ShapeRect> cells;
  };
  // Edges are rounded down: 1920 of 2880 in a frame 400 wide is 266.67, hence 266. Two widths of
  // INT_MAX add up to more than an int holds, sizes that are all 0 leave no total to divide by,
  // and a row of height 0 keeps its cells with top equal to bottom.
  const Case cases[] = {
      {"the widest sizes", {INT_MAX, INT_MAX}, {INT_MAX}, {{0, 0, 200, 100}, {200, 0, 400, 100}}},
      {"all 0: the totals stand in", {0, 0}, {0}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"uneven",
       {1920, 960},
       {1080, 0},
       {{0, 0, 266, 100}, {266, 0, 400, 100}, {0, 100, 266, 100}, {266, 100, 400, 100}}},
      {"no cells", {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Rows come first here as well, so the heights' count precedes the widths'.
    CustomSetLogic logic(0, static_cast<int>(c.heights.size()), static_cast<int>(c.widths.size()));
    logic.Init();
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      logic.SelectCol(static_cast<int>(i));
      logic.WidthTyped(c.widths[i]);
    }
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
      logic.SelectRow(static_cast<int>(i));
      logic.HeightTyped(c.heights[i]);
    }
    EXPECT_EQ(logic.PreviewCells(400, 100), c.cells) << c.what;
  }
  EXPECT_EQ(CustomSetLogic(0, 25, -3).RowCount(), 20) << "the custom mode has 20 rows at most";
}

TEST_F(CustomSizesLogic, EdidSizesAreClampedToTheCardTypeAndKeptWhenTaken) {
  // Taken before the first Save, to prove that saving type 0 does not change type 1.
  const EdidSize twoK = EdidSetLogic::StoredSize(1);
  EXPECT_EQ(EdidSetLogic::Save(0, {4000, 100}), (EdidSize{3840, 128}));
  const std::vector<Json::Value> sent = ArgsSentFor("SetViCustomWH");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Type"], 0);
  EXPECT_EQ(sent[0]["Width"], 3840);
  EXPECT_EQ(sent[0]["Height"], 128);
  EXPECT_EQ(EdidSetLogic::StoredSize(0), (EdidSize{3840, 128}));
  EXPECT_EQ(EdidSetLogic::StoredSize(1), twoK) << "each card type keeps its own";
  // The width limit depends on the card type: 1920 for type 1 against 3840 for type 0. The height
  // 1000 is in range and stays.
  EXPECT_EQ(EdidSetLogic::Save(1, {2000, 1000}), (EdidSize{1920, 1000}));
  EXPECT_EQ(EdidSetLogic::StoredSize(1), (EdidSize{1920, 1000}));

  // When the controller refuses, Save still returns the size it tried to send. The refusal shows
  // only in the message passed to the shell and in the stored size, which stays 1920 x 1000.
  sim.Script("SetViCustomWH", ScriptedReply{.body = R"({"Status":"Error","Message":"EDID busy"})"});
  EXPECT_EQ(EdidSetLogic::Save(1, {1280, 720}), (EdidSize{1280, 720}));
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"EDID busy"});
  EXPECT_EQ(EdidSetLogic::StoredSize(1), (EdidSize{1920, 1000})) << "a refused size is not kept";
}

}  // namespace
