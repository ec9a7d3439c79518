// The screen settings dialog ("Screen set"): a page per screen group in tabs
// at the bottom (the model has one group; a user without the right on it
// sees no tab). OK tests the outputs the page left in the window manager,
// sends the page's changed settings and makes them the window manager's
// group; Cancel sends nothing. The main frame reads GetGroupValue after OK.
#pragma once

#include "ScrSettingLogic.h"
#include "VelaDialog.h"

class CDialogScrGroupSetting;
class wxNotebook;

class CDialogScrSetting : public VelaDialog {
 public:
  enum {
    IDD = 318,
    IDC_TABS = 1000,
  };

  explicit CDialogScrSetting(wxWindow* parent);

  // After OK: 1 when changed settings of screen group `g` were sent.
  int GetGroupValue(int g) const { return logic_.GetGroupValue(g); }

  // The page of screen group 0, made when the dialog is first shown.
  CDialogScrGroupSetting* GetPage() const { return page_; }
  wxNotebook* GetTabs() const { return tabs_; }

 private:
  void InitControls() override;
  void OnOK(wxCommandEvent& event);

  ScrSettingLogic logic_;
  wxNotebook* tabs_;
  CDialogScrGroupSetting* page_ = nullptr;
};
