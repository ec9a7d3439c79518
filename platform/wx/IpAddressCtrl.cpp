/*
 * Shows an address as four digit-only boxes with dots between them and joins the boxes into one
 * text again. Setting splits the text at its dots, and losing the focus clamps a box to 255.
 * Reading clamps once more, since a box that still has the focus may hold 999.
 */
#include "IpAddressCtrl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/valtext.h>

IpAddressCtrl::IpAddressCtrl(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxTextValidator digits(wxFILTER_DIGITS);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) row->Add(new wxStaticText(this, wxID_ANY, "."), 0, wxALIGN_CENTER_VERTICAL);
    fields_[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(FromDIP(48), -1), wxTE_CENTRE, digits);
    fields_[i]->SetMaxLength(3);
    fields_[i]->Bind(wxEVT_KILL_FOCUS, &IpAddressCtrl::OnFieldKillFocus, this);
    row->Add(fields_[i], 0, wxALIGN_CENTER_VERTICAL);
  }
  SetSizerAndFit(row);
}

void IpAddressCtrl::SetAddressText(const wxString& text) {
  // Empty parts are kept, so "10..0.1" still counts four and blanks one box; "10.0.1" counts three
  // and blanks all of them.
  wxArrayString parts = wxStringTokenize(text, ".", wxTOKEN_RET_EMPTY_ALL);
  for (int i = 0; i < 4; ++i) {
    long value = 0;
    bool usable = parts.size() == 4 && parts[i].ToLong(&value) && value >= 0 && value <= 255;
    // ChangeValue sends no text event. Printing the parsed number drops leading zeros: "010"
    // becomes "10".
    fields_[i]->ChangeValue(usable ? wxString::Format("%ld", value) : wxString());
  }
}

wxString IpAddressCtrl::GetAddressText() const {
  bool allBlank = true;
  for (wxTextCtrl* field : fields_) allBlank = allBlank && field->GetValue().empty();
  if (allBlank) return wxString();
  wxString text;
  for (int i = 0; i < 4; ++i) {
    long value = 0;
    if (i > 0) text += ".";
    // A number beyond 255 is taken as 255, as a typed number is clamped into its range.
    if (fields_[i]->GetValue().ToLong(&value)) text += wxString::Format("%ld", std::min(value, 255L));
  }
  return text;
}

void IpAddressCtrl::OnFieldKillFocus(wxFocusEvent& event) {
  auto* field = static_cast<wxTextCtrl*>(event.GetEventObject());
  long value = 0;
  if (field->GetValue().ToLong(&value) && value > 255) field->ChangeValue("255");
  // Without Skip the text control's own focus handling would not run.
  event.Skip();
}
