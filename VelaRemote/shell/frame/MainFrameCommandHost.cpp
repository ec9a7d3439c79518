/*
 * Carries requests both ways between the main frame and its wall commands. Notices, double clicks,
 * state queries and auto-saves come in from the frame and go straight to commands_; while a
 * command runs, commands_ calls back here for views, ribbon values, viewer selections and dialogs.
 * Methods that ask the user return std::nullopt unless the dialog closes with wxID_OK, so a
 * cancelled question stays distinct from an empty answer. Apart from the frame reference, the
 * commands and the debug console, nothing is stored here: ribbon values and selections are read
 * afresh on each call.
 */
#include "MainFrameCommandHost.h"

#include <wx/filedlg.h>

#include "AppState.h"
#include "CCardManager.h"
#include "CDebugDialog.h"
#include "CDialogComSettings.h"
#include "CDialogEdidSet.h"
#include "CDialogEditText.h"
#include "CDialogIpDecProperty.h"
#include "CDialogIpEncProperty.h"
#include "CDialogModifyPassword.h"
#include "CDialogScrPowerSetting.h"
#include "CDialogScrSetting.h"
#include "CDialogServerIpSet.h"
#include "CDialogSubFrameSet.h"
#include "CDialogUserManage.h"
#include "CIpCamManager.h"
#include "CMainFrame.h"
#include "COutlookBar.h"
#include "CSaveModalDialog.h"
#include "CSelVideoInputDialog.h"
#include "CWindowManager.h"
#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "FrameRibbon.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "VelaDialog.h"

using namespace frame_ids;

// frame_ is declared before commands_, so it is already bound when commands_ receives *this as its
// host. debugConsole_ comes after both and is not yet set at that point.
MainFrameCommandHost::MainFrameCommandHost(CMainFrame& frame)
    : frame_(frame), commands_(*this, WallModel{TheWindowManager(), TheCardManager(), TheIpCamManager()}) {
  commands_.AddTo(frame.Commands());
  AddDialogCommands(frame.Commands());
}

MainFrameCommandHost::~MainFrameCommandHost() = default;

// The frame goes first as the parent and the other arguments follow unchanged. The dialog lives on
// the stack and the result of ShowModal is dropped, so this suits only dialogs whose outcome the
// caller does not need.
template <class Dialog, class... Arguments>
void MainFrameCommandHost::RunDialog(Arguments&&... arguments) {
  Dialog dialog(&frame_, std::forward<Arguments>(arguments)...);
  dialog.ShowModal();
}

// The handlers capture this, so the host has to live as long as the table can still run them.
void MainFrameCommandHost::AddDialogCommands(CommandTable& table) {
  table.Add(ID_SETTING_DECODER, [this] { RunDialog<CDialogIpDecProperty>(); });
  // The cast fixes the forwarded type as the hooks interface; a plain this would be forwarded as a
  // pointer to the whole host.
  table.Add(ID_SETTING_ENCODER, [this] { RunDialog<CDialogIpEncProperty>(static_cast<IpEncFrameHooks*>(this)); });
  table.Add(ID_COM_SETTING, [this] { RunDialog<CDialogComSettings>(); });
  table.Add(ID_SETTING_SCR_POWER, [this] { RunDialog<CDialogScrPowerSetting>(); });
  table.Add(ID_BUTTON_EDIT_EDID, [this] { RunDialog<CDialogEdidSet>(); });
  table.Add(ID_BUTTON_USER_MANAGE, [this] {
    // The right is checked when the command runs, not when it is added, so the user role of that
    // moment decides.
    if (!TheAppState().userRole.UserManage) {
      Shell().ShowMessage(LoadResString(288));
      return;
    }
    RunDialog<CDialogUserManage>();
  });
  table.Add(ID_BUTTON_DEBUG, [this] { ShowDebugConsole(); });
  table.Add(ID_SERVER_ADDRESS, [this] { RunDialog<CDialogServerIpSet>(); });
  table.Add(ID_SUBFRAME_SETTING, [this] { RunDialog<CDialogSubFrameSet>(); });
}

// The console is opened without ShowModal, so the frame stays usable beside it. The frame is its
// parent; the pointer is kept for later calls and is not deleted here.
void MainFrameCommandHost::ShowDebugConsole() {
  // One console for the frame's life: shown again, it keeps its output and lines.
  if (!debugConsole_) debugConsole_ = new CDebugDialog(&frame_);
  debugConsole_->Show();
  debugConsole_->Raise();
}

// --- what the frame hands on --------------------------------------------------------------------

void MainFrameCommandHost::OnNotice(const MainFrameNotice& notice) { commands_.OnNotice(notice); }

// A double click names no position, so std::nullopt is passed and the choice of place is left to
// the commands.
void MainFrameCommandHost::NewWindowForSource(SOURCE_ID id) { commands_.NewWindowForSource(id, std::nullopt); }

