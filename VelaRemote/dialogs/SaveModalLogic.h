// What the save-modal dialog does without its window: the modal groups it
// offers (the last group used chosen), the group a chosen thumbnail's modal
// belongs to, a group added through the modal-group dialog, and the checks of
// OK on the name the current layout is saved under. The caller saves the
// modal; the dialog only creates a group the user added.
#pragma once

#include <string>
#include <vector>

#include "VelaDll.h"

class SaveModalLogic {
 public:
  // `screenGroup` is 0-based.
  explicit SaveModalLogic(int screenGroup);

  // The modal groups of the screen group in the manager's order, the one
  // named by the setting "LastModalGroup" (its first entry beginning with it)
  // or else the first chosen. Without a connection the user is told to log in
  // again, nothing is offered and the answer is false.
  bool Init();

  // A thumbnail was chosen: its modal's name is taken, and the group that
  // lists the modal, if one does, is chosen.
  void ThumbnailChosen(const std::wstring& modalName);

  // The modal-group dialog ended with OK on `group`: it is offered and chosen,
  // and created in the modal manager and on the controller.
  void GroupAdded(const S_MODAL_GROUP& group);

  // OK: the name without its blanks must not be empty, must be a file name and
  // fit the library's name buffer; a modal of that name is replaced only when
  // the user says Yes. False (the dialog stays) otherwise.
  bool Apply();

  const std::vector<std::wstring>& Groups() const { return groups_; }
  int ScreenGroup() const { return screenGroup_; }
  // After OK: the group chosen, empty when none is offered.
  const std::wstring& GetGroupName() const { return groupName_; }
  const std::wstring& GetModalName() const { return modalName; }

  std::wstring modalName;
  int groupIndex = -1;  // the group chosen among Groups(), -1 none

 private:
  void ChooseGroup(const std::wstring& prefix);

  int screenGroup_;
  std::vector<std::wstring> groups_;
  std::wstring groupName_;
};
