// The program's viewers and properties pane in the main frame under Xvfb,
// against the simulated controller holding a wall in use: the three outlook
// pages filled by the log-in's load, a click in the source tree showing that
// source in the properties pane, and a double click opening a window through
// the frame only while the active drawing view edits neither captions nor
// backgrounds; with the program's own wall views, that double click reaches
// the controller as one new window. The frame is made, shown, made smaller and
// larger without GTK complaining of a widget laid out smaller than it can take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/propgrid/manager.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CClassTreeWnd.h"
#include "COutlookBar.h"
#include "CWindowManager.h"
#include "DemoWall.h"
#include "MainFrameCommandHost.h"
#include "MainFrameFixture.h"
#include "ProgramWindows.h"
#include "RealPointer.h"

using vela_test::PumpUntil;

namespace {

// The window of that class the slot holds; null when it holds none.
template <class Window>
Window* HostedIn(wxWindow* slot) {
  for (wxWindow* child : slot->GetChildren()) {
    if (auto* window = dynamic_cast<Window*>(child)) return window;
  }
  return nullptr;
}

// The labels of the tree's items below `parent`, each as "parent/child", depth first.
std::vector<std::wstring> Paths(const wxTreeCtrl& tree, const wxTreeItemId& parent, const std::wstring& prefix = {}) {
  std::vector<std::wstring> paths;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId id = tree.GetFirstChild(parent, cookie); id.IsOk(); id = tree.GetNextChild(parent, cookie)) {
    const std::wstring path = prefix + tree.GetItemText(id).ToStdWstring();
    paths.push_back(path);
    for (const std::wstring& below : Paths(tree, id, path + L"/")) paths.push_back(below);
  }
  return paths;
}

bool Has(const std::vector<std::wstring>& paths, const std::wstring& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The first item below `parent` with that label; not ok when there is none.
wxTreeItemId FindItem(const wxTreeCtrl& tree, const wxTreeItemId& parent, const std::wstring& label) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId id = tree.GetFirstChild(parent, cookie); id.IsOk(); id = tree.GetNextChild(parent, cookie)) {
    if (tree.GetItemText(id).ToStdWstring() == label) return id;
    if (wxTreeItemId found = FindItem(tree, id, label); found.IsOk()) return found;
  }
  return wxTreeItemId();
}

class FrameViewers : public MainFrameTest {
 protected:
  // The notebook's views: stand-ins that record what the frame asks of them.
  virtual CMainFrame::ViewFactory Views() { return MakeFakeView; }
  // The wall commands: a stand-in that records the double clicks handed to it.
  virtual void AttachCommands() {
    wallCommands = new FakeWallCommands;
    frame->AttachWallCommands(std::unique_ptr<WallCommandsLink>(wallCommands));
  }

  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    vela::test::demo::StageDemoWall(sim);
    MakeFrame(Views());
    AttachProgramWindows(*frame);
    AttachCommands();
    StartSession();
    sources = HostedIn<FrameSourceViewer>(frame->OutlookPage(1));
    modals = HostedIn<FrameModalViewer>(frame->OutlookPage(2));
    cameras = HostedIn<FrameCameraViewer>(frame->OutlookPage(3));
    properties = HostedIn<FramePropertiesPane>(frame->PropertiesSlot());
    ASSERT_TRUE(sources && modals && cameras && properties);
    ASSERT_TRUE(PumpUntil([&] { return sources->IsShownOnScreen(); }));
    RealPointer::Settle(std::chrono::milliseconds(300));
  }

  // The middle of the item's label on the screen.
  wxPoint OnItem(const wxTreeCtrl& tree, const wxTreeItemId& id) {
    wxRect rect;
    EXPECT_TRUE(tree.GetBoundingRect(id, rect, true));
    return tree.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  }

  // A picture of the whole frame, kept beside the test program.
  wxImage Shot(const char* name) {
    RealPointer::Settle(std::chrono::milliseconds(200));
    wxImage shot = vela_test::GrabWindow(frame);
    EXPECT_TRUE(shot.SaveFile(wxString(VELA_TEST_BINARY_DIR "/") + name, wxBITMAP_TYPE_PNG));
    return shot;
  }

  wxPoint InFrame(const wxWindow& window, wxPoint client) {
    return frame->ScreenToClient(window.ClientToScreen(client));
  }

  RealPointer pointer;
  FakeWallCommands* wallCommands = nullptr;
  FrameSourceViewer* sources = nullptr;
  FrameModalViewer* modals = nullptr;
  FrameCameraViewer* cameras = nullptr;
  FramePropertiesPane* properties = nullptr;
};

