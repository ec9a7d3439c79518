#include "LanseekPrompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {
LanseekPrompts wxPrompts;
LanseekPrompts* installed = nullptr;
}  // namespace

int LanseekPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                                long style) {
  return wxMessageBox(text, caption, style, parent);
}

wxString LanseekPrompts::ChooseFile(wxWindow* parent) {
  wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, "*",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

int LanseekPrompts::RunModal(wxDialog& dialog) { return dialog.ShowModal(); }

LanseekPrompts& LanseekPrompts::Current() { return installed ? *installed : wxPrompts; }

void LanseekPrompts::Install(LanseekPrompts* prompts) { installed = prompts; }
