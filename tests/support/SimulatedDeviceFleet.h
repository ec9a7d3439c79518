// Encoder and decoder devices on one LAN, as Lanseek's try-out meets them
// (lanseek-device-sim): each answers a search with its description, takes a set
// command addressed to it and keeps the values, so that the next search shows
// them, and takes firmware over TCP. One socket hears every broadcast for all
// of them, as every device on a LAN hears each one; a set command names its
// device by the two fields the set dialog cannot change, the device type and
// ID. Written from the wire format alone, like SimulatedDevice.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimulatedDevice.h"

namespace vela_test {

struct FleetAddresses {
  // Where the devices hear queries and set commands (port 0: any free one)...
  std::string listenAddress = "0.0.0.0";
  std::uint16_t devicePort = 58000;
  // ...where they send every answer...
  std::string answerAddress = "255.255.255.255";
  std::uint16_t answerPort = 58008;
  // ...and where they take firmware (port 0: any free one).
  std::string upgradeAddress = "0.0.0.0";
  std::uint16_t upgradePort = 9865;
};

// The try-out's devices: two decoders and an encoder, at 127.0.0.21 to .23.
std::vector<SimulatedDeviceInfo> TryOutDevices();

class SimulatedDeviceFleet {
 public:
  // One line for each thing the devices did; called from the fleet's threads.
  using Log = std::function<void(const std::string& line)>;
  // A device takes no more of one firmware upload than this.
  static constexpr std::size_t kFirmwareBound = std::size_t{32} << 20;

  // Throws std::runtime_error when a socket cannot be bound.
  SimulatedDeviceFleet(std::vector<SimulatedDeviceInfo> devices, FleetAddresses addresses, Log log);
  ~SimulatedDeviceFleet();
  SimulatedDeviceFleet(const SimulatedDeviceFleet&) = delete;
  SimulatedDeviceFleet& operator=(const SimulatedDeviceFleet&) = delete;

  std::uint16_t DevicePort() const { return devicePort_; }
  std::uint16_t UpgradePort() const { return upgrades_->Port(); }
  // Where answers go from now on.
  void AnswerTo(const std::string& address, std::uint16_t port);
  // The devices as they are now, with what set commands changed.
  std::vector<SimulatedDeviceInfo> Devices() const;

 private:
  void ReceiveLoop();
  void UpgradeLoop();
  void LogUpgrade(const SimulatedUpgradeReceiver::Upgrade& upgrade);
  void Handle(const std::uint8_t* data, std::size_t size, const std::string& sender);
  void ApplySet(const Bytes& set);
  void SendAnswer(const Bytes& datagram);
  std::string DeviceAt(const std::string& address) const;

  Log log_;
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t devicePort_ = 0;
  mutable std::mutex mutex_;
  std::vector<SimulatedDeviceInfo> devices_;
  std::string answerAddress_;
  std::uint16_t answerPort_ = 0;
  std::unique_ptr<SimulatedUpgradeReceiver> upgrades_;
  std::atomic<bool> stopping_{false};
  std::thread receiver_;
  std::thread upgradeLogger_;
};

}  // namespace vela_test
