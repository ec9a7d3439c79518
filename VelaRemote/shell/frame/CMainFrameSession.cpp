// The frame's session: log-in again, the post-log-in load, the screen-group
// views, the three timers, log-out, change of user, shut-down and the
// language switch.
#include "AppState.h"
#include "CCardManager.h"
#include "CMainFrame.h"
#include "CWindowManager.h"
#include "ControllerCalls.h"
#include "FrameCommandIds.h"
#include "FrameCommands.h"
#include "FrameRibbon.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "RefusedNames.h"
#include "SessionCalls.h"
#include "ShellServices.h"

using namespace frame_ids;

// --- log-in again, out, and as another user -------------------------------------------------

void CMainFrame::OnConnect() {
  if (!NoCallWaiting()) return;
  AppState& app = TheAppState();
  if (!LogInUser(app.loginName, app.password)) {
    Shell().ShowMessage(LoadResString(188));
    return;
  }
  // A new session: no failures counted, and the controller may have moved.
  std::wstring local;
  GetLocalIp(local);
  RecordSession(Shell().GetProfileString(L"HostIp", L""), app.loginName, app.password, local);
  keepAlive_.Reset();
  KillTimer(kInputPollTimer);
  // Connected again: what the status bar said of a lost session is over.
  ShowStatusText(LoadResString(100));
  UpdateRibbonCategories(false, false);
  RestorePanesAfterLogin();
  LoadAfterLogin();
  StartTimer(kKeepAliveTimer);
}

void CMainFrame::OnDisconnect() {
  AppState& app = TheAppState();
  const bool wasConnected = app.ConnectedFlag != 0;
  app.ConnectedFlag = 0;
  // Without a session the wall takes its gestures again, whether the controller answers or not.
  ShowWaitOnWall(false);
  keepAlive_.ClearSuspended();
  KillTimer(kInputPollTimer);
  KillTimer(kKeepAliveTimer);
  KillTimer(kAutoSaveTimer);
  LogOutUser(app.loginName);

  UpdateRibbonCategories(false, false);
  if (wasConnected) HidePanesForLogout();
  if (previewPane_) previewPane_->ReleasePlayer();
  if (modalViewer_) modalViewer_->StopAllRounds();

  CWindowManager& wall = TheWindowManager();
  if (wall.IsScreenEnabled(0, 0)) {
    if (GroupViewLink* view = slots_[0].view) {
      DrawViewLink* main = view->DrawView(0);
      if (main && main->IsLiveVideoOn()) {
        wall.SetShowBackground(view->ScreenGroup(), false, 0);
        main->TogglePreview();
      }
    }
    for (int s = 0; s < kScreenCount; ++s) {
      if (wall.IsScreenEnabled(0, s)) wall.ClearWindows(0, s);
    }
  }
  // The next caption editing fetches the captions again, and the next session says again
  // which of the controller's names cannot be file names.
  app.CAPTION_SYNC_FLAG = 0;
  ForgetRefusedNames();
}

void CMainFrame::OnChangeUser() {
  if (!NoCallWaiting()) return;
  OnDisconnect();
  EndConnection();
  std::optional<LoginDialogResult> login = runLogin_ ? runLogin_() : std::nullopt;
  if (!login) {
    CallAfter([this] { Close(); });
    return;
  }
  std::wstring local;
  GetLocalIp(local);
  RecordSession(login->host, login->user, login->password, local);
  keepAlive_.Reset();
  KillTimer(kInputPollTimer);
  ShowStatusText(LoadResString(100));
  baseTitle_ = MainFrameTitle(login->user);
  UpdateTitle();
  UpdateRibbonCategories(false, false);
  RestorePanesAfterLogin();
  LoadAfterLogin();
  StartTimer(kKeepAliveTimer);

  if (MayUseScreenGroup(TheWindowManager(), 0)) {
    if (!slots_[0].page) {
      OpenGroupView(0);
      activeGroup_ = 0;
    }
  } else {
    // The new user may not see the group: its view goes.
    CloseGroupView(0);
  }
}

void CMainFrame::OnLanguage(int language) {
  if (language == Shell().GetProfileInt(L"Language", 0)) return;
  languageChanged_ = true;
  Shell().WriteProfileInt(L"Language", language);
  CallAfter([this] { Close(); });
}

// --- the post-log-in load --------------------------------------------------------------------------

void CMainFrame::LoadAfterLogin() {
  WaitCursor wait;
  CWindowManager& wall = TheWindowManager();
  CCardManager& cards = TheCardManager();
  wall.LoadMacAddress();
  LoadScreenGroups();
  cards.LoadIpEncoders();
  cards.LoadVoList();
  cards.ReloadVideoTree();
  HandleActiveVideoChanges();
  RefreshModals();
  wall.LoadScreenControl(0);
  if (!TheAppState().g_bHostIsLocal) RefreshBackgrounds();
  if (MayUseScreenGroup(TheWindowManager(), 0)) OpenGroupView(0);
  LoadBackgroundSet();
  if (MayUseScreenGroup(TheWindowManager(), 0)) {
    wall.LoadWindowList(0);
    // Drawn now: a repaint while the controller was asked may already have
    // passed, and nothing else asks for one.
    if (slots_[0].view) slots_[0].view->Relayout();
  }
  LoadSignalNameSettings();
  StartTimer(kInputPollTimer);

  LoadCustomInputSizes(TheAppState());
  StartTimer(kAutoSaveTimer);
  subFrame_ = ControllerHasSubFrames();
}

