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

#include <strings.h>

#include <algorithm>
#include <cstdio>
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

// The lines of a recorded header block, without their CR LF.
std::vector<std::string> LinesOf(const std::string& headerBlock) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < headerBlock.size();) {
    const std::size_t end = headerBlock.find("\r\n", at);
    lines.push_back(headerBlock.substr(at, end - at));
    at = end == std::string::npos ? headerBlock.size() : end + 2;
  }
  return lines;
}

std::string NameOf(const std::string& line) { return line.substr(0, line.find(':')); }

bool IsNamed(const std::string& line, const char* name) { return strcasecmp(NameOf(line).c_str(), name) == 0; }

bool HasBlankValue(const std::string& line) {
  const std::size_t colon = line.find(':');
  return colon != std::string::npos && line.find_first_not_of(' ', colon + 1) == std::string::npos;
}

// Stands for the session in a header set, and for any session in a comparison.
constexpr char kSessionMark[] = "\x01session";

// The header lines of a request as the reference sends them: the lines our
// load sent, verbatim and in their order, but for the Content-Length of a
// body, which curl writes as it did for ours, and with the session of the
// reference's own log-in (until then, of its last one, as ours does).
struct HeaderSet {
  std::vector<std::string> lines;
  // Headers curl would add where ours sent none: "Accept:" keeps curl's own out.
  std::vector<std::string> removals;
  bool operator==(const HeaderSet&) const = default;
};

HeaderSet HeaderSetOf(const RecordedRequest& request) {
  HeaderSet set;
  for (const std::string& line : LinesOf(request.headerBlock)) {
    if (IsNamed(line, "Content-Length")) continue;
    set.lines.push_back(IsNamed(line, "session_id") ? "session_id: " + std::string(kSessionMark) : line);
  }
  for (const char* header : {"Accept", "Expect"}) {
    if (!request.HasHeader(header)) set.removals.push_back(std::string(header) + ":");
  }
  return set;
}

// The session a request carried; empty when none or blank.
std::string SessionSentBy(const RecordedRequest& request) { return request.Header("session_id"); }

// The recorded requests to replay, each with the index of its header set
// among the few distinct ones, so that a run builds each list once.
struct Replay {
  std::vector<RecordedRequest> requests;
  std::vector<std::size_t> headerSetOf;
  std::vector<HeaderSet> headerSets;
  std::string session;  // what the next log-in is sent with: the last one's session
};

Replay ReplayOf(const std::vector<RecordedRequest>& requests) {
  Replay replay;
  replay.requests = requests;
  for (const RecordedRequest& request : requests) {
    HeaderSet set = HeaderSetOf(request);
    auto found = std::find(replay.headerSets.begin(), replay.headerSets.end(), set);
    replay.headerSetOf.push_back(static_cast<std::size_t>(found - replay.headerSets.begin()));
    if (found == replay.headerSets.end()) replay.headerSets.push_back(std::move(set));
  }
  if (!requests.empty()) replay.session = SessionSentBy(requests.front());
  return replay;
}

// Curl reads an entry with a blank value ("session_id: ") as "send no such
// header", so such a line rides on the entry before it, which curl sends as
// it stands.
curl_slist* MakeHeaderList(const HeaderSet& set, const std::string& session) {
  std::vector<std::string> entries;
  for (std::string line : set.lines) {
    const std::size_t mark = line.find(kSessionMark);
    if (mark != std::string::npos) line.replace(mark, std::strlen(kSessionMark), session);
    if (HasBlankValue(line) && !entries.empty()) {
      entries.back() += "\r\n" + line;
    } else {
      entries.push_back(line);
    }
  }
  entries.insert(entries.end(), set.removals.begin(), set.removals.end());
  curl_slist* list = nullptr;
  for (const std::string& entry : entries) list = curl_slist_append(list, entry.c_str());
  return list;
}

// Sends every request of the replay on one new handle; false when one fails.
bool SendAll(Replay& replay, const std::string& origin) {
  CURL* handle = curl_easy_init();
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Answer);
  curl_easy_setopt(handle, CURLOPT_URL, (origin + "/").c_str());
  std::vector<curl_slist*> lists(replay.headerSets.size(), nullptr);
  bool sent = true;
  for (std::size_t i = 0; i < replay.requests.size(); ++i) {
    const RecordedRequest& request = replay.requests[i];
    // The target as our load sent it (file paths begin with a backslash, which no URL holds).
    curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, request.target.c_str());
    if (request.method == "POST") {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    } else {
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    const bool logIn = vela::test::CommandOf(request) == "Login";
    // A list is built on its first use in the run; one used before and after the log-in is built again.
    curl_slist*& headers = lists[replay.headerSetOf[i]];
    if (!headers) headers = MakeHeaderList(replay.headerSets[replay.headerSetOf[i]], replay.session);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    std::string answer;
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, logIn ? &answer : nullptr);
    if (curl_easy_perform(handle) != CURLE_OK) sent = false;
    if (logIn) {
      replay.session = SessionOf(answer);
      for (curl_slist*& list : lists) {
        curl_slist_free_all(list);
        list = nullptr;
      }
    }
  }
  curl_easy_cleanup(handle);
  for (curl_slist* list : lists) curl_slist_free_all(list);
  return sent;
}

// A request with its session, if any, replaced by a mark: what must match between ours and the replay.
std::string Normalized(const RecordedRequest& request) {
  std::string text = request.method + " " + request.target + " " + request.version + "\r\n";
  for (const std::string& line : LinesOf(request.headerBlock)) {
    text += IsNamed(line, "session_id") && !HasBlankValue(line) ? "session_id: " + std::string(kSessionMark) : line;
    text += "\r\n";
  }
  return text + "\r\n" + request.body;
}

// The replay of our load's requests, checked once against them: the simulator
// must receive from it, byte for byte, what it received from ours.
Replay& CheckedReplay(int modals) {
  static std::map<int, Replay> replays;
  auto known = replays.find(modals);
  if (known != replays.end()) return known->second;
  const std::vector<RecordedRequest>& ours = RequestsOfOneLoad(modals);
  Replay replay = ReplayOf(ours);
  ControllerSim& sim = Controller(modals);
  sim.ClearRequests();
  if (!SendAll(replay, "http://" + sim.Address() + ":" + std::to_string(sim.Port()))) std::abort();
  const std::vector<RecordedRequest> replayed = sim.Requests();
  if (replayed.size() != ours.size()) {
    std::fprintf(stderr, "the reference sent %zu requests where ours sent %zu\n", replayed.size(), ours.size());
    std::abort();
  }
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (Normalized(replayed[i]) != Normalized(ours[i])) {
      std::fprintf(stderr, "request %zu differs:\nours:\n%s\nthe reference's:\n%s\n", i, Normalized(ours[i]).c_str(),
                   Normalized(replayed[i]).c_str());
      std::abort();
    }
  }
  return replays.emplace(modals, std::move(replay)).first->second;
}

void Load_reference(benchmark::State& state, int modals) {
  Replay& replay = CheckedReplay(modals);
  ControllerSim& sim = Controller(modals);
  const std::string origin = "http://" + sim.Address() + ":" + std::to_string(sim.Port());
  for (auto _ : state) {
    if (!SendAll(replay, origin)) state.SkipWithError("request failed");
  }
  state.counters["requests"] = static_cast<double>(replay.requests.size());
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