void MainFrameCommandHost::NewWindowForCamera(const IP_CAM_PARA& camera) {
  commands_.NewWindowForCamera(camera, std::nullopt);
}

// Fills in the two caption fields only; whatever the frame has already put into the record stays
// as it is.
void MainFrameCommandHost::AddState(FrameStateRecord& state) const {
  const S_CAPTION_INFO& caption = commands_.CurrentCaption();
  state.captionTextMode = caption.TextMode;
  state.captionLeftScrollPos = caption.LeftScrollPos;
}

void MainFrameCommandHost::AutoSaveLayout(int g) { commands_.AutoSaveLayout(g); }

// --- views and the frame's state ------------------------------------------------------------------

CommandMainView* MainFrameCommandHost::ActiveMainView() {
  // FrameGroupPage has GroupViewLink and CommandMainView as unrelated bases, so crossing from one
  // to the other needs dynamic_cast. A null from the frame stays null, and callers must expect it.
  return dynamic_cast<CommandMainView*>(frame_.GetActiveMainView());
}

CommandDrawView* MainFrameCommandHost::ActiveDrawView() {
  // The same cross-cast as for the main view, here between the two bases of FrameDrawView.
  return dynamic_cast<CommandDrawView*>(frame_.GetActiveDrawView());
}

CommandMainView* MainFrameCommandHost::ViewInSlot(int g) {
  return dynamic_cast<CommandMainView*>(frame_.ViewInSlot(g));
}

void MainFrameCommandHost::OpenGroupView(int g) { frame_.OpenGroupView(g); }

void MainFrameCommandHost::CloseGroupView(int g) { frame_.CloseGroupView(g); }

void MainFrameCommandHost::SetLayoutChanged(int g) { frame_.SetLayoutChanged(g); }

void MainFrameCommandHost::SetActiveScreenGroup(int g) { frame_.SetActiveScreenGroup(g); }

void MainFrameCommandHost::StartInputPoll() { frame_.SetInputPoll(true); }

void MainFrameCommandHost::StopInputPoll() { frame_.SetInputPoll(false); }

void MainFrameCommandHost::UpdateRibbonCategories(bool backgroundEdit, bool captionEdit) {
  frame_.UpdateRibbonCategories(backgroundEdit, captionEdit);
}

// The group number is ignored: the frame's refresh takes none. RefreshModalViewer is the one that
// passes a group on.
void MainFrameCommandHost::ReloadModals(int) { frame_.RefreshModals(); }

void MainFrameCommandHost::RefreshModalViewer(int g) {
  if (ModalViewerLink* viewer = frame_.ModalViewer()) viewer->Refresh(g);
}

void MainFrameCommandHost::EndSession() { frame_.OnDisconnect(); }

// --- the ribbon and the outlook bar ------------------------------------------------------------------

int MainFrameCommandHost::QuickWindowRows() { return frame_.QuickWindowRows(); }

int MainFrameCommandHost::QuickWindowColumns() { return frame_.QuickWindowColumns(); }

// Reads the caption controls as they stand. The font size stays text here and is not parsed.
CaptionGalleryValues MainFrameCommandHost::GalleryValues() {
  const FrameRibbon& ribbon = frame_.Ribbon();
  CaptionGalleryValues values;
  values.fontName = ribbon.ControlText(ID_TEXT_FONT).ToStdWstring();
  values.fontSizeText = ribbon.ControlText(ID_TEXT_FONTSIZE).ToStdWstring();
  values.textColour = ColorRefFromColour(ribbon.ControlColour(ID_TEXT_COLOR));
  values.backgroundColour = ColorRefFromColour(ribbon.ControlColour(ID_TEXT_BACKGROUND_COLOR));
  const int speed = ribbon.GallerySelection(ID_TEXT_SCROLL_SPEED);
  // A negative index means no gallery entry is selected; scrollSpeed then keeps the default of
  // CaptionGalleryValues.
  if (speed >= 0) values.scrollSpeed = speed;
  return values;
}

// The reverse of GalleryValues, and the two must agree on each control: a ScrollSpeed of 3 selects
// gallery index 3, which is read back as 3, and a FontSize of 24 becomes the text "24".
void MainFrameCommandHost::ShowCaptionInRibbon(const S_CAPTION_INFO& caption) {
  FrameRibbon& ribbon = frame_.Ribbon();
  ribbon.SetControlText(ID_TEXT_FONT, wxString(caption.FontName));
  ribbon.SetControlText(ID_TEXT_FONTSIZE, wxString::Format("%d", caption.FontSize));
  ribbon.SetControlColour(ID_TEXT_COLOR, ColourFromColorRef(caption.TextColor));
  ribbon.SetControlColour(ID_TEXT_BACKGROUND_COLOR, ColourFromColorRef(caption.BGColor));
  ribbon.SetGallerySelection(ID_TEXT_SCROLL_SPEED, caption.ScrollSpeed);
}

