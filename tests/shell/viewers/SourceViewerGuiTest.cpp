// The source viewer on the screen under Xvfb against the simulated
// controller: the tree and the list item by item as the window shows them,
// clicks and drags with the X pointer, the view mode from the toolbar, the
// preview command, and pictures of both presentations.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/toolbar.h>

#include "CClassTreeWnd.h"
#include "CListCtrlExtra.h"
#include "CVideoViewer.h"
#include "CommandIds.h"
#include "ExpectedSources.h"
#include "SourceDragImage.h"
#include "ViewerOnScreen.h"
#include "WxTreeStructure.h"

using vela_test::PumpUntil;

namespace {

class SourceViewerOnScreen : public ViewerOnScreen<CVideoViewer> {
 protected:
  void SetUp() override {
    ViewerWorld::SetUp();
    if (HasFatalFailure()) return;
    ShowInFrame(wxSize(300, 900), [this](wxWindow* parent) { return new CVideoViewer(parent, frame); });
    // Filled by hand once the window is shown; the requests made up to here are then dropped.
    viewer->Refill(true, true);
    sim.ClearRequests();
  }

  // Gives each row as text, image index and item data in hex, the form ExpectedSourceList uses:
  // text "A", image 2 and data 26 make "A|2|1a".
  std::vector<std::wstring> ListLines() {
    std::vector<std::wstring> lines;
    CListCtrlExtra* list = viewer->List();
    for (long i = 0; i < list->GetItemCount(); ++i) {
      wxListItem item;
      item.SetId(i);
      // GetItem fills in the fields named by the mask, so the mask is set before the call.
      item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
      list->GetItem(item);
      wchar_t data[16];
      // The cast matches what %x reads, and a 32-bit value has at most 8 hex digits, so 16
      // characters leave room for the terminator.
      std::swprintf(data, 16, L"%x", static_cast<unsigned>(list->GetItemData(i)));
      lines.push_back(item.GetText().ToStdWstring() + L"|" + std::to_wstring(item.GetImage()) + L"|" + data);
    }
    return lines;
  }

  // The middle of the item's label on the screen.
  wxPoint OnTreeItem(SOURCE_ID data) {
    CClassTreeWnd* tree = viewer->Tree();
    const wxTreeItemId id = FindItemData(tree->GetRootItem(), data);
    EXPECT_TRUE(id.IsOk()) << std::hex << data;
    // An item that is scrolled out or in a folded branch has no rectangle, so it is brought into
    // view first. This may scroll the tree, which makes points taken earlier stale.
    tree->EnsureVisible(id);
    wxRect rect;
    EXPECT_TRUE(tree->GetBoundingRect(id, rect, true));
    return tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  }
  // Searches depth first, a node before its children and those before its next sibling, and
  // returns the first match. The parent itself is not compared. Each level keeps its own cookie,
  // as the recursion runs in the middle of the walk. An invalid id means that nothing was found.
  wxTreeItemId FindItemData(const wxTreeItemId& parent, SOURCE_ID data) {
    CClassTreeWnd* tree = viewer->Tree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
      if (tree->GetItemValue(id) == data) return id;
      if (wxTreeItemId found = FindItemData(id, data); found.IsOk()) return found;
    }
    return wxTreeItemId();
  }

  // Presses on the point, moves 40 pixels down and lets go.
  void DragFrom(wxPoint at) {
    pointer.MoveTo(at);
    pointer.Down();
    // The button is held while the pointer travels, since a drag begins only after the pointer has
    // moved some pixels from the press.
    pointer.GlideTo(at, at + wxPoint(10, 40));
    // Lets the window handle the motion before the release; without the pause the drag could end
    // before its picture was up.
    RealPointer::Settle(std::chrono::milliseconds(100));
    pointer.Up();
    RealPointer::Settle(std::chrono::milliseconds(100));
  }

  // A reference to the base's pointer, not a copy: it is bound when the fixture is made, before
  // SetUp creates the viewer, and so sees the window set later.
  CVideoViewer*& viewer = window;
};