TEST_F(FrameViewers, TheOutlookPagesShowTheControllersSourcesModalsAndCameras) {
  for (const vela::test::demo::DemoInput& input : vela::test::demo::Inputs()) {
    EXPECT_TRUE(FindItem(*sources->Tree(), sources->Tree()->GetRootItem(), Wide(input.name)).IsOk()) << input.name;
  }
  const wxImage sourcePage = Shot("frame-viewers-sources.png");

  frame->OutlookBar()->SetSelection(1);
  ASSERT_TRUE(PumpUntil([&] { return modals->IsShownOnScreen(); }));
  const std::vector<std::wstring> modalPaths = Paths(*modals->Tree(), modals->Tree()->GetRootItem());
  EXPECT_TRUE(Has(modalPaths, L"Lobby rounds/Morning")) << ::testing::PrintToString(modalPaths);
  EXPECT_TRUE(Has(modalPaths, L"Lobby rounds/Evening"));
  EXPECT_TRUE(Has(modalPaths, L"Default group/Meeting"));
  const wxImage modalPage = Shot("frame-viewers-modals.png");
  // The list shows each modal's snapshot from the controller: a coloured picture, not the list's white.
  wxRect icon;
  ASSERT_TRUE(modals->List()->GetItemRect(0, icon, wxLIST_RECT_ICON));
  const wxPoint inIcon = InFrame(*modals->List(), icon.GetPosition() + wxPoint(icon.width / 2, icon.height / 2));
  EXPECT_LT(std::min({modalPage.GetRed(inIcon.x, inIcon.y), modalPage.GetGreen(inIcon.x, inIcon.y),
                      modalPage.GetBlue(inIcon.x, inIcon.y)}),
            200)
      << PixelText(modalPage, inIcon);

  frame->OutlookBar()->SetSelection(2);
  ASSERT_TRUE(PumpUntil([&] { return cameras->IsShownOnScreen(); }));
  const std::vector<std::wstring> cameraPaths = Paths(*cameras->Tree(), cameras->Tree()->GetRootItem());
  EXPECT_TRUE(Has(cameraPaths, L"Entrance/Door")) << ::testing::PrintToString(cameraPaths);
  EXPECT_TRUE(Has(cameraPaths, L"Car park/Barrier"));
  const wxImage cameraPage = Shot("frame-viewers-cameras.png");

  // Each page is drawn where the outlook bar stands: the tree's first label is
  // dark text on the light tree, not the empty page.
  auto darkPixels = [&](const wxImage& shot, const wxTreeCtrl& tree) {
    wxTreeItemIdValue cookie;
    wxRect rect;
    tree.GetBoundingRect(tree.GetFirstChild(tree.GetRootItem(), cookie), rect, true);
    int dark = 0;
    for (int x = rect.x; x < rect.GetRight(); ++x) {
      const wxPoint at = InFrame(tree, wxPoint(x, rect.y + rect.height / 2));
      dark += shot.GetRed(at.x, at.y) + shot.GetGreen(at.x, at.y) + shot.GetBlue(at.x, at.y) < 300 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_GT(darkPixels(sourcePage, *sources->Tree()), 3);
  EXPECT_GT(darkPixels(cameraPage, *cameras->Tree()), 3);
}

TEST_F(FrameViewers, AClickInTheSourceTreeShowsTheSourceInThePropertiesPane) {
  frame->ShowPropertiesPane();
  const wxTreeItemId hdmi = FindItem(*sources->Tree(), sources->Tree()->GetRootItem(), L"HDMI 1");
  ASSERT_TRUE(hdmi.IsOk());
  sources->Tree()->EnsureVisible(hdmi);
  RealPointer::Settle(std::chrono::milliseconds(100));
  pointer.ClickAt(OnItem(*sources->Tree(), hdmi));
  ASSERT_TRUE(PumpUntil([&] { return properties->PropertyOf(PropertiesLogic::kSignalName) != nullptr; }));
  EXPECT_EQ(properties->PropertyOf(PropertiesLogic::kSignalName)->GetValueAsString(),
            "Lobby HDMI 1");  // the port's full name
  EXPECT_EQ(properties->Logic().SelectedPage(), PropertiesLogic::kPageVideoSource);
  const wxImage shot = Shot("frame-viewers-properties.png");

  // The pane stands right of the notebook and shows its grid: the name's row has dark text.
  wxPropertyGrid* grid = properties->Grid()->GetGrid();
  const wxRect row = grid->GetPropertyRect(properties->PropertyOf(PropertiesLogic::kSignalName),
                                           properties->PropertyOf(PropertiesLogic::kSignalName));
  int dark = 0;
  for (int x = grid->GetSplitterPosition() + 2; x < grid->GetClientSize().x; ++x) {
    const wxPoint at = InFrame(*grid, grid->CalcScrolledPosition(wxPoint(x, row.y + row.height / 2)));
    dark += shot.GetRed(at.x, at.y) + shot.GetGreen(at.x, at.y) + shot.GetBlue(at.x, at.y) < 300 ? 1 : 0;
  }
  EXPECT_GT(dark, 3);
  EXPECT_GT(InFrame(*grid, wxPoint(0, 0)).x, frame->Notebook()->GetPosition().x);
}

TEST_F(FrameViewers, ADoubleClickOpensAWindowOnlyInADrawingViewThatDoesNotEdit) {
  std::vector<SOURCE_ID>& opened = wallCommands->sourcesOpened;
  const wxTreeItemId hdmi = FindItem(*sources->Tree(), sources->Tree()->GetRootItem(), L"HDMI 1");
  ASSERT_TRUE(hdmi.IsOk());
  const SOURCE_ID id = sources->Tree()->GetItemValue(hdmi);
  sources->Tree()->EnsureVisible(hdmi);
  RealPointer::Settle(std::chrono::milliseconds(100));

  FakeDrawView& draw = View()->main;
  for (auto [caption, background, opens] :
       {std::tuple{false, false, true}, std::tuple{true, false, false}, std::tuple{false, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "caption edit " << caption << ", background edit " << background);
    draw.captionEdit = caption;
    draw.backgroundEdit = background;
    EXPECT_EQ(frame->CanOpenWindowInActiveView(), opens);
    opened.clear();
    pointer.DoubleClickAt(OnItem(*sources->Tree(), hdmi));
    RealPointer::Settle(std::chrono::milliseconds(200));
    EXPECT_EQ(opened, opens ? std::vector<SOURCE_ID>{id} : std::vector<SOURCE_ID>{});
  }
}

// The frame with every pane filled, as GTK hears of it: GTK complains (a
// Gtk-CRITICAL line on the standard error) of each widget laid out smaller than
// it can take, from the frame's making on.
class FrameViewersUnderGtk : public FrameViewers {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    capturing_ = true;
    FrameViewers::SetUp();
  }
  void TearDown() override {
    FrameViewers::TearDown();
    Complaints();
  }

  // GTK's complaints so far; the standard error is heard no more.
  std::vector<std::string> Complaints() {
    std::vector<std::string> complaints;
    if (!capturing_) return complaints;
    capturing_ = false;
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);) {
      if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos) {
        complaints.push_back(line);
      }
    }
    return complaints;
  }

 private:
  bool capturing_ = false;
};

