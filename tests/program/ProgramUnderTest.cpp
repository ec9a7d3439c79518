// VelaRemote as users run it, with the probe of the end-to-end tests
// (ProgramProbe.h) started before anything else, so that it answers from the
// log-in dialog on.
#include <memory>

#include "CVelaRemoteApp.h"
#include "ProgramProbe.h"

class ProgramUnderTest : public CVelaRemoteApp {
 public:
  bool OnInit() override {
    probe_ = std::make_unique<ProgramProbe>();
    return CVelaRemoteApp::OnInit();
  }
  int OnExit() override {
    probe_.reset();
    return CVelaRemoteApp::OnExit();
  }

 private:
  std::unique_ptr<ProgramProbe> probe_;
};

// wxIMPLEMENT_APP spelled out: the program's code reaches its application
// through wxGetApp() as a CVelaRemoteApp, which this one is.
wxIMPLEMENT_WX_THEME_SUPPORT wxIMPLEMENT_WXWIN_MAIN CVelaRemoteApp& wxGetApp() {
  return *static_cast<CVelaRemoteApp*>(wxApp::GetInstance());
}
wxAppConsole* wxCreateApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "VelaRemote under test");
  return new ProgramUnderTest;
}
wxAppInitializer wxTheAppInitializer(static_cast<wxAppInitializerFunction>(wxCreateApp));
