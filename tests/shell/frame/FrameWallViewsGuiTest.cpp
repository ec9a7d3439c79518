// The frame with the program's own screen-group pages (the child frame with
// its main view and three drawing views) under Xvfb against the simulated
// controller: what the frame binds them to, the snapshots auto-save takes of
// them, and a page closed by the user.
#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "CHDrawView.h"
#include "CVelaRemoteView.h"
#include "CWindowManager.h"
#include "FrameCommandIds.h"
#include "FrameGroupPage.h"
#include "GlobalHelpers.h"
#include "MainFrameCommandHost.h"
#include "MainFrameFixture.h"
#include "ProgramWindows.h"
#include "SimModals.h"

using namespace frame_ids;
using vela_test::PumpUntil;

namespace {

class FrameWithWallViews : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check a
    // frame would be made with no log-in behind it.
    if (HasFatalFailure()) return;
    sim.WithState(
        [](vela::test::SimState& state) { state.Part<vela::test::SimModals>().byScreenGroup[1].current = "m1"; });
    // The program's own views and wall commands.
    MakeFrame(MakeGroupPage);
    AttachFrameCommands(*frame);
    StartSession();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use Page() at
    // once.
    ASSERT_NE(Page(), nullptr);
  }

  // Looked up at each call, not stored, since a page can be closed and opened again. Null stands
  // for an empty slot as well as for a view of another type.
  FrameGroupPage* Page() const { return dynamic_cast<FrameGroupPage*>(frame->PageInSlot(0)); }
};

}  // namespace

TEST_F(FrameWithWallViews, GroupZeroOpensAsAPageOfItsWallViews) {
  FrameGroupPage* page = Page();
  EXPECT_EQ(frame->ViewInSlot(0), static_cast<GroupViewLink*>(page));
  EXPECT_EQ(page->GetView()->GetScreenGroup(), 0);
  EXPECT_EQ(frame->Notebook()->GetPageText(frame->Notebook()->GetSelection()), wxString(L"m1 - Screen group 1"));
  CWindowManager& wall = TheWindowManager();
  const struct {
    int kind;
    CHDrawView* view;
  } draws[] = {{kMainScreen, page->GetView()->GetMainDrawView()},
               {kLeftScreen, page->GetView()->GetLeftDrawView()},
               {kRightScreen, page->GetView()->GetRightDrawView()}};
  for (const auto& draw : draws) {
    // Each drawing view shows and edits the window manager's list of its own screen.
    EXPECT_EQ(draw.view->Core().Shapes(), wall.GetScreenWindowShapes(0, draw.kind)) << draw.kind;
    // Neither editing mode is on in a fresh page; caption editing would make the frame refuse to
    // close it.
    EXPECT_FALSE(draw.view->IsEditingCaptions());
    EXPECT_FALSE(draw.view->IsEditingBackgrounds());
    EXPECT_EQ(page->DrawView(draw.kind)->ViewKind(), draw.kind);
  }
  EXPECT_EQ(page->GetView()->GetMainDrawView()->Core().IsMatrixMode(), wall.GetMatrixMode(0) != 0);

  ASSERT_TRUE(PumpUntil([&] { return page->GetView()->GetMainDrawView()->IsShownOnScreen(); }));
  // The condition never holds, so this just runs the event loop for 300 ms to let painting finish
  // before the screenshot.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/main-frame-wall.png");
  // The main drawing view draws the wall over the grey of the main view around it.
  const wxImage shown = vela_test::GrabScreen(page->GetView()->GetMainDrawView()->GetScreenRect());
  const wxPoint middle(shown.GetWidth() / 2, shown.GetHeight() / 2);
  // Only 128 in all three channels counts as the grey; one channel that differs is enough to pass.
  EXPECT_FALSE(shown.GetRed(middle.x, middle.y) == 128 && shown.GetGreen(middle.x, middle.y) == 128 &&
               shown.GetBlue(middle.x, middle.y) == 128);
}

TEST_F(FrameWithWallViews, AutoSaveUploadsTheMainDrawingViewsSnapshot) {
  Command(ID_MODAL_AUTO_SAVE);
  // The notification arrives through the event loop, so the changed flag has to be waited for
  // before the tick.
  Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{0}});
  ASSERT_TRUE(PumpUntil([this] { return frame->LayoutChanged(0); }));
  ASSERT_TRUE(PumpUntil([this] { return Page()->GetView()->GetMainDrawView()->IsShownOnScreen(); }));
  // Clears what the session sent, so that the count below belongs to the auto-save alone.
  sim.ClearRequests();
  frame->OnTimerTick(kAutoSaveTimer);

  EXPECT_EQ(sim.RequestsFor("AddModalToGroup").size(), 1u);
  // The path joins the group's number from 1 and the current modal: group 0 showing m1 gives
  // Group1 and m1.jpg.
  const std::optional<std::string> bytes = sim.File("\\Modals\\Group1\\m1.jpg");
  ASSERT_TRUE(bytes);
  // The stream reads the string's own memory without a copy, so `bytes` has to outlive it.
  wxMemoryInputStream stream(bytes->data(), bytes->size());
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(stream, wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(picture.GetWidth(), 384);
  // A saved layout no longer counts as changed.
  EXPECT_FALSE(frame->LayoutChanged(0));
}

TEST_F(FrameWithWallViews, APageClosedByTheUserLeavesItsSlotAndOpensAgain) {
  wxAuiNotebook* notebook = frame->Notebook();
  notebook->DeletePage(notebook->GetPageIndex(Page()));
  EXPECT_EQ(frame->ViewInSlot(0), nullptr) << "the view told the frame as it went";
  EXPECT_EQ(frame->GetActiveMainView(), nullptr);
  // No view is active here, and the update has to cope with that.
  frame->UpdateCommandStates();

  Command(ID_SCREEN_GROUP1);
  ASSERT_NE(Page(), nullptr);
  // One page, so the closed one left nothing behind in the notebook.
  EXPECT_EQ(notebook->GetPageCount(), 1u);
  EXPECT_EQ(frame->GetActiveMainView(), static_cast<GroupViewLink*>(Page()));
}

TEST_F(FrameWithWallViews, APageEditingCaptionsRefusesToClose) {
  CHDrawView* main = Page()->GetView()->GetMainDrawView();
  // Handing the drawing view a caption list puts it into caption editing, which is what the frame
  // checks on closing.
  main->SetCaptionShapes(TheWindowManager().GetCaptionShapes(0));
  // The event is sent by hand to ask the frame's close handler and read its answer. A notify event
  // starts out allowed, so only a veto makes IsAllowed() false.
  wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->Notebook()->GetId());
  close.SetSelection(frame->Notebook()->GetPageIndex(Page()));
  close.SetEventObject(frame->Notebook());
  frame->Notebook()->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(close.IsAllowed());
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0], LoadResString(169));
}
