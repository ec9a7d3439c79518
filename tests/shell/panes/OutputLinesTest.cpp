// The output pane's lines without a display: the list starts afresh after 501
// lines, and the copy commands' texts.
#include "OutputLines.h"

#include <gtest/gtest.h>

TEST(OutputLines, TheFiveHundredSecondLineStartsAFreshList) {
  OutputLines lines;
  for (int i = 0; i < 500; ++i) ASSERT_EQ(lines.AddLine(L"line " + std::to_wstring(i)), i);
  // The 501st still joins the 500.
  EXPECT_EQ(lines.AddLine(L"line 500"), 500);
  EXPECT_EQ(lines.Lines().size(), 501u);
  // The 502nd empties the list and is its only line.
  EXPECT_EQ(lines.AddLine(L"line 501"), 0);
  ASSERT_EQ(lines.Lines().size(), 1u);
  EXPECT_EQ(lines.Lines().front(), L"line 501");
}

TEST(OutputLines, CopiedTextsEndEveryLineWithABreak) {
  OutputLines lines;
  EXPECT_FALSE(lines.AllText());
  EXPECT_FALSE(lines.SelectedText(0));
  lines.AddLine(L"[10:00:00:000] one");
  EXPECT_EQ(lines.SelectedText(0), L"[10:00:00:000] one\r\n");
  EXPECT_EQ(lines.AllText(), L"[10:00:00:000] one\r\n");
  lines.AddLine(L"two");
  EXPECT_EQ(lines.AllText(), L"[10:00:00:000] one\r\ntwo\r\n");
  EXPECT_EQ(lines.SelectedText(1), L"two\r\n");
  // No selection (-1) or one past the end copies nothing.
  EXPECT_FALSE(lines.SelectedText(-1));
  EXPECT_FALSE(lines.SelectedText(2));
  lines.Clear();
  EXPECT_FALSE(lines.AllText());
}
