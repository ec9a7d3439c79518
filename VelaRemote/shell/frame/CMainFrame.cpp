// The frame's construction, its panes and ribbon, the routing of commands
// and updates, the view registry, and its end.
#include "CMainFrame.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "AppState.h"
#include "CCardManager.h"
#include "COutlookBar.h"
#include "COutputWnd.h"
#include "CWindowManager.h"
#include "CommandIds.h"
#include "ControllerCalls.h"
#include "FrameCommandIds.h"
#include "FramePlacement.h"
#include "FrameRibbon.h"
#include "GlobalHelpers.h"
#include "MainFrameNotifyEvent.h"
#include "ProgramRestart.h"
#include "QuickLayouts.h"
#include "RibbonLayoutReader.h"
#include "ShellServices.h"
#include "ToolkitInput.h"

using namespace frame_ids;

namespace {

constexpr char kOutlookPane[] = "outlook";
constexpr char kSidePane[] = "properties";
constexpr char kOutputPane[] = "output";
constexpr char kRibbonPane[] = "ribbon";

wxString Text(unsigned id) { return wxString(LoadResString(id)); }

}  // namespace

CMainFrame::CMainFrame(const wxString& title, LoginRunner runLogin, ViewFactory makeView)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1280, 800)),
      runLogin_(std::move(runLogin)),
      makeView_(std::move(makeView)),
      baseTitle_(title) {
  look_ = ValidLook(Shell().GetProfileInt(L"ApplicationLook", kDefaultLook));
  autoSave_ = Shell().GetProfileInt(L"AutoSave", 0) != 0;

  panes_.SetManagedWindow(this);
  ribbon_ = std::make_unique<FrameRibbon>(this, ProgramRibbonLayout(), resources::InterfaceLanguage());
  const wxSize ribbonSize = ribbon_->Bar()->GetBestSize();
  panes_.AddPane(ribbon_->Bar(), wxAuiPaneInfo()
                                     .Name(kRibbonPane)
                                     .Top()
                                     .Layer(10)
                                     .CaptionVisible(false)
                                     .PaneBorder(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .Gripper(false)
                                     .CloseButton(false)
                                     .BestSize(ribbonSize)
                                     .MinSize(-1, ribbonSize.y));

  wxStatusBar* status = CreateStatusBar(2);
  const int widths[] = {-1, 100};
  status->SetStatusWidths(2, widths);
  status->SetStatusText(Text(100), 0);
  progress_ = new wxGauge(status, kProgressBarId, 100, wxDefaultPosition, wxSize(90, 22));
  status->Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);

  CreatePanes();
  ApplyLook(look_);
  BindEvents();
  AddOwnCommands();

  UpdateRibbonCategories(false, false);
  created_ = true;
  UpdateTitle();
  ControllerCalls::Instance().SetStallObserver([this](bool notAnswering) { OnControllerStall(notAnswering); });
  closeWatch_ = std::make_unique<CloseRequestWatch>(*this);
}

CMainFrame::~CMainFrame() {
  ControllerCalls::Instance().SetStallObserver(nullptr);
  if (!shutDown_) ShutDown();
  for (auto& [id, timer] : timers_) timer->Stop();
  // The views tell the frame as they go; they go while the frame is whole.
  panes_.UnInit();
  DestroyChildren();
}

