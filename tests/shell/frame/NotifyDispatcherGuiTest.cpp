// The frame's notice dispatcher under Xvfb: what each code does to the
// views, panes and viewers, posted and sent (from the user-interface thread
// and from another), and that every payload goes with its notice.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <atomic>
#include <thread>

#include "CCardManager.h"
#include "COutputWnd.h"
#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "LibraryRecords.h"
#include "MainFrameFixture.h"
#include "MainFrameNotify.h"
#include "ProgramWindows.h"
#include "ShellServices.h"

using namespace frame_ids;
using vela_test::PumpUntil;

namespace {

class NotifyDispatcher : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    MakeFrame();
    StartSession();
    ASSERT_NE(View(), nullptr);
  }

  void Send(int code, NoticePayload payload = {}) { Shell().SendMainFrameNotify({code, std::move(payload)}); }
  void Post(int code, NoticePayload payload = {}) { Shell().PostMainFrameNotify({code, std::move(payload)}); }
  void PumpPosted() {
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }

  // The id and name of a source the card manager can name: an active source of the controller.
  SOURCE_ID NamedSource() const {
    const std::vector<S_ACTIVE_VIDEO>& active = TheCardManager().ActiveVideos();
    return active.empty() ? 0 : static_cast<SOURCE_ID>(active.front().Id);
  }
};

}  // namespace

TEST_F(NotifyDispatcher, LayoutChangedCountsOnlyForGroupZeroWithItsView) {
  Post(MFN_LAYOUT_CHANGED, std::int64_t{1});
  PumpPosted();
  EXPECT_FALSE(frame->LayoutChanged(0));
  EXPECT_FALSE(frame->LayoutChanged(1));
  Post(MFN_LAYOUT_CHANGED, std::int64_t{0});
  PumpPosted();
  EXPECT_TRUE(frame->LayoutChanged(0));
}

TEST_F(NotifyDispatcher, ClosedViewLeavesItsSlotAndNothingMarksItChanged) {
  View()->main.liveVideo = true;
  FakeDrawView* main = &View()->main;
  Send(MFN_MAIN_VIEW_CLOSED, std::int64_t{0});
  EXPECT_FALSE(main->liveVideo) << "its live picture is switched off";
  EXPECT_EQ(frame->ViewInSlot(0), nullptr);
  // The page stays the notebook's until it goes; the frame no longer counts it as the group's.
  EXPECT_EQ(frame->GetActiveMainView(), nullptr);
  Post(MFN_LAYOUT_CHANGED, std::int64_t{0});
  PumpPosted();
  EXPECT_FALSE(frame->LayoutChanged(0));
  frame->Notebook()->DeleteAllPages();
  EXPECT_EQ(frame->GetTitle(), wxString(L"VLRemote V1.2.3.4(admin)"));
}

TEST_F(NotifyDispatcher, ClosingTheViewsPageEmptiesTheSlot) {
  frame->Notebook()->DeletePage(0);
  EXPECT_EQ(frame->ViewInSlot(0), nullptr);
  EXPECT_EQ(frame->GetActiveMainView(), nullptr);
  // Opening it again makes a new view in the slot.
  wxCommandEvent open(wxEVT_MENU, WxIdOfCommand(ID_SCREEN_GROUP1));
  frame->ProcessWindowEvent(open);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(frame->Notebook()->GetPageCount(), 1u);
}

TEST_F(NotifyDispatcher, RefreshInputsRefillsTheSourceViewer) {
  PumpPosted();  // the one the load's video tree posted
  sources.refills.clear();
  Post(MFN_REFRESH_INPUTS);
  Post(MFN_REFRESH_INPUTS2);
  PumpPosted();
  // A camera added or changed (63) leaves the combined videos in the tree as well.
  EXPECT_EQ(sources.refills, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}}));
}