TEST_F(FrameViewersUnderGtk, MadeShownMadeSmallerAndLargerWithoutAComplaint) {
  const wxSize whole = frame->GetSize();
  for (const wxSize size : {wxSize(900, 600), whole}) {
    frame->SetSize(size);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == size; })) << size.x << " x " << size.y;
    RealPointer::Settle(std::chrono::milliseconds(300));
  }
  EXPECT_THAT(Complaints(), ::testing::IsEmpty());
}

// The program's own wall views and wall commands behind the viewers, as the
// program runs them: a double click goes all the way to the controller.
class FrameViewersOnTheWall : public FrameViewers {
 protected:
  CMainFrame::ViewFactory Views() override { return MakeGroupPage; }
  void AttachCommands() override { AttachFrameCommands(*frame); }
};

TEST_F(FrameViewersOnTheWall, ADoubleClickInAViewerAsksTheControllerForOneWindow) {
  struct Case {
    int page;  // of the outlook bar
    CClassTreeWnd* tree;
    std::wstring label;
  };
  for (const Case& c : {Case{0, sources->Tree(), L"HDMI 1"}, Case{2, cameras->Tree(), L"Door"}}) {
    SCOPED_TRACE(c.label);
    frame->OutlookBar()->SetSelection(c.page);
    ASSERT_TRUE(PumpUntil([&] { return c.tree->IsShownOnScreen(); }));
    const wxTreeItemId item = FindItem(*c.tree, c.tree->GetRootItem(), c.label);
    ASSERT_TRUE(item.IsOk());
    const int id = static_cast<int>(c.tree->GetItemValue(item));
    c.tree->EnsureVisible(item);
    RealPointer::Settle(std::chrono::milliseconds(100));
    sim.ClearRequests();
    const std::size_t windows = TheWindowManager().GetScreenWindowShapes(0, 0)->size();

    pointer.DoubleClickAt(OnItem(*c.tree, item));
    ASSERT_TRUE(PumpUntil([&] { return !sim.RequestsFor("NewWindow").empty(); }));
    RealPointer::Settle(std::chrono::milliseconds(300));
    const std::vector<vela::test::RecordedRequest> sent = sim.RequestsFor("NewWindow");
    ASSERT_EQ(sent.size(), 1U);
    const Json::Value args = vela::test::ArgsOf(sent.front());
    EXPECT_EQ(args["VideoId"], id);
    EXPECT_EQ(TheWindowManager().GetScreenWindowShapes(0, 0)->size(), windows + 1) << "the wall drawing has it too";
  }
  Shot("frame-viewers-double-click.png");
}

}  // namespace
