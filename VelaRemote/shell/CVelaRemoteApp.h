// The application object of VelaRemote: refuses a second instance, prepares
// the data folder, the settings and the interface language, logs in (the
// stored log-in or the log-in dialog) and only then opens the main window and
// starts its session. When the main window asked for it (a language change),
// the program starts again in place once its event loop has ended.
#pragma once

#include <wx/app.h>
#include <wx/defs.h>  // before snglinst.h, which tests a setting of it
#include <wx/snglinst.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoginRules.h"
#include "VelaDll.h"

class WxShellServices;

class CVelaRemoteApp : public wxApp {
 public:
  CVelaRemoteApp();
  ~CVelaRemoteApp() override;
  bool OnInit() override;
  int OnExit() override;

  // Display names indexed by SCREEN_KIND: main, display back, left, right, none, cloud.
  const std::vector<std::wstring>& ScreenKindNames() const { return screenKindNames_; }
  // This PC's dotted address; empty when it has none.
  const std::wstring& LocalAddress() const { return localAddress_; }

 private:
  static std::optional<LoginDialogResult> RunLoginDialog();

  std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
  std::unique_ptr<WxShellServices> services_;
  std::vector<std::wstring> screenKindNames_;
  std::wstring localAddress_;
  std::vector<std::string> arguments_;
};

wxDECLARE_APP(CVelaRemoteApp);
