#include "OpenModalDialogs.h"

#include <algorithm>

wxWindow* OpenModalDialogs::Innermost() const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if (*it && (*it)->IsShown()) return it->get();
  }
  return nullptr;
}

int OpenModalDialogs::Enter(wxDialog* dialog) {
  std::erase_if(open_, [](const wxWeakRef<wxDialog>& entry) { return !entry; });
  open_.emplace_back(dialog);
  return wxID_NONE;  // shown as usual
}

void OpenModalDialogs::Exit(wxDialog* dialog) {
  // Dialogs end innermost first; the search keeps the list right if one did not.
  auto found = std::find_if(open_.rbegin(), open_.rend(),
                            [dialog](const wxWeakRef<wxDialog>& entry) { return entry.get() == dialog; });
  if (found != open_.rend()) open_.erase(std::next(found).base());
}