void CMainFrame::HandleActiveVideoChanges() {
  bool inputsChanged = false;
  bool camerasChanged = false;
  TheCardManager().LoadActiveVideo(inputsChanged, camerasChanged);
  if (inputsChanged && sourceViewer_) sourceViewer_->Refill(true, true);
  if (camerasChanged) {
    if (sourceViewer_) sourceViewer_->FillList();
    if (cameraViewer_) {
      cameraViewer_->FillTree();
      cameraViewer_->FillRemoteDesktop();
    }
  }
}

void CMainFrame::LoadScreenGroups() { LoadMainScreenGroup(TheWindowManager()); }

void CMainFrame::LoadSignalNameSettings() {
  CCardManager& cards = TheCardManager();
  cards.LoadCaptionParam();
  ribbon_->SetControlText(IDC_CAP_FONT_NAME, wxString(cards.GetCaptionFontName()));
  const std::uint32_t colour = cards.GetCaptionColor();  // 0x00BBGGRR
  ribbon_->SetControlColour(ID_CAP_COLOR, wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

// --- screen-group views -----------------------------------------------------------------------------

void CMainFrame::OpenGroupView(int g) {
  if (g < 0 || g >= kViewSlots) return;
  CWindowManager& wall = TheWindowManager();
  const std::wstring title = GroupViewTitle(CurrentModalName(g), wall.GetGroupName(g));
  if (slots_[g].view) {
    SetViewTitle(g, title);
    ActivateSlot(g);
  } else if (makeView_) {
    GroupViewPage made = makeView_(notebook_, g);
    if (!made.page || !made.view) return;
    slots_[g] = made;
    openingView_ = true;
    notebook_->AddPage(made.page, wxString(title), true);
    openingView_ = false;
    made.view->SetScreenGroup(g);
    for (int kind : {0, 2, 3}) {
      if (DrawViewLink* draw = made.view->DrawView(kind)) draw->ShowWindowShapes();
    }
    if (DrawViewLink* main = made.view->DrawView(0)) main->SetMatrixMode(wall.GetMatrixMode(g) != 0);
    ActivateSlot(g);
  }
  if (modalViewer_) {
    // The modal viewer shows the group of the view in front.
    activeGroup_ = g;
    modalViewer_->Refresh(g);
  }
}

void CMainFrame::CloseGroupView(int g) {
  if (g < 0 || g >= kViewSlots || !slots_[g].page) return;
  const int index = notebook_->GetPageIndex(slots_[g].page);
  if (index != wxNOT_FOUND) notebook_->DeletePage(index);
  slots_[g] = {};
  activeMainView_ = nullptr;
  activeDrawView_ = nullptr;
  UpdateTitle();
}

// --- timers ---------------------------------------------------------------------------------------------

void CMainFrame::StartKeepAliveTimer() { StartTimer(kKeepAliveTimer); }

void CMainFrame::StartTimer(int id) {
  auto& timer = timers_[id];
  if (!timer) timer = std::make_unique<wxTimer>(this, id);
  const int period = id == kInputPollTimer ? kInputPollMs : id == kKeepAliveTimer ? kKeepAliveMs : kAutoSaveMs;
  timer->Start(period);
}

void CMainFrame::SetInputPoll(bool on) {
  if (on) {
    StartTimer(kInputPollTimer);
  } else {
    KillTimer(kInputPollTimer);
  }
}

void CMainFrame::SetLayoutChanged(int g) {
  if (g >= 0 && g < kViewSlots) layoutChanged_[g] = true;
}

void CMainFrame::KillTimer(int id) {
  auto timer = timers_.find(id);
  if (timer != timers_.end()) timer->second->Stop();
}

bool CMainFrame::IsTimerRunning(int id) const {
  auto timer = timers_.find(id);
  return timer != timers_.end() && timer->second->IsRunning();
}

void CMainFrame::OnTimer(wxTimerEvent& event) { timerTurns_.OnTick(event.GetId()); }

void CMainFrame::OnTimerTick(int id) {
  switch (id) {
    case kInputPollTimer: HandleActiveVideoChanges(); break;
    case kKeepAliveTimer: {
      const KeepAliveCounter::Outcome outcome = keepAlive_.OnResult(KeepAliveAnswered());
      // The round waits with the input poll: a recall sent to a controller that
      // does not answer would reach it late, when it comes back.
      if (outcome.stopInputPoll) KillTimer(kInputPollTimer);
      if (outcome.resumeInputPoll) StartTimer(kInputPollTimer);
      if (modalViewer_ && (outcome.stopInputPoll || outcome.resumeInputPoll))
        modalViewer_->HoldRound(outcome.stopInputPoll);
      if (outcome.disconnect) {
        OnDisconnect();
        // The session ended without the user asking: the status bar says why.
        ShowStatusText(LoadResString(503));
      }
      break;
    }
    case kAutoSaveTimer: AutoSaveLayout(); break;
    default: break;
  }
}

bool CMainFrame::LayoutChanged(int g) const { return g >= 0 && g < kViewSlots && layoutChanged_[g]; }
