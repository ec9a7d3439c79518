// The one top-level window of VelaRemote, created after the log-in: the
// ribbon (categories by the user's rights), the status bar with its text and
// progress bar, the outlook bar of the three viewers, the preview, output and
// properties panes, and the centre notebook in which each screen group's view
// opens. It owns the session from then on (the post-log-in load, keep-alive,
// input poll, auto-save, connect, disconnect, change user, shut-down,
// language restart), carries out the ribbon's commands, and handles the
// notices that views, panes, viewers and the wall model send it.
//
// The windows of the notebook, the outlook bar and the side panes are other
// parts' own; they reach the frame and the frame them through FrameLinks.h.
// Every command reaches the frame as a menu event of its identifier and runs
// from the frame's one command table (Commands()): the frame adds its own
// (panes, views, session, looks); the wall commands, which call the
// controller, and the commands that only open a dialog add theirs when they
// attach (AttachWallCommands), and take the notices 2, 1000, 1001 and 1003.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "CloseRequestWatch.h"
#include "CommandTable.h"
#include "FrameCommandIds.h"
#include "FrameLinks.h"
#include "IpEncFrameHooks.h"
#include "KeepAliveCounter.h"
#include "LoginRules.h"
#include "MainFrameNotify.h"
#include "OutlookPages.h"
#include "RibbonRules.h"
#include "TimerTurns.h"
#include "ViewerFrameHooks.h"

class COutlookBar;
class COutputWnd;
class FrameRibbon;
class MainFrameNotifyEvent;
class wxGauge;
class wxNotebook;

// A screen group's view as the centre notebook holds it: the page window and
// what the frame asks of it.
struct GroupViewPage {
  wxWindow* page = nullptr;
  GroupViewLink* view = nullptr;
};

class CMainFrame : public wxFrame, public IpEncFrameHooks, public ViewerFrameHooks {
 public:
  static constexpr int kViewSlots = 4;

  // Asks for a new log-in (the log-in dialog); nothing when it was cancelled.
  using LoginRunner = std::function<std::optional<LoginDialogResult>()>;
  // Makes the view of screen group g as a page whose parent is the notebook.
  using ViewFactory = std::function<GroupViewPage(wxWindow* notebook, int g)>;

  // `title` is the frame's own title ("VLRemote V1.2.3.4(admin)").
  CMainFrame(const wxString& title, LoginRunner runLogin, ViewFactory makeView);
  ~CMainFrame() override;

  // --- after the log-in of start-up --------------------------------------------------
  void LoadAfterLogin();
  void UpdateRibbonCategories(bool backgroundEdit, bool captionEdit);
  void StartKeepAliveTimer();

  // --- the session ------------------------------------------------------------------------
  void OnConnect();
  void OnDisconnect();
  void OnChangeUser();
  // 1 Chinese, 0 English.
  void OnLanguage(int language);
  void OpenGroupView(int g);
  void RefreshModals();
  void LoadSignalNameSettings();
  void LoadScreenGroups();
  // What timer 1, 2 or 4 does at a tick.
  void OnTimerTick(int id);
  bool IsTimerRunning(int id) const;
  const KeepAliveCounter& KeepAlive() const { return keepAlive_; }
  bool LayoutChanged(int g) const;
  bool AutoSaveOption() const { return autoSave_; }
  bool HasSubFrames() const { return subFrame_; }
  int ActiveScreenGroup() const { return activeGroup_; }

  // --- views ------------------------------------------------------------------------------
  GroupViewLink* GetActiveMainView();
  DrawViewLink* GetActiveDrawView();
  GroupViewLink* ViewInSlot(int g) const;
  wxWindow* PageInSlot(int g) const;
  wxAuiNotebook* Notebook() const { return notebook_; }

  // --- operations other parts call ----------------------------------------------------------
  void ShowOutlookBar(bool show);
  // The drag picture of a source, made by the source viewer; null when it has none.
  wxBitmap CreateSourceDragImage(SOURCE_ID id);
  void StopGroupPreview(int g) override;
  void StopPreview() override;
  void SetBusyFlag() override;
  void ClearBusyFlag() override;