void CMainFrame::CreatePanes() {
  outlook_ = new COutlookBar(this, kOutlookBarId, kOutlookBarWidth);
  for (std::size_t tab = 0; tab < outlookPages_.size(); ++tab) {
    const OutlookBarPage& page = OutlookBarPages()[tab];
    outlookPages_[tab] = outlook_->AddPage(page.id, Text(page.name));
  }
  outlook_->SetSelection(0);
  panes_.AddPane(outlook_, wxAuiPaneInfo()
                               .Name(kOutlookPane)
                               .Caption(Text(252))
                               .Left()
                               .Layer(1)
                               .BestSize(kOutlookBarWidth, -1)
                               .MinSize(120, -1)
                               .CloseButton(false));

  // The preview pane is a tab of the properties pane, shown and active.
  const wxSize sideSize(200, 200);
  sidePanes_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, sideSize, wxNB_BOTTOM);
  // Its pages are made at its size: GTK sizes them only once shown, and the properties
  // grid laid out in a page of the default 20 x 20 hands GTK a scroll bar of negative size.
  propertiesSlot_ = new wxPanel(sidePanes_, kPropertiesPaneId, wxDefaultPosition, sideSize);
  propertiesSlot_->SetSizer(new wxBoxSizer(wxVERTICAL));
  previewSlot_ = new wxPanel(sidePanes_, kPreviewPaneId, wxDefaultPosition, sideSize);
  previewSlot_->SetSizer(new wxBoxSizer(wxVERTICAL));
  previewSlot_->SetBackgroundColour(*wxBLACK);
  sidePanes_->AddPage(propertiesSlot_, wxEmptyString);
  sidePanes_->AddPage(previewSlot_, wxEmptyString, true);
  sidePanes_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    panes_.GetPane(kSidePane).Caption(sidePanes_->GetPageText(event.GetSelection()));
    panes_.Update();
    event.Skip();
  });
  panes_.AddPane(sidePanes_, wxAuiPaneInfo().Name(kSidePane).Caption(Text(157)).Right().BestSize(200, 200));

  output_ = new COutputWnd(this, kOutputPaneId);
  // Never lower than its tabs and a list with both scroll bars: GTK refuses a notebook
  // smaller than that, at every layout.
  panes_.AddPane(output_, wxAuiPaneInfo()
                              .Name(kOutputPane)
                              .Caption(Text(159))
                              .Bottom()
                              .BestSize(100, 100)
                              .MinSize(FromDIP(wxSize(100, 120))));

  notebook_ = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                    wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
  notebook_->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CMainFrame::OnPageChanged, this);
  notebook_->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CMainFrame::OnPageClose, this);
  panes_.AddPane(notebook_, wxAuiPaneInfo().Name("views").CenterPane());
  panes_.Update();
}

void CMainFrame::BindEvents() {
  Bind(EVT_MAINFRAME_NOTIFY, &CMainFrame::OnNotifyEvent, this);
  Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
  // Every command, from the ribbon, a menu or a key, runs from the one table.
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    if (!commands_.Run(CommandOfWxId(event.GetId()))) event.Skip();
  });
}

void CMainFrame::ApplyLook(int look) {
  look_ = ValidLook(look);
  if (look_ >= ID_VIEW_APPLOOK_OFF_2007_BLUE && look_ <= ID_VIEW_APPLOOK_OFF_2007_AQUA) office2007Style_ = look_;
  const LookStyle style = LookStyleOf(look_, office2007Style_);
  ribbon_->ApplyLook(style);
  unsigned flags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE;
  flags |= style.smartDocking ? wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE : wxAUI_MGR_RECTANGLE_HINT;
  panes_.SetFlags(flags);
  panes_.Update();
  Refresh();
  Update();
}

// --- the ribbon's states -------------------------------------------------------------------

FrameStateRecord CMainFrame::CurrentState() {
  const AppState& app = TheAppState();
  CWindowManager& wall = TheWindowManager();
  FrameStateRecord s;
  s.connected = app.ConnectedFlag != 0;
  s.ftpDeviceMode = app.FTP_TRANSFER_FLAG != 0;
  s.rights = app.userRole;
  s.created = created_;
  s.autoSave = autoSave_;
  s.subFrame = subFrame_;
  s.look = look_;
  s.chinese = resources::InterfaceLanguage() == resources::Language::Chinese;
  s.captionLabelsShown = TheCardManager().IsCaptionShown();
  for (int g = 0; g < kViewSlots; ++g) {
    s.groupScreenEnabled[g] = wall.IsScreenEnabled(g, 0) != 0;
    s.groupViewOpen[g] = slots_[g].view != nullptr;
  }
  if (GroupViewLink* view = GetActiveMainView()) {
    const int g = view->ScreenGroup();
    s.hasMainView = true;
    s.groupCustomMode = wall.IsCustomMode(g);
    s.groupMatrixMode = wall.GetMatrixMode(g) != 0;
    s.groupShowsBackground = wall.GetShowBackground(g) != 0;
    s.groupHasLeftScreens = wall.IsScreenEnabled(g, 2) != 0;
    s.groupHasRightScreens = wall.IsScreenEnabled(g, 3) != 0;
    s.leftShown = view->LeftScreenShown();
    s.rightShown = view->RightScreenShown();
    DrawViewLink* main = view->DrawView(0);
    s.livePictureOn = main && main->IsLiveVideoOn();
    std::wstring address;
    s.encoderAddressKnown = TheCardManager().MakeEncoderRtspUrl(g, address);
  }
  if (DrawViewLink* draw = GetActiveDrawView()) {
    s.hasDrawView = true;
    s.drawViewKind = draw->ViewKind();
    s.drawViewMatrixMode = draw->MatrixMode();
    s.backgroundEdit = draw->IsBackgroundEdit();
    s.captionEdit = draw->IsCaptionEdit();
    s.captionSelected = !wall.GetSelectedCaptionName(draw->ScreenGroup()).empty();
  }
  if (wallCommands_) wallCommands_->AddState(s);
  return s;
}

