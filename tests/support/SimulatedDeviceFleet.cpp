/*
 * Stands in for several devices at once behind a single UDP socket and one firmware receiver. One
 * thread takes datagrams: a search is answered once per device, and a set command changes the
 * stored device it names, so later searches and uploads see the new values. A second thread
 * collects finished uploads and matches them to a device by the address the sender connected to.
 * The device list and the answer address are shared under one mutex, which is released before
 * sending or logging. Both threads call the log function, so it must bear calls from either.
 */
#include "SimulatedDeviceFleet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace vela_test {

namespace {

constexpr std::size_t kHeader = 60;
constexpr std::size_t kDatagram = 392;

// A text field of a datagram, up to its NUL or its width, fit to print: the
// sender is on the LAN.
std::string TextAt(const Bytes& datagram, std::size_t offset, std::size_t width) {
  std::string text;
  // The loop does not check the datagram's size; the caller makes sure the whole field lies inside
  // it.
  for (std::size_t i = offset; i < offset + width && datagram[i] != 0; ++i) {
    // Control bytes become '?', so a line break in a name cannot split a log line; bytes from 0x80
    // up pass unchanged.
    text += datagram[i] < 0x20 || datagram[i] == 0x7f ? '?' : static_cast<char>(datagram[i]);
  }
  return text;
}

std::int32_t IntAt(const Bytes& datagram, std::size_t offset) {
  // The same 32 bits read as signed: FF FF FF FF gives -1.
  return static_cast<std::int32_t>(GetU32(datagram, offset));
}

std::string Named(const SimulatedDeviceInfo& device) { return device.type + " " + std::to_string(device.id); }

SimulatedDeviceInfo Decoder(std::int32_t id, const std::string& ip, std::uint8_t outputs) {
  SimulatedDeviceInfo device;
  device.type = "kwolmain-kwDe";
  device.id = id;
  device.ip = ip;
  device.gateway = "127.0.0.1";
  device.mask = "255.0.0.0";
  device.mac = "00:1a:2b:3c:4d:" + ip.substr(ip.rfind('.') + 1);
  device.videoNumber = outputs;
  device.serial = {0x20, 0x24, 0x05, 0x17, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(id)};
  return device;
}

}  // namespace

// Each device has a loopback address of its own, so an upload can be told apart by where it
// connected.
std::vector<SimulatedDeviceInfo> TryOutDevices() {
  SimulatedDeviceInfo encoder = Decoder(3, "127.0.0.23", 1);
  encoder.type = "kwolmain-kwEn";
  encoder.mainStreamName = "live/main";
  encoder.subStreamName = "live/sub";
  encoder.h265Name = "live/h265";
  encoder.sizeAndRateIndexes = {1, 1, 0, 1};
  encoder.h264Audio = 1;
  encoder.h265Audio = 1;
  return {Decoder(1, "127.0.0.21", 4), Decoder(2, "127.0.0.22", 9), encoder};
}

SimulatedDeviceFleet::SimulatedDeviceFleet(std::vector<SimulatedDeviceInfo> devices, FleetAddresses addresses, Log log)
    : log_(std::move(log)),
      devices_(std::move(devices)),
      answerAddress_(addresses.answerAddress),
      answerPort_(addresses.answerPort) {
  SocketAddress(answerAddress_, answerPort_);  // refused now rather than at the first answer
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in local = SocketAddress(addresses.listenAddress, addresses.devicePort);
  // A bad socket is caught here as well, since the calls before it do not check fd_.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
    const std::string where = addresses.listenAddress + ":" + std::to_string(addresses.devicePort);
    for (int fd : {fd_, wake_[0], wake_[1]}) {
      if (fd >= 0) close(fd);
    }
    throw std::runtime_error("the simulated devices cannot receive on " + where + ": " + std::strerror(errno));
  }
  socklen_t length = sizeof local;
  // With port 0 the system chooses, so the real port has to be asked for.
  getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
  devicePort_ = ntohs(local.sin_port);
  try {
    // A firmware past the bound is cut off: the receiver keeps what it takes.
    upgrades_ =
        std::make_unique<SimulatedUpgradeReceiver>(kFirmwareBound, addresses.upgradeAddress, addresses.upgradePort);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the descriptors are
    // closed here.
    for (int fd : {fd_, wake_[0], wake_[1]}) close(fd);
    throw;
  }
  // Started once the socket, the pipe and the receiver exist, as the two loops use them straight
  // away.
  receiver_ = std::thread(&SimulatedDeviceFleet::ReceiveLoop, this);
  upgradeLogger_ = std::thread(&SimulatedDeviceFleet::UpgradeLoop, this);
}

