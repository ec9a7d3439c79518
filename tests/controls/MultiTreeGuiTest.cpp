// The multi-selection tree on a real window under Xvfb, worked with the X
// pointer and keyboard: clicks with and without Ctrl and Shift, and a rubber
// band held below the tree until it has scrolled, checked in the selection,
// in what the parent heard, and at pixels of screenshots.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <vector>

#include "CMultiTree.h"
#include "RealPointer.h"
#include "WxTestSupport.h"

namespace {

class MultiTreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "multi-selection tree", wxPoint(0, 0), wxSize(320, 240));
    tree = new CMultiTree(frame, 1012, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("sources");
    // Far more rows than a held band scrolls through in a test, however slow
    // the machine: a tree scrolled to its end would stop the band's scrolling.
    for (int i = 0; i < 200; ++i) {
      rows.push_back(tree->AppendItem(root, wxString::Format("Input %d", i)));
      tree->SetItemValue(rows.back(), static_cast<wxUIntPtr>(i << 8));
    }
    frame->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& event) {
      ++changing;
      if (event.GetItem() == refused) event.Veto();
    });
    frame->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { ++changed; });
    frame->Bind(EVT_MULTITREE_CLICK, [this](wxTreeEvent& event) { clicks.push_back(event.GetItem()); });
    frame->Show();
    ASSERT_TRUE(vela_test::PumpUntil([&] { return tree->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(200));
  }
  void TearDown() override { frame->Destroy(); }

  // A point on the row's label, on the screen.
  wxPoint OnLabel(int row) {
    wxRect label;
    EXPECT_TRUE(tree->GetBoundingRect(rows[row], label, true));
    return tree->ClientToScreen(wxPoint(label.x + 8, label.y + label.height / 2));
  }
  std::vector<int> Selected() {
    std::vector<wxTreeItemId> list;
    tree->GetSelectedList(list);
    std::vector<int> numbers;
    for (const wxTreeItemId& item : list) numbers.push_back(static_cast<int>(tree->GetItemValue(item) >> 8));
    return numbers;
  }
  // A pixel inside the row's label, near its right end and its top, where no letter reaches.
  wxPoint LabelCorner(int row) {
    wxRect label;
    tree->GetBoundingRect(rows[row], label, true);
    return tree->ClientToScreen(wxPoint(label.GetRight() - 2, label.y + 2)) - frame->GetScreenPosition();
  }

  wxFrame* frame = nullptr;
  CMultiTree* tree = nullptr;
  std::vector<wxTreeItemId> rows;
  wxTreeItemId refused;
  int changing = 0;
  int changed = 0;
  std::vector<wxTreeItemId> clicks;
  RealPointer pointer;
};

TEST_F(MultiTreeWindow, ClickCtrlClickAndShiftClick) {
  pointer.ClickAt(OnLabel(2));
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  EXPECT_EQ(tree->GetFocusedItem(), rows[2]);
  EXPECT_TRUE(tree->HasFocus());

  pointer.ClickAt(OnLabel(5), WXK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));
  pointer.ClickAt(OnLabel(3), WXK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 5}));
  // Slower than a double click, which would be a double click and not a second click.
  RealPointer::Settle(std::chrono::milliseconds(600));
  pointer.ClickAt(OnLabel(3), WXK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5})) << "a second Ctrl-click deselects";

  // Shift: from the caret (row 3, focused by the last Ctrl-click) to the row, the rest cleared.
  pointer.ClickAt(OnLabel(7), WXK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(tree->GetFocusedItem(), rows[7]);
  EXPECT_EQ(changing, changed) << "each change told before and after";
  EXPECT_EQ(clicks.size(), 5u);
  EXPECT_EQ(clicks.back(), rows[7]);

  const wxImage shot = vela_test::GrabWindow(frame);
  shot.SaveFile(VELA_TEST_BINARY_DIR "/multi-tree-clicks.png", wxBITMAP_TYPE_PNG);
  const wxColour background = tree->GetBackgroundColour();
  for (int row : {3, 5, 7}) {
    EXPECT_NE(PixelText(shot, LabelCorner(row)), ColourText(background)) << "row " << row << " shows selected";
  }
  for (int row : {1, 2, 8}) {
    EXPECT_EQ(PixelText(shot, LabelCorner(row)), ColourText(background)) << "row " << row << " shows unselected";
  }

  // A parent that refuses a change keeps the row as it was.
  refused = rows[9];
  pointer.ClickAt(OnLabel(9), WXK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(MultiTreeWindow, ABandHeldBelowTheTreeScrollsItAndSelectsTheRowsItReaches) {
  pointer.ClickAt(OnLabel(0));
  // Empty space right of the second row's label.
  wxRect label;
  tree->GetBoundingRect(rows[1], label, true);
  const wxPoint start = tree->ClientToScreen(wxPoint(tree->GetClientSize().x - 30, label.y + 4));
  pointer.MoveTo(start);
  pointer.Down();
  const wxPoint inside = start + wxPoint(-40, 60);
  pointer.GlideTo(start, inside, 4);
  ASSERT_TRUE(tree->GetBand());
  EXPECT_EQ(tree->GetMouseMode(), MultiTreeCore::Mode::Band);
  EXPECT_EQ(Selected().front(), 1) << "the row clicked before is no longer selected";

  // Below the tree the pointer rests; the band's timer keeps scrolling.
  const wxPoint below = tree->ClientToScreen(wxPoint(tree->GetClientSize().x - 70, tree->GetClientSize().y + 30));
  pointer.GlideTo(inside, below, 4);
  const int firstScroll = tree->GetViewStart().y;
  RealPointer::Settle(std::chrono::milliseconds(900));
  EXPECT_GT(tree->GetViewStart().y, firstScroll) << "the tree scrolled while the pointer did not move";
  const std::vector<int> during = Selected();
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), 1);
  EXPECT_GE(during.back(), 14) << "rows scrolled into view joined the band";
  for (std::size_t i = 1; i < during.size(); ++i) EXPECT_EQ(during[i], during[i - 1] + 1);

  const std::optional<ShapeRect> band = tree->GetBand();
  ASSERT_TRUE(band);
  const wxImage shot = vela_test::GrabWindow(frame);
  shot.SaveFile(VELA_TEST_BINARY_DIR "/multi-tree-band.png", wxBITMAP_TYPE_PNG);
  const wxPoint bandLeft =
      tree->ClientToScreen(wxPoint(band->left, (std::max(band->top, 0) + tree->GetClientSize().y) / 2)) -
      frame->GetScreenPosition();
  EXPECT_EQ(PixelText(shot, bandLeft), ColourText(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)))
      << "the band's left edge is drawn";

  // The band scrolls on until the release reaches the tree.
  std::vector<int> beforeRelease;
  tree->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
    beforeRelease = Selected();
    event.Skip();
  });
  pointer.Up();
  EXPECT_FALSE(tree->GetBand());
  EXPECT_EQ(tree->GetMouseMode(), MultiTreeCore::Mode::Idle);
  EXPECT_FALSE(tree->HasCapture());
  ASSERT_GE(beforeRelease.size(), during.size());
  EXPECT_EQ(Selected(), beforeRelease) << "the release keeps what the band selected";
  const wxImage after = vela_test::GrabWindow(frame);
  EXPECT_NE(PixelText(after, bandLeft), ColourText(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)))
      << "the band is gone from the screen";
}

}  // namespace
