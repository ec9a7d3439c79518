/*
 * Fills a panel with one main view, reports focus arriving in it to the windows above, and refuses
 * to close during an edit.
 */
#include "CChildFrame.h"

#include <wx/sizer.h>

#include "CHDrawView.h"
#include "CVelaRemoteView.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"

wxDEFINE_EVENT(EVT_CHILD_FRAME_ACTIVATED, wxCommandEvent);

CChildFrame::CChildFrame(wxWindow* parent) : wxPanel(parent, wxID_ANY), view_(new CVelaRemoteView(this)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view_, 1, wxEXPAND);
  SetSizer(sizer);
  Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
    // Skip lets the panel's own focus handling run too.
    event.Skip();
    wxCommandEvent activated(EVT_CHILD_FRAME_ACTIVATED, GetId());
    activated.SetEventObject(this);
    ProcessWindowEvent(activated);
    // The handlers have already run by now, so what they invalidated here is painted at once.
    Update();
  });
}

bool CChildFrame::QueryClose() {
  CHDrawView* main = view_->GetMainDrawView();
  if (main && (main->IsEditingCaptions() || main->IsEditingBackgrounds())) {
    Shell().ShowMessageBox(LoadResString(169), MessageIcon::Error);
    return false;
  }
  return true;
}
