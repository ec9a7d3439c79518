// The session's small decisions without a display: keep-alive failures, the
// quick-window edits, and how notices are routed.
#include "SessionRules.h"

#include <gtest/gtest.h>

using Outcome = KeepAliveCounter::Outcome;

TEST(KeepAlive, ThreeFailuresInARowEndTheSession) {
  // Each step: the keep-alive's result and what it asks of the frame.
  const struct {
    bool success;
    Outcome outcome;
    int failures;
  } steps[] = {
      {false, {true, false, false}, 1}, {false, {true, false, false}, 2},
      {true, {false, true, false}, 0},  // the poll comes back, the count starts again
      {true, {false, false, false}, 0}, {false, {true, false, false}, 1},
      {false, {true, false, false}, 2}, {false, {true, false, true}, 3},
  };
  KeepAliveCounter counter;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counter.OnResult(steps[i].success), steps[i].outcome);
    EXPECT_EQ(counter.Failures(), steps[i].failures);
  }
}

TEST(KeepAlive, ANewSessionStartsWithoutFailures) {
  KeepAliveCounter counter;
  for (int i = 0; i < 3; ++i) counter.OnResult(false);
  counter.ClearSuspended();
  counter.Reset();
  // One failure after a new log-in is one, not a fourth.
  EXPECT_FALSE(counter.OnResult(false).disconnect);
  EXPECT_EQ(counter.Failures(), 1);
  // After the disconnect cleared the suspension, a success has no poll to resume.
  counter.ClearSuspended();
  EXPECT_FALSE(counter.OnResult(true).resumeInputPoll);
}

TEST(QuickWindowEdits, KeepTheirRanges) {
  const struct {
    const wchar_t* text;
    int maximum;
    int expected;
  } cases[] = {{L"5", 20, 5}, {L"21", 20, 20}, {L"31", 30, 30},  {L"0", 20, 1},
               {L"", 30, 1},  {L"-4", 20, 1},  {L"12x", 20, 12}, {L"99999999999", 20, 20}};
  for (const auto& c : cases) EXPECT_EQ(ClampQuickCount(c.text, c.maximum), c.expected) << c.text;
}

TEST(Notices, PackedPaneTargets) {
  EXPECT_EQ(UnpackPaneTarget(PackPaneTarget(0, 2, 7)), (PaneTarget{0, 2, 7}));
  EXPECT_EQ(UnpackPaneTarget(PackPaneTarget(-1, 3, 0xFFFF)), (PaneTarget{-1, 3, 0xFFFF}));
  // The group is the top byte taken as signed.
  EXPECT_EQ(UnpackPaneTarget(0xFF000005).group, -1);
  EXPECT_EQ(UnpackPaneTarget(0x7F030001), (PaneTarget{127, 3, 1}));
}

TEST(Notices, SelectingOnOneScreenClearsTheOtherTwo) {
  EXPECT_EQ(OtherSelectableScreens(0), (std::vector<int>{2, 3}));
  EXPECT_EQ(OtherSelectableScreens(2), (std::vector<int>{0, 3}));
  EXPECT_EQ(OtherSelectableScreens(3), (std::vector<int>{0, 2}));
  EXPECT_TRUE(OtherSelectableScreens(1).empty());
  EXPECT_TRUE(OtherSelectableScreens(5).empty());
}

TEST(Notices, PreviewRouteByKind) {
  const struct {
    SOURCE_ID id;
    PreviewRoute route;
  } cases[] = {
      {0x00000123, PreviewRoute::kInput},  {0x0C000001, PreviewRoute::kInput},  {0x10000002, PreviewRoute::kInput},
      {0x14000003, PreviewRoute::kInput},  {0x1C000004, PreviewRoute::kStream}, {0x20000005, PreviewRoute::kStream},
      {0x24000006, PreviewRoute::kStream}, {0x04000007, PreviewRoute::kStop},   {0x08000008, PreviewRoute::kStop},
      {0x18000009, PreviewRoute::kStop},   {0xFFFFFFFF, PreviewRoute::kStop},
  };
  for (const auto& c : cases) EXPECT_EQ(PreviewRouteOf(c.id), c.route) << std::hex << c.id;
}
