// The column tree's geometry and rules: scrolling kept in range, where the
// header, spacer, tree and scroll bar go, the first column's minimum and
// press zone, row texts split at TAB characters, and finding an item by its number.
#include <gtest/gtest.h>

#include "ColumnTreeLayout.h"
#include "FakeTree.h"

namespace {

// Checks column geometry as plain arithmetic on one fixed window of 300 x 200 pixels, with a
// vertical bar 15 wide and a horizontal bar 12 high. Column widths and the scroll offset live in
// the layout, while the window's metrics are handed in with each ScrollTo and Place. A test
// therefore sets the widths first, then scrolls, then compares the placement. The tests after the
// geometry need no layout object: they exercise free functions on TAB-separated texts and on a
// FakeTree.
ColumnTreeMetrics Metrics(bool verticalBar) {
  ColumnTreeMetrics metrics;
  metrics.clientWidth = 300;
  metrics.clientHeight = 200;
  metrics.headerHeight = 24;
  metrics.verticalBarShown = verticalBar;
  metrics.verticalBarWidth = 15;
  metrics.horizontalBarHeight = 12;
  return metrics;
}

TEST(ColumnTreeLayout, TheScrollOffsetStaysWithinWhatThereIsToScroll) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    bool verticalBar;
    // The offset asked for, which may lie outside the range: with widths 130 + 400 in 300 pixels a
    // request of 500 ends at 530 - 300 = 230, and -40 ends at 0.
    int requested;
    int offset;
    // The vertical bar's 15 pixels count as content, so columns of 130 + 160 = 290 fit without it
    // but come to 305 with it, which shows the scroll bar and leaves 5 pixels to scroll.
    bool barShown;
  } const cases[] = {
      {"columns narrower than the window do not scroll", {130, 135}, false, 50, 0, false},
      {"with the vertical bar they still fit", {130, 135}, true, 50, 0, false},
      {"wide columns scroll up to their right edge", {130, 400}, false, 500, 230, true},
      {"the vertical bar adds its width", {130, 400}, true, 500, 245, true},
      {"within range the offset is kept", {130, 400}, false, 100, 100, true},
      {"never left of the first column", {130, 400}, false, -40, 0, true},
      {"the bar alone makes them too wide", {130, 160}, true, 20, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnTreeLayout layout;
    layout.SetColumnWidths(c.widths);
    layout.ScrollTo(c.requested, Metrics(c.verticalBar));
    EXPECT_EQ(layout.Offset(), c.offset);
    // Place gets the same metrics as ScrollTo; the bar's position must agree with the stored
    // offset, or thumb and columns would drift apart.
    const ColumnTreePlacement place = layout.Place(Metrics(c.verticalBar));
    EXPECT_EQ(place.scrollPosition, c.offset);
    EXPECT_EQ(place.scrollBarShown, c.barShown);
  }
}

