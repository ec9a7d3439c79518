#include "LanseekPrompts.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {
LanseekPrompts wxPrompts;
LanseekPrompts* installed = nullptr;

// The dialog that holds the input now: the modal one opened last.
wxDialog* InnermostModalDialog() {
  wxDialog* innermost = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog != nullptr && dialog->IsModal()) innermost = dialog;
  }
  return innermost;
}
}  // namespace

int LanseekPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                                long style) {
  const int answer = wxMessageBox(text, caption, style, parent);
  // GTK raises a message box's owner as the box closes. With no window manager
  // to keep a modal dialog above its owner, an owner raised over the dialog
  // that holds the input hides it, and the program looks frozen.
  if (wxDialog* modal = InnermostModalDialog(); modal != nullptr && modal != parent) modal->Raise();
  return answer;
}

wxString LanseekPrompts::ChooseFile(wxWindow* parent) {
  wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, "*",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

int LanseekPrompts::RunModal(wxDialog& dialog) { return dialog.ShowModal(); }

LanseekPrompts& LanseekPrompts::Current() { return installed ? *installed : wxPrompts; }

void LanseekPrompts::Install(LanseekPrompts* prompts) { installed = prompts; }
