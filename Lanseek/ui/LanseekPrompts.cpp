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
  // GTK presents a message box's owner as the box shows. With no window manager
  // to keep a modal dialog above its owner, a box owned by the main window
  // raises it over the dialog that holds the input, and the program looks
  // frozen: the box belongs to that dialog instead.
  wxDialog* modal = InnermostModalDialog();
  return wxMessageBox(text, caption, style, modal != nullptr ? modal : parent);
}

wxString LanseekPrompts::ChooseFile(wxWindow* parent) {
  wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, "*",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

int LanseekPrompts::RunModal(wxDialog& dialog) { return dialog.ShowModal(); }

LanseekPrompts& LanseekPrompts::Current() { return installed ? *installed : wxPrompts; }

void LanseekPrompts::Install(LanseekPrompts* prompts) { installed = prompts; }
