#include "VelaDialog.h"

#include <wx/colour.h>
#include <wx/textctrl.h>

#include "DialogLayout.h"

VelaDialog::VelaDialog(wxWindow* parent, int resourceId, const wxString& title, long style)
    : wxDialog(parent, resourceId, InLanguage(title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | style) {
  // The close box clicks Cancel when there is one and otherwise ends with wxID_CANCEL, never with OK.
  SetEscapeId(wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, &VelaDialog::OnCharHook, this);
}

bool VelaDialog::Show(bool show) {
  if (show && !initialised_) {
    initialised_ = true;
    InitControls();
  }
  return wxDialog::Show(show);
}

void VelaDialog::Finish(int code) {
  SetReturnCode(code);
  if (IsModal()) {
    EndModal(code);
  } else {
    Hide();
  }
}

void VelaDialog::OnCharHook(wxKeyEvent& event) {
  // Esc in a dialog without a Cancel button ends it as Cancel would.
  if (event.GetKeyCode() == WXK_ESCAPE && FindWindow(wxID_CANCEL) == nullptr) {
    Finish(wxID_CANCEL);
    return;
  }
  event.Skip();
}

std::wstring ControlText(const wxWindow* control) {
  if (const auto* edit = dynamic_cast<const wxTextEntry*>(control)) return edit->GetValue().ToStdWstring();
  return control->GetLabel().ToStdWstring();
}

wxColour ColourFromColorRef(std::uint32_t colorRef) {
  return wxColour(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

std::uint32_t ColorRefFromColour(const wxColour& colour) {
  return static_cast<std::uint32_t>(colour.Red()) | (static_cast<std::uint32_t>(colour.Green()) << 8) |
         (static_cast<std::uint32_t>(colour.Blue()) << 16);
}
