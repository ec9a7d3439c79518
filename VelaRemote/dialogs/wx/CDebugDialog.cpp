/*
 * Puts a window around DebugConsoleLogic, which runs the commands and keeps the earlier lines. A
 * command goes from the box through RunCommand to the logic, and the coloured runs it returns are
 * appended to the read-only output. Up and Down are taken from the command box's key events and
 * answered by the logic's history. The controls are placed by hand in LayOut, which does nothing
 * until the dialog is first shown and then follows each resize.
 */
#include "CDebugDialog.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

#include "DialogLayout.h"

namespace {

// The dialog's size in dialog units.
constexpr int kWidthUnits = 562;
constexpr int kHeightUnits = 281;
constexpr int kFontPoints = 10;

void Place(wxWindow* control, const ConsolePlace& place) {
  control->SetSize(place.left, place.top, place.width, place.height);
}

}  // namespace

CDebugDialog::CDebugDialog(wxWindow* parent) : VelaDialog(parent, IDD, "Debugger", wxRESIZE_BORDER) {
  output_ = new wxTextCtrl(this, IDC_OUTPUT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxVSCROLL);
  label_ = new wxStaticText(this, IDC_COMMAND_LABEL, InLanguage("Command:"));
  // wxTE_PROCESS_ENTER makes the box raise wxEVT_TEXT_ENTER on Return; without it the handler
  // bound below would not be called.
  command_ = new wxTextCtrl(this, IDC_COMMAND, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  run_ = new wxButton(this, IDC_RUN, InLanguage("Run(&S)"));
  clear_ = new wxButton(this, IDC_CLEAR, InLanguage("Clear"));
  run_->SetDefault();
  SetClientSize(ConvertDialogToPixels(wxSize(kWidthUnits, kHeightUnits)));
  CentreOnScreen();

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(); }, IDC_RUN);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { output_->Clear(); }, IDC_CLEAR);
  command_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { RunCommand(); });
  command_->Bind(wxEVT_KEY_DOWN, &CDebugDialog::OnCommandKey, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    LayOut();
    event.Skip();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    // Only the first showing lays out the controls; after that the size handler keeps them in
    // place.
    if (event.IsShown() && !shown_) {
      shown_ = true;
      LayOut();
    }
    event.Skip();
  });
  // Whenever the console comes to the front, typing goes to the command box.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    if (event.GetActive()) command_->SetFocus();
    event.Skip();
  });
}

void CDebugDialog::LayOut() {
  if (!shown_) return;
  const wxSize client = GetClientSize();
  const std::optional<ConsoleLayout> layout = LayOutConsole(client.x, client.y);
  // When no layout is returned for this client size, the controls stay where they were.
  if (!layout) return;
  Place(label_, layout->label);
  Place(command_, layout->command);
  Place(run_, layout->run);
  Place(clear_, layout->clear);
  Place(output_, layout->output);
}

void CDebugDialog::RunCommand() {
  std::wstring line = ControlText(command_);
  const std::vector<ConsoleRun> runs = logic_.Run(line);
  // With nothing to print, both the output and the typed line are left alone.
  if (runs.empty()) return;
  AppendRuns(runs);
  command_->ChangeValue(line);
  // ChangeValue does not leave the caret at the end, so it is moved there for further typing.
  command_->SetInsertionPointEnd();
}

void CDebugDialog::AppendRuns(const std::vector<ConsoleRun>& runs) {
  for (const ConsoleRun& run : runs) {
    const wxFont font(wxFontInfo(kFontPoints).Family(wxFONTFAMILY_TELETYPE).Bold(run.bold));
    // The default style affects only text appended after it is set, so it must come before
    // AppendText for every run.
    output_->SetDefaultStyle(wxTextAttr(ColourFromColorRef(run.colour), wxNullColour, font));
    output_->AppendText(wxString(run.text));
  }
  // Posted, so the last line shows once the text has been laid out.
  CallAfter(&CDebugDialog::ScrollToEnd);
}

void CDebugDialog::ScrollToEnd() { output_->ShowPosition(output_->GetLastPosition()); }

void CDebugDialog::OnCommandKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key != WXK_UP && key != WXK_DOWN) {
    // Skipping hands the key on to the text control; without it ordinary typing would have no
    // effect.
    event.Skip();
    return;
  }
  const std::optional<std::wstring> recalled = key == WXK_UP ? logic_.Up() : logic_.Down();
  // With no line to recall, the box keeps its text and handles the key itself.
  if (!recalled) {
    event.Skip();
    return;
  }
  command_->ChangeValue(wxString(*recalled));
  if (key == WXK_DOWN) {
    // Down leaves all but the last character selected, ready to be typed over;
    // the box scrolls to the caret at the selection's end.
    command_->SetSelection(0, std::max<long>(command_->GetLastPosition() - 1, 0));
  }
}
