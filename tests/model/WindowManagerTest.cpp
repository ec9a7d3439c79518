// The window manager's record of the screen group: what it takes from the
// controller, the sizes and cells it answers, and the settings dialog's working copy.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/TextCodec.h"

#include "WallFixture.h"

using WindowManager = WallTest;

// Twenty columns and twenty rows are kept per group, so index 19 is the last one that can answer
// the default of 1080. Defaults apply entry by entry: a value missing from the file falls back on
// its own, without touching its neighbours.
TEST_F(WindowManager, StartsFromZivIniOrItsDefaults) {
  EXPECT_EQ(wm().GetCustomColWidth(0, 0), 1920);
  EXPECT_EQ(wm().GetCustomRowHeight(0, 19), 1080);
  EXPECT_EQ(wm().GetShowDate(0), 0);
  EXPECT_EQ(wm().GetShowBackground(0), 1);
  EXPECT_EQ(wm().GetScreenVideoMode(0, 0), 44);
  EXPECT_EQ(wm().GetScreenOutputMode(0, 3), 44);
  EXPECT_EQ(wm().GetEditedColWidth(0, 0), 1920);  // nothing edited

  // The section number counts from 1 while the methods count groups from 0, so ScreenGroup_1 fills
  // group 0. The last number of a size key is the column or row from 0: CustomWidth_0_2=1280 is
  // the answer for column 2, and column 1, which has no key, stays at 1920.
  folder_.Write("ziv.ini", "[ScreenGroup_1]\r\nCustomWidth_0_2=1280\r\nCustomHeight_0_0=720\r\nDispDate=1\r\n"
                           "ShowBackgroud=0\r\n");
  // No load call follows the construction, so a new manager has to pick up the file by itself. It
  // must be made after the write, since wm() has already answered with the defaults.
  CWindowManager fromFile;
  EXPECT_EQ(fromFile.GetCustomColWidth(0, 2), 1280);
  EXPECT_EQ(fromFile.GetCustomColWidth(0, 1), 1920);
  EXPECT_EQ(fromFile.GetCustomRowHeight(0, 0), 720);
  EXPECT_EQ(fromFile.GetShowDate(0), 1);
  EXPECT_EQ(fromFile.GetShowBackground(0), 0);
}

