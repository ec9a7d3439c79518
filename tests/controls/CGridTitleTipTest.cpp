// The title tip's decisions: only cut text gets a tip, where it goes, where
// it stays, and which presses on it make a double click.
#include <gtest/gtest.h>

#include "CGridTitleTipCore.h"

TEST(GridTitleTipCore, OnlyTextWiderThanItsCellGetsATipOverTheCell) {
  const GridRect title{100, 40, 149, 59};  // 50 x 20, right and bottom its last pixels
  struct Case {
    const char* name;
    int textWidth;
    int xOffset;
    GridRect expected;
  };
  const Case cases[] = {
      {"fits", 30, 0, {}},
      {"fills the cell exactly", 50, 0, {}},
      {"one pixel too wide", 51, 0, {100, 40, 151, 60}},
      {"much wider, as wide as its text", 180, 0, {100, 40, 280, 60}},
      {"with an offset", 60, 3, {103, 40, 169, 60}},
  };
  for (const Case& c : cases) {
    const CGridTitleTipCore::Placement tip = CGridTitleTipCore::Plan(title, L"Card number:O1", c.textWidth, c.xOffset);
    EXPECT_EQ(tip.window, c.expected) << c.name;
    EXPECT_EQ(tip.text, c.expected.IsEmpty() ? L"" : L" Card number:O1 ") << c.name;
  }
  EXPECT_TRUE(CGridTitleTipCore::Plan({}, L"x", 500, 0).window.IsEmpty()) << "no cell, no tip";
}

TEST(GridTitleTipCore, TheTipStaysOverItsCellAndTwoQuickPressesAreADoubleClick) {
  CGridTitleTipCore tip(400);
  tip.SetHover({100, 40, 149, 59});
  EXPECT_TRUE(tip.KeepsTipAt({100, 40}));
  EXPECT_TRUE(tip.KeepsTipAt({150, 60})) << "and one pixel past its edges";
  EXPECT_FALSE(tip.KeepsTipAt({151, 50}));
  EXPECT_FALSE(tip.KeepsTipAt({120, 39}));

  EXPECT_FALSE(tip.IsDoubleClick(1000));
  EXPECT_TRUE(tip.IsDoubleClick(1300));
  EXPECT_FALSE(tip.IsDoubleClick(1400)) << "a third press starts over";
  EXPECT_FALSE(tip.IsDoubleClick(2000));
  EXPECT_FALSE(tip.IsDoubleClick(2401)) << "too slow";
}