TEST(ColumnTreeLayout, HeaderAndRowsMoveTogetherAndTheSpacerSitsOverTheVerticalBar) {
  ColumnTreeLayout layout;
  layout.SetColumnWidths({130, 400});
  EXPECT_EQ(layout.TotalWidth(), 530);
  EXPECT_EQ(layout.ColumnLeft(1), 130);
  EXPECT_EQ(layout.ColumnRight(1), 530);
  // There are two columns, so index 2 is past the end and yields 0 instead of reading beyond the
  // widths.
  EXPECT_EQ(layout.ColumnRight(2), 0);

  EXPECT_TRUE(layout.ScrollTo(100, Metrics(true)));
  // The result tells whether the offset changed, so a repeated request gives false.
  EXPECT_FALSE(layout.ScrollTo(100, Metrics(true)));
  const ColumnTreePlacement place = layout.Place(Metrics(true));
  // Rectangles are left, top, right, bottom. The right edge is the total width less the offset:
  // 530 - 100 = 430.
  EXPECT_EQ(place.header, (ShapeRect{-100, 0, 430, 24}));
  EXPECT_EQ(place.tree, (ShapeRect{-100, 24, 300, 188})) << "down to the scroll bar, out to the right edge";
  EXPECT_TRUE(place.spacerShown);
  EXPECT_EQ(place.spacer, (ShapeRect{285, 0, 300, 24}));
  EXPECT_TRUE(place.scrollBarShown);
  EXPECT_EQ(place.scrollBar, (ShapeRect{0, 188, 285, 200}));
  // The range is 530 + 15 = 545 and the page 300, which leaves 245 as the largest offset, the same
  // limit ScrollTo applies.
  EXPECT_EQ(place.scrollRange, 545);
  EXPECT_EQ(place.scrollPage, 300);
  EXPECT_TRUE(place.cornerShown);
  EXPECT_EQ(place.corner, (ShapeRect{285, 188, 300, 200}));

  // Narrow columns: the header still reaches the spacer, no scroll bar, no corner.
  layout.SetColumnWidths({130, 100});
  // The offset was 100 until here; 230 + 15 = 245 fits into 300, so it has to be back at 0 once
  // the narrow columns are placed.
  const ColumnTreePlacement narrow = layout.Place(Metrics(true));
  EXPECT_EQ(layout.Offset(), 0);
  // The columns end at 230, but the header is stretched to 285, the left edge of the spacer, so no
  // gap shows between them.
  EXPECT_EQ(narrow.header, (ShapeRect{0, 0, 285, 24}));
  EXPECT_EQ(narrow.tree, (ShapeRect{0, 24, 300, 200}));
  EXPECT_FALSE(narrow.scrollBarShown);
  EXPECT_FALSE(narrow.cornerShown);
  // Without the vertical bar no spacer.
  const ColumnTreePlacement bare = layout.Place(Metrics(false));
  EXPECT_FALSE(bare.spacerShown);
  EXPECT_EQ(bare.header, (ShapeRect{0, 0, 300, 24}));
}

// The minimum holds for column 0 alone; the other columns may shrink to 0, and negative requests
// are raised to 0.
TEST(ColumnTreeLayout, TheFirstColumnNeverGetsNarrowerThan100Pixels) {
  struct Case {
    int column;
    int requested;
    int accepted;
  } const cases[] = {{0, 60, 100}, {0, 99, 100}, {0, 100, 100}, {0, 150, 150},
                     {1, 20, 20},  {1, 0, 0},    {1, -5, 0},    {2, 60, 60}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnTreeLayout::AcceptedWidth(c.column, c.requested), c.accepted) << c.column << " " << c.requested;
  }
}

TEST(ColumnTreeLayout, APressCountsOnTheFirstColumnTextAndSixPixelsBeyond) {
  ColumnTreeLayout layout;
  layout.SetColumnWidths({130, 135});
  const ShapeRect label{40, 20, 240, 40};  // the tree's label spans the whole joined text
  // The zone ends at label left + text width + 6, here 40 + 30 + 6 = 76. A width of 200 would give
  // 246 and is cut at 130, the right edge of the first column.
  EXPECT_EQ(layout.FirstColumnTextZone(label, 30), (ShapeRect{40, 20, 76, 40}));
  EXPECT_EQ(layout.FirstColumnTextZone(label, 0), (ShapeRect{40, 20, 46, 40}));
  EXPECT_EQ(layout.FirstColumnTextZone(label, 200), (ShapeRect{40, 20, 130, 40}))
      << "a text cut off at the column does not reach into the next one";
}

