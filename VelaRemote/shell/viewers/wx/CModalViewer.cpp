/*
 * Keeps the controls of a panel in step with ModalViewerLogic, which holds the items, their checks
 * and the round. The tool bar commands first copy the list's check boxes into the logic, let the
 * logic act, and then show its state again. Checks in the tree need no such copy, as a click there
 * changes the logic directly and the tree is repainted from it. The logic starts and stops the
 * round through StartTimer and StopTimer, and the ticks come back to it through roundTurns_, which
 * can hold one until the window is idle.
 */
#include "CModalViewer.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/valtext.h>

#include "CDialogModalGroupManager.h"
#include "CommandIds.h"
#include "GlobalHelpers.h"
#include "ListItemClicks.h"
#include "ModalThumbnail.h"
#include "ModalThumbnails.h"
#include "ViewerLabels.h"
#include "ViewerToolBar.h"

namespace {

// Painted as the background of the tree's pictures and then masked out, so no picture may use this
// pure red itself.
const wxColour kModalTreeMask(255, 0, 0);

// The tree's pictures: a modal group (0) and a modal (1).
std::unique_ptr<wxImageList> MakeModalTreeImages() {
  auto images = std::make_unique<wxImageList>(16, 16, true, 2);
  for (const wxColour& colour : {wxColour(230, 180, 60), wxColour(70, 120, 200)}) {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kModalTreeMask));
    dc.Clear();
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.SetBrush(wxBrush(colour));
    // Covers x 1 to 14 and y 3 to 12 of the 16 by 16 picture; the rest stays in the mask colour
    // and becomes transparent.
    dc.DrawRectangle(1, 3, 14, 10);
    // The bitmap has to leave the DC before a mask is made from it and it is added to the list.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, kModalTreeMask));
    images->Add(bitmap);
  }
  return images;
}

// The tree's check boxes as state pictures: 0 clear, 1 checked.
std::unique_ptr<wxImageList> MakeCheckImages() {
  auto images = std::make_unique<wxImageList>(16, 16, true, 2);
  // The order fixes the state numbers: the clear box is added first and gets 0, which
  // ShowTreeChecks relies on.
  for (bool checked : {false, true}) {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(90, 90, 90)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 2, 12, 12);
    if (checked) {
      dc.SetPen(wxPen(wxColour(20, 20, 20), 2));
      dc.DrawLine(4, 8, 7, 11);
      dc.DrawLine(7, 11, 12, 4);
    }
    dc.SelectObject(wxNullBitmap);
    images->Add(bitmap);
  }
  return images;
}

wxToolBar* MakeToolBar(wxWindow* parent) {
  return new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS);
}

}  // namespace

