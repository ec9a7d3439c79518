// The debug console ("Debugger"): the one modeless dialog. The main frame
// makes it once, shows it on every use of its debug-console command and
// destroys it with itself; Esc only hides it, so its output and the lines
// typed stay. A command typed in the box runs on Return or "Run(&S)"; Up and
// Down in the box recall earlier lines.
#pragma once

#include <vector>

#include "DebugConsoleLogic.h"
#include "VelaDialog.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CDebugDialog : public VelaDialog {
 public:
  enum {
    IDD = 502,
    IDC_OUTPUT = 504,
    IDC_COMMAND = 505,
    IDC_RUN = 506,
    IDC_CLEAR = 1079,
    IDC_COMMAND_LABEL = 1080,
  };

  explicit CDebugDialog(wxWindow* parent);

  const DebugConsoleLogic& Logic() const { return logic_; }

 private:
  void InitControls() override {}
  void RunCommand();
  void AppendRuns(const std::vector<ConsoleRun>& runs);
  void ScrollToEnd();
  void LayOut();
  void OnCommandKey(wxKeyEvent& event);

  DebugConsoleLogic logic_;
  wxTextCtrl* output_;
  wxStaticText* label_;
  wxTextCtrl* command_;
  wxButton* run_;
  wxButton* clear_;
  // Set once the dialog has been shown: sizes before that are the frame's own.
  bool shown_ = false;
};
