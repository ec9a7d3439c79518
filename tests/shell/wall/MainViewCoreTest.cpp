// The main view's logic: the zoom steps in single precision and what they
// write to "ziv.ini", the settings it reads, and where its three drawing views go.
#include <gtest/gtest.h>

#include "DataFolder.h"
#include "MainViewCore.h"
#include "WallFixture.h"
#include "platform/IniFile.h"

namespace {

// The fixture builds one screen group whose main screen is 2 x 2 displays and whose left screen is
// one display wide and two high, with no right screen. Tests steer the core through the settings
// file: they write a key, call LoadSettings, then check the zoom, the flags or the layout.
class MainView : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    S_SCREEN_PARA para = EmptyPara();
    // A display takes its borders on both sides: 1920 + 2 x 20 = 1960 and 1080 + 2 x 10 = 1100, so
    // the whole main screen is 3920 x 2200 units.
    SetUniformScreen(para, kMainScreen, 2, 2, 22, 20, 10);  // displays of 1960 x 1100
    SetUniformScreen(para, kLeftScreen, 1, 2, 22);          // 1920 x 1080
    // If this fails, gtest skips the test body, so no test runs with a null core.
    ASSERT_TRUE(wm().SetScreenGroup(0, para));
    core = std::make_unique<MainViewCore>(wm());
    core->SetGroup(0);
  }

  // Sections count groups from 1, so group 0 of the core is "ScreenGroup_1" in the file.
  void WriteKey(std::wstring_view key, const std::wstring& value) {
    ASSERT_TRUE(platform::WriteIniString(SettingsFilePath(), L"ScreenGroup_1", key, value));
  }
  std::wstring ReadKey(std::wstring_view key) {
    return platform::ReadIniString(SettingsFilePath(), L"ScreenGroup_1", key, L"(none)");
  }

  std::unique_ptr<MainViewCore> core;
};

TEST_F(MainView, ZoomRatioReadFromTheSettingsFile) {
  struct Case {
    const wchar_t* written;  // null: no key
    float zoom;
  };
  // The key holds a percentage. Zero, negative, non-numeric and empty values fall back to 0.2 like
  // a missing key, while a value that is too large is cut to 1.0.
  const Case cases[] = {
      {nullptr, 0.2f},
      {L"33", 0.33f},
      {L"100", 1.0f},
      {L"5", 0.05f},
      // Nothing may divide by zero or make a view larger than a screen could show.
      {L"0", 0.2f},
      {L"-40", 0.2f},
      {L"many", 0.2f},
      {L"", 0.2f},
      {L"5000", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written ? c.written : L"(none)");
    // Without this the key of the previous case would survive into a case that expects none.
    std::filesystem::remove(SettingsFilePath());
    if (c.written) WriteKey(kZoomRatioKey, c.written);
    core->LoadSettings();
    EXPECT_EQ(core->Zoom(), c.zoom);
  }
}

TEST_F(MainView, ZoomStepsAndWhatTheyWrite) {
  struct Case {
    const wchar_t* start;
    bool in;
    bool changed;
    const wchar_t* written;
  };
  const Case cases[] = {
      {L"33", true, true, L"38"},  {L"20", true, true, L"25"},    {L"20", false, true, L"15"},
      {L"95", true, true, L"100"}, {L"100", true, false, L"100"},  // at 1.0 nothing changes
      {L"10", false, true, L"5"},  {L"5", false, false, L"5"},     // at 0.05 nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.in ? " in" : " out"));
    WriteKey(kZoomRatioKey, c.start);
    core->LoadSettings();
    const float before = core->Zoom();
    EXPECT_EQ(c.in ? core->ZoomIn() : core->ZoomOut(), c.changed);
    // The expected value is one single-precision addition or subtraction compared exactly, so a
    // step computed in another way could fail in the last bit.
    EXPECT_EQ(core->Zoom(), c.changed ? (c.in ? before + 0.05f : before - 0.05f) : before);
    EXPECT_EQ(ReadKey(kZoomRatioKey), c.written);
  }
}

TEST_F(MainView, StepsFromTheDefaultReachFiveHundredthsAndOne) {
  for (bool in : {true, false}) {
    WriteKey(kZoomRatioKey, L"20");
    core->LoadSettings();
    int steps = 0;
    while (in ? core->ZoomIn() : core->ZoomOut()) ++steps;
    EXPECT_EQ(steps, in ? 16 : 3);
    EXPECT_EQ(ReadKey(kZoomRatioKey), in ? L"100" : L"5");
  }
}

TEST_F(MainView, SideScreensToggleAndAreWritten) {
  core->LoadSettings();
  EXPECT_FALSE(core->ShowLeft());
  // The argument means hide: false shows the side and true hides it.
  core->ShowLeftScreen(false);
  EXPECT_TRUE(core->ShowLeft());
  EXPECT_EQ(ReadKey(kShowLeftScreenKey), L"1");
  // The flag is kept although the group has no right screens; it is Layout that then leaves the
  // view out.
  core->ShowRightScreen(false);
  EXPECT_EQ(ReadKey(kShowRightScreenKey), L"1");
  core->ShowLeftScreen(true);
  core->ShowLeftScreen(true);  // hiding a hidden side keeps it hidden
  EXPECT_FALSE(core->ShowLeft());
  EXPECT_EQ(ReadKey(kShowLeftScreenKey), L"0");
  core->LoadSettings();
  EXPECT_FALSE(core->ShowLeft());
  EXPECT_TRUE(core->ShowRight());
}

