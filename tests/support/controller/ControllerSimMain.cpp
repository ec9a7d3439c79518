// Runs the simulated controller until interrupted:
//   vela-controller-sim [--address 127.0.0.1] [--port 80]
// Log in as "admin" with password "admin".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ControllerSim.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  int port = 80;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--address") == 0) address = argv[i + 1];
    else if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
  }
  vela::test::ControllerSim sim;
  if (!sim.Start(port, address)) {
    std::fprintf(stderr, "vela-controller-sim: cannot listen on %s:%d\n", address.c_str(), port);
    return 1;
  }
  std::printf("controller simulator on http://%s:%d (user admin, password admin)\n", address.c_str(), port);
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) pause();
  return 0;
}
