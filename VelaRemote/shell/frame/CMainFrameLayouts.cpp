// The frame's work with saved layouts: the modal viewer's lists after log-in,
// the backgrounds, and the auto-save's turn (the wall commands save).
#include "AppState.h"
#include "CMainFrame.h"
#include "CModalManager.h"
#include "CWindowManager.h"
#include "FrameCommands.h"

void CMainFrame::RefreshModals() {
  if (!modalViewer_ || !MayUseScreenGroup(TheWindowManager(), 0)) return;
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
  // Without a modal on the wall nothing is saved, but the change is seen to all the same.
  if (wallCommands_) wallCommands_->AutoSaveLayout(g);
  if (modalViewer_) modalViewer_->Refresh(g);
  layoutChanged_[g] = false;
}
