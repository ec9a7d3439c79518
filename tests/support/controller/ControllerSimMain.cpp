// Runs the simulated controller until interrupted:
//   vela-controller-sim [--address 127.0.0.1] [--port 80] [--demo] [--no-discovery] [--quiet]
// Log in as "admin" with password "admin". With --demo the controller is in
// use (a populated wall, DemoWall.h), streams live video for its inputs'
// previews, its wall's picture and its cameras (DemoVideo.h) and answers the
// log-in dialog's discovery unless --no-discovery. Each request it answers is written to standard output
// as a line (time, command or file, result) unless --quiet.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../TimeOfDay.h"
#include "ControllerSim.h"
#include "DemoVideo.h"
#include "DemoWall.h"
#include "DiscoveryResponder.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}  // namespace

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  int port = 80;
  bool demo = false;
  bool discover = true;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0) {
      demo = true;
    } else if (std::strcmp(argv[i], "--no-discovery") == 0) {
      discover = false;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
      address = argv[++i];
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: vela-controller-sim [--address 127.0.0.1] [--port 80] [--demo] [--no-discovery] "
                   "[--quiet]\n");
      return 2;
    }
  }
  vela::test::ControllerSim sim;
  // Before the controller answers: the program reads the encoders' addresses as it logs in.
  vela::test::demo::DemoVideo video;
  if (demo) {
    vela::test::demo::StageDemoWall(sim);
    if (!video.Start(sim, VELA_DEMO_CLIP_DIR)) {
      std::fprintf(stderr, "vela-controller-sim: ffmpeg or libvlc could not make the live video; previews stay dark\n");
    }
  }
  if (!quiet) {
    sim.SetAnswerObserver([](const vela::test::RecordedRequest& request, const vela::test::HttpResponse& response) {
      std::printf("%s %s\n", vela_test::TimeOfDay().c_str(), vela::test::DescribeAnswer(request, response).c_str());
      std::fflush(stdout);
    });
  }
  if (!sim.Start(port, address)) {
    std::fprintf(stderr, "vela-controller-sim: cannot listen on %s:%d\n", address.c_str(), port);
    return 1;
  }
  vela::test::DiscoveryResponder discovery;
  if (demo && discover && !discovery.Start(address, vela::test::demo::kControllerName)) {
    std::fprintf(stderr,
                 "vela-controller-sim: no interface takes multicast, so discovery finds nothing; "
                 "type %s into the log-in dialog\n",
                 address.c_str());
  }
  std::printf("controller simulator on http://%s:%d (user admin, password admin)\n", address.c_str(), port);
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) pause();
  return 0;
}