TEST_F(WindowManager, SetScreenGroupTakesTheControllersRecordSafely) {
  struct Case {
    const char* what;
    void (*change)(S_SCREEN_PARA&);
    std::size_t mapSize;  // of the main screen's output map kept: 0 when refused
    int mainMode;
    int mainCols;
  };
  // A map starts with its two counts, and their product is the number of codes that follow: 2 x 1
  // gives two codes, four numbers in all. Codes may be -1, so only the counts decide whether a map
  // is accepted.
  const std::vector<int> goodMap = {2, 1, 0x4123, -1};
  // The refused maps each defeat a simpler check. -2 x -3 is a harmless looking 6, so the signs
  // must be tested before multiplying; 65536 x 65536 is 2 to the 32nd, which wraps to 0 in 32
  // bits; 16 x 16 is 256, just over the limit. 127 x 2 is exactly 254 and is kept, with its two
  // counts, as 256 numbers. Modes outside the table become 44, and column counts are clamped to 0
  // to 254.
  const Case cases[] = {
      {"plain", [](S_SCREEN_PARA&) {}, 4, 22, 2},
      {"negative map counts", [](S_SCREEN_PARA& p) { p.PortMap[0][0] = -2; p.PortMap[0][1] = -3; }, 0, 22, 2},
      {"map beyond 254 codes", [](S_SCREEN_PARA& p) { p.PortMap[0][0] = 16; p.PortMap[0][1] = 16; }, 0, 22, 2},
      {"map counts whose product overflows",
       [](S_SCREEN_PARA& p) { p.PortMap[0][0] = 65536; p.PortMap[0][1] = 65536; }, 0, 22, 2},
      {"map of exactly 254 codes", [](S_SCREEN_PARA& p) { p.PortMap[0][0] = 127; p.PortMap[0][1] = 2; }, 256, 22, 2},
      {"mode past the table", [](S_SCREEN_PARA& p) { p.DisplayMode[0] = 45; }, 4, 44, 2},
      {"negative mode", [](S_SCREEN_PARA& p) { p.DisplayMode[0] = INT_MIN; }, 4, 44, 2},
      {"negative columns", [](S_SCREEN_PARA& p) { p.PhyCols[0] = -4; }, 4, 22, 0},
      {"huge columns", [](S_SCREEN_PARA& p) { p.PhyCols[0] = INT_MAX; }, 4, 22, 254},
      {"huge borders", [](S_SCREEN_PARA& p) { p.LRBorders[0] = INT_MAX; p.TBBorders[0] = INT_MIN; }, 4, 22, 2},
      {"huge split", [](S_SCREEN_PARA& p) { p.LogCols = INT_MAX; p.LogRows = INT_MIN; }, 4, 22, 2},
      {"huge custom sizes",
       [](S_SCREEN_PARA& p) {
         // With two columns and one row in use, the two widths and the one height set here are
         // exactly the entries that get copied and summed.
         p.DisplayMode[0] = 42;
         p.CustomWidths[0] = INT_MAX;
         p.CustomWidths[1] = INT_MIN;
         p.PhyRows[0] = 1;
         p.CustomHeights[0] = INT_MAX;
       },
       4, 42, 2},
  };
  for (const Case& c : cases) {
    // Each case needs its own manager. A screen can keep an earlier map, so with a shared one the
    // size 0 of a refused map could not be told from a leftover.
    CWindowManager manager;
    S_SCREEN_PARA para = EmptyPara();
    std::snprintf(para.Name, sizeof para.Name, "Hall");
    SetUniformScreen(para, 0, 2, 1);
    std::copy(goodMap.begin(), goodMap.end(), para.PortMap[0]);
    // The change comes last, on top of a record that is valid throughout, so that a failure points
    // at the one field the case has spoiled.
    c.change(para);
    // Bad fields do not make the call fail: the map is dropped or the number brought into range,
    // and the rest of the record, such as the name, is still taken.
    ASSERT_TRUE(manager.SetScreenGroup(0, para)) << c.what;
    const OutputMap& map = manager.Group().outputMap[0];
    EXPECT_EQ(map.size(), c.mapSize) << c.what;
    if (c.mapSize == goodMap.size()) {
      EXPECT_EQ(map, goodMap) << c.what;
    }
    EXPECT_EQ(manager.GetScreenVideoMode(0, 0), c.mainMode) << c.what;
    EXPECT_EQ(manager.GetPhyScreenCols(0, 0), c.mainCols) << c.what;
    EXPECT_EQ(manager.GetGroupName(0), L"Hall");
    // Whatever came in, the questions of the grid answer without fault, also for far-out windows.
    const int rows = manager.GetPhyScreenRows(0, 0), cols = manager.GetPhyScreenCols(0, 0);
    int row = -1, col = -1;
    manager.PointToCell(0, 5000, 5000, 1.0, rows, cols, row, col);
    manager.PointToSubCell(0, INT_MAX, INT_MIN, 1.0, rows, cols, 3, 3, row, col);
    manager.ExceedsWindowLimit(0, 0, INT_MAX, INT_MIN, INT_MAX, INT_MAX, false);
    // Left and width are both INT_MAX, so a right edge computed as a plain int sum would overflow.
    // The results of these calls are not compared; they only have to return.
    WindowDescription far;
    far.left = INT_MAX;
    far.top = INT_MIN;
    far.width = INT_MAX;
    far.height = -5;
    manager.AddWindow(0, 0, 0, 1, far);
    ShapeRect out;
    manager.SnapWindowRect(0, 0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, out, -1, false, false);
    manager.SnapWindowRect(0, 0, 0, INT_MAX, 0, INT_MIN, 0, out, -1, true, true);
    manager.EnlargeWindowToCells(0, 0, 0, -1);
    manager.FitWindowToScreen(0, 0, 0, -1);
    // In the case of negative columns cols is 0, so this asks for column -1. In the case of huge
    // columns it asks for column 253.
    manager.GetCellRangeRect(0, 0, cols - 1, rows - 1, 2, 2, out);
    manager.GetSubColX(0, 100);
  }
  // The refusal depends on the group index: the cases above returned true even for spoiled
  // records.
  EXPECT_FALSE(wm().SetScreenGroup(1, EmptyPara()));
}