TEST_F(NotifyDispatcher, LogLinesReachTheErrorTabOnlyWhileTheOutputPaneIsShown) {
  COutputList* errors = frame->OutputPane()->List(COutputWnd::kErrorTab);
  Post(MFN_LOG_ERROR, std::wstring(L"[10:00:00:000] one"));
  PumpPosted();
  EXPECT_EQ(errors->GetCount(), 1u);
  EXPECT_EQ(errors->GetString(0), wxString(L"[10:00:00:000] one"));

  frame->ShowPane("output", false);
  Post(MFN_LOG_ERROR, std::wstring(L"[10:00:00:001] lost"));
  PumpPosted();
  EXPECT_EQ(errors->GetCount(), 1u);

  // "Run info" brings the pane back.
  wxCommandEvent runInfo(wxEVT_MENU, WxIdOfCommand(ID_BUTTON_RUNTIME_INFO));
  frame->ProcessWindowEvent(runInfo);
  EXPECT_TRUE(frame->IsPaneShown("output"));
  for (int i = 0; i < 501; ++i) Post(MFN_LOG_ERROR, std::wstring(L"line"));
  PumpPosted();
  EXPECT_EQ(errors->GetCount(), 1u) << "the 502nd line starts the list afresh";
  EXPECT_EQ(errors->Lines().Lines().size(), 1u);
}

TEST_F(NotifyDispatcher, DebugLinesReachTheDebugTabOnlyWhileTheOutputPaneIsShown) {
  COutputList* debug = frame->OutputPane()->List(COutputWnd::kDebugTab);
  PostDebugLogLine(L"libvlc (decoder avcodec): More than 11 late frames, dropping frame");
  PumpPosted();
  ASSERT_EQ(debug->GetCount(), 1u);
  EXPECT_TRUE(debug->GetString(0).EndsWith("] libvlc (decoder avcodec): More than 11 late frames, dropping frame"))
      << debug->GetString(0);
  EXPECT_EQ(frame->OutputPane()->List(COutputWnd::kErrorTab)->GetCount(), 0u) << "not an error of the program";
  EXPECT_EQ(frame->OutputPane()->Tabs()->GetSelection(), COutputWnd::kDebugTab) << "no tab comes forward for it";
  frame->ShowPane("output", false);
  PostDebugLogLine(L"lost");
  PumpPosted();
  EXPECT_EQ(debug->GetCount(), 1u);
}

// The operator sees an error line arrive without opening its tab, docked or
// floating, and the keyboard stays where they type.
TEST_F(NotifyDispatcher, AnErrorLineBringsTheErrorTabForwardAndLeavesTheFocus) {
  wxNotebook* tabs = frame->OutputPane()->Tabs();
  auto* typing = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(120, 24));
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "floating" : "docked");
    if (floating) {
      frame->Panes().GetPane("output").Float();
      frame->Panes().Update();
    }
    tabs->SetSelection(COutputWnd::kRunTab);
    typing->SetFocus();
    PumpPosted();
    const wxWindow* focused = wxWindow::FindFocus();
    if (!floating) {
      EXPECT_EQ(focused, typing);
    }
    PostErrorLogLine(L"The back picture could not be played: rtsp://127.0.0.1:1/wall: Connection refused");
    PumpPosted();
    EXPECT_EQ(tabs->GetSelection(), COutputWnd::kErrorTab);
    EXPECT_EQ(wxWindow::FindFocus(), focused);
  }
  EXPECT_EQ(frame->OutputPane()->List(COutputWnd::kErrorTab)->GetCount(), 2u);
}

