// The frame's work with saved layouts: the modal viewer's lists after log-in,
// the backgrounds, auto-save of the layout on the wall and its snapshots.
#include "AppState.h"
#include "CMainFrame.h"
#include "CModalManager.h"
#include "CWindowManager.h"
#include "ControllerFiles.h"
#include "FrameCommands.h"
#include "LibraryRecords.h"
#include "ModalFiles.h"
#include "ShellServices.h"

void CMainFrame::RefreshModals() {
  if (!modalViewer_ || !MayUseGroup(0)) return;
  CModalManager& modals = TheModalManager();
  modals.LoadGroups(0);
  modals.LoadModals(0);
  modalViewer_->Refresh(0);
  activeGroup_ = 0;
}

void CMainFrame::RefreshBackgrounds() { TheWindowManager().RefreshBackgrounds(0); }

void CMainFrame::LoadBackgroundSet() { TheWindowManager().LoadBackgroundSet(); }

void CMainFrame::AutoSaveLayout() {
  GroupViewLink* view = GetActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (!LayoutChanged(g) || !autoSave_) return;
  // No modal on the wall: nothing to save the layout under, but the change is seen to all the same.
  const std::wstring modal = TheWindowManager().IsScreenEnabled(g, 0) ? CurrentModal(g) : std::wstring();
  if (!modal.empty()) {
    const std::vector<S_MODAL_GROUP>& groups = TheModalManager().GetGroups(g);
    const std::wstring group = groups.empty() ? std::wstring() : FieldText(groups.front().GroupName);
    // The controller knows its default group by its own name, whatever the list shows.
    AnsiName groupName(CModalManager::ControllerGroupName(group, ProfileLanguage()));
    AnsiName modalName(modal);
    if (Vela_AddModalToGroup(g + 1, groupName.bytes, modalName.bytes) == 1) {
      UploadSnapshot(g, modal, group);
    } else {
      // Nothing is kept here that the controller refused.
      PostErrorLogLine(modal + L": " + LibraryLastError());
    }
  }
  if (modalViewer_) modalViewer_->Refresh(g);
  layoutChanged_[g] = false;
}

void CMainFrame::UploadSnapshot(int g, const std::wstring& modalName, const std::wstring& groupName) {
  CWindowManager& wall = TheWindowManager();
  wall.SaveLayout(g, modalName, groupName);
  if (!groupName.empty()) TheModalManager().AddModal(g, modalName, groupName);
  GroupViewLink* view = ViewInSlot(g);
  if (!view) return;
  for (int kind : {0, 2, 3}) {
    if (kind != 0 && !wall.IsScreenEnabled(g, kind)) continue;
    DrawViewLink* draw = view->DrawView(kind);
    const std::wstring local = LocalModalFile(g, kind, modalName, L".jpg");
    if (!draw || !draw->DrawSnapshot(local)) continue;
    UploadControllerFile(local, HttpModalSnapshot(g, kind, modalName), FtpModalFile(g, kind, modalName, L".jpg"));
  }
  SetViewTitle(g, GroupViewTitle(modalName, wall.GetGroupName(g)));
}
