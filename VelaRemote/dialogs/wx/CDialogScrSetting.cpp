/*
 * Holds the page of screen group 0 in a notebook and leaves the work of OK to the logic, which
 * collects the page's settings through a callback. The page is made in InitControls, not in the
 * constructor.
 */
#include "CDialogScrSetting.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "CDialogScrGroupSetting.h"
#include "DialogLayout.h"
#include "GlobalHelpers.h"

namespace {

constexpr unsigned kScreenGroupText = 101;

}  // namespace

CDialogScrSetting::CDialogScrSetting(wxWindow* parent) : VelaDialog(parent, IDD, "Screen set") {
  DialogLayout layout(this);
  tabs_ = new wxNotebook(this, IDC_TABS, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
  layout.Wide(tabs_, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  Bind(wxEVT_BUTTON, &CDialogScrSetting::OnOK, this, wxID_OK);
}

void CDialogScrSetting::InitControls() {
  constexpr int group = 0;
  // The page takes the group's settings from the controller as it is made.
  page_ = new CDialogScrGroupSetting(group, tabs_);
  if (ScrSettingLogic::UserMayOpenGroup(group)) {
    tabs_->AddPage(page_, wxString(LoadResString(kScreenGroupText)) + wxString::Format("%d", group + 1));
  } else {
    // The page exists even when the user may not open it, so OK can still collect from it; as it
    // is no tab, it has to be hidden.
    page_->Hide();
  }
  // The constructor fitted the dialog around empty tabs, so its size is worked out again now that
  // the page is there.
  GetSizer()->SetSizeHints(this);
  CentreOnScreen();
}

void CDialogScrSetting::OnOK(wxCommandEvent&) {
  const bool done = logic_.Ok(
      [this](S_SCREEN_PARA& record, int& changed) { return page_ ? page_->CollectSettings(record, changed) : 0; });
  if (done) Finish(wxID_OK);
}