SimulatedDeviceFleet::~SimulatedDeviceFleet() {
  // The flag ends UpgradeLoop after its current wait, and the byte gets ReceiveLoop out of poll;
  // each thread needs its own signal.
  stopping_ = true;
  char one = 1;
  ssize_t ignored = write(wake_[1], &one, 1);
  (void)ignored;
  receiver_.join();
  upgradeLogger_.join();
  // Only after the join, because UpgradeLoop calls into the receiver. Its destructor waits for its
  // own thread, and so for an upload in progress.
  upgrades_.reset();
  for (int fd : {fd_, wake_[0], wake_[1]}) close(fd);
}

void SimulatedDeviceFleet::AnswerTo(const std::string& address, std::uint16_t port) {
  // Parsed only for the exception: bad text throws to the caller before the old address is
  // touched.
  SocketAddress(address, port);
  std::lock_guard lock(mutex_);
  answerAddress_ = address;
  answerPort_ = port;
}

std::vector<SimulatedDeviceInfo> SimulatedDeviceFleet::Devices() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller can read it while set commands go on changing the devices.
  return devices_;
}

void SimulatedDeviceFleet::ReceiveLoop() {
  std::uint8_t buffer[65536];
  for (;;) {
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(entries, 2, -1) <= 0) continue;
    if (entries[1].revents != 0) return;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t size = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Handle reads the first byte, so an empty datagram must not reach it.
    if (size <= 0) continue;
    char sender[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
    // What a datagram costs ends with it; the devices go on answering.
    try {
      Handle(buffer, static_cast<std::size_t>(size), sender);
    } catch (const std::exception& error) {
      log_(std::string("a datagram from ") + sender + " was dropped: " + error.what());
    }
  }
}

void SimulatedDeviceFleet::Handle(const std::uint8_t* data, std::size_t size, const std::string& sender) {
  if (data[0] == 'Q') {
    std::vector<Bytes> replies;
    {
      std::lock_guard lock(mutex_);
      // The replies are built under the lock but sent after it, because SendAnswer locks mutex_
      // itself.
      for (const SimulatedDeviceInfo& device : devices_) replies.push_back(ReplyDatagram(device));
    }
    for (const Bytes& reply : replies) SendAnswer(reply);
    log_("search from " + sender + ": " + std::to_string(replies.size()) + " devices answer");
  } else if (data[0] == 'S') {
    ApplySet(Bytes(data, data + size));
  }
}