TEST_F(SourceViewerOnScreen, TheWindowShowsTheTreeAndTheListItemByItem) {
  EXPECT_EQ(WindowTreeLines(*viewer->Tree(), viewer->Tree()->GetRootItem(), true), ExpectedSourceTree());
  const wxImage shot = vela_test::GrabWindow(viewer);
  ASSERT_TRUE(shot.SaveFile(ScreenshotPath("source_tree"), wxBITMAP_TYPE_PNG));
  // The signal dot of "HDMI-A" is green, the no-signal dot of "HDMI-B" red.
  auto iconCentre = [&](SOURCE_ID data) {
    CClassTreeWnd* tree = viewer->Tree();
    wxRect rect;
    tree->GetBoundingRect(FindItemData(tree->GetRootItem(), data), rect, true);
    // The rectangle covers the label alone, so the icon lies to its left. The point is turned into
    // the viewer's coordinates because the picture was grabbed from the viewer.
    return viewer->ScreenToClient(tree->ClientToScreen(wxPoint(rect.x - 10, rect.y + rect.height / 2)));
  };
  const wxPoint green = iconCentre(PortCode(kHdmiSlot, 0)), red = iconCentre(PortCode(kHdmiSlot, 1));
  // A margin of 60 between the channels rules out grey or white pixels, whose red and green are
  // about equal.
  EXPECT_GT(shot.GetGreen(green.x, green.y), shot.GetRed(green.x, green.y) + 60);
  EXPECT_GT(shot.GetRed(red.x, red.y), shot.GetGreen(red.x, red.y) + 60);

  ClickTool(pointer, viewer->ToolBar(), CVideoViewer::ID_LIST_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->List()->IsShownOnScreen(); }));
  // The two presentations exclude each other, so the tree must be hidden once the list is up.
  EXPECT_FALSE(viewer->Tree()->IsShown());
  EXPECT_EQ(ListLines(), ExpectedSourceList());
  ASSERT_TRUE(vela_test::SaveScreenshot(viewer, ScreenshotPath("source_list")));
  EXPECT_EQ(viewer->Logic().GetViewMode(), VideoViewerLogic::kList);
  ClickTool(pointer, viewer->ToolBar(), CVideoViewer::ID_TREE_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->Tree()->IsShownOnScreen(); }));
}

TEST_F(SourceViewerOnScreen, ClicksAndDragsWithThePointer) {
  pointer.ClickAt(OnTreeItem(PortCode(kHdmiSlot, 0)));
  ASSERT_TRUE(PumpUntil([&] { return !frame.sent.empty(); }));
  // The payload 0 is this port's own code, as the selected source below confirms; 0 is a valid
  // source here and does not mean "none".
  EXPECT_EQ(frame.Sent().back(), std::make_pair(int{MFN_SHOW_SOURCE_PROPS2}, std::int64_t{0}));
  EXPECT_EQ(viewer->GetSelectedSource(3), 0);

  // An IP decoder's input does not leave the tree.
  frame.sent.clear();
  DragFrom(OnTreeItem(PortCode(kDecoderSlot, 0)));
  // The press may still select the item and send a notice for that, so just the drag notice is
  // ruled out.
  EXPECT_TRUE(frame.sent.empty() || frame.sent.back().code != MFN_SOURCE_DRAG);
  EXPECT_FALSE(SourceDragImage::Get().IsDragging());

  frame.sent.clear();
  bool pictureShown = false;
  frame.onSent = [&](const MainFrameNotice& notice) {
    if (notice.code == MFN_SOURCE_DRAG) {
      // The question is put off to the event loop, because the notice arrives while the viewer is
      // still in its own handler. The pause in DragFrom before the release gives it time to run,
      // and it writes to a local of this test, so it has to run before the test ends.
      wxTheApp->CallAfter([&] { pictureShown = SourceDragImage::Get().IsDragging(); });
    }
  };
  DragFrom(OnTreeItem(PortCode(kVgaSdiSlot, 0)));
  // Asserted because back() on an empty vector is undefined.
  ASSERT_FALSE(frame.sent.empty());
  EXPECT_EQ(frame.Sent().back(), std::make_pair(int{MFN_SOURCE_DRAG}, std::int64_t{PortCode(kVgaSdiSlot, 0)}));
  EXPECT_TRUE(pictureShown);
  EXPECT_TRUE(PumpUntil([] { return !SourceDragImage::Get().IsDragging(); }));

  // A click on a group node folds it with its branch and tells nobody.
  frame.sent.clear();
  // The point is taken once and used for both clicks: folding the node changes what is below it,
  // not its own place. The node is also taken to be the first visible item, which the checks look
  // at.
  const wxPoint card = OnTreeItem(VideoViewerLogic::kFrameNode);
  pointer.ClickAt(card);
  EXPECT_TRUE(PumpUntil([&] { return !viewer->Tree()->IsExpanded(viewer->Tree()->GetFirstVisibleItem()); }));
  EXPECT_TRUE(frame.sent.empty());
  // Past the double-click time, so that the second click is a click of its own.
  RealPointer::Settle(std::chrono::milliseconds(700));
  pointer.ClickAt(card);
  EXPECT_TRUE(PumpUntil([&] { return viewer->Tree()->IsExpanded(viewer->Tree()->GetFirstVisibleItem()); }));
}

