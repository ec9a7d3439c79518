// The dispatcher of the notices that views, panes, viewers and the wall model
// send or post to the frame. Each payload travels inside its notice and goes
// with it, whatever the code does.
#include "AppState.h"
#include "CCardManager.h"
#include "CMainFrame.h"
#include "COutputWnd.h"
#include "MainFrameNotifyEvent.h"
#include "MainViewCore.h"
#include "PreviewCore.h"
#include "ShellServices.h"

namespace {

// The integer a notice carries; -1 without one.
std::int64_t IntegerOf(const MainFrameNotice& notice) {
  // get_if matches the exact type only, so a notice with text or no payload gives -1. That fails
  // the tests for group 0 further down.
  const auto* value = std::get_if<std::int64_t>(&notice.payload);
  return value ? *value : -1;
}

}  // namespace

void CMainFrame::OnNotifyEvent(MainFrameNotifyEvent& event) {
  OnAppNotify(event.Notice());
  event.Answered();
}

// The payload is read as an integer once, up front; text notices ignore that value and take the
// string themselves. Codes that name a source use the same integer, converted to SOURCE_ID.
void CMainFrame::OnAppNotify(MainFrameNotice& notice) {
  const std::int64_t value = IntegerOf(notice);
  const auto source = static_cast<SOURCE_ID>(value);
  switch (notice.code) {
    case MFN_LOAD_MODAL:
    case MFN_EDIT_CAPTION:
    case MFN_WINDOW_SELECTED:
    case MFN_NEW_WINDOW:
      // Passed on whole, because these payloads are read by the wall commands and not here.
      if (wallCommands_) wallCommands_->OnNotice(notice);
      break;
    case MFN_LAYOUT_CHANGED:
      // Only group 0 counts, and only while its view is open; AutoSaveLayout later reads the mark
      // and clears it.
      if (value == 0 && slots_[0].view) layoutChanged_[0] = true;
      break;
    case MFN_REFRESH_INPUTS:
    case MFN_REFRESH_INPUTS2:
      // The cameras changed (63) or the inputs (52): the combined videos stay in the tree either way.
      if (sourceViewer_) sourceViewer_->Refill(true, true);
      break;
    case MFN_LOG_ERROR:
      // A line that comes while the output window is hidden is dropped, not kept for later.
      if (const auto* line = std::get_if<std::wstring>(&notice.payload); line && output_->IsShown()) {
        output_->AddErrorLine(*line);
      }
      break;
    case MFN_LOG_DEBUG:
      if (const auto* line = std::get_if<std::wstring>(&notice.payload); line && output_->IsShown()) {
        output_->AddDebugLine(*line);
      }
      break;
    case MFN_MAIN_VIEW_CLOSED:
      if (value == 0) OnMainViewClosed(0);
      break;
    case MFN_GROUP_ACTIVATED:
      if (TheAppState().ConnectedFlag) OnGroupActivated();
      break;
    case MFN_SHOW_SOURCE_PROPS:
      // This code opens the pane if need be. MFN_SHOW_SOURCE_PROPS2 below only updates a pane that
      // is already visible, so it never brings one up unasked.
      ShowPropertiesPane();
      if (propertiesPane_) propertiesPane_->ShowVideoSourceProperties(source);
      break;
    case MFN_PREVIEW_SOURCE:
    case MFN_PREVIEW_SOURCE2: OnPreview(source); break;
    case MFN_SHOW_SOURCE_PROPS2:
      if (propertiesPane_ && IsPropertiesPaneVisible()) propertiesPane_->ShowVideoSourceProperties(source);
      break;
    case MFN_SOURCE_DRAG: OnSourcePickedUp(source); break;
    case MFN_SHOW_WINDOW_PROPS:
    case MFN_SHOW_SCREEN_PROPS2:
    case MFN_SHOW_SCREEN_PROPS: {
      const PaneTarget target = UnpackPaneTarget(value);
      if (target.group != 0) break;
      // Of the three codes only this one opens the pane; the other two fill it if it is visible.
      if (notice.code == MFN_SHOW_SCREEN_PROPS) ShowPropertiesPane();
      if (propertiesPane_ && IsPropertiesPaneVisible()) {
        if (notice.code == MFN_SHOW_WINDOW_PROPS) {
          propertiesPane_->ShowWindowProperties(target.group, target.screen, target.item);
        } else {
          propertiesPane_->ShowScreenProperties(target.group, target.screen, target.item);
        }
      }
      // Done even when the pane is hidden, since the selection on the wall does not depend on it.
      ClearOtherSelections(target.screen);
      break;
    }
    case MFN_SHOW_IPCAM_PROPS:
      if (propertiesPane_ && IsPropertiesPaneVisible()) propertiesPane_->ShowIpCamProperties(source);
      break;
    default:
      // Unknown codes, and 1002 (a caption's close button), which asks nothing of the frame.
      break;
  }
}

