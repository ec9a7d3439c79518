// Where the main window opens after it closed: the placement kept in the
// settings, read back whole, and taken only while the window can still be
// reached on the display.
#include "FramePlacement.h"

#include <gtest/gtest.h>

#include "FakeShell.h"

TEST(FramePlacement, KeptAsItWasAndReadBackOnlyWhenUsable) {
  FakeShell shell;
  EXPECT_EQ(StoredFramePlacement(), std::nullopt) << "nothing kept yet";
  for (const FramePlacement& kept : {FramePlacement{30, 40, 900, 640, false}, FramePlacement{0, 0, 1600, 1200, true},
                                     FramePlacement{-1200, 10, 1000, 700, false}}) {
    StoreFramePlacement(kept);
    EXPECT_EQ(StoredFramePlacement(), kept);
  }
  // Texts the program did not write, or sizes no one could work in.
  for (const wchar_t* text : {L"", L"1,2,3", L"1,2,900,640,5", L"a,b,c,d", L"0,0,150,800", L"0,0,800,-5"}) {
    shell.settings[L"MainFrameRect"] = text;
    EXPECT_EQ(StoredFramePlacement(), std::nullopt) << text;
  }
}

TEST(FramePlacement, OpensWhereItWasWhileItsTopCanBeTaken) {
  const FramePlacement area{0, 0, 1600, 1200};
  struct Case {
    const char* what;
    FramePlacement stored;
    std::optional<FramePlacement> opening;
  };
  const Case cases[] = {
      {"on the display", {30, 40, 900, 640, false}, FramePlacement{30, 40, 900, 640, false}},
      {"maximised", {0, 0, 1600, 1200, true}, FramePlacement{0, 0, 1600, 1200, true}},
      {"larger than the display", {0, 0, 2400, 1800, false}, FramePlacement{0, 0, 1600, 1200, false}},
      {"mostly off the left edge, a grip left", {-850, 40, 900, 640, false}, FramePlacement{-850, 40, 900, 640, false}},
      {"off the left edge", {-880, 40, 900, 640, false}, std::nullopt},
      {"off the right edge", {1580, 40, 900, 640, false}, std::nullopt},
      {"its top above the display", {30, -20, 900, 640, false}, std::nullopt},
      {"below the display", {30, 1180, 900, 640, false}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OpeningPlacement(c.stored, area), c.opening) << c.what;
  EXPECT_EQ(OpeningPlacement(std::nullopt, area), std::nullopt) << "the first time: the window's own size, maximised";
}
