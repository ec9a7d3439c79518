// The multi-selection tree's logic driven by scripted presses, moves, keys
// and timer ticks on a toolkit-free tree (FakeTree: rows of 10 pixels, five
// rows in view, labels from x 20 to 50 at the top level).
#include <gtest/gtest.h>

#include <sstream>

#include "FakeTree.h"
#include "MultiTreeCore.h"

namespace {

// Plays input to MultiTreeCore by hand and reads the outcome from the FakeTree it works on. A
// press goes in with its hit zone, item, point and modifiers; moves, timer ticks, a release or a
// lost capture then carry it on to a click, a drag or a band. Selection, caret, capture, timer and
// the log of notices are compared after the steps that matter. The modifier constants list Ctrl
// first and Shift second. Tables of cases build a new tree and core per case, so no caret or
// anchor carries over.
constexpr TreeModifiers kPlain{};
constexpr TreeModifiers kCtrl{true, false};
constexpr TreeModifiers kShift{false, true};
constexpr TreeModifiers kCtrlShift{true, true};
// Right of every label: empty space, where a press starts the band.
constexpr int kEmptyX = 80;

// A tree of rows "r0" to "r<count-1>" with its logic, and the hand that works it.
struct Rows {
  // Thirty rows take 300 pixels against a view of 50, which leaves room for the band tests to
  // scroll.
  explicit Rows(int count = 30) { tree.AddRows(count); }

  // The client point on the label of a visible item.
  ShapePoint On(const std::string& name) {
    int row = 0;
    ForEachVisible(tree, [&](TreeItemHandle item) {
      // Returning false ends the walk with the count standing at the item's row.
      if (tree.Name(item) == name) return false;
      ++row;
      return true;
    });
    // The middle of the row at x 30, inside a top-level label: r2 in an unscrolled tree gives (30,
    // 25).
    return {30, row * FakeTree::kRowHeight + 5 - tree.scrollY};
  }
  void Press(const std::string& name, TreeModifiers modifiers = kPlain, TreeButton button = TreeButton::Left) {
    // True means the core has taken the press; false would leave it to the tree window.
    EXPECT_TRUE(core.OnButtonDown(button, TreeHitZone::Item, tree.Find(name), On(name), modifiers));
  }
  void Click(const std::string& name, TreeModifiers modifiers = kPlain, TreeButton button = TreeButton::Left) {
    Press(name, modifiers, button);
    EXPECT_TRUE(core.OnButtonUp());
  }
  void PressEmpty(int y, TreeModifiers modifiers = kPlain) {
    // The y may fall level with a row; the zone and the null item are what make this a press in
    // empty space.
    EXPECT_TRUE(core.OnButtonDown(TreeButton::Left, TreeHitZone::Elsewhere, nullptr, {kEmptyX, y}, modifiers));
  }
  void Select(const std::vector<std::string>& names) {
    // Sets the bits directly, past the core, so no notice is counted and neither caret nor anchor
    // moves.
    for (const std::string& name : names) tree.Find(name)->selected = true;
  }

