// Runs simulated encoder and decoder devices until interrupted, for trying
// Lanseek without a LAN of devices (tools/run.sh --lanseek runs it in a network
// namespace of its own, where Lanseek's broadcasts reach nothing else):
//   lanseek-device-sim [--listen 0.0.0.0] [--port 58000] [--answer-to 255.255.255.255]
//                      [--answer-port 58008] [--upgrade-port 9865] [--quiet]
// Its first line says that the devices listen; then, unless --quiet, one line
// for each search, set command and firmware upload (time and what the devices did).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "SimulatedDeviceFleet.h"
#include "TimeOfDay.h"

namespace {

bool PortArgument(const char* text, std::uint16_t* port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<std::uint16_t>(value);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lanseek-device-sim [--listen 0.0.0.0] [--port 58000] [--answer-to 255.255.255.255] "
               "[--answer-port 58008] [--upgrade-port 9865] [--quiet]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vela_test::FleetAddresses addresses;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--quiet") {
      quiet = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    bool valid = true;
    if (option == "--listen") {
      addresses.listenAddress = value;
    } else if (option == "--answer-to") {
      addresses.answerAddress = value;
    } else if (option == "--port") {
      valid = PortArgument(value, &addresses.devicePort);
    } else if (option == "--answer-port") {
      valid = PortArgument(value, &addresses.answerPort);
    } else if (option == "--upgrade-port") {
      valid = PortArgument(value, &addresses.upgradePort);
    } else {
      valid = false;
    }
    if (!valid) return Usage();
  }

  // The signals that end the program wait for its main thread, whichever
  // thread the system would hand them to.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  std::mutex output;
  auto log = [&](const std::string& line) {
    if (quiet) return;
    std::lock_guard lock(output);
    std::printf("%s %s\n", vela_test::TimeOfDay().c_str(), line.c_str());
    std::fflush(stdout);
  };
  try {
    vela_test::SimulatedDeviceFleet fleet(vela_test::TryOutDevices(), addresses, log);
    {
      std::lock_guard lock(output);
      std::string devices;
      for (const vela_test::SimulatedDeviceInfo& device : fleet.Devices()) {
        devices += (devices.empty() ? "" : ", ") + device.type + " " + std::to_string(device.id) + " at " + device.ip;
      }
      std::printf("simulated devices %s: they hear %s:%u, answer to %s:%u and take firmware on port %u",
                  devices.c_str(), addresses.listenAddress.c_str(), fleet.DevicePort(), addresses.answerAddress.c_str(),
                  addresses.answerPort, fleet.UpgradePort());
      std::printf("\n");
      std::fflush(stdout);
    }
    int signal = 0;
    sigwait(&endSignals, &signal);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lanseek-device-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}