// The members are built in the order of the header, so logic_ receives this object as its
// RoundTimers before roundTimer_ exists; the logic's constructor must therefore not start a timer.
// mirror_ needs tree_ and comes after it.
CModalViewer::CModalViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id)
    : wxPanel(parent, id),
      logic_(frame, *this),
      toolBar_(MakeToolBar(this)),
      roundBar_(MakeToolBar(this)),
      modeBar_(MakeToolBar(this)),
      // One column of thumbnails with their names: the toolkit's list draws
      // check boxes in this view only.
      list_(new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SIMPLE)),
      tree_(new wxTreeCtrl(this, IDC_TREE, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_SIMPLE)),
      thumbnails_(std::make_unique<wxImageList>(kThumbnailWidth, kThumbnailHeight, false, 1)),
      treeImages_(MakeModalTreeImages()),
      checkImages_(MakeCheckImages()),
      mirror_(*tree_),
      roundTimer_(this, ModalViewerLogic::kFirstRoundTimer),
      // A recall's tick that meets a call waits for its end; it is skipped
      // while the controller does not answer, as the recall would reach the
      // wall long after its turn.
      roundTurns_(
          [this](int id) {
            // The controls are touched only when the logic reports that the tick changed
            // something; the names stay, so the list is not reloaded.
            if (logic_.OnTimer(id)) Sync(false);
          },
          [this](int) { return roundTimer_.IsRunning(); }),
      runGroupDialog_([this](const S_MODAL_GROUP& group, int g, bool edit) -> std::optional<S_MODAL_GROUP> {
        // Cancel gives nullopt, which tells the logic that there is no record to take; OK gives
        // the edited record.
        CDialogModalGroupManager dialog(group, g, edit ? 1 : 0, this);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetRecord();
      }) {
  // A report list shows its items only in columns, so one has to exist before rows are added.
  list_->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 320);
  list_->EnableCheckBoxes();
  // SetImageList leaves ownership with the caller, so the lists live in members of this class for
  // as long as the controls do.
  list_->SetImageList(thumbnails_.get(), wxIMAGE_LIST_NORMAL);
  list_->SetImageList(thumbnails_.get(), wxIMAGE_LIST_SMALL);
  tree_->SetImageList(treeImages_.get());
  tree_->SetStateImageList(checkImages_.get());

  AddViewerTools(*toolBar_, ModalViewerTools(), 0);
  // The round time: a numbers-only box with a spin, 5 to 1000 seconds.
  // Window ids stay below 32767, so the box takes one of its own in place of the command's.
  roundTime_ =
      new wxTextCtrl(roundBar_, wxID_ANY, "10", wxDefaultPosition, wxSize(60, -1), 0, wxTextValidator(wxFILTER_DIGITS));
  roundSpin_ = new wxSpinButton(roundBar_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  roundSpin_->SetRange(ModalViewerLogic::kMinRoundSeconds, ModalViewerLogic::kMaxRoundSeconds);
  // Agrees with the "10" the box starts with, so the first step of the spin goes on from the
  // number shown.
  roundSpin_->SetValue(10);
  // The box and the spin must exist by now, as this callback puts them into the bar.
  AddViewerTools(*roundBar_, ModalViewerTools(), 1, [this](const wxString& label) {
    roundBar_->AddControl(roundTime_, label);
    roundBar_->AddControl(roundSpin_);
  });
  AddViewerTools(*modeBar_, ModalViewerTools(), 2);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(toolBar_, 0, wxEXPAND);
  sizer->Add(roundBar_, 0, wxEXPAND);
  sizer->Add(modeBar_, 0, wxEXPAND);
  sizer->Add(list_, 1, wxEXPAND | wxALL, 1);
  sizer->Add(tree_, 1, wxEXPAND | wxALL, 1);
  SetSizer(sizer);

  // ChangeValue sets the text without sending a text event, unlike SetValue.
  roundSpin_->Bind(wxEVT_SPIN,
                   [this](wxSpinEvent& event) { roundTime_->ChangeValue(std::to_wstring(event.GetPosition())); });
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        TakeChecks();
        logic_.RefreshCurrent();
        Sync(true);
      },
      WxIdOfCommand(ID_REFRESH));
  Bind(
      wxEVT_TOOL,
      [this](wxCommandEvent&) {
        TakeChecks();
        logic_.ToggleSelectAll();
        Sync(false);
      },
      WxIdOfCommand(ID_SELECT_ALL));
  // Deleting changes the rows themselves, so the list's names are synced too; Select all above
  // changes only checks and passes false.
  Bind(
      wxEVT_TOOL,
      [this](wxCommandEvent&) {
        TakeChecks();
        logic_.DeleteChecked();
        Sync(true);
      },
      WxIdOfCommand(ID_DELETE));
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { OnRound(); }, WxIdOfCommand(ID_ROUND));
  // The checks are taken before the switch because ShowMode ends in a Sync, which writes the
  // logic's checks over those of the list.
  for (int mode : {ID_TREE_MODE, ID_LIST_MODE}) {
    Bind(
        wxEVT_TOOL,
        [this, mode](wxCommandEvent&) {
          TakeChecks();
          logic_.SetTreeMode(mode == ID_TREE_MODE);
          ShowMode();
        },
        WxIdOfCommand(mode));
    Bind(
        wxEVT_UPDATE_UI,
        [this, mode](wxUpdateUIEvent& event) { event.Check(logic_.IsTreeMode() == (mode == ID_TREE_MODE)); },
        WxIdOfCommand(mode));
  }
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(logic_.SelectAllState()); },
      WxIdOfCommand(ID_SELECT_ALL));
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(ModalViewerLogic::HasModalManageRight()); },
      WxIdOfCommand(ID_DELETE));
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(logic_.IsRoundRunning()); },
      WxIdOfCommand(ID_ROUND));
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(logic_.CanEditRoundTime()); },
      roundTime_->GetId());
  Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { roundTurns_.OnTick(event.GetId()); });
  // A turn held back during a call is taken here, once the event loop is idle again. Skip lets the
  // default idle handling run as well.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    roundTurns_.TakeHeldTurns();
    event.Skip();
  });

  // A click recalls, also on the modal already selected; the keys only move the selection.
  BindItemClick(*list_, [this](long item) { logic_.OnListClick(static_cast<std::size_t>(item)); });
  // CheckItem raises these events as well as the operator's click, hence the test of
  // showingChecks_.
  for (const auto& checked : {wxEVT_LIST_ITEM_CHECKED, wxEVT_LIST_ITEM_UNCHECKED}) {
    list_->Bind(checked, [this](wxListEvent&) {
      if (!showingChecks_) TakeChecks();
    });
  }
  tree_->Bind(wxEVT_LEFT_DOWN, &CModalViewer::OnTreeClick, this);
  tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CModalViewer::OnTreeRightClick, this);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        logic_.EditGroup(menuItem_, runGroupDialog_);
        // Forced, so that an edited group is shown even if the tree's version did not change. The
        // rebuilt items carry no state picture, so the checks have to be set again afterwards.
        mirror_.Sync(logic_.Tree(), true);
        ShowTreeChecks();
      },
      WxIdOfCommand(ID_EDIT_GROUP));
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        logic_.AddGroup(runGroupDialog_);
        Sync(false);
      },
      WxIdOfCommand(ID_ADD_GROUP));
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        logic_.DeleteGroup(menuItem_);
        Sync(true);
      },
      WxIdOfCommand(ID_DELETE_GROUP));
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { list_->SetFocus(); });
  ShowMode();
}

