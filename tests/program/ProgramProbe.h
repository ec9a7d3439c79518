// What the end-to-end tests compile into their build of VelaRemote: a probe
// that tells the test where the program's windows and controls are and what
// they show, so that the test can point, click and type at them with the X
// server's own input. It connects to the Unix socket named by
// VELA_PROBE_SOCKET and answers each line "dump" with one line of JSON: every
// top-level window with its controls (class, id, label, name, screen
// rectangle, shown, enabled, and the text or items a control holds: the
// entries of lists and trees, the windows a drawing of the wall shows), and
// the modal dialogs open now, message boxes with their texts.
#pragma once

#include <wx/modalhook.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class ProgramProbe : public wxTimer, private wxModalDialogHook {
 public:
  // Nothing happens without VELA_PROBE_SOCKET.
  ProgramProbe();
  ~ProgramProbe() override;

 private:
  void Notify() override;
  std::string Answer(const std::string& request) const;
  // Every modal dialog, a message box's text with it; shown as usual.
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

  int socket_ = -1;
  std::string pending_;
  struct Modal {
    wxDialog* dialog;
    std::string title;
    std::string message;
  };
  std::vector<Modal> modals_;
};