  // --- what the viewers ask of the frame ------------------------------------------------------
  // A double click opens a window through the wall commands; without them it opens nothing.
  bool CanOpenWindowInActiveView() override;
  void NewWindowForSource(SOURCE_ID id) override;
  void NewWindowForCamera(const IP_CAM_PARA& camera) override;
  void SendMainFrameNotify(MainFrameNotice notice) override;

  // --- notices ------------------------------------------------------------------------------
  // The dispatcher: the action of each code; the payload goes with the notice.
  void OnAppNotify(MainFrameNotice& notice);

  // --- parts that attach ----------------------------------------------------------------
  // The page of outlook tab 1-3 and the slots of the two side panes, into
  // which their windows are put.
  wxWindow* OutlookPage(int tab) const;
  wxWindow* PreviewSlot() const { return previewSlot_; }
  wxWindow* PropertiesSlot() const { return propertiesSlot_; }
  void AttachSourceViewer(SourceViewerLink* viewer) { sourceViewer_ = viewer; }
  void AttachModalViewer(ModalViewerLink* viewer) { modalViewer_ = viewer; }
  void AttachCameraViewer(CameraViewerLink* viewer) { cameraViewer_ = viewer; }
  void AttachPreviewPane(PreviewPaneLink* pane) { previewPane_ = pane; }
  void AttachPropertiesPane(PropertiesPaneLink* pane) { propertiesPane_ = pane; }
  // The frame keeps the wall commands for its life; they add their commands to the table first.
  void AttachWallCommands(std::unique_ptr<WallCommandsLink> commands) { wallCommands_ = std::move(commands); }
  // Every command the frame runs, by its identifier.
  CommandTable& Commands() { return commands_; }

  // --- what the wall commands ask of the frame ------------------------------------------------
  // Timer 1, the active-input poll.
  void SetInputPoll(bool on);
  void SetLayoutChanged(int g);
  void SetActiveScreenGroup(int g) { activeGroup_ = g; }
  // Closes the view of group g and empties its slot.
  void CloseGroupView(int g);
  SourceViewerLink* SourceViewer() const { return sourceViewer_; }
  ModalViewerLink* ModalViewer() const { return modalViewer_; }
  CameraViewerLink* CameraViewer() const { return cameraViewer_; }

  // --- the frame's own parts ----------------------------------------------------------------
  FrameRibbon& Ribbon() const { return *ribbon_; }
  COutputWnd* OutputPane() const { return output_; }
  wxAuiManager& Panes() { return panes_; }
  COutlookBar* OutlookBar() const { return outlook_; }
  wxGauge* ProgressBar() const { return progress_; }
  bool IsPaneShown(const char* name);
  bool IsPropertiesPaneVisible();
  bool IsPreviewPaneVisible();
  void ShowPane(const char* name, bool show);
  void ShowPropertiesPane();
  void ShowPreviewPane();
  int QuickWindowRows() const;
  int QuickWindowColumns() const;
  // The record the ribbon's states are computed from, as it stands now.
  FrameStateRecord CurrentState();
  // Applies the states of every ribbon command now (the frame does so when idle).
  void UpdateCommandStates();
  void ApplyLook(int look);
  bool IsCreated() const { return created_; }

