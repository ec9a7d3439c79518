// The frame's one table of commands and the frame's own commands in it: the
// screen groups' views, the live wall picture and side screens, the output
// and properties panes, the auto-save option, the session (connect,
// disconnect, change of user, language) and the looks. The wall commands and
// those that only open a dialog add theirs when they attach
// (MainFrameCommandHost); an identifier added twice stops the program at once.
// Then the operations other parts call: the source's drag picture, stopping
// previews, the busy flag.
#include <wx/utils.h>

#include "AppState.h"
#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "COutputWnd.h"
#include "CWindowManager.h"
#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"

using namespace frame_ids;

void CMainFrame::AddOwnCommands() {
  CommandTable& table = commands_;
  table.Add(ID_MODAL_AUTO_SAVE, [this] { OnAutoSave(); });
  for (int id : {ID_SCREEN_GROUP1, ID_SCREEN_GROUP2, ID_SCREEN_GROUP3, ID_SCREEN_GROUP4}) {
    table.Add(id, [this, g = id - ID_SCREEN_GROUP1] { OpenGroupView(g); });
  }
  table.Add(ID_CHECK_SCR_SHOW_SNAPSHOT, [this] { OnShowLivePicture(); });
  table.Add(ID_CHECK_LEFT_SCREEN, [this] { OnLeftScreen(); });
  table.Add(ID_CHECK_RIGHT_SCREEN, [this] { OnRightScreen(); });
  table.Add(ID_BUTTON_RUNTIME_INFO, [this] { OnRunInfo(); });
  table.Add(ID_WINDOW_ATTRIBUTE, [this] { OnWindowAttribute(); });
  table.Add(ID_IMAGE_ATTRIBUTE, [this] { OnImageAttribute(); });
  table.Add(ID_DEV_CONNECT, [this] { OnConnect(); });
  table.Add(ID_DEV_DISCONNECT, [this] {
    if (NoCallWaiting()) OnDisconnect();
  });
  table.Add(ID_BUTTON_CHANGE_USER, [this] { OnChangeUser(); });
  table.Add(ID_LANGUAGE_CHNSIMPLE, [this] { OnLanguage(1); });
  table.Add(ID_LANGUAGE_ENGLISH, [this] { OnLanguage(0); });
  table.Add(ID_APP_ABOUT, [this] { OnAbout(); });
  for (int look = ID_VIEW_APPLOOK_WIN_2000; look <= ID_VIEW_APPLOOK_WINDOWS_7; ++look) {
    table.Add(look, [this, look] { OnLook(look); });
  }
}

void CMainFrame::OnAutoSave() {
  autoSave_ = !autoSave_;
  Shell().WriteProfileInt(L"AutoSave", autoSave_ ? 1 : 0);
}

void CMainFrame::OnShowLivePicture() {
  GroupViewLink* view = GetActiveMainView();
  DrawViewLink* main = view ? view->DrawView(0) : nullptr;
  if (main) main->TogglePreview();
}

void CMainFrame::OnLeftScreen() {
  if (GroupViewLink* view = GetActiveMainView()) view->ShowLeftScreen(0);
}

void CMainFrame::OnRightScreen() {
  if (GroupViewLink* view = GetActiveMainView()) view->ShowRightScreen(0);
}

void CMainFrame::OnRunInfo() {
  ShowPane("output", true);
  output_->SetFocus();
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

void CMainFrame::OnLook(int look) {
  WaitCursor wait;
  ApplyLook(look);
  Shell().WriteProfileInt(L"ApplicationLook", look_);
}

void CMainFrame::OnAbout() {
  CAboutDlg about(this);
  about.ShowModal();
}

// --- operations of other parts ----------------------------------------------------------------

wxBitmap CMainFrame::CreateSourceDragImage(SOURCE_ID id) {
  return sourceViewer_ ? sourceViewer_->CreateDragImage(id) : wxBitmap();
}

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

void CMainFrame::SetBusyFlag() { wxBeginBusyCursor(); }

void CMainFrame::ClearBusyFlag() {
  if (wxIsBusy()) wxEndBusyCursor();
}
