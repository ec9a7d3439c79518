// The About box: the program and its version, and the controller's version
// while connected.
#pragma once

#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
 public:
  enum { IDD = 100 };
  explicit CAboutDlg(wxWindow* parent);
};
