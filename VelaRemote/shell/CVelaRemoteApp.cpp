#include "CVelaRemoteApp.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include "AppState.h"
#include "CDialogHostList.h"
#include "CMainFrame.h"
#include "ControllerCalls.h"
#include "ControllerFiles.h"
#include "DataFolder.h"
#include "FramePlacement.h"
#include "GlobalHelpers.h"
#include "LoginRules.h"
#include "MainFrameCommandHost.h"
#include "ProgramRestart.h"
#include "ProgramWindows.h"
#include "SingleInstance.h"
#include "VideoLog.h"
#include "WxShellServices.h"
#include "platform/FileIo.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "resources/StringTable.h"

namespace {

// The screen-kind names in SCREEN_KIND order; kind 4 has none.
std::vector<std::wstring> LoadScreenKindNames() {
  return {LoadResString(151), LoadResString(153), LoadResString(161), LoadResString(162), L"", LoadResString(511)};
}

}  // namespace

CVelaRemoteApp::CVelaRemoteApp() = default;
CVelaRemoteApp::~CVelaRemoteApp() = default;

bool CVelaRemoteApp::OnInit() {
  if (!wxApp::OnInit()) return false;
  auto settings = std::make_unique<platform::SettingsStore>(L"Corvina Vela Series", L"VelaRemote");
  const std::string settingsFolder = platform::FolderOf(settings->File().string());
  services_ = std::make_unique<WxShellServices>(std::move(settings));
  InstallShellServices(services_.get());
  ControllerCalls::Instance().SetPump(KeepWindowsGoingDuringCall);

  instanceChecker_ = ClaimSingleInstance(wxFileName(argv[0]).GetFullName());
  if (!instanceChecker_) return false;
  CreateDataFolders();
  // What a crash or a power cut left half done, in the program's folders only.
  RemoveLeftoverTransferFiles();
  platform::RemoveLeftoverTemporaryFiles(settingsFolder);
  resources::ApplyLanguageSetting(Shell().GetProfileInt(L"Language", 0));
  screenKindNames_ = LoadScreenKindNames();
  GetLocalIp(localAddress_);

  for (int i = 0; i < argc; ++i) arguments_.push_back(std::string(argv[i].mb_str()));

  if (!StartupLogin(localAddress_, RunLoginDialog)) return false;

  // The ".vcg" document type is registered by the installed desktop entry,
  // not by the program at each start; no document is opened from the command line.
  auto* frame = new CMainFrame(MainFrameTitle(TheAppState().loginName), RunLoginDialog, MakeGroupPage);
  SetTopWindow(frame);
  AttachProgramWindows(*frame);
  AttachFrameCommands(*frame);
  services_->SetMainFrame(frame);
  // What the video libraries say goes to the "Debug" tab, never to standard
  // error; no more once the frame goes (an RTSP reader may outlive it a little).
  VideoLog::SetSink([](const std::string& line) { PostDebugLogLine(platform::Utf8ToWide(line)); });
  frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) VideoLog::SetSink(nullptr);
    event.Skip();
  });
  // As the operator left it when it last closed; the first time maximised.
  const wxRect area = wxGetClientDisplayRect();
  const std::optional<FramePlacement> placement =
      OpeningPlacement(StoredFramePlacement(), {area.x, area.y, area.width, area.height});
  if (placement) frame->SetSize(placement->x, placement->y, placement->width, placement->height);
  if (!placement || placement->maximized) frame->Maximize();
  frame->Show();
  frame->LoadAfterLogin();
  frame->UpdateRibbonCategories(false, false);
  frame->StartKeepAliveTimer();
  return true;
}

int CVelaRemoteApp::OnExit() {
  VideoLog::SetSink(nullptr);
  ControllerCalls::Instance().SetPump(nullptr);
  ControllerCalls::Instance().StopWorker();
  InstallShellServices(nullptr);
  services_.reset();
  instanceChecker_.reset();
  // With the settings written and the lock released, a language change starts the program again in place.
  if (RestartRequested()) RestartProgram(arguments_);
  return wxApp::OnExit();
}

std::optional<LoginDialogResult> CVelaRemoteApp::RunLoginDialog() {
  CDialogHostList dialog;
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return LoginDialogResult{dialog.GetHostText(), dialog.GetUserName(), dialog.GetPassword()};
}
