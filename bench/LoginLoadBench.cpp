// The wait after a log-in at scale: from the log-in call until the model is
// filled from a simulated controller with an 8 x 4 wall, 64 inputs and 16 or
// 256 modals in eight modal groups (their layout files and snapshots 384
// pixels wide fetched into the data folder), in-process, through the model's
// own operations in the order the main frame runs them after a log-in
// (its windows left out). Two figures:
//   LoginLoad256Per16: 256 modals against 16, at most 16 when the load grows
//     no faster than the modals;
//   LoginLoad16, LoginLoad256: ours against a bare libcurl client sending the
//     very requests our load sent, as the simulator recorded them, on one
//     kept-alive connection and keeping nothing of the answers.
// The simulator answers on its own threads in this process: run it on two
// cores or more, e.g.
//   taskset -c 4,5 bench_login_load --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "CModalManager.h"
#include "CWindowManager.h"
#include "ControllerSim.h"
#include "DataFolder.h"
#include "DemoWall.h"
#include "ProcessBench.h"
#include "VelaDll.h"

namespace {

using vela::test::ControllerSim;
using vela::test::RecordedRequest;

// A simulator staged with `modals` modals, started once per size.
ControllerSim& Controller(int modals) {
  static std::map<int, std::unique_ptr<ControllerSim>> started;
  std::unique_ptr<ControllerSim>& sim = started[modals];
  if (!sim) {
    sim = std::make_unique<ControllerSim>();
    vela::test::demo::StageLargeWall(*sim, modals);
    if (!sim->Start(8080)) std::abort();
  }
  return *sim;
}

// The model's data folder: a scratch folder of this run.
void UseScratchDataFolder() {
  static const bool made = [] {
    setenv("VELA_DATA_DIR", bench::ScratchFolder("login-load").c_str(), 1);
    CreateDataFolders();
    return true;
  }();
  (void)made;
}

// Logs in as the log-in dialog does and fills the model as the main frame's
// load after a log-in does; false when the log-in fails.
bool LogInAndLoad(ControllerSim& sim) {
  if (Vela_Connect(sim.Address().c_str(), sim.Port()) != 1) return false;
  S_USER_ROLE role{};
  if (Vela_LogIn("admin", "admin", &role) != 1) return false;
  AppState& app = TheAppState();
  app.ConnectedFlag = 1;
  app.TakeLoginRights(role);

  CWindowManager& wall = TheWindowManager();
  CCardManager& cards = TheCardManager();
  CModalManager& modals = TheModalManager();
  wall.LoadMacAddress();
  S_SCREEN_PARA screens{};
  std::memset(screens.PortMap, 0xFF, sizeof screens.PortMap);
  if (Vela_GetScreenPara(1, &screens) == 1) wall.SetScreenGroup(0, screens);
  cards.LoadIpEncoders();
  cards.LoadVoList();
  cards.ReloadVideoTree();
  bool inputsChanged = false, camerasChanged = false;
  cards.LoadActiveVideo(inputsChanged, camerasChanged);
  modals.LoadGroups(0);
  modals.LoadModals(0);
  wall.LoadScreenControl(0);
  wall.RefreshBackgrounds(0);
  char currentModal[512] = {};
  Vela_GetCurrModal(1, currentModal);
  wall.LoadBackgroundSet();
  wall.LoadWindowList(0);
  cards.LoadCaptionParam();
  Vela_GetViCustomWH(&app.viCustomWidth, &app.viCustomHeight, &app.viUhdCustomWidth, &app.viUhdCustomHeight);
  S_SUBFRAME_IP subFrames{};
  Vela_GetSubFrameIpAddr(&subFrames);
  return true;
}

void LogOut() {
  TheAppState().ConnectedFlag = 0;
  Vela_LogOut("admin");
  Vela_DisConnect();
}

void Load_ours(benchmark::State& state, int modals) {
  UseScratchDataFolder();
  ControllerSim& sim = Controller(modals);
  for (auto _ : state) {
    if (!LogInAndLoad(sim)) state.SkipWithError("log-in failed");
    state.PauseTiming();
    LogOut();
    state.ResumeTiming();
  }
  state.counters["modals"] = static_cast<double>(TheModalManager().GetModalNames(0).size());
}

// The requests of one load as the simulator received them, log-out left out.
const std::vector<RecordedRequest>& RequestsOfOneLoad(int modals) {
  static std::map<int, std::vector<RecordedRequest>> recorded;
  std::vector<RecordedRequest>& requests = recorded[modals];
  if (requests.empty()) {
    UseScratchDataFolder();
    ControllerSim& sim = Controller(modals);
    sim.ClearRequests();
    if (!LogInAndLoad(sim)) std::abort();
    requests = sim.Requests();
    LogOut();
  }
  return requests;
}

// Keeps the answer only where a sink is given: the log-in's, for its session.
std::size_t Answer(char* bytes, std::size_t size, std::size_t count, void* sink) {
  if (sink != nullptr) static_cast<std::string*>(sink)->append(bytes, size * count);
  return size * count;
}

// The session a log-in answer issues ({"SessionId": "..."} in its compact JSON).
std::string SessionOf(const std::string& answer) {
  const std::string key = "\"SessionId\":\"";
  const std::size_t at = answer.find(key);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + key.size();
  return answer.substr(begin, answer.find('"', begin) - begin);
}

void Load_reference(benchmark::State& state, int modals) {
  const std::vector<RecordedRequest>& requests = RequestsOfOneLoad(modals);
  ControllerSim& sim = Controller(modals);
  const std::string origin = "http://" + sim.Address() + ":" + std::to_string(sim.Port());
  for (auto _ : state) {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Answer);
    curl_easy_setopt(handle, CURLOPT_URL, (origin + "/").c_str());
    std::string session;
    for (const RecordedRequest& request : requests) {
      // The target as our load sent it (file paths begin with a backslash, which no URL holds).
      curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, request.target.c_str());
      if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
      } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
      }
      // The session this run's log-in was given, where our load sent its own.
      curl_slist* headers = nullptr;
      if (request.HasHeader("session_id")) headers = curl_slist_append(headers, ("session_id: " + session).c_str());
      curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
      const bool logIn = vela::test::CommandOf(request) == "Login";
      std::string answer;
      curl_easy_setopt(handle, CURLOPT_WRITEDATA, logIn ? &answer : nullptr);
      if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("request failed");
      if (logIn) session = SessionOf(answer);
      curl_slist_free_all(headers);
    }
    curl_easy_cleanup(handle);
  }
}

void Load16_ours(benchmark::State& state) { Load_ours(state, 16); }
void Load256_ours(benchmark::State& state) { Load_ours(state, 256); }
void Load16_reference(benchmark::State& state) { Load_reference(state, 16); }
void Load256_reference(benchmark::State& state) { Load_reference(state, 256); }

}  // namespace

BENCHMARK(Load16_ours)->Name("LoginLoad16/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load16_reference)->Name("LoginLoad16/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load256_ours)->Name("LoginLoad256/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load256_reference)->Name("LoginLoad256/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
// The growth of our load with the modals: 256 against 16.
BENCHMARK(Load256_ours)->Name("LoginLoad256Per16/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Load16_ours)->Name("LoginLoad256Per16/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
