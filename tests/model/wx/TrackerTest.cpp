// A tracker rectangle following a scripted pointer on a real window under Xvfb.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>
#include <vector>

#include "HStrokeTrackerWx.h"
#include "WxTestSupport.h"

namespace {

// Drives TrackHandleEx with a made-up pointer instead of a real mouse and checks its return value,
// the tracker's rectangle and the pixels on screen. A PointerSource returns one pointer state per
// call, in screen coordinates, so the panel must be on screen before a script is built on its
// position. Each drag starts from the client point passed as the grab position, and the rectangle
// moves by the pointer's distance from there.
class Tracking : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "tracking", wxPoint(0, 0), wxSize(400, 300));
    panel = new wxPanel(frame);
    frame->Show();
    vela_test::PumpUntil([&] { return panel->IsShownOnScreen(); });
    tracker.m_rect = {10, 10, 100, 80};
  }
  void TearDown() override { frame->Destroy(); }

  // The pointer pressed at each client point in turn, then let go (or cancelled) at the last.
  PointerSource Script(std::vector<wxPoint> path, bool cancelAtEnd = false) {
    // The path is copied into the closure, but the panel is reached through the fixture, so the
    // source must not outlive it. The path needs at least one point.
    return [this, path, cancelAtEnd, step = std::size_t{0}]() mutable {
      // Stops counting at path.size(), so further calls keep reporting the release. With two
      // points, calls 0 and 1 are pressed at each in turn, and call 2 is released at the second.
      const std::size_t i = std::min(step++, path.size());
      PointerState state;
      state.screenPosition = panel->ClientToScreen(path[std::min(i, path.size() - 1)]);
      state.leftDown = i < path.size();
      state.cancel = cancelAtEnd && i == path.size();
      return state;
    };
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  HStrokeTracker tracker;
};

}  // namespace

TEST_F(Tracking, CornerHandleFollowsThePointerUntilReleased) {
  EXPECT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitBottomRight, {100, 80}, false, nullptr,
                            Script({{120, 90}, {150, 120}})));
  // The grab point is the corner itself, so the corner ends at the last pressed point, (150, 120).
  EXPECT_EQ(tracker.m_rect, (ShapeRect{10, 10, 150, 120}));
  EXPECT_FALSE(panel->HasCapture());
}

TEST_F(Tracking, MiddleMovesTheWholeAndNoMoveIsNoChange) {
  EXPECT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitMiddle, {50, 50}, false, nullptr,
                            Script({{60, 45}})));
  // From (50, 50) to (60, 45) is +10, -5, added to all four edges: 10, 10, 100, 80 becomes 20, 5,
  // 110, 75.
  EXPECT_EQ(tracker.m_rect, (ShapeRect{20, 5, 110, 75}));
  EXPECT_FALSE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitMiddle, {50, 50}, false, nullptr,
                             Script({{50, 50}})));
}

TEST_F(Tracking, EdgePastItsOppositeIsPutInOrderUnlessInversionIsAllowed) {
  EXPECT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitRight, {100, 40}, false, nullptr,
                            Script({{0, 40}})));
  // The right edge dragged from 100 to 0 passes the left one at 10, so the two swap; with
  // inversion allowed below, right stays 0.
  EXPECT_EQ(tracker.m_rect, (ShapeRect{0, 10, 10, 80}));
  tracker.m_rect = {10, 10, 100, 80};
  EXPECT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitRight, {100, 40}, true, nullptr,
                            Script({{0, 40}})));
  EXPECT_EQ(tracker.m_rect, (ShapeRect{10, 10, 0, 80}));
}

TEST_F(Tracking, CancelKeepsTheRectangleAndTheClipWindowBoundsThePointer) {
  // The pointer is first held at (200, 200), so a cancel has to discard a drag already under way.
  EXPECT_FALSE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitBottomRight, {100, 80}, false, nullptr,
                             Script({{200, 200}}, true)));
  EXPECT_EQ(tracker.m_rect, (ShapeRect{10, 10, 100, 80}));
  EXPECT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitBottomRight, {100, 80}, false, panel,
                            Script({{5000, 5000}})));
  const wxSize client = panel->GetClientSize();
  // The far pointer is held to the last pixel inside the client area, hence the minus one.
  EXPECT_EQ(tracker.m_rect, (ShapeRect{10, 10, client.x - 1, client.y - 1}));
}

TEST_F(Tracking, TheRectangleShowsWhileTheButtonIsHeldAndGoesAfter) {
  panel->SetBackgroundColour(wxColour(90, 120, 160));
  panel->Refresh();
  // Paints the new background at once, so that the reference picture does not catch the old one.
  panel->Update();
  const wxImage before = vela_test::GrabWindow(panel);
  wxImage held;
  int step = 0;
  PointerSource source = [&] {
    PointerState state;
    state.screenPosition = panel->ClientToScreen(wxPoint(150, 120));
    // Pressed for calls 0 to 2 and released on call 3; the picture is taken during call 2, while
    // the button is still down.
    state.leftDown = step < 3;
    // The band drawn at the first step, seen before the next.
    if (step++ == 2) held = vela_test::GrabWindow(panel);
    return state;
  };
  ASSERT_TRUE(TrackHandleEx(tracker, panel, HStrokeTracker::kHitBottomRight, {100, 80}, false, nullptr, source));
  ASSERT_TRUE(held.IsOk());
  const wxImage after = vela_test::GrabWindow(panel);
  // Along the outline of (10, 10)-(150, 120): changed while held, as before once let go.
  auto differs = [](const wxImage& a, const wxImage& b, int x, int y) {
    // Summed over the three channels, so a change of 16 in each is enough to count.
    return std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
               std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) >=
           48;
  };
  int shown = 0, left = 0, outline = 0;
  for (int x = 10; x < 150; ++x) {
    // Right and bottom lie just outside the rectangle, so its last row is 119, not 120.
    for (int y : {10, 119}) {
      ++outline;
      shown += differs(held, before, x, y);
      left += differs(after, before, x, y);
    }
  }
  // 140 columns on two rows make 280 points, of which more than 210 must have changed; after the
  // release not one may differ.
  EXPECT_GT(shown, outline * 3 / 4);
  EXPECT_EQ(left, 0);
}