// The base class would destroy the child windows only after this class's members are gone, so it
// is done here while those still exist. The timer stops first, so no further tick is due during
// the teardown.
CModalViewer::~CModalViewer() {
  roundTimer_.Stop();
  // The controls go before the image lists they show.
  DestroyChildren();
}

// Only the one round timer exists here; a request for another id is ignored. Starting a timer that
// is already running restarts it with the new interval.
void CModalViewer::StartTimer(int id, int milliseconds) {
  if (id == ModalViewerLogic::kFirstRoundTimer) roundTimer_.Start(milliseconds);
}

void CModalViewer::StopTimer(int id) {
  if (id == ModalViewerLogic::kFirstRoundTimer) roundTimer_.Stop();
}

void CModalViewer::Refresh(int g) {
  logic_.Refresh(g);
  roundTime_->ChangeValue(logic_.RoundTimeText());
  Sync(true);
}

void CModalViewer::StopAllRounds() {
  logic_.StopAllRounds();
  roundBar_->ToggleTool(WxIdOfCommand(ID_ROUND), false);
}

void CModalViewer::ShowMode() {
  // The sizer gives no space to a hidden window, so after Layout the shown control fills what the
  // tool bars leave.
  tree_->Show(logic_.IsTreeMode());
  list_->Show(!logic_.IsTreeMode());
  Layout();
  Sync(false);
}

