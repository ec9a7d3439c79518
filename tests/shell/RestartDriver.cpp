// A test driver of the language restart: VelaRemote's own application object,
// run as a program, with a hook that records message boxes instead of waiting
// on them. Each time the process comes up it appends one line to the file
// named by VELA_DRIVER_REPORT:
//   life pid=<pid> started=<0|1> category=<active ribbon category, "_" for blanks> marker=<0|1>
//   frame=<x>,<y>,<width>,<height> messages=<n>[ | <text>]...
// In its first life it leaves descriptor 50 open (without close-on-exec),
// moves and sizes its main window as a window manager would for the user
// (kFirstFrame), and chooses 简体中文 from the ribbon; in its second it closes
// its main window. A wx check it fails adds a line of its own to the report,
// which the test then finds beside the two lives.
#include <fcntl.h>
#include <unistd.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CVelaRemoteApp.h"
#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "FrameRibbon.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kMarkerDescriptor = 50;
const wxRect kFirstFrame(30, 40, 900, 640);

class MessageRecorder : public wxModalDialogHook {
 public:
  std::vector<std::string> messages;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      messages.push_back(box->GetMessage().utf8_string());
      return wxID_OK;
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

std::string ReportPath() {
  const char* path = std::getenv("VELA_DRIVER_REPORT");
  return path ? path : "";
}

// How many lives the report has seen before this one.
int EarlierLives() {
  std::ifstream report(ReportPath());
  int lives = 0;
  for (std::string line; std::getline(report, line);) lives += line.rfind("life ", 0) == 0;
  return lives;
}

class RestartDriverApp : public CVelaRemoteApp {
 public:
  RestartDriverApp() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
      std::ofstream(ReportPath(), std::ios::app)
          << "wx assertion failed: " << condition.utf8_string() << " in " << function.utf8_string() << " ("
          << file.utf8_string() << ":" << line << "): " << message.utf8_string() << "\n";
    });
  }
  bool OnInit() override {
    recorder_.Register();
    firstLife_ = EarlierLives() == 0;
    const bool started = CVelaRemoteApp::OnInit();
    if (!started) {
      Report(false, "", wxRect());
      return false;
    }
    CallAfter([this] { Drive(); });
    return true;
  }

 private:
  void Drive() {
    auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow());
    if (!frame) return;
    const std::wstring category = frame->Ribbon().CategoryLabel(frame->Ribbon().ActiveCategory());
    std::string label = platform::WideToUtf8(category);
    std::replace(label.begin(), label.end(), ' ', '_');
    if (firstLife_) {
      frame->SetSize(kFirstFrame);
      wxYield();
    }
    Report(true, label, frame->GetRect());
    if (firstLife_) {
      const int file = open("/dev/null", O_RDONLY);
      dup2(file, kMarkerDescriptor);
      close(file);
      wxCommandEvent choose(wxEVT_MENU, WxIdOfCommand(frame_ids::ID_LANGUAGE_CHNSIMPLE));
      frame->ProcessWindowEvent(choose);
    } else {
      frame->Close();
    }
  }

  void Report(bool started, const std::string& category, const wxRect& frame) {
    std::ostringstream line;
    line << "life pid=" << getpid() << " started=" << started << " category=" << category
         << " marker=" << (fcntl(kMarkerDescriptor, F_GETFD) != -1) << " frame=" << frame.x << "," << frame.y << ","
         << frame.width << "," << frame.height << " messages=" << recorder_.messages.size();
    for (const std::string& message : recorder_.messages) line << " | " << message;
    std::ofstream(ReportPath(), std::ios::app) << line.str() << "\n";
  }

  MessageRecorder recorder_;
  bool firstLife_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new RestartDriverApp);
  return wxEntry(argc, argv);
}
