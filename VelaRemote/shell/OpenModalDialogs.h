// The modal dialogs open now, innermost last. A message box belongs to the
// innermost one: the toolkit presents a message box's owner as the box
// shows, and without a window manager an owner taken from the focus or the
// active window (the main frame, when the pointer rests on it) is raised over
// the modal dialog that still holds the input, which the operator then
// cannot reach.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <vector>

class OpenModalDialogs : private wxModalDialogHook {
 public:
  OpenModalDialogs() { Register(); }

  // The modal dialog shown last and not yet ended; null when none is open.
  wxWindow* Innermost() const;

 private:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

  // Weak: a dialog another hook kept from showing is never ended, and is
  // forgotten when it is destroyed.
  std::vector<wxWeakRef<wxDialog>> open_;
};