std::wstring MainFrameCommandHost::SignalNameFont() {
  return frame_.Ribbon().ControlText(IDC_CAP_FONT_NAME).ToStdWstring();
}

std::uint32_t MainFrameCommandHost::SignalNameColour() {
  return ColorRefFromColour(frame_.Ribbon().ControlColour(ID_CAP_COLOR));
}

OutlookPage MainFrameCommandHost::ActiveOutlookPage() {
  // The selection counts from 0, while the frame's OutlookPage(n) slots count from 1: selection 2
  // is the camera viewer, which sits in slot 3. The cases must follow the order of the bar's
  // pages.
  switch (frame_.OutlookBar()->GetSelection()) {
    case 0: return OutlookPage::kVideoSources;
    case 1: return OutlookPage::kModals;
    case 2: return OutlookPage::kCameras;
    default: return OutlookPage::kOther;
  }
}

int MainFrameCommandHost::SelectedSource() {
  SourceViewerLink* viewer = frame_.SourceViewer();
  // The shift brings the kind bits down to the small number the viewer expects, 3 for
  // kSourceInput2. A selected source of that kind therefore gives -1, just as no selection or no
  // viewer does.
  return viewer ? viewer->GetSelectedSource(static_cast<int>(kSourceInput2 >> 26)) : -1;
}

int MainFrameCommandHost::SelectedCamera() {
  CameraViewerLink* viewer = frame_.CameraViewer();
  return viewer ? viewer->GetSelectedCameraId() : -1;
}

// --- dialogs -------------------------------------------------------------------------------------------

std::optional<std::vector<SOURCE_ID>> MainFrameCommandHost::ChooseSources(bool single) {
  // The choice is read after ShowModal has returned but before the dialog leaves scope; the other
  // questions below work the same way.
  CSelVideoInputDialog dialog(single, &frame_);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetChosenSources();
}

std::optional<ModalSaveChoice> MainFrameCommandHost::AskModalToSave(int g) {
  CSaveModalDialog dialog(g, &frame_);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return ModalSaveChoice{dialog.GetModalName(), dialog.GetGroupName()};
}

std::optional<CaptionTextChoice> MainFrameCommandHost::EditCaptionText(const std::wstring& name) {
  // The screen is fixed to kMainScreen, whichever drawing view is active.
  CDialogEditText dialog(kMainScreen, name, &frame_);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return CaptionTextChoice{dialog.GetCaptionName(), dialog.GetContent()};
}

// The default extension is not used. A filter such as "Pictures|*.jpg||" loses its closing bars
// and reaches wx as "Pictures|*.jpg"; an empty filter passes through the loop untouched.
std::optional<std::wstring> MainFrameCommandHost::ChooseFileToOpen(const std::wstring&, const std::wstring& filter,
                                                                   const std::wstring& initialFolder) {
  // The filter as the system writes it ends with "||"; wx takes the pairs alone,
  // and offers the first pattern first, as the default extension would.
  wxString pairs(filter);
  while (pairs.EndsWith("|")) pairs.RemoveLast();
  wxFileDialog dialog(&frame_, wxFileSelectorPromptStr, wxString(initialFolder), wxEmptyString, pairs,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath().ToStdWstring();
}

// There are three outcomes: std::nullopt when cancelled, otherwise whether group value 0 is
// non-zero. Callers must test for a value first, since an optional holding false still converts to
// true.
std::optional<bool> MainFrameCommandHost::RunScreenSettings() {
  CDialogScrSetting dialog(&frame_);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetGroupValue(0) != 0;
}

std::optional<PasswordChoice> MainFrameCommandHost::AskNewPassword(const std::wstring& userName) {
  CDialogModifyPassword dialog(&frame_);
  // The name has to be set before ShowModal, which returns only once the dialog has closed.
  dialog.SetUserName(userName);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return PasswordChoice{dialog.GetOldPassword(), dialog.GetNewPassword()};
}

// --- what the encoder dialog asks of the frame -------------------------------------------------------

void MainFrameCommandHost::SetBusyFlag() { frame_.SetBusyFlag(); }

void MainFrameCommandHost::ClearBusyFlag() { frame_.ClearBusyFlag(); }

void MainFrameCommandHost::StopPreview() { frame_.StopPreview(); }

void MainFrameCommandHost::StopGroupPreview(int group) { frame_.StopGroupPreview(group); }

// The constructor has already filled the frame's table by the time the frame takes ownership of
// the host.
void AttachFrameCommands(CMainFrame& frame) { frame.AttachWallCommands(std::make_unique<MainFrameCommandHost>(frame)); }