void CMainFrame::UpdateCommandStates() {
  FrameStateRecord state = CurrentState();
  if (MatrixModeMustEnd(state)) {
    // A group in custom mode cannot stay in matrix mode.
    GroupViewLink* view = GetActiveMainView();
    TheWindowManager().SetMatrixMode(view->ScreenGroup(), true, 0);
    if (DrawViewLink* main = view->DrawView(0)) main->SetMatrixMode(false);
    state = CurrentState();
  }
  if (appliedState_ && *appliedState_ == state) return;
  for (int id : ribbon_->Commands()) ribbon_->ApplyState(id, CommandStateOf(id, state));
  appliedState_ = state;
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  // A close request GTK kept from the frame: a menu or a dialog held the input.
  if (closeWatch_ && closeWatch_->TakeRequest()) KeepCloseRequest();
  if (closeRequested_) {
    if (MayCloseNow()) {
      closeRequested_ = false;
      Close();
      event.Skip();
      return;
    }
    // Ended as the operator would end it: a menu cancelled, a dialog by its close box.
    DismissWhatHoldsInput();
  }
  // A call has ended since: the ticks it held.
  if (!ControllerCalls::Instance().Waiting()) timerTurns_.TakeHeldTurns();
  UpdateCommandStates();
  // A view's title changes with the layout it shows; the main window's follows.
  UpdateTitle();
  event.Skip();
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
  const std::vector<int>& commands = ribbon_->Commands();
  const int id = CommandOfWxId(event.GetId());
  if (std::find(commands.begin(), commands.end(), id) == commands.end()) {
    event.Skip();
    return;
  }
  const CommandState state = CommandStateOf(id, CurrentState());
  event.Enable(state.enabled);
  if (event.IsCheckable()) event.Check(state.checked);
}

void CMainFrame::UpdateRibbonCategories(bool backgroundEdit, bool captionEdit) {
  const AppState& app = TheAppState();
  const RibbonCategories categories =
      ShownCategories(app.ConnectedFlag != 0, app.userRole, backgroundEdit, captionEdit);
  ribbon_->ApplyCategories(categories);
  ShowOutlookBar(categories.outlookShown);
}

// --- panes ---------------------------------------------------------------------------------

void CMainFrame::ShowOutlookBar(bool show) {
  if (IsPaneShown(kOutlookPane) != show) ShowPane(kOutlookPane, show);
  // The captions follow the interface language.
  sidePanes_->SetPageText(0, Text(kPropertiesPaneName));
  sidePanes_->SetPageText(1, Text(157));
  for (std::size_t tab = 0; tab < outlookPages_.size(); ++tab)
    outlook_->SetPageText(tab, Text(OutlookBarPages()[tab].name));
  panes_.GetPane(kSidePane).Caption(sidePanes_->GetPageText(sidePanes_->GetSelection()));
  panes_.Update();
}

bool CMainFrame::IsPaneShown(const char* name) { return panes_.GetPane(name).IsShown(); }

