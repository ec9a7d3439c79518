// The main window of VelaRemote, created only after a successful log-in and
// titled with the program, its version and the logged-in user.
#pragma once

#include <wx/frame.h>

class CMainFrame : public wxFrame {
 public:
  explicit CMainFrame(const wxString& title) : wxFrame(nullptr, wxID_ANY, title) {}
};