 private:
  void CreatePanes();
  void BindEvents();
  // The frame's own commands into its table.
  void AddOwnCommands();
  void OnNotifyEvent(MainFrameNotifyEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnClose(wxCloseEvent& event);
  // A close that cannot be carried out yet: kept, and no timer starts anything meanwhile.
  void KeepCloseRequest();
  // Whether the frame may go now: no call waits (what made it goes on when it
  // ends), and no menu, dialog or drag runs a loop of its own above the
  // program's (its caller goes on when it ends).
  bool MayCloseNow() const;
  // The controller stopped answering a call (true), or answered one again.
  void OnControllerStall(bool notAnswering);
  // The busy pointer over every drawing view of the wall, or their own pointers again.
  void ShowWaitOnWall(bool waiting);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnPageChanged(wxAuiNotebookEvent& event);
  void OnPageClose(wxAuiNotebookEvent& event);
  void OnSize(wxSizeEvent& event);
  void UpdateTitle();
  void StartTimer(int id);
  void KillTimer(int id);
  void HandleActiveVideoChanges();
  void RefreshBackgrounds();
  void LoadBackgroundSet();
  void AutoSaveLayout();
  void ShowStatusText(const std::wstring& text);
  // The output and side panes go at log-out and come back as they were at the next log-in.
  void HidePanesForLogout();
  void RestorePanesAfterLogin();
  void SetViewTitle(int g, const std::wstring& title);
  void ActivateSlot(int g);
  int SlotOfPage(const wxWindow* page) const;
  // Shuts down in order when the frame goes: disconnect, release the wall
  // model, and ask for the restart after a language change.
  void ShutDown();

  // The frame's own commands.
  void OnAutoSave();
  void OnShowLivePicture();
  void OnLeftScreen();
  void OnRightScreen();
  void OnRunInfo();
  void OnWindowAttribute();
  void OnImageAttribute();
  void OnLook(int look);
  void OnAbout();

  // Notices.
  void OnMainViewClosed(int g);
  void OnGroupActivated();
  void OnPreview(SOURCE_ID id);
  void OnSourcePickedUp(SOURCE_ID id);
  void ClearOtherSelections(int screen);

  LoginRunner runLogin_;
  ViewFactory makeView_;
  CommandTable commands_;
  wxString baseTitle_;

  wxAuiManager panes_;
  std::unique_ptr<FrameRibbon> ribbon_;
  wxGauge* progress_ = nullptr;
  COutlookBar* outlook_ = nullptr;
  std::array<wxWindow*, kOutlookBarPageCount> outlookPages_{};
  wxNotebook* sidePanes_ = nullptr;
  wxWindow* previewSlot_ = nullptr;
  wxWindow* propertiesSlot_ = nullptr;
  COutputWnd* output_ = nullptr;
  wxAuiNotebook* notebook_ = nullptr;

  SourceViewerLink* sourceViewer_ = nullptr;
  ModalViewerLink* modalViewer_ = nullptr;
  CameraViewerLink* cameraViewer_ = nullptr;
  PreviewPaneLink* previewPane_ = nullptr;
  PropertiesPaneLink* propertiesPane_ = nullptr;
  std::unique_ptr<WallCommandsLink> wallCommands_;

  // The view registry: each slot's view and its page.
  std::array<GroupViewPage, kViewSlots> slots_{};
  GroupViewLink* activeMainView_ = nullptr;
  DrawViewLink* activeDrawView_ = nullptr;
  int activeGroup_ = -1;
  bool openingView_ = false;

  std::map<int, std::unique_ptr<wxTimer>> timers_;
  // A tick that meets a call to the controller waits for its end; the
  // keep-alive finds out when a controller that did not answer is back.
  TimerTurns timerTurns_{[this](int id) { OnTimerTick(id); }, [this](int id) { return IsTimerRunning(id); },
                         frame_ids::kKeepAliveTimer};
  // A close asked for while a call waited, or a menu or a dialog held the
  // input: the frame closes once that has ended.
  bool closeRequested_ = false;
  // The window manager's close requests, also those the toolkit keeps from the frame.
  std::unique_ptr<CloseRequestWatch> closeWatch_;
  // What the status bar said before it told that the controller is not answering.
  wxString statusBeforeStall_;
  KeepAliveCounter keepAlive_;
  std::array<bool, kViewSlots> layoutChanged_{};
  bool autoSave_ = false;
  bool languageChanged_ = false;
  bool subFrame_ = false;
  bool created_ = false;
  bool shutDown_ = false;
  int look_ = 210;
  int office2007Style_ = 215;
  SOURCE_ID lastPreviewed_ = 0xFFFFFFFF;
  std::optional<FrameStateRecord> appliedState_;
  struct PaneLayout {
    bool output = false;
    bool side = false;
    int sidePage = 0;
  };
  std::optional<PaneLayout> panesAtLogout_;
};