void SimulatedDeviceFleet::ApplySet(const Bytes& set) {
  // This check covers every read below: the furthest is r + 286, byte 346 of at least 392.
  if (set.size() < kDatagram) {
    log_("a set command of " + std::to_string(set.size()) + " bytes, too short for a device record: no answer");
    return;
  }
  constexpr std::size_t r = kHeader;  // the record
  const std::string type = TextAt(set, r + 0, 16);
  const std::int32_t id = IntAt(set, r + 16);
  std::unique_lock lock(mutex_);
  // Both type and ID must match, so an encoder and a decoder may share an ID.
  auto device = std::find_if(devices_.begin(), devices_.end(),
                             [&](const SimulatedDeviceInfo& d) { return d.type == type && d.id == id; });
  if (device == devices_.end()) {
    lock.unlock();
    log_("set " + type + " " + std::to_string(id) + ": no such device here, no answer");
    return;
  }
  // What a set command carries, kept; the type, ID and serial number stay the device's own.
  device->ip = TextAt(set, r + 20, 32);
  device->gateway = TextAt(set, r + 52, 32);
  device->mac = TextAt(set, r + 84, 20);
  device->mask = TextAt(set, r + 104, 32);
  // Low byte first: 0x90 then 0x1F gives 0x1F90, which is 8080.
  device->webPort = static_cast<std::uint16_t>(set[r + 136] | set[r + 137] << 8);
  device->videoNumber = set[r + 139];
  device->subStreamPort = IntAt(set, r + 140);
  device->mainStreamPort = IntAt(set, r + 144);
  device->otherPort = IntAt(set, r + 152);
  device->mainStreamName = TextAt(set, r + 168, 32);
  device->subStreamName = TextAt(set, r + 200, 32);
  device->h265Name = TextAt(set, r + 232, 32);
  std::copy(set.begin() + r + 264, set.begin() + r + 268, device->sizeAndRateIndexes.begin());
  device->h265Rate = IntAt(set, r + 276);
  device->h265Port = IntAt(set, r + 280);
  device->h264Audio = set[r + 285];
  device->h265Audio = set[r + 286];
  // Put together before the unlock, as `device` points into the guarded list and another thread
  // may read or change it afterwards.
  const std::string line = "set " + Named(*device) + ": now at " + device->ip + " mask " + device->mask + " gateway " +
                           device->gateway + " MAC " + device->mac + ", applied";
  lock.unlock();
  SendAnswer(SetAnswerDatagram(1));
  log_(line);
}

void SimulatedDeviceFleet::SendAnswer(const Bytes& datagram) {
  sockaddr_in to{};
  {
    std::lock_guard lock(mutex_);
    // Only the address is copied under the lock; the send itself needs no shared state but the
    // socket.
    to = SocketAddress(answerAddress_, answerPort_);
  }
  sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Looks at the current addresses, so after a set command an upload to the new address finds the
// device. The first match wins when two share one, and no match gives an empty string.
std::string SimulatedDeviceFleet::DeviceAt(const std::string& address) const {
  std::lock_guard lock(mutex_);
  for (const SimulatedDeviceInfo& device : devices_) {
    if (device.ip == address) return Named(device);
  }
  return {};
}

void SimulatedDeviceFleet::UpgradeLoop() {
  while (!stopping_) {
    // What one upload costs ends with it; the devices go on taking firmware.
    try {
      // The wait is short so that stopping_ is looked at about five times a second; a timeout
      // gives no upgrade and simply goes round again.
      std::optional<SimulatedUpgradeReceiver::Upgrade> upgrade =
          upgrades_->WaitForUpgrade(std::chrono::milliseconds(200));
      if (upgrade) LogUpgrade(*upgrade);
    } catch (const std::exception& error) {
      log_(std::string("a firmware upload was dropped: ") + error.what());
    }
  }
}

// Runs on the upload thread; DeviceAt takes the lock and gives it back before the line is logged.
void SimulatedDeviceFleet::LogUpgrade(const SimulatedUpgradeReceiver::Upgrade& upgrade) {
  const std::string device = DeviceAt(upgrade.deviceAddress);
  std::string line = "firmware for " + (device.empty() ? "no device" : device) + " at " + upgrade.deviceAddress + ": " +
                     std::to_string(upgrade.firmware.size()) + " bytes in " + std::to_string(upgrade.headers.size()) +
                     " chunks, ";
  if (upgrade.complete) {
    line += "taken";
  } else if (upgrade.received.size() >= kFirmwareBound) {
    // The shift divides by 1048576: a bound of 33554432 bytes would read as 32 MiB.
    line += "cut off: a device takes at most " + std::to_string(kFirmwareBound >> 20) + " MiB";
  } else {
    line += "not taken: " + upgrade.fault;
  }
  log_(line);
}

}  // namespace vela_test
