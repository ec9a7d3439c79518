#include <gtest/gtest.h>

#include <cstdio>

#include "RecordingFrame.h"
#include "VideoViewerLogic.h"
#include "ViewerWorld.h"
#include "platform/IniFile.h"

namespace {

using V = VideoViewerLogic;

// One line per item: indent by depth, then "label|image|data in hex".
std::vector<std::wstring> Lines(const ViewerTree::Items& items, int depth = 0) {
  std::vector<std::wstring> lines;
  for (const auto& item : items) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", item->data);
    lines.push_back(std::wstring(depth * 2, L' ') + item->label + L"|" + std::to_wstring(item->image) + L"|" + data);
    for (const std::wstring& line : Lines(item->children, depth + 1)) lines.push_back(line);
  }
  return lines;
}

std::vector<std::wstring> Lines(const std::vector<ViewerListItem>& items) {
  std::vector<std::wstring> lines;
  for (const ViewerListItem& item : items) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", item.data);
    lines.push_back(item.label + L"|" + std::to_wstring(item.image) + L"|" + data);
  }
  return lines;
}

// Eight ports named prefix0..prefix7 (numbered from `first`) of slot, indexes from `index`, with one image.
void AddPorts(std::vector<std::wstring>& lines, const std::wstring& indent, const std::wstring& prefix, int first,
              int slot, int index, int image) {
  for (int k = 0; k < 8; ++k) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", PortCode(slot, index + k));
    lines.push_back(indent + prefix + std::to_wstring(first + k) + L"|" + std::to_wstring(image) + L"|" + data);
  }
}

class SourceViewer : public ViewerWorld {
 protected:
  RecordingFrame frame;
};

TEST_F(SourceViewer, TreeAndListItemByItem) {
  V viewer(frame);
  viewer.Refill(true, true);
  std::vector<std::wstring> tree = {
      L"Frame [1]|13|4000003",
      L"  Input card 1|7|4000000",
      L"    (No card)|1|4000000",
      L"    HDMI Card|0|4000000",
      L"      HDMI-B|21|1",  // no signal
      L"      HDMI-A|22|0",
      L"  Input card 2|7|4000000",
      L"    (No card)|1|4000000",
      L"    BNC Card|0|4000000",
      L"      In2|2|4000000",
  };
  AddPorts(tree, L"        ", L"BNC-", 8, kBnc4Slot, 8, 21);
  tree.push_back(L"      In1|2|4000000");
  // The first BNC port has the manual switch set, which BNC ports do not show.
  AddPorts(tree, L"        ", L"BNC-", 0, kBnc4Slot, 0, 22);
  const std::vector<std::wstring> rest = {
      L"  Input card 3|7|4000000",
      L"    SDI Card|0|4000000",
      L"      SDI-A|22|202",
      L"      SDI-B|21|203",
      L"    VGA Card|0|4000000",
      L"      VGA-A|22|200",
      L"      VGA-B|23|201",  // manual video format
      L"  Input card 4|7|4000000",
      L"    UHD Card|0|4000000",
      L"      UHD-B|22|301",
      L"    UHD Card|0|4000000",
      L"      UHD-A|22|300",
      L"  Input card 5|7|4000000",
      L"    4KDec Card|0|4000000",
      L"    IPDec Card|0|4000000",
      L"      Dec-B|22|401",  // decoders show a signal without one
      L"      Dec-A|22|400",
      L"  Input card 6|7|4000000",
      L"    (No card)|1|4000000",
      L"    BNC Card|0|4000000",
      L"      In1|2|4000000",
  };
  tree.insert(tree.end(), rest.begin(), rest.end());
  AddPorts(tree, L"        ", L"Cam-", 0, kBnc3Slot, 0, 22);
  // Slot 6 is empty; the DVI card's module has no ports in the tree.
  for (const wchar_t* line : {L"  Input card 8|7|4000000", L"    (No card)|1|4000000", L"    DVI Card|0|4000000",
                              L"Combined 1|17|8000001", L"Combined 2|17|8000002"}) {
    tree.push_back(line);
  }
  EXPECT_EQ(Lines(viewer.Tree().Roots()), tree);

  std::vector<std::wstring> list = {L"HDMI-A|0|0"};
  AddPorts(list, L"", L"BNC-", 0, kBnc4Slot, 0, 1);
  for (const wchar_t* line : {L"SDI-A|8|202", L"VGA-A|3|200", L"VGA-B|3|201", L"UHD-B|0|301", L"UHD-A|0|300"}) {
    list.push_back(line);
  }
  AddPorts(list, L"", L"Cam-", 0, kBnc3Slot, 0, 1);
  wchar_t gate[64], lobby[64], desk[64], yard[64];
  std::swprintf(gate, 64, L"Gate|9|%x", CameraIdOf("Gate"));
  std::swprintf(lobby, 64, L"cam lobby|9|%x", CameraIdOf("cam lobby"));
  std::swprintf(desk, 64, L"Desk|9|%x", CameraIdOf("Desk"));
  std::swprintf(yard, 64, L"yard cam|9|%x", CameraIdOf("yard cam"));
  for (const wchar_t* line : {L"Combined 1|5|8000001", L"Combined 2|5|8000002", static_cast<const wchar_t*>(gate),
                              static_cast<const wchar_t*>(lobby), static_cast<const wchar_t*>(desk),
                              static_cast<const wchar_t*>(yard), L"Desk PC|4|10000001", L"Browser|4|14000002",
                              L"Logo|14|24000003", L"Clip|13|24000004", L"Loop|13|24000005"}) {
    list.push_back(line);
  }
  EXPECT_EQ(Lines(viewer.List()), list);

  // Every item of the frame is expanded.
  viewer.Tree().ForEach([](ViewerItem& item) {
    if (!item.children.empty()) {
      EXPECT_TRUE(item.expanded) << item.label;
    }
  });
}

