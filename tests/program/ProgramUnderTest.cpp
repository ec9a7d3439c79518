// VelaRemote as users run it, with the probe of the end-to-end tests
// (ProgramProbe.h) started before anything else, so that it answers from the
// log-in dialog on. A failed wx check is written to the program's output
// (kWxAssertionMark), where the road finds it and fails, instead of opening a
// dialog that nobody closes.
#include <wx/debug.h>

#include <cstdio>
#include <memory>

#include "CVelaRemoteApp.h"
#include "ProgramProbe.h"

class ProgramUnderTest : public CVelaRemoteApp {
 public:
  ProgramUnderTest() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
      std::fprintf(stderr, "%s %s in %s (%s:%d): %s\n", kWxAssertionMark, condition.utf8_str().data(),
                   function.utf8_str().data(), file.utf8_str().data(), line, message.utf8_str().data());
      std::fflush(stderr);
    });
  }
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