TEST_F(WindowManager, ScreenWithoutMapKeepsItsOldMapAndCustomSizesCopyOnlyTheirCount) {
  S_SCREEN_PARA para = CustomPara({1000, 2000, 3000}, {500});
  para.PortMap[2][0] = 1;
  para.PortMap[2][1] = 1;
  para.PortMap[2][2] = 9;
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  EXPECT_EQ(wm().GetCustomColWidth(0, 2), 3000);
  EXPECT_EQ(wm().GetCustomColWidth(0, 3), 1920);  // entries past the count keep their values
  // A first count of 0 means that the record says nothing about this screen's map, which differs
  // from a bad map. The codes from the first call must survive the second.
  para.PortMap[2][0] = 0;
  para.PhyCols[0] = 40;  // more columns than custom sizes: only 20 are copied
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  EXPECT_EQ(wm().Group().outputMap[2], (OutputMap{1, 1, 9}));
  // Column 19 was 1920 until now. It lies within the 20 copied entries this time, so the record's
  // own 0 replaces it, whereas three columns left everything from index 3 on untouched.
  EXPECT_EQ(wm().GetCustomColWidth(0, 19), 0);
}

TEST_F(WindowManager, SizesOfScreensAndBorders) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 4, 2, 22, 10, 5);
  SetUniformScreen(para, 2, 1, 1, 0);
  para.LogCols = 3;
  para.LogRows = 2;
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  struct Case {
    const char* what;
    int value;
    int expected;
  };
  // The values are computed while the table is being built, so the table must stand after
  // SetScreenGroup and before the record is replaced below. Borders count on both sides: 1920 + 2
  // x 10 = 1940 and 1080 + 2 x 5 = 1090. Screens run from 0 to 3, and one that is not enabled or
  // does not exist is 0 wide.
  const Case cases[] = {
      {"main width", wm().GetScreenWidth(0, 0, false), 1920},
      {"main width with borders", wm().GetScreenWidth(0, 0, true), 1940},
      {"main height with borders", wm().GetScreenHeight(0, 0, true), 1090},
      {"left width", wm().GetScreenWidth(0, 2, false), VideoModeWidth(0)},
      {"display-back not enabled", wm().GetScreenWidth(0, 1, true), 0},
      {"screen 4", wm().GetScreenWidth(0, 4, true), 0},
      {"group 1", wm().GetScreenWidth(1, 0, true), 0},
      {"border twice", wm().GetBorderH2(0, 0), 20},
      {"split rows of the main screen", wm().GetSplitRows(0, 0), 2},
      {"split rows elsewhere", wm().GetSplitRows(0, 2), 1},
      {"mode of screen 4", wm().GetScreenVideoMode(0, 4), 44},
      {"custom mode", wm().IsCustomMode(0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;

  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1000, 2000}, {500, 600})));
  EXPECT_TRUE(wm().IsCustomMode(0));
  EXPECT_EQ(wm().GetScreenWidth(0, 0, true), 1920);  // borders count 0 in custom mode
  EXPECT_EQ(wm().GetBorderH(0, 0), 0);
  EXPECT_EQ(wm().SumColWidths(0, 2), 3000);
  EXPECT_EQ(wm().SumColWidths(0, 0), 0);
  // Columns 2 to 19 still hold the default, which makes 18 x 1920; the five asked for beyond index
  // 19 add nothing.
  EXPECT_EQ(wm().SumColWidths(0, 25), 3000 + 18 * 1920);
  EXPECT_EQ(wm().GetMinColWidth(0, 2), 1000);
  // The minimum over no columns at all is the value the search starts from, 3840, not 0.
  EXPECT_EQ(wm().GetMinColWidth(0, 0), 3840);
  EXPECT_EQ(wm().GetMinRowHeight(0, 21), 0);  // entries from 20 on count 0
  // Row comes before column in this call. The rectangle starts at the sum of the sizes before the
  // cell: left 1000, top 500, then 2000 wide and 600 high.
  EXPECT_EQ(wm().GetCustomCellRect(0, 1, 1), (ShapeRect{1000, 500, 3000, 1100}));
  EXPECT_EQ(wm().GetCustomCellRect(0, 0, 20).Width(), 0);
}