void CMainFrame::HidePanesForLogout() {
  panesAtLogout_ = PaneLayout{IsPaneShown(kOutputPane), IsPaneShown(kSidePane), sidePanes_->GetSelection()};
  ShowPane(kOutputPane, false);
  ShowPane(kSidePane, false);
}

void CMainFrame::RestorePanesAfterLogin() {
  if (!panesAtLogout_) return;
  if (panesAtLogout_->sidePage != wxNOT_FOUND) sidePanes_->SetSelection(panesAtLogout_->sidePage);
  panes_.GetPane(kOutputPane).Show(panesAtLogout_->output);
  panes_.GetPane(kSidePane).Show(panesAtLogout_->side);
  panes_.Update();
  panesAtLogout_.reset();
}

void CMainFrame::ShowPane(const char* name, bool show) {
  panes_.GetPane(name).Show(show);
  panes_.Update();
}

bool CMainFrame::IsPropertiesPaneVisible() {
  return IsPaneShown(kSidePane) && sidePanes_->GetCurrentPage() == propertiesSlot_;
}

bool CMainFrame::IsPreviewPaneVisible() {
  return IsPaneShown(kSidePane) && sidePanes_->GetCurrentPage() == previewSlot_;
}

void CMainFrame::ShowPropertiesPane() {
  ShowPane(kSidePane, true);
  sidePanes_->SetSelection(0);
}

void CMainFrame::ShowPreviewPane() {
  ShowPane(kSidePane, true);
  sidePanes_->SetSelection(1);
}

wxWindow* CMainFrame::OutlookPage(int tab) const { return tab >= 1 && tab <= 3 ? outlookPages_[tab - 1] : nullptr; }

void CMainFrame::OnSize(wxSizeEvent& event) {
  wxRect field;
  if (GetStatusBar()->GetFieldRect(1, field)) {
    progress_->SetSize(field.x + 4, field.y + (field.height - 22) / 2, 90, std::min(22, field.height));
  }
  event.Skip();
}

void CMainFrame::ShowStatusText(const std::wstring& text) { SetStatusText(wxString(text), 0); }

int CMainFrame::QuickWindowRows() const {
  return ClampQuickCount(std::to_wstring(ribbon_->SpinValue(ID_QUICK_MODAL_ROW)), 20);
}

int CMainFrame::QuickWindowColumns() const {
  return ClampQuickCount(std::to_wstring(ribbon_->SpinValue(ID_QUICK_MODAL_COL)), 30);
}

// --- the view registry -----------------------------------------------------------------------

GroupViewLink* CMainFrame::ViewInSlot(int g) const { return g >= 0 && g < kViewSlots ? slots_[g].view : nullptr; }

wxWindow* CMainFrame::PageInSlot(int g) const { return g >= 0 && g < kViewSlots ? slots_[g].page : nullptr; }

int CMainFrame::SlotOfPage(const wxWindow* page) const {
  for (int g = 0; g < kViewSlots; ++g) {
    if (page && slots_[g].page == page) return g;
  }
  return -1;
}

GroupViewLink* CMainFrame::GetActiveMainView() {
  const int slot = SlotOfPage(notebook_->GetCurrentPage());
  if (slot >= 0) activeMainView_ = slots_[slot].view;
  return activeMainView_;
}

DrawViewLink* CMainFrame::GetActiveDrawView() {
  if (GroupViewLink* view = GetActiveMainView()) activeDrawView_ = view->CurrentDrawView();
  return activeDrawView_;
}

void CMainFrame::SetViewTitle(int g, const std::wstring& title) {
  const int index = notebook_->GetPageIndex(slots_[g].page);
  if (index != wxNOT_FOUND) notebook_->SetPageText(index, wxString(title));
  UpdateTitle();
}

void CMainFrame::ActivateSlot(int g) {
  const int index = notebook_->GetPageIndex(slots_[g].page);
  if (index != wxNOT_FOUND) notebook_->SetSelection(index);
  UpdateTitle();
}

