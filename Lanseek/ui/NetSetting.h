// The set dialog for one device: its network and stream parameters, filled
// from the device's list row. "Change" checks the values and hands them to the
// main dialog, which sends them; the dialog stays open and may be closed
// before the device answers.
#pragma once

#include <wx/dialog.h>

#include "lanseek/NetSettingValues.h"

class CLanseekDemoDlg;
class IpAddressCtrl;
class wxTextCtrl;

class NetSetting : public wxDialog {
 public:
  enum { IDD = 129, IDC_CHANGE = 1, IDC_CLOSE = 2 };

  NetSetting(CLanseekDemoDlg* owner, const lanseek::NetSettingValues& values, wxUIntPtr rowId);

  // What the controls hold now, or the reason they cannot be sent (already
  // told to the user). Exposed for tests.
  bool ReadValues(lanseek::NetSettingValues* values);

 private:
  void BuildControls();
  void ShowValues();
  void ApplyDecoderLayout();
  void OnOK(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);

  // The number in edit `id` into `*value`, which holds the one shown: a number
  // left as shown is taken as it is, one typed must lie in low..high, or the
  // user is told and the answer is false.
  bool ReadNumber(int id, int low, int high, int* value);
  wxTextCtrl* Edit(int id) const;
  IpAddressCtrl* Address(int id) const;

  CLanseekDemoDlg* owner_;
  lanseek::NetSettingValues values_;
  wxUIntPtr rowId_;
};