TEST_F(SourceViewerOnScreen, AListClickShowsEvenTheSelectedSourceWhileKeysShowNothing) {
  ClickTool(pointer, viewer->ToolBar(), CVideoViewer::ID_LIST_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->List()->IsShownOnScreen(); }));
  CListCtrlExtra* list = viewer->List();
  ASSERT_GE(list->GetItemCount(), 2);
  auto onItem = [&](long item) {
    wxRect rect;
    list->GetItemRect(item, rect, wxLIST_RECT_LABEL);
    // Where the list control draws its rows in a child window, the point is converted by that
    // child; otherwise by the list itself.
    wxWindow* items = list->GetChildren().empty() ? static_cast<wxWindow*>(list) : list->GetChildren().front();
    return items->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
  };
  // Cast to SOURCE_ID first, so that the item data gets that type's width and sign before it is
  // widened to the notice's 64 bits.
  const auto first = static_cast<std::int64_t>(static_cast<SOURCE_ID>(list->GetItemData(0)));
  frame.sent.clear();
  pointer.ClickAt(onItem(0));
  ASSERT_TRUE(PumpUntil([&] { return frame.sent.size() == 1; }));
  // Past the double-click time: a click of its own on the source selected already.
  RealPointer::Settle(std::chrono::milliseconds(700));
  pointer.ClickAt(onItem(0));
  ASSERT_TRUE(PumpUntil([&] { return frame.sent.size() == 2; }));
  const std::pair<int, std::int64_t> shown{MFN_SHOW_SOURCE_PROPS2, first};
  EXPECT_EQ(frame.Sent(), (std::vector<std::pair<int, std::int64_t>>{shown, shown}));

  pointer.Key(WXK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return list->GetItemState(1, wxLIST_STATE_SELECTED) != 0; }));
  // That nothing is sent cannot be waited for as an event, so the test gives a late notice 200 ms
  // to show up.
  RealPointer::Settle(std::chrono::milliseconds(200));
  EXPECT_EQ(frame.sent.size(), 2u) << "the keys only move the selection";
}

TEST_F(SourceViewerOnScreen, ImagePreviewSendsOrPostsByKind) {
  pointer.ClickAt(OnTreeItem(PortCode(kHdmiSlot, 0)));
  ASSERT_TRUE(PumpUntil([&] { return !frame.sent.empty(); }));
  // The click has sent a notice of its own; it is dropped so that the preview's stands alone.
  frame.sent.clear();
  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(CVideoViewer::ID_IMAGE_PREVIEW));
  viewer->GetEventHandler()->ProcessEvent(preview);
  EXPECT_EQ(frame.Sent(), (std::vector<std::pair<int, std::int64_t>>{{MFN_PREVIEW_SOURCE, 0}}));

  ClickTool(pointer, viewer->ToolBar(), CVideoViewer::ID_LIST_MODE);
  ASSERT_TRUE(PumpUntil([&] { return viewer->List()->IsShownOnScreen(); }));
  CListCtrlExtra* list = viewer->List();
  // The cast picks the FindItem overload that searches by item data, and -1 starts at the first
  // row. A missing camera gives -1, which the assertion catches.
  const long camera = list->FindItem(-1, static_cast<wxUIntPtr>(CameraIdOf("Desk")));
  ASSERT_GE(camera, 0);
  list->EnsureVisible(camera);
  wxRect rect;
  ASSERT_TRUE(list->GetItemRect(camera, rect, wxLIST_RECT_LABEL));
  pointer.ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
  // The preview acts on the selected source, so the selection has to have arrived before the
  // command is sent again.
  ASSERT_TRUE(PumpUntil([&] { return viewer->GetSelectedSource(3) == CameraIdOf("Desk"); }));
  frame.sent.clear();
  viewer->GetEventHandler()->ProcessEvent(preview);
  // For a camera the notice is posted through the shell and nothing goes to the frame directly,
  // unlike for the port above.
  EXPECT_TRUE(frame.sent.empty());
  EXPECT_EQ(PostedCodes(shell.notices).back(),
            std::make_pair(int{MFN_PREVIEW_SOURCE2}, std::int64_t{CameraIdOf("Desk")}));
  ClickTool(pointer, viewer->ToolBar(), CVideoViewer::ID_TREE_MODE);
}

}  // namespace
