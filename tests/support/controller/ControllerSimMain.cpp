// Runs the simulated controller until interrupted:
//   vela-controller-sim [--address 127.0.0.1] [--port 80] [--demo]
// Log in as "admin" with password "admin". With --demo the controller is in
// use (a populated wall, DemoWall.h) and answers the log-in dialog's discovery.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ControllerSim.h"
#include "DemoWall.h"
#include "DiscoveryResponder.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  int port = 80;
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0)
      demo = true;
    else if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc)
      address = argv[++i];
    else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
      port = std::atoi(argv[++i]);
  }
  vela::test::ControllerSim sim;
  if (demo) vela::test::demo::StageDemoWall(sim);
  if (!sim.Start(port, address)) {
    std::fprintf(stderr, "vela-controller-sim: cannot listen on %s:%d\n", address.c_str(), port);
    return 1;
  }
  vela::test::DiscoveryResponder discovery;
  if (demo && !discovery.Start(address, "Vela demo wall")) {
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