TEST_F(NotifyDispatcher, OutputListCopiesToTheClipboard) {
  COutputList* errors = frame->OutputPane()->List(COutputWnd::kErrorTab);
  errors->AddLine(L"first");
  errors->AddLine(L"second");
  // Nothing selected: nothing copied, nothing said.
  errors->OnCopySelected();
  EXPECT_TRUE(shell.messages.empty());
  errors->SetSelection(1);
  errors->OnCopySelected();
  EXPECT_EQ(shell.messages, (std::vector<std::wstring>{LoadResString(232)}));
  wxTextDataObject text;
  {
    wxClipboardLocker locker;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
  }
  EXPECT_EQ(text.GetText(), wxString("second\r\n"));
  errors->OnCopyAll();
  {
    wxClipboardLocker locker;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
  }
  EXPECT_EQ(text.GetText(), wxString("first\r\nsecond\r\n"));
  EXPECT_EQ(shell.messages.back(), LoadResString(233));
  errors->OnClear();
  shell.messages.clear();
  errors->OnCopyAll();
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(errors->GetCount(), 0u);
}

TEST_F(NotifyDispatcher, PropertiesPagesFollowTheirCodesAndThePanesVisibility) {
  // The preview tab is in front: the pane of properties is not visible.
  ASSERT_FALSE(frame->IsPropertiesPaneVisible());
  Send(MFN_SHOW_SOURCE_PROPS2, std::int64_t{5});
  Send(MFN_SHOW_IPCAM_PROPS, std::int64_t{7});
  Post(MFN_SHOW_WINDOW_PROPS, PackPaneTarget(0, 2, 9));
  PumpPosted();
  EXPECT_TRUE(properties.pages.empty());
  // The other screens' selections go even so.
  EXPECT_EQ(View()->main.selectionsCleared, 1);
  EXPECT_EQ(View()->right.selectionsCleared, 1);
  EXPECT_EQ(View()->left.selectionsCleared, 0);

  // 2005 and 2017 show the pane first.
  Send(MFN_SHOW_SOURCE_PROPS, std::int64_t{5});
  EXPECT_TRUE(frame->IsPropertiesPaneVisible());
  Post(MFN_SHOW_SCREEN_PROPS, PackPaneTarget(0, 3, 4));
  Post(MFN_SHOW_SCREEN_PROPS2, PackPaneTarget(0, 0, 1));
  Send(MFN_SHOW_SOURCE_PROPS2, std::int64_t{6});
  Send(MFN_SHOW_IPCAM_PROPS, std::int64_t{7});
  Post(MFN_SHOW_WINDOW_PROPS, PackPaneTarget(0, 2, 9));
  // A group other than 0 is not the client's.
  Post(MFN_SHOW_WINDOW_PROPS, PackPaneTarget(1, 2, 9));
  PumpPosted();
  // Sent codes ran at once, posted ones after them.
  EXPECT_EQ(properties.pages, (std::vector<std::string>{"source 5", "source 6", "camera 7", "screen 0 3 4",
                                                        "screen 0 0 1", "window 0 2 9"}));
}

TEST_F(NotifyDispatcher, PreviewsGoTheirRoutes) {
  frame->ShowPropertiesPane();
  Send(MFN_PREVIEW_SOURCE, std::int64_t{0x1C000004});
  EXPECT_TRUE(frame->IsPreviewPaneVisible()) << "the preview pane comes to the front";
  Post(MFN_PREVIEW_SOURCE2, std::int64_t{0x00000105});
  PumpPosted();
  Send(MFN_PREVIEW_SOURCE, std::int64_t{0x08000001});
  EXPECT_EQ(preview.calls, (std::vector<std::string>{"stream 469762052", "input 261", "stop"}));
}

TEST_F(NotifyDispatcher, TheProgramsPreviewPanePlaysWhatTheCodesAsk) {
  AttachProgramWindows(*frame);
  auto* pane = dynamic_cast<FramePreviewPane*>(frame->PreviewSlot()->GetChildren().GetLast()->GetData());
  ASSERT_NE(pane, nullptr);
  frame->ShowPropertiesPane();
  Send(MFN_PREVIEW_SOURCE, std::int64_t{1});  // "VGA 1" of the simulated tree
  EXPECT_TRUE(frame->IsPreviewPaneVisible());
  EXPECT_EQ(pane->Core().Name(), L"VGA 1");
  EXPECT_EQ(pane->GetLabel(), "VGA 1");
  EXPECT_TRUE(pane->Core().IsPlaying());
  // A source of no previewable kind stops what played.
  Send(MFN_PREVIEW_SOURCE, std::int64_t{0x08000001});
  EXPECT_FALSE(pane->Core().IsPlaying());
}