void CMainFrame::UpdateTitle() {
  // The active view's title comes first, the frame's own after it.
  const int selection = notebook_->GetSelection();
  const wxString title = selection == wxNOT_FOUND ? baseTitle_ : notebook_->GetPageText(selection) + " - " + baseTitle_;
  if (title != GetTitle()) SetTitle(title);
}

void CMainFrame::OnPageChanged(wxAuiNotebookEvent& event) {
  UpdateTitle();
  // A view being opened is set up by the opening itself.
  if (TheAppState().ConnectedFlag && !openingView_) {
    // The ribbon's categories and the outlook bar follow the edit mode of the
    // view now in front, and the modal viewer its screen group.
    DrawViewLink* draw = GetActiveDrawView();
    UpdateRibbonCategories(draw && draw->IsBackgroundEdit(), draw && draw->IsCaptionEdit());
    OnGroupActivated();
  }
  event.Skip();
}

void CMainFrame::OnPageClose(wxAuiNotebookEvent& event) {
  // Not while a call waits: what made it may still draw on the view when it ends.
  if (ControllerCalls::Instance().Waiting()) {
    event.Veto();
    return;
  }
  const int g = SlotOfPage(notebook_->GetPage(event.GetSelection()));
  DrawViewLink* main = g >= 0 && slots_[g].view ? slots_[g].view->DrawView(0) : nullptr;
  if (main && (main->IsBackgroundEdit() || main->IsCaptionEdit())) {
    Shell().ShowMessageBox(LoadResString(169), MessageIcon::Error);
    event.Veto();
    return;
  }
  event.Skip();
}

// --- the end -------------------------------------------------------------------------------------

void CMainFrame::OnClose(wxCloseEvent& event) {
  // This request reached the frame.
  if (closeWatch_) closeWatch_->TakeRequest();
  // Asked while the program waits for the controller, or while a menu, a
  // dialog or a drag runs its own loop: the frame closes as soon as that has
  // ended (OnIdle), and no timer starts a call meanwhile. The request is
  // kept, not posted again: a loop that a window opened during the call runs
  // would take a posted one at once, and again.
  if (event.CanVeto() && !shutDown_ && !MayCloseNow()) {
    event.Veto();
    KeepCloseRequest();
    return;
  }
  closeRequested_ = false;
  ShutDown();
  event.Skip();  // the frame is destroyed
}

void CMainFrame::KeepCloseRequest() {
  if (closeRequested_) return;
  closeRequested_ = true;
  timerTurns_.Stop();
  for (int id : {kInputPollTimer, kKeepAliveTimer, kAutoSaveTimer}) KillTimer(id);
  if (modalViewer_) modalViewer_->HoldRound(true);
}

bool CMainFrame::MayCloseNow() const {
  if (ControllerCalls::Instance().Waiting() || ToolkitHoldsInput()) return false;
  const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  const wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
  return !loop || (!loop->IsYielding() && (!main || loop == main));
}

void CMainFrame::OnControllerStall(bool notAnswering) {
  // The status bar says so, and the wall, which takes no command meanwhile, shows the busy pointer.
  wxStatusBar* status = GetStatusBar();
  const wxString stalled = Text(620);
  if (notAnswering) {
    if (status->GetStatusText(0) != stalled) statusBeforeStall_ = status->GetStatusText(0);
    status->SetStatusText(stalled, 0);
  } else if (status->GetStatusText(0) == stalled) {
    // Unless something newer took the place meanwhile (the keep-alive's word of a lost session).
    status->SetStatusText(statusBeforeStall_, 0);
  }
  ShowWaitOnWall(notAnswering && TheAppState().ConnectedFlag);
}

void CMainFrame::ShowWaitOnWall(bool waiting) {
  for (const GroupViewPage& slot : slots_) {
    if (!slot.view) continue;
    for (int kind : {0, 2, 3}) {
      if (DrawViewLink* draw = slot.view->DrawView(kind)) draw->ShowWaitForController(waiting);
    }
  }
}

void CMainFrame::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  const wxRect rect = GetRect();
  StoreFramePlacement({rect.x, rect.y, rect.width, rect.height, IsMaximized()});
  OnDisconnect();
  TheWindowManager().ReleaseAll();
  if (languageChanged_) RequestRestart();
}