TEST(ColumnTreeLayout, RowTextsAreSplitAtTabs) {
  struct Case {
    const wchar_t* text;
    int columns;
    std::vector<std::wstring> parts;
  } const cases[] = {
      {L"Port 1\tGroup 1 Main", 2, {L"Port 1", L"Group 1 Main"}},
      {L"Port 1", 3, {L"Port 1", L"", L""}},
      {L"", 2, {L"", L""}},
      {L"a\tb\tc\td", 2, {L"a", L"b"}},
      {L"\t\tc", 3, {L"", L"", L"c"}},
      {L"a\t", 2, {L"a", L""}},
  };
  // The result has exactly as many parts as there are columns: missing ones come back empty and
  // surplus ones are dropped.
  for (const Case& c : cases) EXPECT_EQ(SplitColumnTexts(c.text, c.columns), c.parts) << c.text;

  EXPECT_EQ(ReplaceColumnText(L"Port 1", 1, L"Group 1", 2), L"Port 1\tGroup 1");
  // Emptying a middle column keeps both TABs; without them "x" would slide into column 1.
  EXPECT_EQ(ReplaceColumnText(L"Port 1\tGroup 1\tx", 1, L"", 3), L"Port 1\t\tx");
  EXPECT_EQ(ReplaceColumnText(L"a", 2, L"z", 3), L"a\t\tz");
  // The text is still cut to the two columns of the header, so "c" is lost although column 5 is
  // not written.
  EXPECT_EQ(ReplaceColumnText(L"a\tb\tc", 5, L"z", 2), L"a\tb") << "a column the header lacks changes nothing";
}

TEST(ColumnTreeLayout, ItemsAreFoundByTheirNumberDepthFirst) {
  // Frame f: card c1 with ports p1 (7) and p2 (9); card c2 with p3 (9); then a second frame g (9).
  FakeTree tree;
  FakeTree::Node* f = tree.Add("f", nullptr, 0x4000003);
  FakeTree::Node* c1 = tree.Add("c1", f, 0x4000000);
  tree.Add("p1", c1, 7);
  tree.Add("p2", c1, 9);
  FakeTree::Node* c2 = tree.Add("c2", f, 0x4000000);
  tree.Add("p3", c2, 9);
  tree.Add("g", nullptr, 9);
  c1->expanded = false;  // collapsed branches are searched as well

  EXPECT_EQ(tree.Name(FindItemByValue(tree, nullptr, 7)), "p1");
  EXPECT_EQ(tree.Name(FindItemByValue(tree, nullptr, 9)), "p2") << "the first in depth-first order";
  // The search covers the start item's branch and then what follows it, so p3 under c2 is met
  // before the root g.
  EXPECT_EQ(tree.Name(FindItemByValue(tree, c2, 9)), "p3") << "from a start item on";
  EXPECT_EQ(tree.Name(FindItemByValue(tree, c2, 7)), "-") << "earlier siblings are not searched";
  EXPECT_EQ(tree.Name(FindItemByValue(tree, nullptr, 0x4000000)), "c1");
  EXPECT_EQ(tree.Name(FindItemByValue(tree, nullptr, 42)), "-");
}

TEST(ColumnTreeLayout, VisibleOrderSkipsCollapsedBranches) {
  FakeTree tree;
  FakeTree::Node* a = tree.Add("a");
  FakeTree::Node* a1 = tree.Add("a1", a);
  tree.Add("a11", a1);
  tree.Add("a2", a);
  tree.Add("b");
  // Joins the names in walking order, each followed by a space; returning true from the callback
  // keeps the walk going.
  auto order = [&] {
    std::string names;
    ForEachVisible(tree, [&](TreeItemHandle item) {
      names += tree.Name(item) + " ";
      return true;
    });
    return names;
  };
  EXPECT_EQ(order(), "a a1 a11 a2 b ");
  // The row above a2 is not its sibling a1 but the last open descendant of that sibling.
  EXPECT_EQ(tree.Name(PrevVisible(tree, tree.Find("a2"))), "a11");
  EXPECT_EQ(tree.Name(LastVisible(tree)), "b");
  a1->expanded = false;
  EXPECT_EQ(order(), "a a1 a2 b ");
  EXPECT_EQ(tree.Name(PrevVisible(tree, tree.Find("a2"))), "a1");
  // a11 is itself marked expanded; it is the collapsed parent a1 that hides it.
  EXPECT_FALSE(IsVisibleItem(tree, tree.Find("a11")));
  a->expanded = false;
  EXPECT_EQ(tree.Name(NextVisible(tree, a)), "b");
  EXPECT_EQ(tree.Name(PrevVisible(tree, tree.Find("b"))), "a");
  EXPECT_EQ(tree.Name(PrevVisible(tree, a)), "-");
}

}  // namespace
