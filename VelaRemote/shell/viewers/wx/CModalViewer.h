// The "Group management" page of the outlook bar: three tool bars (Select
// all and Delete; the round-time box and Round; Tree and List), and the modal tree and the
// thumbnail list of ModalViewerLogic, one of them shown, both with check
// boxes. The round runs on this window's timer 5. Group commands open the
// modal-group dialog, modally, unless a test gives a runner of its own.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <map>
#include <memory>

#include "ModalViewerLogic.h"
#include "TimerTurns.h"
#include "TreeMirror.h"

class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxSpinButton;
class wxTextCtrl;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;

class CModalViewer : public wxPanel, private RoundTimers {
 public:
  enum {
    IDC_LIST = 1046,
    IDC_TREE = 1047,
    ID_TREE_MODE = 238,
    ID_LIST_MODE = 239,
    ID_REFRESH = 32834,
    ID_SELECT_ALL = 32835,
    ID_DELETE = 32836,
    ID_ROUND_TIME = 32837,
    ID_ROUND = 32838,
    ID_EDIT_GROUP = 32908,
    ID_ADD_GROUP = 32914,
    ID_DELETE_GROUP = 32916,
  };

  CModalViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id = wxID_ANY);
  ~CModalViewer() override;

  void Refresh(int g);
  void StopAllRounds();
  void HoldRound(bool hold) { logic_.HoldRound(hold); }
  void SetGroupDialogRunner(ModalViewerLogic::GroupDialogRunner runner) { runGroupDialog_ = std::move(runner); }

  ModalViewerLogic& Logic() { return logic_; }
  wxTreeCtrl* Tree() const { return tree_; }
  wxListCtrl* List() const { return list_; }
  wxTextCtrl* RoundTimeBox() const { return roundTime_; }
  wxToolBar* ToolBar() const { return toolBar_; }
  // The round-time box and Round; Tree and List.
  wxToolBar* RoundBar() const { return roundBar_; }
  wxToolBar* ModeBar() const { return modeBar_; }
  const TreeMirror& Mirror() const { return mirror_; }
  // The round's timer, for tests that fire it.
  wxTimer& RoundTimer() { return roundTimer_; }

 private:
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override;

  void ShowMode();
  // Shows the logic's items: the tree when its items changed, the list's names, checks and hot item.
  void Sync(bool listNamesChanged);
  // The check boxes of the window into the logic.
  void TakeChecks();
  void ShowTreeChecks();
  void OnTreeClick(wxMouseEvent& event);
  void OnTreeRightClick(wxTreeEvent& event);
  void OnRound();

  ModalViewerLogic logic_;
  wxToolBar* toolBar_;
  wxToolBar* roundBar_;
  wxToolBar* modeBar_;
  wxTextCtrl* roundTime_;
  wxSpinButton* roundSpin_;
  wxListCtrl* list_;
  wxTreeCtrl* tree_;
  std::unique_ptr<wxImageList> thumbnails_;
  std::unique_ptr<wxImageList> treeImages_;
  std::unique_ptr<wxImageList> checkImages_;
  TreeMirror mirror_;
  wxTimer roundTimer_;
  TimerTurns roundTurns_;
  ModalViewerLogic::GroupDialogRunner runGroupDialog_;
  // The tree item whose group menu is open.
  ViewerItem* menuItem_ = nullptr;
  // While the list shows the logic's items and checks: the list tells of each
  // check it is given or loses, which is no operator's click.
  bool showingChecks_ = false;
};
