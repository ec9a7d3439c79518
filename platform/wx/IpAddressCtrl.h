// An IPv4 address box of four number fields, standing in for the Windows
// IP-address control (Lanseek's set dialog and VelaRemote's log-in dialog use
// it). Its text is "%d.%d.%d.%d", or empty while every field is blank; a field
// left blank among filled ones leaves a gap that no address check accepts.
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <array>

class IpAddressCtrl : public wxPanel {
 public:
  IpAddressCtrl(wxWindow* parent, wxWindowID id);

  void SetAddressText(const wxString& text);
  wxString GetAddressText() const;
  // The field that holds part `index` (0..3), for tests that type into it.
  wxTextCtrl* Field(int index) const { return fields_[index]; }

 private:
  void OnFieldKillFocus(wxFocusEvent& event);

  std::array<wxTextCtrl*, 4> fields_{};
};
