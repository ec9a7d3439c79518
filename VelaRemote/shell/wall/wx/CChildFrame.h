// The page of one screen group in the main frame's view notebook: it holds the
// group's main view (CVelaRemoteView) over its whole area.
//
// The main frame asks QueryClose before it closes the page: closing is refused
// (string 169) while the main drawing view edits captions or background
// pictures. When the keyboard focus comes into the page, the page sends
// EVT_CHILD_FRAME_ACTIVATED (a command event that goes up to the frame) so that
// the frame brings its outlook bar and panes in line with the view.
#pragma once

#include <wx/event.h>
#include <wx/panel.h>

class CVelaRemoteView;

wxDECLARE_EVENT(EVT_CHILD_FRAME_ACTIVATED, wxCommandEvent);

class CChildFrame : public wxPanel {
 public:
  explicit CChildFrame(wxWindow* parent);

  CVelaRemoteView* GetView() const { return view_; }
  // False, after telling the user, while the main drawing view edits captions or background pictures.
  bool QueryClose();

 private:
  CVelaRemoteView* view_;
};
