// The frame's own ribbon commands (the wall's refresh and clear, the screens'
// power, the live wall picture and side screens, the signal-name labels,
// power-on, factory defaults, the attribute pages) and the operations other
// parts call: the layout snapshot, stopping previews, the busy flag.
#include <wx/utils.h>

#include "AppState.h"
#include "CCardManager.h"
#include "CMainFrame.h"
#include "COutputWnd.h"
#include "CWindowManager.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"

using namespace frame_ids;

// Groups count from 0 here and from 1 in the library, so group 0 goes out as 1. Any result other
// than 1 is a failure: it is logged, and the window list and drawings stay as they were.
void CMainFrame::OnRefresh() {
  if (!RequireConnection()) return;
  WaitCursor wait;
  GroupViewLink* view = GetActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (Vela_RefreshModal(g + 1, 0) != 1) {
    PostErrorLogLine(LibraryLastError());
  } else if (MayUseGroup(g)) {
    // The drawing shows what the wall shows now.
    TheWindowManager().LoadWindowList(g);
    for (int kind : {0, 2, 3}) {
      if (DrawViewLink* draw = view->DrawView(kind)) draw->Redraw();
    }
  }
  // Set after a failed refresh too, so the auto-save still looks at this group. The range test
  // must stay, as g indexes the array directly.
  if (g >= 0 && g < kViewSlots) layoutChanged_[g] = true;
}

// The controller is asked first and the local window list is emptied only once it agrees; the
// other way round, a refusal would leave an empty list for a wall that is still full.
void CMainFrame::OnClear() {
  if (!RequireConnection()) return;
  GroupViewLink* view = GetActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (Vela_CloseVelaWindow(g + 1, -1, -1, 0) != 1) {
    // The wall keeps its windows, and so does the drawing.
    PostErrorLogLine(LibraryLastError());
    return;
  }
  TheWindowManager().ClearWindows(g, -1);
  for (int kind : {0, 2, 3}) {
    if (DrawViewLink* draw = view->DrawView(kind)) draw->Redraw();
  }
  // OnAppNotify receives this and marks the layout as changed for value 0. The payload must be a
  // std::int64_t, the one type IntegerOf reads.
  Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{g}});
}

// The timer keeps running either way; AutoSaveLayout tests the flag at each turn. Changes made
// while it is off stay marked, so switching it on lets the next turn deal with them.
void CMainFrame::OnAutoSave() {
  autoSave_ = !autoSave_;
  Shell().WriteProfileInt(L"AutoSave", autoSave_ ? 1 : 0);
}

void CMainFrame::OnShowLivePicture() {
  GroupViewLink* view = GetActiveMainView();
  DrawViewLink* main = view ? view->DrawView(0) : nullptr;
  if (main) main->TogglePreview();
}

// The 0 means "not off", which makes the view toggle the side: a second press hides it again.
void CMainFrame::OnLeftScreen() {
  if (GroupViewLink* view = GetActiveMainView()) view->ShowLeftScreen(0);
}

void CMainFrame::OnRightScreen() {
  if (GroupViewLink* view = GetActiveMainView()) view->ShowRightScreen(0);
}

void CMainFrame::OnScreensPower(bool on) {
  if (!RequireConnection()) return;
  GroupViewLink* view = GetActiveMainView();
  DrawViewLink* main = view ? view->DrawView(0) : nullptr;
  if (!main) return;
  S_SCREEN_CTRL_PARA control{};
  control.Control = on ? SCREEN_CTRL_ON : SCREEN_CTRL_OFF;
  Vela_ScreenCtrl(main->ScreenGroup() + 1, control);
}

// Shown before it takes the focus, which a hidden window cannot hold. Log lines that arrived while
// it was hidden were dropped by OnAppNotify.
void CMainFrame::OnRunInfo() {
  ShowPane("output", true);
  output_->SetFocus();
}

void CMainFrame::OnCaptionDisplay() { TheCardManager().ToggleCaption(); }

void CMainFrame::OnCaptionSize(bool larger) {
  if (larger) {
    TheCardManager().IncCaptionSize();
  } else {
    TheCardManager().DecCaptionSize();
  }
}

void CMainFrame::OnPowerOn() { TheWindowManager().PowerOn(); }

// Connection, user right and confirmation are tested in this order, so a user without the right is
// never asked to confirm.
void CMainFrame::OnRestoreFactoryDefaults() {
  if (!RequireConnection()) return;
  if (!TheAppState().userRole.UserManage) {
    Shell().ShowMessage(LoadResString(288));
    return;
  }
  if (!Shell().AskYesNo(LoadResString(292), MessageIcon::Question)) return;
  if (Vela_RemoveAllSettings() != 1) {
    // The controller refused: say why rather than report a success.
    Shell().ShowMessage(LibraryLastError());
    return;
  }
  if (TheAppState().FTP_TRANSFER_FLAG) {
    if (Shell().AskYesNo(LoadResString(523), MessageIcon::Question)) TheWindowManager().PowerOn();
  } else {
    Shell().ShowMessage(LoadResString(293));
  }
}

void CMainFrame::OnWindowAttribute() {
  DrawViewLink* draw = GetActiveDrawView();
  if (!draw) return;
  if (propertiesPane_) {
    propertiesPane_->ShowWindowProperties(draw->ScreenGroup(), draw->ViewKind(), draw->GetSelectedWindowId());
  }
  ShowPropertiesPane();
}

void CMainFrame::OnImageAttribute() {
  DrawViewLink* draw = GetActiveDrawView();
  if (!draw) return;
  if (propertiesPane_) propertiesPane_->ShowVideoSourceProperties(static_cast<SOURCE_ID>(draw->GetSelectedSourceId()));
  ShowPropertiesPane();
}

// --- operations of other parts ----------------------------------------------------------------

wxBitmap CMainFrame::CreateSourceDragImage(SOURCE_ID id) {
  // Without a source viewer the bitmap is an invalid one, so callers need to test IsOk() before
  // drawing with it.
  return sourceViewer_ ? sourceViewer_->CreateDragImage(id) : wxBitmap();
}

// TogglePreview only flips the state, so the live test must come first: on a stopped preview the
// call would start it.
void CMainFrame::StopGroupPreview(int g) {
  GroupViewLink* view = ViewInSlot(g);
  DrawViewLink* main = view ? view->DrawView(0) : nullptr;
  if (!main || !main->IsLiveVideoOn()) return;
  TheWindowManager().SetShowBackground(g, false, 0);
  main->TogglePreview();
}

void CMainFrame::StopPreview() {
  if (previewPane_) previewPane_->Stop();
}

// wxWidgets counts these calls: after two of them, one ClearBusyFlag still leaves the busy cursor
// on.
void CMainFrame::SetBusyFlag() { wxBeginBusyCursor(); }

void CMainFrame::ClearBusyFlag() {
  // Ending a busy cursor that was never begun trips a wxWidgets check, hence the test.
  if (wxIsBusy()) wxEndBusyCursor();
}
