/*
 * Drives VideoViewerLogic without any window, on the simulated controller that ViewerWorld sets
 * up. Refill builds the tree and the list from the loaded card and camera managers. Clicks, drags,
 * previews and menus then take plain source ids, a tree one and a list one, and the view mode
 * decides which counts. What the logic does shows up in three places: calls recorded by the frame,
 * notices and messages recorded by the shell, and requests reaching the simulator. A change made
 * in the simulator needs Reload and then Refill before a viewer can show it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "ExpectedSources.h"
#include "RecordingFrame.h"
#include "VideoViewerLogic.h"
#include "ViewerWorld.h"
#include "platform/IniFile.h"
#include "resources/StringTable.h"

namespace {

using V = VideoViewerLogic;

class SourceViewer : public ViewerWorld {
 protected:
  // Each viewer is a local of its test, so it is gone before the frame it was given.
  RecordingFrame frame;
};

TEST_F(SourceViewer, TreeAndListItemByItem) {
  V viewer(frame);
  viewer.Refill(true, true);
  const std::vector<std::wstring> tree = ExpectedSourceTree();
  EXPECT_EQ(Lines(viewer.Tree().Roots()), tree);

  const std::vector<std::wstring> list = ExpectedSourceList();
  EXPECT_EQ(Lines(viewer.List()), list);

  // Every item of the frame is expanded.
  viewer.Tree().ForEach([](ViewerItem& item) {
    if (!item.children.empty()) {
      EXPECT_TRUE(item.expanded) << item.label;
    }
  });
}

TEST_F(SourceViewer, ACardTheControllerGivesNoNameIsNamedInTheInterfaceLanguage) {
  // This changes the simulator alone; the card manager keeps the old name until Reload.
  ChangeVideo([](vela::test::SimVideo& video) { video.frames[0]["CardsArray"][0].removeMember("CardName"); });
  Reload();
  V viewer(frame);
  // The card in slot 0 lost its name and is numbered from 1, hence "Card 1". Each language is
  // followed by a Refill before the labels are read.
  for (const auto& [setting, label] : {std::pair{0, L"Card 1"}, std::pair{1, L"板卡 1"}}) {
    resources::ApplyLanguageSetting(setting);
    viewer.Refill(true, true);
    const ViewerItem& frameNode = *viewer.Tree().Roots().front();
    // Fatal on purpose, because the next checks index the first two children.
    ASSERT_GE(frameNode.children.size(), 2u);
    EXPECT_EQ(frameNode.children[0]->label, label);
    EXPECT_EQ(frameNode.children[1]->label, L"Input card 2") << "a name the controller gives is shown as it is";
  }
  // The language is set outside the fixture, so it is put back for the tests that follow.
  resources::ApplyLanguageSetting(0);
}

TEST_F(SourceViewer, WithoutCombinedVideosAndWithoutFrames) {
  V viewer(frame);
  viewer.Refill(false, true);
  // The frame alone is left: with the first argument true there would be three roots, the frame
  // and the two combined videos.
  EXPECT_EQ(viewer.Tree().Roots().size(), 1u);
  // The list still offers them.
  EXPECT_EQ(Lines(viewer.List())[22], L"Combined 1|5|8000001");

  ChangeVideo([](vela::test::SimVideo& video) { video.frames = Json::Value(Json::arrayValue); });
  Reload();
  viewer.Refill(true, false);
  EXPECT_EQ(Lines(viewer.Tree().Roots()),
            (std::vector<std::wstring>{L"Combined 1|17|8000001", L"Combined 2|17|8000002"}));
}

TEST_F(SourceViewer, TheViewModeIsKeptInTheSettingsFile) {
  {
    // The first viewer ends with this block, so the second has to find the mode in the file rather
    // than share it with a living one.
    V viewer(frame);
    EXPECT_EQ(viewer.GetViewMode(), V::kTree);
    viewer.SetViewMode(V::kIcons);
  }
  EXPECT_EQ(platform::ReadIniString(SettingsFilePath(), L"VI Settings", L"TreeMode", L""), L"2");
  V again(frame);
  EXPECT_EQ(again.GetViewMode(), V::kIcons);
}

TEST_F(SourceViewer, SelectedSourceByModeAndKind) {
  V viewer(frame);
  struct Case {
    std::optional<SOURCE_ID> tree;
    // When set, 0x0C000005 gives -1; when clear, the same id comes back unchanged.
    bool exclude3;
    int expected;
  };
  // -1 means no usable source. Zero cannot mean that, because PortCode(0, 0), the first HDMI port,
  // is itself 0. The window source 0x14000002 is refused here in tree mode but accepted below in
  // list mode.
  const Case cases[] = {
      {std::nullopt, false, -1}, {V::kFrameNode, false, -1},     {V::kGroupNode, false, -1},
      {0x14000002, false, -1},   {0x0C000005, true, -1},         {0x0C000005, false, 0x0C000005},
      {PortCode(0, 0), true, 0}, {0x08000001, true, 0x08000001}, {0x10000001, true, 0x10000001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viewer.GetSelectedSource(c.tree, std::nullopt, c.exclude3), c.expected) << std::hex << c.tree.value_or(0);
  }
  viewer.SetViewMode(V::kList);
  EXPECT_EQ(viewer.GetSelectedSource(PortCode(0, 0), 0x14000002, true), 0x14000002);
  // The tree's port is ignored in list mode, even when the list has nothing selected.
  EXPECT_EQ(viewer.GetSelectedSource(PortCode(0, 0), std::nullopt, true), -1);
}

TEST_F(SourceViewer, ClicksDragsAndDoubleClicks) {
  V viewer(frame);
  viewer.Refill(true, true);
  sim.ClearRequests();
  // True comes back for the two nodes that are no source, and they leave no entry in the frame's
  // record; a real source returns false and is reported.
  EXPECT_TRUE(viewer.OnTreeClick(V::kGroupNode));
  EXPECT_TRUE(viewer.OnTreeClick(V::kFrameNode));
  EXPECT_FALSE(viewer.OnTreeClick(0x0C000001));
  viewer.OnListClick(0x10000001);
  // Dragging a decoder card's input sends nothing; an HDMI input tells the frame.
  EXPECT_FALSE(viewer.BeginTreeDrag(PortCode(kDecoderSlot, 0)));
  EXPECT_FALSE(viewer.BeginTreeDrag(V::kGroupNode));
  EXPECT_TRUE(viewer.BeginTreeDrag(PortCode(kHdmiSlot, 0)));
  viewer.BeginListDrag(0x10000001);
  // Four entries in order: the tree click, the list click, the HDMI drag, whose port code is 0,
  // and the list drag. The two refused drags add nothing.
  EXPECT_EQ(frame.Sent(), (std::vector<std::pair<int, std::int64_t>>{{MFN_SHOW_SOURCE_PROPS2, 0x0C000001},
                                                                     {MFN_SHOW_SOURCE_PROPS2, 0x10000001},
                                                                     {MFN_SOURCE_DRAG, 0},
                                                                     {MFN_SOURCE_DRAG, 0x10000001}}));

  // In the list a camera opens from its record, in the tree every source by its id.
  viewer.OnDoubleClick(true, static_cast<SOURCE_ID>(CameraIdOf("Desk")));
  viewer.OnDoubleClick(false, PortCode(kHdmiSlot, 0));
  viewer.OnDoubleClick(false, V::kGroupNode);
  // With the view not free, the double click on the second HDMI port opens nothing, so it is
  // missing from both lists below.
  frame.viewFree = false;
  viewer.OnDoubleClick(false, PortCode(kHdmiSlot, 1));
  EXPECT_EQ(frame.windowsForCameras, std::vector<std::wstring>{L"Desk"});
  EXPECT_EQ(frame.windowsForSources, std::vector<SOURCE_ID>{PortCode(kHdmiSlot, 0)});
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(SourceViewer, ImagePreviewSendsOrPostsByKind) {
  V viewer(frame);
  struct Case {
    SOURCE_ID source;
    int sentCode;    // 0: none
    int postedCode;  // 0: none
  };
  const Case cases[] = {
      {PortCode(kHdmiSlot, 0), MFN_PREVIEW_SOURCE, 0},
      {0x10000001, MFN_PREVIEW_SOURCE, 0},
      {static_cast<SOURCE_ID>(CameraIdOf("Desk")), 0, MFN_PREVIEW_SOURCE2},
      {0x24000003, 0, MFN_PREVIEW_SOURCE2},
      {0x08000001, 0, 0},
      {0x14000002, 0, 0},  // not a source in the tree
  };
  // Both records are emptied for each case, so a count of 1 belongs to this source alone.
  for (const Case& c : cases) {
    frame.sent.clear();
    shell.notices.clear();
    viewer.PreviewImage(c.source, std::nullopt);
    EXPECT_EQ(frame.sent.size(), c.sentCode ? 1u : 0u) << std::hex << c.source;
    // A failed EXPECT does not stop the test, so the emptiness check keeps the index below in
    // range.
    if (c.sentCode && !frame.sent.empty()) {
      EXPECT_EQ(frame.Sent()[0], std::make_pair(c.sentCode, std::int64_t{c.source}));
    }
    EXPECT_EQ(shell.notices.size(), c.postedCode ? 1u : 0u) << std::hex << c.source;
    if (c.postedCode && !shell.notices.empty()) {
      EXPECT_EQ(PostedCodes(shell.notices)[0], std::make_pair(c.postedCode, std::int64_t{c.source}));
    }
  }
  // Image attribute asks for the properties even with nothing chosen.
  frame.sent.clear();
  viewer.ShowImageAttribute(V::kGroupNode, std::nullopt);
  EXPECT_EQ(frame.Sent(), (std::vector<std::pair<int, std::int64_t>>{{MFN_SHOW_SOURCE_PROPS, -1}}));
}

TEST_F(SourceViewer, MenusByKindAndRight) {
  V viewer(frame);
  using M = V::Menu;
  // The first argument is true for the list and false for the tree. The desktop source 0x10000001
  // shows the difference: no menu in the tree, preview only in the list.
  EXPECT_EQ(viewer.MenuFor(false, V::kFrameNode), M::None);
  EXPECT_EQ(viewer.MenuFor(false, 0x08000001), M::CombinedVideo);
  EXPECT_EQ(viewer.MenuFor(false, PortCode(0, 0)), M::Source);
  EXPECT_EQ(viewer.MenuFor(false, 0x10000001), M::None);
  EXPECT_EQ(viewer.MenuFor(true, 0x10000001), M::PreviewOnly);
  EXPECT_EQ(viewer.MenuFor(true, static_cast<SOURCE_ID>(CameraIdOf("Desk"))), M::PreviewOnly);
  EXPECT_EQ(viewer.MenuFor(true, 0x0C000002), M::Source);
  // The right is read at each call, so the same viewer answers differently at once: the port loses
  // its tree menu but keeps its list menu. TearDown restores a fresh AppState.
  TheAppState().userRole.VideoInput = 0;
  EXPECT_EQ(viewer.MenuFor(false, PortCode(0, 0)), M::None);
  EXPECT_EQ(viewer.MenuFor(true, 0x08000001), M::None);
  EXPECT_EQ(viewer.MenuFor(true, PortCode(0, 0)), M::Source);
  EXPECT_FALSE(V::HasVideoInputRight());
}

TEST_F(SourceViewer, DeletingACombinedVideoTakesItOffBothPresentationsAndSendsNothing) {
  V viewer(frame);
  viewer.Refill(true, true);
  sim.ClearRequests();
  // The tree owns this item, so the pointer serves the refused attempt and the confirmed one but
  // not anything after the deletion.
  const ViewerItem* combined = viewer.Tree().Roots().back().get();
  // Answers are taken in order: the first question is declined and changes nothing, the second is
  // accepted.
  shell.answers = {false, true};
  EXPECT_FALSE(viewer.DeleteCombinedVideo(combined, std::nullopt));
  EXPECT_EQ(shell.messages.back(), LoadResString(229) + L"Combined 2");
  EXPECT_TRUE(viewer.DeleteCombinedVideo(combined, std::nullopt));
  EXPECT_EQ(Lines(viewer.Tree().Roots()).back(), L"Combined 1|17|8000001");
  for (const ViewerListItem& item : viewer.List()) EXPECT_NE(item.data, 0x08000002u);

  viewer.SetViewMode(V::kList);
  // The search has no end check; it relies on Combined 1 still being listed after Combined 2 went.
  std::size_t index = 0;
  while (viewer.List()[index].data != 0x08000001u) ++index;
  shell.answers = {true};
  // In list mode the item is named by its index, yet it leaves the tree too, where only the frame
  // remains.
  EXPECT_TRUE(viewer.DeleteCombinedVideo(nullptr, index));
  EXPECT_EQ(viewer.Tree().Roots().size(), 1u);
  EXPECT_TRUE(sim.Requests().empty());
}

}  // namespace
