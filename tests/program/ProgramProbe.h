// What the end-to-end tests compile into their build of VelaRemote: a probe
// that tells the test where the program's windows and controls are and what
// they show, so that the test can point, click and type at them with the X
// server's own input, and what of that input the windows have been given. It
// connects to the Unix socket named by VELA_PROBE_SOCKET and answers each
// line with one line of JSON. A line may begin with a number, which the
// answer repeats as "seq", so that a late answer is never taken for the next.
//   "dump": the program's monotonic clock in milliseconds ("clockMs"), and
//     every top-level window with its controls (class, id, label, name,
//     screen rectangle, shown, enabled, and the text or items a control
//     holds: the entries of lists and trees, the windows a drawing of the wall
//     shows (where on the screen and, "real", where on the wall), a property grid's rows as "label=value", the texts of
//     a notebook's tabs), whether a call to the controller is out and whether the program takes the controller as
//     not answering ("controller"), and the modal dialogs open now (class, title and screen rectangle), message boxes
//     with their texts, and the menus open now ("menus"), each with its items: label, command number, whether enabled,
//     whether it opens a sub-menu, and where it lies on the screen.
//   "input [x y]": the input delivered so far (InputCounter.h's counts, the
//     last motion as "lastMotion" [x, y]), the message boxes open
//     ("messageBoxes"), whether a window of GTK's own holds the input
//     ("toolkitHolds") and, with a point, whether a window
//     of the program there is told of the pointer ("watched"). Answered once
//     the program has handled what it had queued, so the step's effects are in;
//     while a call to the controller waits, at once.
//   "ping": an empty answer, at once: how soon it comes tells whether the
//     program's thread is free (it comes while the program waits for the
//     controller, too).
#pragma once

#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class wxMenu;

// What the program under test writes before the text of a failed wx check.
inline constexpr char kWxAssertionMark[] = "wx assertion failed:";

#include "../support/InputCounter.h"

class ProgramProbe : public wxTimer, private wxModalDialogHook {
 public:
  // Nothing happens without VELA_PROBE_SOCKET.
  ProgramProbe();
  ~ProgramProbe() override;

 private:
  void Notify() override;
  std::string Answer(const std::string& request) const;
  void Send(const std::string& reply);
  // Every modal dialog, a message box's text with it; shown as usual.
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

  // The menus open now, in the order they opened (a sub-menu after its menu).
  class OpenMenus : public wxEventFilter {
   public:
    int FilterEvent(wxEvent& event) override;
    std::vector<wxMenu*> menus;
  };

  int socket_ = -1;
  vela_test::InputCounter input_;
  OpenMenus openMenus_;
  std::string pending_;
  struct Modal {
    wxDialog* dialog;
    std::string title;
    std::string message;
  };
  std::vector<Modal> modals_;
};