// The caller must pass a valid slot, as g is not tested. Live video is stopped while the view
// pointer is still in the slot; once the slot is emptied, OpenGroupView builds a new view instead
// of activating this one.
void CMainFrame::OnMainViewClosed(int g) {
  GroupViewLink* view = slots_[g].view;
  if (view) {
    DrawViewLink* main = view->DrawView(0);
    if (main && main->IsLiveVideoOn()) main->TogglePreview();
    if (view == activeMainView_) activeDrawView_ = nullptr;
  }
  activeMainView_ = nullptr;
  slots_[g] = {};
  UpdateTitle();
}

void CMainFrame::OnGroupActivated() {
  GroupViewLink* view = GetActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  // Activating the group already in front does nothing, which spares the modal viewer a refresh:
  // with group 0 active, a notice from group 0 ends here, one from group 2 goes on.
  if (g < 0 || g == activeGroup_) return;
  activeGroup_ = g;
  if (modalViewer_) modalViewer_->Refresh(g);
}

void CMainFrame::OnPreview(SOURCE_ID id) {
  ShowPreviewPane();
  // Recorded before the pane is tested, so the source is remembered even when there is no preview
  // pane.
  lastPreviewed_ = id;
  if (!previewPane_) return;
  switch (PreviewRouteOf(id)) {
    case PreviewRoute::kStream: previewPane_->PreviewStream(id); break;
    case PreviewRoute::kInput: previewPane_->PreviewInput(id); break;
    case PreviewRoute::kStop: previewPane_->Stop(); break;
  }
}

// Visible panes follow the source being picked up, but none is opened, and lastPreviewed_ stays as
// it was. The active drawing then gets the source as pending, unless it is editing backgrounds or
// captions.
void CMainFrame::OnSourcePickedUp(SOURCE_ID id) {
  if (propertiesPane_ && IsPropertiesPaneVisible()) propertiesPane_->ShowVideoSourceProperties(id);
  if (previewPane_ && IsPreviewPaneVisible()) previewPane_->PreviewInput(id);
  DrawViewLink* draw = GetActiveDrawView();
  if (!draw || draw->IsBackgroundEdit() || draw->IsCaptionEdit()) return;
  std::wstring name;
  int width = 0, height = 0, cardSource = 0;
  // A source whose name cannot be found never becomes pending. The sizes and the card source are
  // filled by the call but not needed here.
  if (TheCardManager().GetVideoName(id, name, width, height, cardSource)) draw->SetPendingSource(id, name);
}

// Keeps a selection on one screen from standing beside one on another: every screen that
// OtherSelectableScreens names for this one loses its own.
void CMainFrame::ClearOtherSelections(int screen) {
  GroupViewLink* view = GetActiveMainView();
  if (!view) return;
  for (int other : OtherSelectableScreens(screen)) {
    if (DrawViewLink* draw = view->DrawView(other)) draw->ClearSelection();
  }
}

// --- what the viewers ask --------------------------------------------------------------------

bool CMainFrame::CanOpenWindowInActiveView() {
  // The same conditions under which OnSourcePickedUp accepts a source, so the two should change
  // together.
  DrawViewLink* draw = GetActiveDrawView();
  return draw && !draw->IsBackgroundEdit() && !draw->IsCaptionEdit();
}

void CMainFrame::NewWindowForSource(SOURCE_ID id) {
  if (wallCommands_) wallCommands_->NewWindowForSource(id);
}

void CMainFrame::NewWindowForCamera(const IP_CAM_PARA& camera) {
  if (wallCommands_) wallCommands_->NewWindowForCamera(camera);
}

void CMainFrame::SendMainFrameNotify(MainFrameNotice notice) { Shell().SendMainFrameNotify(std::move(notice)); }