  FakeTree tree;
  // Has to stay below the tree: members are built in the order they are declared, and the core is
  // constructed from the tree.
  MultiTreeCore core{tree};
};

// Deriving from Rows lets the tests use its helpers by their bare names, and googletest builds a
// new fixture for each test.
class MultiTree : public ::testing::Test, protected Rows {};

struct ClickStep {
  std::string item;
  TreeModifiers modifiers;
};

struct ClickCase {
  const char* what;
  // Set without a click, so a case starts with a selection but no caret.
  std::vector<std::string> selectedBefore;
  std::vector<ClickStep> clicks;
  const char* selected;
  const char* caret;
};

TEST_F(MultiTree, ClicksWithAndWithoutModifiers) {
  // For Shift+Ctrl the clicks on r0 and r8 leave the caret on r8; the range r3 to r8 is then added
  // and r0 survives. With Shift alone the old range is replaced: after r2 to r5, a click on r3
  // lets go of r4 and r5.
  const ClickCase cases[] = {
      {"a plain click selects the item alone", {"r1", "r3"}, {{"r2", kPlain}}, "r2", "r2"},
      {"Ctrl-click on a selected item deselects it and focuses it", {"r1", "r2"}, {{"r2", kCtrl}}, "r1", "r2"},
      {"a second Ctrl-click selects it again", {"r1", "r2"}, {{"r2", kCtrl}, {"r2", kCtrl}}, "r1 r2", "r2"},
      {"Shift-click after a click selects the rows between, both ends included",
       {},
       {{"r2", kPlain}, {"r5", kShift}},
       "r2 r3 r4 r5",
       "r5"},
      {"the range runs upwards as well", {}, {{"r5", kPlain}, {"r2", kShift}}, "r2 r3 r4 r5", "r2"},
      {"a further Shift-click keeps the first end",
       {},
       {{"r2", kPlain}, {"r5", kShift}, {"r3", kShift}},
       "r2 r3",
       "r3"},
      {"Shift+Ctrl adds the range from the caret to what is selected",
       {},
       {{"r0", kPlain}, {"r8", kCtrl}, {"r3", kCtrlShift}},
       "r0 r3 r4 r5 r6 r7 r8",
       "r3"},
      {"Shift-click with no caret selects the item alone", {"r9"}, {{"r4", kShift}}, "r4", "r4"},
      {"Ctrl-click adds items one by one", {}, {{"r1", kCtrl}, {"r4", kCtrl}, {"r6", kCtrl}}, "r1 r4 r6", "r6"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows;
    rows.Select(c.selectedBefore);
    for (const ClickStep& step : c.clicks) rows.Click(step.item, step.modifiers);
    // Names come in tree order, not in the order of the clicks.
    EXPECT_EQ(rows.tree.Selected(), c.selected);
    EXPECT_EQ(rows.tree.CaretName(), c.caret);
    EXPECT_FALSE(rows.tree.captured);
    EXPECT_TRUE(rows.tree.focused);
  }
}

TEST_F(MultiTree, EveryChangeOfASelectedBitIsToldOnceBeforeAndOnceAfter) {
  Select({"r1", "r3"});
  Click("r2");
  EXPECT_EQ(tree.changing, 3);  // r1 and r3 off, r2 on
  EXPECT_EQ(tree.changed, 3);
  // Selection notices are counted and not logged, so the click is the sole entry.
  EXPECT_EQ(tree.TakeLog(), "click r2");
  // Nothing changes: nothing is told, but the click is.
  Click("r2");
  EXPECT_EQ(tree.changing, 3);
  // r2 was already the only selected item, so there is no bit to change and the count stays at 3.
  EXPECT_EQ(tree.TakeLog(), "click r2");
}

TEST_F(MultiTree, ARefusedChangeKeepsTheItemAsItWas) {
  tree.refuse = {"r3"};
  // The second argument holds the new bits and the third the mask of bits to change; here both
  // selection and caret are asked for together.
  EXPECT_FALSE(
      core.SetItemState(tree.Find("r3"), kTreeItemSelected | kTreeItemFocused, kTreeItemSelected | kTreeItemFocused));
  EXPECT_EQ(tree.Selected(), "");
  EXPECT_EQ(tree.CaretName(), "-") << "a refused selection does not move the caret either";
  EXPECT_EQ(tree.changed, 0);
  EXPECT_EQ(tree.TakeLog(), "refused r3");

  // A refusal inside a range leaves that one out and the rest goes on.
  Click("r1");
  Click("r5", kShift);
  // The range runs from r1 to r5 and skips r3, which refused.
  EXPECT_EQ(tree.Selected(), "r1 r2 r4 r5");
  EXPECT_EQ(tree.TakeLog(), "click r1; refused r3; click r5");
}

TEST_F(MultiTree, FocusAndSelectionAreSeparateBits) {
  Select({"r2"});
  EXPECT_TRUE(core.SetItemState(tree.Find("r4"), kTreeItemFocused, kTreeItemFocused));
  EXPECT_EQ(tree.CaretName(), "r4");
  EXPECT_EQ(tree.Selected(), "r2") << "focus alone selects nothing";
  // The expanded bit comes from FakeTree, where rows without children count as expanded as well.
  EXPECT_EQ(core.GetItemState(tree.Find("r4"), ~0u), kTreeItemFocused | kTreeItemExpanded);
  // The mask limits the answer, so the expanded bit of r2 is left out.
  EXPECT_EQ(core.GetItemState(tree.Find("r2"), kTreeItemSelected | kTreeItemFocused), kTreeItemSelected);

  EXPECT_TRUE(core.SetItemState(tree.Find("r2"), kTreeItemFocused, kTreeItemFocused));
  EXPECT_EQ(tree.Selected(), "r2") << "moving the caret off an item keeps the item selected";
  // A zero state under the focus mask takes the caret off the item, and the selected bit outside
  // the mask stays.
  EXPECT_TRUE(core.SetItemState(tree.Find("r2"), 0, kTreeItemFocused));
  EXPECT_EQ(tree.CaretName(), "-");
  EXPECT_EQ(tree.Selected(), "r2");
}

TEST_F(MultiTree, APressOnASelectionKeepsItUntilTheButtonGoesUpSoADragCarriesItAll) {
  Select({"r1", "r2", "r3"});
  Press("r2");
  EXPECT_EQ(tree.Selected(), "r1 r2 r3");
  EXPECT_TRUE(tree.captured);
  // The press is undecided at this point: a move beyond the threshold makes it a drag, a release
  // makes it a click.
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Waiting);
  // Within the drag threshold it is still a click.
  EXPECT_TRUE(core.OnMouseMove({34, 29}));
  EXPECT_EQ(tree.TakeLog(), "");
  EXPECT_TRUE(core.OnMouseMove({35, 25}));
  // The drag is reported at the point of the press, not at the pointer's (35, 25).
  EXPECT_EQ(tree.TakeLog(), "drag r2 at 30,25");
  EXPECT_EQ(tree.Selected(), "r1 r2 r3");
  EXPECT_EQ(tree.CaretName(), "r2");
  // The capture is given up as the drag begins, and the core is idle again before the button is
  // released.
  EXPECT_FALSE(tree.captured);
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
  EXPECT_FALSE(core.OnButtonUp()) << "the release after a drag is not the tree's";

  // The same press let go where it was selects the item alone.
  Press("r2");
  core.OnButtonUp();
  // Selecting the item alone is put off until the release, as a drag needs the whole selection
  // intact.
  EXPECT_EQ(tree.Selected(), "r2");
}

TEST_F(MultiTree, ADragFromAnUnselectedItemSelectsIt) {
  Select({"r1"});
  Press("r3", kCtrl);
  EXPECT_EQ(tree.Selected(), "r1") << "Ctrl waits for the release to toggle";
  core.OnMouseMove({30, 45});
  // r3 joins the selection before the drag is told, so the drag carries it; r1 stays because Ctrl
  // was held.
  EXPECT_EQ(tree.Selected(), "r1 r3");
  EXPECT_EQ(tree.TakeLog(), "drag r3 at 30,35");
}

TEST_F(MultiTree, RightButton) {
  Select({"r1", "r2"});
  // On an item of the selection the selection stays; a right click is told with the item.
  Click("r2", kPlain, TreeButton::Right);
  // Unlike a left click, a right click on a selected item does not cut the selection down to that
  // item on release.
  EXPECT_EQ(tree.Selected(), "r1 r2");
  EXPECT_EQ(tree.TakeLog(), "rclick r2");
  // On another item that item alone is selected.
  Click("r4", kPlain, TreeButton::Right);
  EXPECT_EQ(tree.Selected(), "r4");
  EXPECT_EQ(tree.CaretName(), "r4");
  // Ctrl makes the item the anchor of the next range.
  Click("r6", kCtrl, TreeButton::Right);
  EXPECT_EQ(core.Anchor(), tree.Find("r6"));
  Click("r8", kShift);
  // The range starts at the anchor r6, and r4 from the earlier click is dropped because Ctrl is
  // not held.
  EXPECT_EQ(tree.Selected(), "r6 r7 r8");
  // Throws away the entries of the clicks so far, leaving just the drag for the next check.
  tree.TakeLog();
  // A right drag is told as one.
  Press("r1", kPlain, TreeButton::Right);
  core.OnMouseMove({40, 15});
  EXPECT_EQ(tree.TakeLog(), "rdrag r1 at 30,15");
}

TEST_F(MultiTree, LosingTheCaptureWhileWaitingCountsAsARelease) {
  Press("r3");
  core.OnCaptureLost();
  // The click is told although no button release ever arrived.
  EXPECT_EQ(tree.TakeLog(), "click r3");
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
}

TEST_F(MultiTree, TheExpandButtonIsLeftToTheTree) {
  // False hands the press on to the tree window, and no state is left behind in the core.
  EXPECT_FALSE(core.OnButtonDown(TreeButton::Left, TreeHitZone::ExpandButton, tree.Find("r1"), {5, 15}, kPlain));
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
  // With multiple selection off, even a press on an item and the arrow keys are passed on.
  core.SetMultiSelect(false);
  EXPECT_FALSE(core.OnButtonDown(TreeButton::Left, TreeHitZone::Item, tree.Find("r1"), On("r1"), kPlain));
  EXPECT_FALSE(core.OnKeyDown(TreeKey::Down, kPlain));
}

TEST_F(MultiTree, APressInEmptySpaceThatNeverMovesClearsTheSelectionAndStillClicks) {
  Select({"r1", "r2"});
  PressEmpty(15);
  EXPECT_TRUE(tree.captured);
  // The timer starts with the press, before there is a band, and has to stop again even if none
  // ever appears.
  EXPECT_TRUE(tree.timer);
  EXPECT_TRUE(tree.focused);
  // Three pixels each way stay within the threshold of 4, so the press does not turn into a band.
  core.OnMouseMove({kEmptyX + 3, 18});
  EXPECT_FALSE(core.Band());
  core.OnButtonUp();
  EXPECT_EQ(tree.Selected(), "");
  // A click in empty space is told with no item, which the log shows as "-".
  EXPECT_EQ(tree.TakeLog(), "click -");
  EXPECT_FALSE(tree.captured);
  EXPECT_FALSE(tree.timer);

  // With Ctrl or Shift the selection stays.
  Select({"r1"});
  PressEmpty(15, kCtrl);
  core.OnButtonUp();
  EXPECT_EQ(tree.Selected(), "r1");
}

TEST_F(MultiTree, TheBandSelectsTheRowsItTouchesAndLetsGoOfThoseItLeaves) {
  Select({"r9"});
  PressEmpty(5);
  core.OnMouseMove({kEmptyX, 35});
  EXPECT_EQ(tree.Selected(), "r0 r1 r2 r3");
  ASSERT_TRUE(tree.band);
  // Right and bottom lie one past the pointer's pixel, so a band of no width still covers
  // something: x 80 to 81, and y 5 to 36 for a pointer at 35.
  EXPECT_EQ(*tree.band, (ShapeRect{kEmptyX, 5, kEmptyX + 1, 36}));
  core.OnMouseMove({kEmptyX - 20, 15});
  // The band now ends at 16 and reaches into r1, which covers 10 to 20, but not r2, which starts
  // at 20.
  EXPECT_EQ(tree.Selected(), "r0 r1");
  EXPECT_EQ(*tree.band, (ShapeRect{kEmptyX - 20, 5, kEmptyX + 1, 16}));
  core.OnButtonUp();
  EXPECT_EQ(tree.Selected(), "r0 r1");
  EXPECT_FALSE(tree.band) << "the band goes with the release";
  EXPECT_EQ(tree.TakeLog(), "click -");
}

TEST_F(MultiTree, ABandOverSelectedRowsWithAndWithoutModifiers) {
  // Rows r1, r2 and r7 are selected beforehand. Under Ctrl the touched r0 turns on while r1 and r2
  // turn off, and leaving those two restores them. Under Shift they stay on while touched and turn
  // off when the band leaves.
  const struct {
    const char* what;
    TreeModifiers modifiers;
    const char* touching;  // the band over rows 0 to 2
    const char* left;      // back over row 0 alone
  } cases[] = {
      {"without a key the band starts afresh", kPlain, "r0 r1 r2", "r0"},
      {"Ctrl deselects selected rows while touched and gives them back when left", kCtrl, "r0 r7", "r0 r1 r2 r7"},
      {"Shift keeps them while touched; once touched they are the band's and go with it", kShift, "r0 r1 r2 r7",
       "r0 r7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows;
    rows.Select({"r1", "r2", "r7"});
    rows.PressEmpty(5, c.modifiers);
    rows.core.OnMouseMove({kEmptyX, 25});
    EXPECT_EQ(rows.tree.Selected(), c.touching);
    // Only 3 pixels from the press, but the threshold matters just for starting: once begun, the
    // band follows the pointer this close.
    rows.core.OnMouseMove({kEmptyX, 8});
    EXPECT_EQ(rows.tree.Selected(), c.left);
    rows.core.OnButtonUp();
    EXPECT_EQ(rows.tree.Selected(), c.left);
  }
}

TEST_F(MultiTree, EscapeDuringABandClearsTheWholeSelection) {
  Select({"r9"});
  // Ctrl keeps r9 selected during the band, so its loss further down is the work of Escape.
  PressEmpty(5, kCtrl);
  core.OnMouseMove({kEmptyX, 25});
  EXPECT_TRUE(core.OnKeyDown(TreeKey::Escape, kPlain));
  EXPECT_EQ(tree.Selected(), "");
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
  EXPECT_FALSE(tree.band);
  EXPECT_FALSE(tree.captured);
  EXPECT_FALSE(tree.timer);
  // Breaking off the band still tells the click in empty space, as a release would.
  EXPECT_EQ(tree.TakeLog(), "click -");
  EXPECT_FALSE(core.OnKeyDown(TreeKey::Escape, kPlain)) << "without a band Escape is the tree's";
}

TEST_F(MultiTree, HeldBelowTheTreeTheBandScrollsOnTheTimerAndTakesTheRowsItReaches) {
  PressEmpty(5);
  core.OnMouseMove({kEmptyX, 60});
  // The move itself scrolls by one row, as y 60 lies below the view of 50 pixels. The pointer is
  // then at 60 + 10 = 70 in the rows, which is the top of r7.
  EXPECT_EQ(tree.scrollY, 10);
  EXPECT_EQ(tree.Selected(), "r0 r1 r2 r3 r4 r5 r6 r7");
  // The pointer rests below the tree; each tick scrolls a row further.
  for (int tick = 0; tick < 3; ++tick) core.OnBandTimer({kEmptyX, 60});
  EXPECT_EQ(tree.scrollY, 40);
  EXPECT_EQ(tree.Selected(), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9 r10");
  ASSERT_TRUE(tree.band);
  EXPECT_EQ(tree.band->top, 5 - 40) << "the band starts where the press was, scrolled out of view";
  // Inside the tree the ticks leave the band to the mouse moves.
  core.OnBandTimer({kEmptyX, 30});
  EXPECT_EQ(tree.scrollY, 40);
  // Back up above the tree it scrolls back.
  core.OnMouseMove({kEmptyX, -3});
  EXPECT_EQ(tree.scrollY, 30);
  // One row back leaves scrollY at 30, and 30 - 3 = 27 lies in r2; the rows below are let go.
  EXPECT_EQ(tree.Selected(), "r0 r1 r2") << "down to the pointer, 27 pixels into the rows";
  core.OnCaptureLost();
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle) << "a lost capture ends the band as a release does";
  EXPECT_EQ(tree.Selected(), "r0 r1 r2");
}

TEST_F(MultiTree, ABandMayTouchLabelsOnly) {
  core.SetBandTouchesLabels(true);
  PressEmpty(5);
  // The band spans x 60 to 81 while the labels end at 50, so no row is touched although five rows
  // are crossed.
  core.OnMouseMove({60, 45});
  EXPECT_EQ(tree.Selected(), "") << "right of the labels";
  // From x 45 on it overlaps the last 5 pixels of the labels.
  core.OnMouseMove({45, 45});
  EXPECT_EQ(tree.Selected(), "r0 r1 r2 r3 r4");
  core.OnButtonUp();
}

struct KeyStep {
  TreeKey key;
  TreeModifiers modifiers;
};

// Starts from a plain click, which sets selection and caret; "-" as the anchor means there is none
// after the keys.
struct KeyCase {
  const char* what;
  std::string clicked;
  std::vector<KeyStep> keys;
  const char* selected;
  const char* caret;
  const char* anchor;
};

TEST_F(MultiTree, UpAndDownWithAndWithoutModifiers) {
  // The anchor decides these cases: the first Shift or Ctrl step from r3 fixes it there, and later
  // steps move the caret alone. Ctrl+Down twice and Shift+Down once put the caret on r6, and the
  // range runs from r3. A plain key drops the anchor.
  const KeyCase cases[] = {
      {"Down moves the caret and the selection", "r3", {{TreeKey::Down, kPlain}}, "r4", "r4", "-"},
      {"Up the same way", "r3", {{TreeKey::Up, kPlain}}, "r2", "r2", "-"},
      {"Shift+Down extends from the anchor",
       "r3",
       {{TreeKey::Down, kShift}, {TreeKey::Down, kShift}},
       "r3 r4 r5",
       "r5",
       "r3"},
      {"Shift+Up after it shrinks the range",
       "r3",
       {{TreeKey::Down, kShift}, {TreeKey::Down, kShift}, {TreeKey::Up, kShift}},
       "r3 r4",
       "r4",
       "r3"},
      {"Shift+Up extends upwards", "r3", {{TreeKey::Up, kShift}, {TreeKey::Up, kShift}}, "r1 r2 r3", "r1", "r3"},
      {"Ctrl+Down moves only the caret", "r3", {{TreeKey::Down, kCtrl}, {TreeKey::Down, kCtrl}}, "r3", "r5", "r3"},
      {"Shift after Ctrl selects from the anchor to the new caret",
       "r3",
       {{TreeKey::Down, kCtrl}, {TreeKey::Down, kCtrl}, {TreeKey::Down, kShift}},
       "r3 r4 r5 r6",
       "r6",
       "r3"},
      {"a plain key after Ctrl starts afresh",
       "r3",
       {{TreeKey::Down, kCtrl}, {TreeKey::Down, kPlain}},
       "r5",
       "r5",
       "-"},
      {"Up on the first row keeps it", "r0", {{TreeKey::Up, kPlain}}, "r0", "r0", "-"},
      {"Down on the last row keeps it", "r29", {{TreeKey::Down, kShift}}, "r29", "r29", "r29"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows;
    rows.Click(c.clicked);
    // The core takes the key even at the first or last row, where the caret cannot move.
    for (const KeyStep& step : c.keys) EXPECT_TRUE(rows.core.OnKeyDown(step.key, step.modifiers));
    EXPECT_EQ(rows.tree.Selected(), c.selected);
    EXPECT_EQ(rows.tree.CaretName(), c.caret);
    EXPECT_EQ(rows.tree.Name(rows.core.Anchor()), c.anchor);
  }
}

TEST_F(MultiTree, KeysWithoutACaretStartAtTheFirstRow) {
  EXPECT_TRUE(core.OnKeyDown(TreeKey::Down, kPlain));
  // With no caret to move from, Down lands on the first row, not the second.
  EXPECT_EQ(tree.Selected(), "r0");
  // The row reached by key is also asked to be scrolled into view.
  EXPECT_EQ(tree.TakeLog(), "show r0");
}

// A branch a (a1, a2 (a21, a22)) and a row b, all open.
class MultiTreeBranch : public ::testing::Test, protected Rows {
 protected:
  // Zero rows keep the "r" items out, so the branch and b make up the whole tree.
  MultiTreeBranch() : Rows(0) {
    a = tree.Add("a");
    tree.Add("a1", a);
    FakeTree::Node* a2 = tree.Add("a2", a);
    tree.Add("a21", a2);
    tree.Add("a22", a2);
    tree.Add("b");
  }
  FakeTree::Node* a = nullptr;
};

TEST_F(MultiTreeBranch, CollapsingDeselectsTheHiddenItemsAndTakesTheCaretOffThem) {
  Select({"a1", "a22", "b"});
  // Puts the caret on an item two levels down, to show that the whole branch is covered and not
  // just direct children.
  tree.caret = tree.Find("a22");
  // The core hears of the collapse while the branch is still open; the flag changes afterwards.
  core.OnCollapsing(a);
  a->expanded = false;
  EXPECT_EQ(tree.Selected(), "b");
  EXPECT_EQ(tree.CaretName(), "-") << "the branch is not selected, so nothing gets the caret";
  EXPECT_EQ(tree.Name(core.GetFirstSelectedItem()), "b");
  // The walk ends with null after the last selected item.
  EXPECT_EQ(core.GetNextSelectedItem(tree.Find("b")), nullptr);
}

TEST_F(MultiTreeBranch, ASelectedBranchTakesTheCaretOfItsHiddenItems) {
  Select({"a", "a21"});
  tree.caret = tree.Find("a21");
  core.OnCollapsing(a);
  a->expanded = false;
  EXPECT_EQ(tree.Selected(), "a");
  // The caret moves up to the collapsed item, since that one is itself selected.
  EXPECT_EQ(tree.CaretName(), "a");
}

TEST_F(MultiTreeBranch, HiddenItemsAreNeverWalked) {
  Select({"a21", "b"});
  // Collapsed by the flag alone, without telling the core, so a21 keeps its selected bit while
  // hidden.
  tree.Find("a2")->expanded = false;
  EXPECT_EQ(tree.Name(core.GetFirstSelectedItem()), "b");
  core.SelectAll(true);
  EXPECT_EQ(tree.Selected(), "a a1 a2 a21 b") << "a22 was hidden, a21 was selected before";
  core.SelectAll(false);
  // Deselecting passes over hidden items as well, which leaves the bit of a21 standing.
  EXPECT_EQ(tree.Selected(), "a21");
}

TEST_F(MultiTreeBranch, ARangeWhoseEndIsHiddenStopsAtTheOtherEnd) {
  Click("a21");
  // Hides the start of the coming range behind the core's back; the walk over visible rows can no
  // longer meet a21.
  tree.Find("a2")->expanded = false;
  Click("b", kShift);
  // b is taken as the end that can be reached, and a21 keeps its bit because hidden items are not
  // cleared.
  EXPECT_EQ(tree.Selected(), "a21 b") << "not every row from b to the end of the tree";
}

TEST_F(MultiTree, AnItemDeletedByANoticeHandlerStopsTheWalkOverIt) {
  // The parent deletes r3 when r2 becomes selected.
  tree.onChanged = [&](FakeTree::Node* item) {
    // r3 is the very row the walk would go to next, so its handle goes stale in the middle of
    // SelectAll.
    if (item->name == "r2") tree.Delete(tree.Find("r3"), core);
  };
  core.SelectAll(true);
  // The walk stops at the deletion instead of going on from a row that is gone, so r4 and those
  // after it stay unselected.
  EXPECT_EQ(tree.Selected(), "r0 r1 r2");
  EXPECT_EQ(tree.Find("r3"), nullptr);

  // A handler that deletes the pressed row as it becomes selected leaves nothing to click or drag.
  tree.onChanged = [&](FakeTree::Node* item) {
    // The handler also runs when a bit is turned off, so it checks that the item has just become
    // selected.
    if (item->selected && (item->name == "r6" || item->name == "r8")) tree.Delete(item, core);
  };
  tree.TakeLog();
  // A plain press on an unselected row selects it at once, so r6 is gone before the press returns;
  // the press still counts as taken.
  Press("r6");
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
  EXPECT_FALSE(tree.captured);
  EXPECT_FALSE(core.OnButtonUp());
  Press("r8", kCtrl);  // Ctrl selects on the release, or on the drag
  // The move of 30 pixels across starts the drag, which first selects r8; the handler deletes it,
  // and the drag is not told.
  core.OnMouseMove({60, 50});
  EXPECT_EQ(tree.Find("r8"), nullptr);
  EXPECT_EQ(tree.TakeLog(), "") << "no notice names a deleted item";
}

TEST_F(MultiTree, DeletedItemsLeaveTheAnchorAndThePress) {
  Click("r2");
  Click("r4", kShift);
  tree.Delete(tree.Find("r2"), core);
  // The anchor was r2, set by the plain click; a deleted item must not stay behind as the start of
  // a range.
  EXPECT_EQ(core.Anchor(), nullptr);
  Click("r6", kShift);
  // With no anchor left the range starts at the caret r4, and r3 from the old range is dropped.
  EXPECT_EQ(tree.Selected(), "r4 r5 r6") << "the next range starts at the caret";
  tree.TakeLog();

  Press("r8");
  tree.Delete(tree.Find("r8"), core);
  // Deleting the pressed item gives up the capture as well, so the release that follows is not the
  // core's.
  EXPECT_FALSE(tree.captured);
  EXPECT_EQ(core.GetMode(), MultiTreeCore::Mode::Idle);
  EXPECT_FALSE(core.OnButtonUp());
  EXPECT_EQ(tree.TakeLog(), "") << "the press ends with neither click nor drag";
}

TEST_F(MultiTree, WalkingTheSelection) {
  Select({"r0", "r5", "r29"});
  std::vector<std::string> names;
  // The current item is the sole state of this walk, handed back to find the next selected one.
  for (TreeItemHandle item = core.GetFirstSelectedItem(); item; item = core.GetNextSelectedItem(item)) {
    names.push_back(tree.Name(item));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"r0", "r5", "r29"}));
  EXPECT_EQ(core.GetSelectedList().size(), 3u);
  // Selects 29 of the 30 rows and leaves r1, which was not selected before.
  core.SelectAllExcept(true, tree.Find("r1"));
  EXPECT_EQ(tree.Find("r1")->selected, false);
  EXPECT_EQ(core.GetSelectedList().size(), 29u);
}

}  // namespace