TEST_F(WindowManager, OutputCellsAndCellIndexes) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 2, 2);
  // A code packs four numbers: the port in the lowest five bits, the sub-card from bit 5, the card
  // from bit 8 and the frame from bit 14. Here that gives 32768 + 1280 + 96 + 17 = 34161. Cell
  // index 0 reads the third number of the map, behind the two counts.
  const int map[] = {2, 2, (2 << 14) | (5 << 8) | (3 << 5) | 17, -1, 0, 0x7FFF};
  std::copy(std::begin(map), std::end(map), para.PortMap[0]);
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  int frame = -1, card = -1, sub = -1, port = -1;
  ASSERT_TRUE(wm().GetOutputCell(0, 0, 0, frame, card, sub, port));
  EXPECT_EQ((std::vector<int>{frame, card, sub, port}), (std::vector<int>{2, 5, 3, 17}));
  EXPECT_FALSE(wm().GetOutputCell(0, 0, 1, frame, card, sub, port));  // -1: no output
  EXPECT_FALSE(wm().GetOutputCell(0, 0, 4, frame, card, sub, port));
  EXPECT_FALSE(wm().GetOutputCell(0, 0, -1, frame, card, sub, port));
  EXPECT_FALSE(wm().GetOutputCell(0, 1, 0, frame, card, sub, port));  // no map
  int col = -1, row = -1;
  // The column is handed back before the row. Index 3 on two columns is 3 % 2 = 1 and 3 / 2 = 1;
  // index 4 is the first one past the 2 x 2 cells.
  ASSERT_TRUE(wm().CellIndexToRowCol(0, 0, 3, col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(wm().CellIndexToRowCol(0, 0, 4, col, row));
  EXPECT_FALSE(wm().CellIndexToRowCol(0, 1, 0, col, row));  // a screen without displays divides nothing
}

TEST_F(WindowManager, EditedSizesAndTheirApplication) {
  const int widths[] = {2000, 63, 1500, 64, 900};
  // Edited sizes live beside the stored ones, and -1 marks an entry without an edit. Reading one
  // entry falls back to the stored size below 64, but the minimum works on the raw numbers, so it
  // reports the 63 that the single answer hides.
  wm().SetEditedColWidths(0, 5, widths);
  EXPECT_EQ(wm().GetEditedColWidth(0, 0), 2000);
  EXPECT_EQ(wm().GetEditedColWidth(0, 1), 1920);  // below 64: the stored size
  EXPECT_EQ(wm().GetEditedColWidth(0, 3), 64);
  EXPECT_EQ(wm().GetEditedColWidth(0, 5), 1920);  // -1 past n
  EXPECT_EQ(wm().GetMinEditedColWidth(0, 5), 63);
  EXPECT_EQ(wm().GetMinEditedColWidth(0, 6), -1);
  const int heights[] = {700, 800};
  wm().SetEditedRowHeights(0, 2, heights);
  // Rows come before columns here: one row and three columns are taken over. The edits 800 for row
  // 1 and 64 for column 3 exist but lie outside these counts, so the stored sizes stay.
  wm().ApplyEditedSizes(0, 1, 3);
  EXPECT_EQ(wm().GetCustomRowHeight(0, 0), 700);
  EXPECT_EQ(wm().GetCustomRowHeight(0, 1), 1080);
  EXPECT_EQ(wm().GetCustomColWidth(0, 2), 1500);
  EXPECT_EQ(wm().GetCustomColWidth(0, 3), 1920);
  wm().ResetEditedSizes(0);
  EXPECT_EQ(wm().GetMinEditedColWidth(0, 20), -1);
}

TEST_F(WindowManager, FindOutputInScreensSearchesTheEditedMaps) {
  const int mainMap[] = {2, 1, 11, 12};
  const int leftMap[] = {1, 1, 21};
  // No length is passed with a map, so its extent follows from the counts alone. A negative count
  // has to be refused before any code is read.
  const int hostile[] = {-1, 5, 1};
  EXPECT_TRUE(wm().SetScreenOutputMap(0, 0, mainMap));
  EXPECT_TRUE(wm().SetScreenOutputMap(0, 2, leftMap));
  EXPECT_FALSE(wm().SetScreenOutputMap(0, 3, hostile));
  EXPECT_FALSE(wm().SetScreenOutputMap(0, 3, nullptr));
  ASSERT_NE(wm().GetScreenOutputMap(0, 0), nullptr);
  EXPECT_EQ(*wm().GetScreenOutputMap(0, 0), (OutputMap{2, 1, 11, 12}));
  EXPECT_EQ(wm().GetScreenOutputMap(0, 3), nullptr) << "a refused map leaves none";
  EXPECT_EQ(wm().GetScreenOutputMap(1, 0), nullptr);
  EXPECT_EQ(wm().GetScreenOutputMap(0, 4), nullptr);
  struct Case {
    const char* what;
    std::array<int, 4> flags;
    int code, flag, screen, mode;
    bool found;
    int foundScreen;
  };
  // The first flag gates the whole search: with the main screen off, code 21 is not found even
  // though screen 2 is on. Mode 2 finds the named screen's own code only when the flag argument is
  // 1, and mode 3 leaves that screen out. Code 2 appears only as a count of the main map, so a
  // search that started at the first number would wrongly find it.
  const Case cases[] = {
      {"main not in use", {0, 0, 1, 0}, 21, 0, 0, 1, false, -1},
      {"mode 1 finds it", {1, 0, 1, 0}, 21, 0, 0, 1, true, 2},
      {"screen not in use", {1, 0, 0, 0}, 21, 0, 0, 1, false, -1},
      {"mode 2 without flag", {1, 0, 1, 0}, 12, 0, 0, 2, false, -1},
      {"mode 2 with flag", {1, 0, 1, 0}, 12, 1, 0, 2, true, 0},
      {"mode 3 skips the named screen", {1, 0, 1, 0}, 12, 0, 0, 3, false, -1},
      {"mode 3 other screen", {1, 0, 1, 0}, 21, 0, 0, 3, true, 2},
      {"the counts are no codes", {1, 0, 1, 0}, 2, 0, 0, 1, false, -1},
  };
  for (const Case& c : cases) {
    // All four flags are written before each search, because the maps and flags stay in the
    // manager from one case to the next.
    for (int s = 0; s < 4; ++s) wm().SetScreenOutputFlag(0, s, c.flags[s]);
    int group = -1, screen = -1;
    EXPECT_EQ(wm().FindOutputInScreens(c.code, c.flag, c.screen, group, screen, c.mode), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(screen, c.foundScreen) << c.what;
    }
  }
}

TEST_F(WindowManager, FlagsSetOrToggle) {
  // The second argument chooses the action: false flips the current value and ignores the third,
  // true stores the third. Flipping takes the date from 0 to 1 here and the background from 1 to
  // 0.
  wm().SetShowDate(0, false, 0);
  EXPECT_EQ(wm().GetShowDate(0), 1);
  wm().SetShowDate(0, true, 0);
  EXPECT_EQ(wm().GetShowDate(0), 0);
  wm().SetShowBackground(0, false, 0);
  EXPECT_EQ(wm().GetShowBackground(0), 0);
  EXPECT_EQ(wm().Group().backgroundChanged, 1);
}

TEST_F(WindowManager, OperationsThatCallTheControllerNeedAConnection) {
  TheAppState().ConnectedFlag = 0;
  // Adding works on the local list alone and needs no connection, so the four messages below come
  // from the four calls that follow, one each.
  ASSERT_TRUE(Add(0, 1, {0, 0, 100, 100}));
  wm().LoadWindowList(0);
  wm().LoadScreenControl(0);
  wm().LoadCurrentOsd(0);
  EXPECT_EQ(wm().MoveWindowToBottom(0, 0, 0, 1), 0);
  ASSERT_EQ(shell_.messages.size(), 4u);
  EXPECT_EQ(shell_.messages[0], L"Disconnect from the server, please log in again!");
  // The window is still there, so loading the list must check the connection before it clears
  // anything.
  EXPECT_EQ(IdsOf(0), std::vector<int>{1});
}

TEST_F(WindowManager, BackgroundPicturesComeFromTheDataFolderAtDisplaySize) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 2, 2, 22, 10, 5);
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  std::filesystem::create_directories(folder_ / "BGPics");
  CRasterImage picture(64, 36, 24);
  EXPECT_EQ(platform::WideToUtf8(BackgroundPicturePath(0, 2)), (folder_ / "BGPics/Background_1_2.jpg").string());
  // Group 0 is written as 1 in the file names while cells keep counting from 0. Cells 0 and 3 get
  // a good picture, cell 1 a file that cannot be decoded and cell 2 none.
  for (const char* name : {"BGPics/Background_1_0.jpg", "BGPics/Background_1_3.jpg", "BGPics/Background_1.jpg"}) {
    ASSERT_TRUE(picture.Save((folder_ / name).string().c_str(), 2)) << name;
  }
  folder_.Write("BGPics/Background_1_1.jpg", "not a picture");
  wm().LoadBackgroundPictures(0);
  // There is a slot for each of the 2 x 2 cells, with or without a picture, so the cell index can
  // be used directly. An unreadable file leaves its slot empty and does not stop the later cells
  // from loading.
  ASSERT_EQ(wm().Group().cellPictures.size(), 4u);
  for (int i : {0, 3}) {
    const CRasterImage* cell = wm().GetCellBackgroundImage(0, i);
    ASSERT_NE(cell, nullptr) << i;
    // Cell pictures are stretched to the display with its borders, 1920 + 2 x 10 by 1080 + 2 x 5.
    // The picture of the whole group keeps its own width of 64.
    EXPECT_EQ(cell->GetWidth(), 1940);
    EXPECT_EQ(cell->GetHeight(), 1090);
  }
  EXPECT_EQ(wm().GetCellBackgroundImage(0, 1), nullptr);
  EXPECT_EQ(wm().GetCellBackgroundImage(0, 2), nullptr);
  EXPECT_EQ(wm().GetCellBackgroundImage(0, 4), nullptr);
  EXPECT_EQ(wm().GetBackgroundImage(0)->GetWidth(), 64);

  // Loading again starts afresh.
  std::filesystem::remove(folder_ / "BGPics/Background_1_0.jpg");
  wm().LoadBackgroundPictures(0);
  EXPECT_EQ(wm().GetCellBackgroundImage(0, 0), nullptr);
  EXPECT_NE(wm().GetCellBackgroundImage(0, 3), nullptr);
}
