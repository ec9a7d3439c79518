// The save-modal dialog ("Save modal"): the name the current wall layout is
// saved under and the modal group that receives it, with the screen group's
// saved modals as thumbnails to pick a name from. "Add group" creates a group
// through the modal-group dialog. After OK the caller saves the modal.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "SaveModalLogic.h"
#include "VelaDialog.h"

class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CSaveModalDialog : public VelaDialog {
 public:
  enum {
    IDD = 340,
    IDC_NAME = 1043,
    IDC_GROUP = 1044,
    IDC_THUMBNAILS = 1045,
    IDC_ADD_GROUP = 1110,
  };

  // The modal-group dialog run modally on a new group's record: the record it
  // wrote after OK, nothing when it was closed otherwise.
  using GroupDialogRunner =
      std::function<std::optional<S_MODAL_GROUP>(wxWindow* parent, const S_MODAL_GROUP& group, int screenGroup)>;

  // `screenGroup` is 0-based.
  CSaveModalDialog(int screenGroup, wxWindow* parent);

  // After OK: the name without blanks and the group chosen (empty when none).
  const std::wstring& GetModalName() const { return logic_.GetModalName(); }
  const std::wstring& GetGroupName() const { return logic_.GetGroupName(); }

  // Replaces the modal-group dialog that "Add group" opens.
  void SetGroupDialogRunner(GroupDialogRunner runner) { runGroupDialog_ = std::move(runner); }

 private:
  void InitControls() override;
  void FieldsToControls();
  void OnThumbnailChosen(wxListEvent& event);
  void OnAddGroup(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  SaveModalLogic logic_;
  GroupDialogRunner runGroupDialog_;
  wxTextCtrl* name_;
  wxChoice* group_;
  wxListCtrl* thumbnails_;
};
