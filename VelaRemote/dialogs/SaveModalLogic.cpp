/*
 * Keeps a list of group names and a chosen index for saving a modal, and validates the name on OK.
 * Init must run first to fill the list; ThumbnailChosen and GroupAdded then move the choice. Apply
 * turns the index into the group name that the caller reads afterwards.
 */
#include "SaveModalLogic.h"

#include "CModalManager.h"
#include "DataFileName.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kNameInvalidText = 213;
constexpr unsigned kReplaceModalText = 507;

}  // namespace

SaveModalLogic::SaveModalLogic(int screenGroup) : screenGroup_(screenGroup) {}

bool SaveModalLogic::Init() {
  // Cleared before the connection check, so a failed Init leaves no old groups on offer.
  groups_.clear();
  groupIndex = -1;
  if (!RequireConnection()) return false;
  for (const S_MODAL_GROUP& group : TheModalManager().GetGroups(screenGroup_)) {
    groups_.push_back(FieldText(group.GroupName));
  }
  ChooseGroup(Shell().GetProfileString(L"LastModalGroup", L""));
  if (groupIndex < 0 && !groups_.empty()) groupIndex = 0;
  return true;
}

void SaveModalLogic::ChooseGroup(const std::wstring& prefix) {
  const int found = FindEntryStartingWith(groups_, prefix);
  // Without a match the present choice stays, which lets Init fall back to the first group.
  if (found >= 0) groupIndex = found;
}

void SaveModalLogic::ThumbnailChosen(const std::wstring& name) {
  modalName = name;
  S_MODAL_GROUP group;
  if (TheModalManager().FindGroupOfModal(screenGroup_, name, group)) ChooseGroup(FieldText(group.GroupName));
}

void SaveModalLogic::GroupAdded(const S_MODAL_GROUP& group) {
  groups_.push_back(FieldText(group.GroupName));
  groupIndex = static_cast<int>(groups_.size()) - 1;
  TheModalManager().NewGroup(screenGroup_, group);
}

bool SaveModalLogic::Apply() {
  // The stripped name stays in the field even when a later check refuses it.
  modalName = RemoveBlanks(modalName);
  if (modalName.empty()) {
    Shell().ShowMessageBox(LoadResString(kNameEmptyText), MessageIcon::Error);
    return false;
  }
  // The name becomes the modal's files here and on the controller.
  if (!IsValidFileName(modalName) || !DataFileName::Checked(modalName)) {
    Shell().ShowMessageBox(LoadResString(kNameInvalidText), MessageIcon::Error);
    return false;
  }
  if (!CheckFieldFits<512>(modalName, L"Modal name")) return false;
  // Asked last, so the user confirms a replacement only for a name that is otherwise acceptable.
  if (TheModalManager().HasModal(screenGroup_, modalName) &&
      !Shell().AskYesNo(LoadResString(kReplaceModalText), MessageIcon::Question)) {
    return false;
  }
  // An index outside the list gives an empty group name instead of a bad access.
  groupName_ = groupIndex >= 0 && groupIndex < static_cast<int>(groups_.size()) ? groups_[groupIndex] : L"";
  return true;
}
