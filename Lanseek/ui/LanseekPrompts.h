// The few things Lanseek's dialogs ask of the user outside their own windows:
// message boxes, the file-open dialog and running a dialog modally. The program
// uses the wx ones; GUI tests install a stand-in that answers for the user.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class LanseekPrompts {
 public:
  virtual ~LanseekPrompts() = default;

  // wxMessageBox semantics: `style` holds the buttons and the icon; the result
  // is wxOK, wxCANCEL, wxYES or wxNO.
  virtual int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style);
  // The chosen file's path, empty when the user cancelled.
  virtual wxString ChooseFile(wxWindow* parent);
  virtual int RunModal(wxDialog& dialog);

  static LanseekPrompts& Current();
  // Installs `prompts` (not owned) for every later call; nullptr restores the wx ones.
  static void Install(LanseekPrompts* prompts);
};