TEST_F(NotifyDispatcher, ThePreviewedSourceNamesThePanesTabAndCaption) {
  AttachProgramWindows(*frame);
  auto* tabs = dynamic_cast<wxBookCtrlBase*>(frame->PreviewSlot()->GetParent());
  ASSERT_NE(tabs, nullptr);
  const int previewTab = tabs->FindPage(frame->PreviewSlot());
  wxAuiPaneInfo& docked = wxAuiManager::GetManager(frame)->GetPane(tabs);
  ASSERT_TRUE(docked.IsOk());
  frame->ShowPropertiesPane();
  const wxString properties = docked.caption;
  Send(MFN_PREVIEW_SOURCE, std::int64_t{1});  // "VGA 1" of the simulated tree
  EXPECT_EQ(tabs->GetPageText(previewTab), "VGA 1");
  EXPECT_EQ(docked.caption, "VGA 1");
  // The caption names the tab in front; the preview's tab keeps the name.
  frame->ShowPropertiesPane();
  EXPECT_EQ(docked.caption, properties);
  frame->ShowPreviewPane();
  EXPECT_EQ(docked.caption, "VGA 1");
  // Previewed again after the frame gave the tab its own name back.
  tabs->SetPageText(previewTab, "Preview");
  Send(MFN_PREVIEW_SOURCE, std::int64_t{1});
  EXPECT_EQ(tabs->GetPageText(previewTab), "VGA 1");
}

TEST_F(NotifyDispatcher, APickedUpSourceWaitsOnTheActiveDrawingView) {
  const SOURCE_ID source = NamedSource();
  ASSERT_NE(source, 0u) << "the simulator reports active sources";
  // Preview in front: it plays the source; the properties are hidden.
  Send(MFN_SOURCE_DRAG, std::int64_t{source});
  EXPECT_EQ(preview.calls, (std::vector<std::string>{"input " + std::to_string(source)}));
  EXPECT_TRUE(properties.pages.empty());
  EXPECT_EQ(View()->main.pendingSource, static_cast<int>(source));
  EXPECT_EQ(View()->main.pendingName, TheCardManager().GetActiveVideoName(source));

  // While the view edits a background nothing waits on it.
  frame->ShowPropertiesPane();
  View()->main.pendingSource = -1;
  View()->main.backgroundEdit = true;
  Send(MFN_SOURCE_DRAG, std::int64_t{source});
  EXPECT_EQ(properties.pages, (std::vector<std::string>{"source " + std::to_string(source)}));
  EXPECT_EQ(View()->main.pendingSource, -1);
}

TEST_F(MainFrameTest, ActivationRefreshesTheModalViewerOncePerGroup) {
  MakeFrame();
  // Without a modal viewer the load leaves no group active.
  frame->AttachModalViewer(nullptr);
  StartSession();
  ASSERT_EQ(frame->ActiveScreenGroup(), -1);
  frame->AttachModalViewer(&modals);

  TheAppState().ConnectedFlag = 0;
  Shell().SendMainFrameNotify({MFN_GROUP_ACTIVATED, {}});
  EXPECT_TRUE(modals.refreshed.empty()) << "nothing while disconnected";
  TheAppState().ConnectedFlag = 1;
  // The view sends it whenever it draws: only a change of group refreshes.
  for (int i = 0; i < 3; ++i) Shell().SendMainFrameNotify({MFN_GROUP_ACTIVATED, {}});
  EXPECT_EQ(modals.refreshed, (std::vector<int>{0}));
  EXPECT_EQ(frame->ActiveScreenGroup(), 0);
}