// Copies the logic's state to both controls, the hidden one included. showingChecks_ must stay set
// throughout: with two checked entries and two clear rows, checking row 0 would otherwise run
// TakeChecks, which would read the still clear row 1 and lose the second check.
void CModalViewer::Sync(bool listNamesChanged) {
  showingChecks_ = true;
  mirror_.Sync(logic_.Tree());
  ShowTreeChecks();
  const auto& entries = logic_.List();
  // Reloading the thumbnails is skipped while the names stand; a differing number of rows forces
  // it whatever the caller passed.
  if (listNamesChanged || list_->GetItemCount() != static_cast<int>(entries.size())) {
    if (logic_.CurrentGroup() >= 0) LoadThumbnails(TheModalManager(), logic_.CurrentGroup(), *list_, *thumbnails_);
    // The manager's names and the logic's agree but for items the page took out since.
    for (long i = list_->GetItemCount(); i-- > 0;) {
      const bool kept = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.name == list_->GetItemText(i).ToStdWstring();
      });
      if (!kept) list_->DeleteItem(i);
    }
  }
  for (long i = 0; i < list_->GetItemCount() && i < static_cast<long>(entries.size()); ++i) {
    list_->CheckItem(i, entries[i].checked);
    // Sets the focus mark alone and leaves the selection where it is.
    if (entries[i].hot) list_->SetItemState(i, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  }
  showingChecks_ = false;
}

// Pairs rows and entries by index, so it has to run before the logic adds or removes entries;
// afterwards row i could belong to another entry.
void CModalViewer::TakeChecks() {
  auto& entries = logic_.List();
  for (long i = 0; i < list_->GetItemCount() && i < static_cast<long>(entries.size()); ++i) {
    entries[i].checked = list_->IsItemChecked(i);
  }
}

void CModalViewer::ShowTreeChecks() {
  logic_.Tree().ForEach([this](ViewerItem& item) {
    const wxTreeItemId id = mirror_.IdOf(&item);
    // Items that have no counterpart in the tree control are passed over.
    if (id.IsOk()) tree_->SetItemState(id, item.checked ? 1 : 0);
  });
}

void CModalViewer::OnTreeClick(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId id = tree_->HitTest(event.GetPosition(), flags);
  ViewerItem* item = mirror_.ItemOf(id);
  if (item && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
    // The event is not skipped in this branch, so the control does not handle the click itself and
    // the item is selected by hand.
    tree_->SelectItem(id);
    logic_.OnTreeCheckClick(*item);
    ShowTreeChecks();
    return;
  }
  event.Skip();
  if (item && (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON))) {
    // After the tree has selected the item.
    CallAfter([this, id] {
      // The item is looked up anew from its id, as a pointer captured at the time of the click
      // could outlive its item if the tree is rebuilt in between.
      if (logic_.OnTreeLabelClick(mirror_.ItemOf(id))) mirror_.ToggleBranch(id);
    });
  }
}

void CModalViewer::OnTreeRightClick(wxTreeEvent& event) {
  ViewerItem* item = mirror_.ItemOf(event.GetItem());
  if (!item) return;
  tree_->SelectItem(event.GetItem());
  if (!ModalViewerLogic::HasGroupMenu(item)) return;
  // The handlers of Edit and Delete read this, so it is set before the menu opens. It is cleared
  // afterwards, as a deleted or rebuilt item must not be reached through it later.
  menuItem_ = item;
  wxMenu popup;
  popup.Append(WxIdOfCommand(ID_EDIT_GROUP), ViewerLabel(ViewerText::kEdit));
  popup.Append(WxIdOfCommand(ID_ADD_GROUP), ViewerLabel(ViewerText::kAddGroup));
  popup.Append(WxIdOfCommand(ID_DELETE_GROUP), ViewerLabel(ViewerText::kDelete));
  PopupMenu(&popup);
  menuItem_ = nullptr;
}

void CModalViewer::OnRound() {
  TakeChecks();
  logic_.ToggleRound(roundTime_->GetValue().ToStdWstring());
  // Shows the time as the logic holds it, which may differ from the text typed; an empty box is
  // left empty.
  if (!roundTime_->IsEmpty()) roundTime_->ChangeValue(logic_.RoundTimeText());
  // The click has already flipped the button, so it is set to what the logic really does.
  roundBar_->ToggleTool(WxIdOfCommand(ID_ROUND), logic_.IsRoundRunning());
}
