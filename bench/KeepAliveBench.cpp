// Round trips of the keep-alive query against the simulated controller: through
// VelaDll (build the query, send, read the reply in steps, parse, judge), and as
// the same GET made with bare libcurl on one reused connection.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "ControllerSim.h"
#include "VelaDll.h"

namespace {

vela::test::ControllerSim& Simulator() {
  static vela::test::ControllerSim* sim = [] {
    auto* started = new vela::test::ControllerSim;
    started->SetRequireSession(false);
    if (!started->Start(8080)) std::abort();
    return started;
  }();
  return *sim;
}

void KeepAlive_ours(benchmark::State& state) {
  vela::test::ControllerSim& sim = Simulator();
  if (Vela_Connect(sim.Address().c_str(), sim.Port()) != 1) state.SkipWithError("connect failed");
  for (auto _ : state) {
    if (Vela_KeepAlive() != 1) state.SkipWithError("keep-alive failed");
  }
  Vela_DisConnect();
}

size_t Discard(char*, size_t size, size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(size * count, ' ');
  return size * count;
}

void KeepAlive_reference(benchmark::State& state) {
  vela::test::ControllerSim& sim = Simulator();
  CURL* handle = curl_easy_init();
  std::string url = "http://" + sim.Address() + ":" + std::to_string(sim.Port()) + "/index2.html?Command=HeartBeat";
  // The very request VelaDll sends: its accept line and the session line.
  curl_slist* headers = curl_slist_append(
      nullptr,
      "Accept: audio/x-aiff, audio/basic, audio/midi,\t\t\t\t\t\t   audio/mpeg, audio/wav, image/jpeg, "
      "image/gif, image/jpg, image/png,\t\t\t\t\t\t   image/mng, image/bmp, text/plain, text/html, text/htm\r\n"
      "session_id: ");
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "VelaDll");
  std::string body;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    body.clear();
    if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("GET failed");
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(handle);
}

}  // namespace

BENCHMARK(KeepAlive_ours)->Name("KeepAlive/ours")->UseRealTime();
BENCHMARK(KeepAlive_reference)->Name("KeepAlive/reference")->UseRealTime();