TEST_F(MainView, LayoutOfTheThreeViews) {
  // At 0.2 the main view is 784 x 440 and the left one 384 x 432; the group has no right screens.
  struct Case {
    const char* name;
    int clientWidth, clientHeight;
    bool left, right;
    MainViewLayout expected;
  };
  // Views stand 20 pixels apart with their bottoms level, centred as one block. With the left view
  // the block is 384 + 20 + 784 = 1188 wide, so it starts at (1400 - 1188) / 2 = 106, and the left
  // view's top is 670 - 432 = 238. The scroll size is the larger of the client size and the block
  // plus 30 on each side, taken separately for width and height: a client 784 wide gives 844 but
  // keeps its height of 900.
  const Case cases[] = {
      {"centred", 1400, 900, false, false, {{}, {308, 230, 1092, 670}, {}, false, false, 1400, 900}},
      {"centred with the left view",
       1400,
       900,
       true,
       true,  // asked for, but there are no right screens
       {{106, 238, 490, 670}, {510, 230, 1294, 670}, {}, true, false, 1400, 900}},
      {"smaller than the views: margins of 30",
       600,
       300,
       true,
       false,
       {{30, 38, 414, 470}, {434, 30, 1218, 470}, {}, true, false, 1248, 500}},
      {"as wide as the views", 784, 900, false, false, {{}, {30, 230, 814, 670}, {}, false, false, 844, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are written in every case because the file carries over from one case to the
    // next.
    WriteKey(kShowLeftScreenKey, c.left ? L"1" : L"0");
    WriteKey(kShowRightScreenKey, c.right ? L"1" : L"0");
    WriteKey(kZoomRatioKey, L"20");
    core->LoadSettings();
    const MainViewLayout layout = core->Layout(c.clientWidth, c.clientHeight);
    EXPECT_EQ(layout.left, c.expected.left);
    EXPECT_EQ(layout.main, c.expected.main);
    EXPECT_EQ(layout.right, c.expected.right);
    EXPECT_EQ(layout.leftShown, c.expected.leftShown);
    EXPECT_EQ(layout.rightShown, c.expected.rightShown);
    EXPECT_EQ(layout.scrollWidth, c.expected.scrollWidth);
    EXPECT_EQ(layout.scrollHeight, c.expected.scrollHeight);
  }
}

TEST_F(MainView, ATallerSideViewReachesAboveTheMainOne) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, kMainScreen, 2, 2, 22, 20, 10);
  SetUniformScreen(para, kRightScreen, 1, 3, 22);  // 384 x 648 at 0.2
  // This replaces the group set up by the fixture, so there is no left screen here.
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  WriteKey(kShowRightScreenKey, L"1");
  core->LoadSettings();
  const MainViewLayout layout = core->Layout(1400, 900);
  EXPECT_EQ(layout.main.bottom, layout.right.bottom);
  // The tallest view sets the block's height: (900 - 648) / 2 = 126 is the right view's top and
  // 774 the common bottom, which puts the main view's top at 774 - 440 = 334.
  EXPECT_EQ(layout.right, (ShapeRect{910, 126, 1294, 774}));
  EXPECT_EQ(layout.main, (ShapeRect{106, 334, 890, 774}));
}

TEST_F(MainView, DisplaysScaledInSinglePrecisionWithTheFractionDropped) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, kMainScreen, 3, 1, 22);  // 1920 x 1080, no borders
  ASSERT_TRUE(wm().SetScreenGroup(0, para));
  WriteKey(kZoomRatioKey, L"35");
  core->LoadSettings();
  // 1920 x 0.35f is 672 in float (671.99998... in double); 1080 x 0.35f is 378.
  const MainViewLayout layout = core->Layout(3000, 1000);
  // Truncating the double product would give 671 per display and a view 2013 wide instead of 2016.
  EXPECT_EQ(layout.main.Width(), 3 * 672);
  EXPECT_EQ(layout.main.Height(), 378);
}

TEST_F(MainView, CustomModeSizesAreTheZoomedSumsTruncated) {
  ASSERT_TRUE(wm().SetScreenGroup(0, CustomPara({1001, 1003}, {777})));
  WriteKey(kZoomRatioKey, L"25");
  core->LoadSettings();
  const MainViewLayout layout = core->Layout(3000, 1000);
  // The sum is taken before truncating: 1001 x 0.25 and 1003 x 0.25 cut separately would give 250
  // + 250 = 500.
  EXPECT_EQ(layout.main.Width(), 501);   // 2004 x 0.25
  EXPECT_EQ(layout.main.Height(), 194);  // 777 x 0.25 = 194.25
}

}  // namespace

// Screens 0, 2 and 3 exclude one another; any other index tried here yields an empty list, so
// nothing is cleared for it.
TEST(MainViewSelection, SelectingOnOneScreenClearsTheOtherTwo) {
  EXPECT_EQ(OtherSelectableScreens(0), (std::vector<int>{2, 3}));
  EXPECT_EQ(OtherSelectableScreens(2), (std::vector<int>{0, 3}));
  EXPECT_EQ(OtherSelectableScreens(3), (std::vector<int>{0, 2}));
  EXPECT_TRUE(OtherSelectableScreens(1).empty());
  EXPECT_TRUE(OtherSelectableScreens(5).empty());
}