TEST_F(SourceViewer, WithoutCombinedVideosAndWithoutFrames) {
  V viewer(frame);
  viewer.Refill(false, true);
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
    bool exclude3;
    int expected;
  };
  const Case cases[] = {
      {std::nullopt, false, -1},     {V::kFrameNode, false, -1},      {V::kGroupNode, false, -1},
      {0x14000002, false, -1},       {0x0C000005, true, -1},          {0x0C000005, false, 0x0C000005},
      {PortCode(0, 0), true, 0},     {0x08000001, true, 0x08000001},  {0x10000001, true, 0x10000001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viewer.GetSelectedSource(c.tree, std::nullopt, c.exclude3), c.expected)
        << std::hex << c.tree.value_or(0);
  }
  viewer.SetViewMode(V::kList);
  EXPECT_EQ(viewer.GetSelectedSource(PortCode(0, 0), 0x14000002, true), 0x14000002);
  EXPECT_EQ(viewer.GetSelectedSource(PortCode(0, 0), std::nullopt, true), -1);
}

TEST_F(SourceViewer, ClicksDragsAndDoubleClicks) {
  V viewer(frame);
  viewer.Refill(true, true);
  sim.ClearRequests();
  EXPECT_TRUE(viewer.OnTreeClick(V::kGroupNode));
  EXPECT_TRUE(viewer.OnTreeClick(V::kFrameNode));
  EXPECT_FALSE(viewer.OnTreeClick(0x0C000001));
  viewer.OnListClick(0x10000001);
  // Dragging a decoder card's input sends nothing; an HDMI input tells the frame.
  EXPECT_FALSE(viewer.BeginTreeDrag(PortCode(kDecoderSlot, 0)));
  EXPECT_FALSE(viewer.BeginTreeDrag(V::kGroupNode));
  EXPECT_TRUE(viewer.BeginTreeDrag(PortCode(kHdmiSlot, 0)));
  viewer.BeginListDrag(0x10000001);
  EXPECT_EQ(frame.Sent(), (std::vector<std::pair<int, std::int64_t>>{{MFN_SHOW_SOURCE_PROPS2, 0x0C000001},
                                                                       {MFN_SHOW_SOURCE_PROPS2, 0x10000001},
                                                                       {MFN_SOURCE_DRAG, 0},
                                                                       {MFN_SOURCE_DRAG, 0x10000001}}));

  // In the list a camera opens from its record, in the tree every source by its id.
  viewer.OnDoubleClick(true, static_cast<SOURCE_ID>(CameraIdOf("Desk")));
  viewer.OnDoubleClick(false, PortCode(kHdmiSlot, 0));
  viewer.OnDoubleClick(false, V::kGroupNode);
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
  for (const Case& c : cases) {
    frame.sent.clear();
    shell.notices.clear();
    viewer.PreviewImage(c.source, std::nullopt);
    EXPECT_EQ(frame.sent.size(), c.sentCode ? 1u : 0u) << std::hex << c.source;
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
  EXPECT_EQ(viewer.MenuFor(false, V::kFrameNode), M::None);
  EXPECT_EQ(viewer.MenuFor(false, 0x08000001), M::CombinedVideo);
  EXPECT_EQ(viewer.MenuFor(false, PortCode(0, 0)), M::Source);
  EXPECT_EQ(viewer.MenuFor(false, 0x10000001), M::None);
  EXPECT_EQ(viewer.MenuFor(true, 0x10000001), M::PreviewOnly);
  EXPECT_EQ(viewer.MenuFor(true, static_cast<SOURCE_ID>(CameraIdOf("Desk"))), M::PreviewOnly);
  EXPECT_EQ(viewer.MenuFor(true, 0x0C000002), M::Source);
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
  const ViewerItem* combined = viewer.Tree().Roots().back().get();
  shell.answers = {false, true};
  EXPECT_FALSE(viewer.DeleteCombinedVideo(combined, std::nullopt));
  EXPECT_EQ(shell.messages.back(), LoadResString(229) + L"Combined 2");
  EXPECT_TRUE(viewer.DeleteCombinedVideo(combined, std::nullopt));
  EXPECT_EQ(Lines(viewer.Tree().Roots()).back(), L"Combined 1|17|8000001");
  for (const ViewerListItem& item : viewer.List()) EXPECT_NE(item.data, 0x08000002u);

  viewer.SetViewMode(V::kList);
  std::size_t index = 0;
  while (viewer.List()[index].data != 0x08000001u) ++index;
  shell.answers = {true};
  EXPECT_TRUE(viewer.DeleteCombinedVideo(nullptr, index));
  EXPECT_EQ(viewer.Tree().Roots().size(), 1u);
  EXPECT_TRUE(sim.Requests().empty());
}

}  // namespace