TEST_F(NotifyDispatcher, ASendFromAnotherThreadReturnsOnceHandled) {
  const SOURCE_ID source = NamedSource();
  ASSERT_NE(source, 0u);
  std::atomic<bool> returned{false};
  int pendingSeenByTheSender = -2;
  FakeDrawView* main = &View()->main;
  std::thread sender([&] {
    Shell().SendMainFrameNotify({MFN_SOURCE_DRAG, std::int64_t{source}});
    // The handler ran on the user-interface thread before the send returned.
    pendingSeenByTheSender = main->pendingSource;
    returned = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return returned.load(); }));
  sender.join();
  EXPECT_EQ(pendingSeenByTheSender, static_cast<int>(source));
}

TEST_F(NotifyDispatcher, ASendToAFrameThatWentReturnsAtOnce) {
  std::atomic<bool> returned{false};
  std::thread sender;
  // Queued from another thread while the frame closes: the sender's wait ends with the frame.
  frame->Destroy();
  sender = std::thread([&] {
    Shell().SendMainFrameNotify({MFN_SOURCE_DRAG, std::int64_t{5}});
    returned = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return returned.load() && !frame; }));
  sender.join();
}

TEST_F(NotifyDispatcher, CommandNoticesGoToTheWallCommandsWithTheirPayloads) {
  auto* commands = new FakeWallCommands;
  frame->AttachWallCommands(std::unique_ptr<WallCommandsLink>(commands));
  Post(MFN_EDIT_CAPTION, NoticeRect{0, 0, 300, 100});
  Post(MFN_WINDOW_SELECTED);
  Post(MFN_NEW_WINDOW, NoticeRect{10, 20, 400, 300});
  Post(MFN_CAPTION_CLOSED);  // asks nothing of the frame
  PumpPosted();
  std::vector<int> codes;
  std::vector<NoticeRect> rectangles;
  for (const MainFrameNotice& notice : commands->notices) {
    codes.push_back(notice.code);
    if (const auto* rect = std::get_if<NoticeRect>(&notice.payload)) rectangles.push_back(*rect);
  }
  EXPECT_EQ(codes, (std::vector<int>{MFN_EDIT_CAPTION, MFN_WINDOW_SELECTED, MFN_NEW_WINDOW}));
  EXPECT_EQ(rectangles, (std::vector<NoticeRect>{{0, 0, 300, 100}, {10, 20, 400, 300}}));
}

TEST_F(NotifyDispatcher, NoticesStillQueuedGoWithTheFrame) {
  int handled = 0;
  struct CountingCommands : FakeWallCommands {
    explicit CountingCommands(int& handled) : handled(handled) {}
    void OnNotice(const MainFrameNotice&) override { ++handled; }
    int& handled;
  };
  frame->AttachWallCommands(std::make_unique<CountingCommands>(handled));
  // Left in the queue when the frame goes: each payload is freed with its notice (LeakSanitizer watches).
  Post(MFN_EDIT_CAPTION, NoticeRect{0, 0, 300, 100});
  Post(MFN_NEW_WINDOW, NoticeRect{10, 20, 400, 300});
  Post(MFN_LOG_ERROR, std::wstring(2000, L'x'));
  Post(MFN_LOAD_MODAL, std::wstring(L"m1"));
  delete frame.get();
  EXPECT_FALSE(frame);
  PumpPosted();
  EXPECT_EQ(handled, 0);
}

TEST_F(NotifyDispatcher, AttributeCommandsShowTheSelectionsPages) {
  View()->main.selectedWindow = 3;
  View()->main.selectedSource = 0x0C000002;
  Command(ID_WINDOW_ATTRIBUTE);
  EXPECT_TRUE(frame->IsPropertiesPaneVisible());
  Command(ID_IMAGE_ATTRIBUTE);
  EXPECT_EQ(properties.pages, (std::vector<std::string>{"window 0 0 3", "source 201326594"}));
}
