/*
 * Plays the device side of a UDP search-and-set protocol and of a TCP firmware upload, each on a
 * background thread that starts in the constructor and is joined in the destructor. The UDP thread
 * answers queries at once and puts answers to set commands on a schedule, which also decides how
 * long its poll sleeps. The TCP thread takes one connection at a time, checks its chunks and
 * queues the outcome, good or bad. Tests steer and watch both from their own thread: a mutex
 * guards what is shared, a condition variable reports progress, and a byte in a pipe ends the
 * thread.
 */
#include "SimulatedDevice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vela_test {

namespace {

constexpr std::size_t kHeader = 60;
constexpr std::size_t kDatagram = 392;

void PutText(Bytes& bytes, std::size_t offset, std::size_t width, const std::string& text) {
  // One byte of the field is left alone, so in a zeroed datagram the text ends with a NUL: a field
  // of width 16 takes at most 15 characters, and longer text is cut.
  std::memcpy(&bytes[offset], text.data(), std::min(text.size(), width - 1));
}

std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// The loops return without reading this byte, so the pipe stays readable and the stop is noticed
// even when the thread was not in poll at the time.
void Wake(int fd) {
  char one = 1;
  ssize_t ignored = write(fd, &one, 1);
  (void)ignored;
}

}  // namespace

sockaddr_in SocketAddress(const std::string& text, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) {
    throw std::runtime_error("bad address " + text);
  }
  return address;
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  // Lowest byte first: 392 is 0x188 and is stored as 88 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

// The caller owns the returned descriptor and closes it; until then the port stays taken.
int BoundLoopbackSocket(int type, std::uint16_t* port) {
  int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in local = SocketAddress("127.0.0.1", 0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    throw std::runtime_error("cannot bind a loopback socket");
  }
  *port = BoundPort(fd);
  return fd;
}

// Offsets are counted from the record, which starts after the 60-byte header, and whatever is not
// written stays zero. The port in r + 136 has its low byte first: 8080 is 0x1F90, so 0x90 comes
// before 0x1F.
Bytes ReplyDatagram(const SimulatedDeviceInfo& device) {
  Bytes bytes(kDatagram, 0);
  bytes[0] = 'R';
  PutU32(bytes, 8, kDatagram);
  const std::size_t r = kHeader;
  PutText(bytes, r + 0, 16, device.type);
  PutU32(bytes, r + 16, static_cast<std::uint32_t>(device.id));
  PutText(bytes, r + 20, 32, device.ip);
  PutText(bytes, r + 52, 32, device.gateway);
  PutText(bytes, r + 84, 20, device.mac);
  PutText(bytes, r + 104, 32, device.mask);
  bytes[r + 136] = static_cast<std::uint8_t>(device.webPort);
  bytes[r + 137] = static_cast<std::uint8_t>(device.webPort >> 8);
  bytes[r + 139] = device.videoNumber;
  PutU32(bytes, r + 140, static_cast<std::uint32_t>(device.subStreamPort));
  PutU32(bytes, r + 144, static_cast<std::uint32_t>(device.mainStreamPort));
  PutU32(bytes, r + 148, static_cast<std::uint32_t>(device.otherPort));
  std::copy(device.serial.begin(), device.serial.end(), bytes.begin() + r + 160);
  PutText(bytes, r + 168, 32, device.mainStreamName);
  PutText(bytes, r + 200, 32, device.subStreamName);
  PutText(bytes, r + 232, 32, device.h265Name);
  std::copy(device.sizeAndRateIndexes.begin(), device.sizeAndRateIndexes.end(), bytes.begin() + r + 264);
  PutU32(bytes, r + 276, static_cast<std::uint32_t>(device.h265Rate));
  PutU32(bytes, r + 280, static_cast<std::uint32_t>(device.h265Port));
  bytes[r + 285] = device.h264Audio;
  bytes[r + 286] = device.h265Audio;
  return bytes;
}

Bytes SetAnswerDatagram(std::uint8_t status, std::size_t length) {
  // Byte 0 must exist for the 'T', so a length of 0 becomes 1. Answers of 1 or 2 bytes have no
  // room for the status and go out without it, which lets a test send truncated ones.
  Bytes bytes(std::max<std::size_t>(length, 1), 0);
  bytes[0] = 'T';
  if (bytes.size() > 2) bytes[2] = status;
  return bytes;
}

SimulatedDevice::SimulatedDevice(const std::string& address, std::uint16_t port, bool shareAddress) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // SO_REUSEADDR counts only when it is set before bind, and each of the sockets sharing the
  // address needs it.
  if (shareAddress) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local = SocketAddress(address, port);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("simulated device cannot bind " + address);
  }
  port_ = BoundPort(fd_);
  // The thread comes last because Loop uses the bound socket and the pipe from its first pass.
  thread_ = std::thread(&SimulatedDevice::Loop, this);
}

// The thread is joined before the descriptors are closed, so Loop cannot poll a closed or reused
// one. Answers still waiting for their time are dropped.
SimulatedDevice::~SimulatedDevice() {
  Wake(wake_[1]);
  thread_.join();
  for (int fd : {fd_, wake_[0], wake_[1]}) close(fd);
}

// The address is looked up when a datagram leaves, so this also redirects set answers that are
// already scheduled.
void SimulatedDevice::AnswerTo(const std::string& address, std::uint16_t port) {
  std::lock_guard lock(mutex_);
  answerAddress_ = address;
  answerPort_ = port;
}

void SimulatedDevice::SetReplies(std::vector<Bytes> replies) {
  std::lock_guard lock(mutex_);
  replies_ = std::move(replies);
}

// Applies to set commands handled from now on; an answer already scheduled keeps its time, status
// and length.
void SimulatedDevice::SetSetBehaviour(SetBehaviour behaviour) {
  std::lock_guard lock(mutex_);
  setBehaviour_ = behaviour;
}

void SimulatedDevice::SendRaw(const Bytes& datagram) {
  std::lock_guard lock(mutex_);
  SendNow(datagram);
}

int SimulatedDevice::QueriesSeen() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

std::vector<Bytes> SimulatedDevice::SetsSeen() const {
  std::lock_guard lock(mutex_);
  return sets_;
}

int SimulatedDevice::SetAnswersSent() const {
  std::lock_guard lock(mutex_);
  return setAnswersSent_;
}

// Counts from construction, not from this call: with two sets already seen, waiting for 2 returns
// true at once. False means the time ran out.
bool SimulatedDevice::WaitForSets(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return sets_.size() >= count; });
}

bool SimulatedDevice::WaitForSetAnswers(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return setAnswersSent_ >= count; });
}

// The caller holds mutex_, which guards the answer address; locking it here again would deadlock.
void SimulatedDevice::SendNow(const Bytes& datagram) {
  sockaddr_in to = SocketAddress(answerAddress_, answerPort_);
  sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

void SimulatedDevice::Loop() {
  using Clock = std::chrono::steady_clock;
  std::uint8_t buffer[65536];
  for (;;) {
    // With nothing scheduled, poll sleeps until a datagram or the wake byte comes.
    int timeout = -1;
    {
      std::lock_guard lock(mutex_);
      auto now = Clock::now();
      for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->when <= now) {
          SendNow(it->datagram);
          // Counted after the send and under the same lock, so a test that sees the count knows
          // the send has been made.
          setAnswersSent_ += it->isSetAnswer ? 1 : 0;
          it = scheduled_.erase(it);
          changed_.notify_all();
        } else {
          // Rounded up, so that 0.4 ms left sleeps 1 ms instead of spinning with a timeout of 0.
          // The nearest answer decides: with 30 ms and 12 ms to go, poll gets 12.
          auto wait = std::chrono::ceil<std::chrono::milliseconds>(it->when - now).count();
          timeout = timeout < 0 ? static_cast<int>(wait) : std::min(timeout, static_cast<int>(wait));
          ++it;
        }
      }
    }
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A timeout lands here too and goes back to the top, where the answer that is now due is sent.
    if (poll(entries, 2, timeout) <= 0) continue;
    if (entries[1].revents != 0) return;
    ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
    // An empty UDP datagram gives 0, and buffer[0] would then still hold a byte of an earlier one.
    if (size <= 0) continue;
    std::lock_guard lock(mutex_);
    if (buffer[0] == 'Q') {
      ++queries_;
      for (const Bytes& reply : replies_) SendNow(reply);
    } else if (buffer[0] == 'S') {
      // Recorded before the silence check, so WaitForSets works for a silent device as well, while
      // no answer is ever counted for that command.
      sets_.emplace_back(buffer, buffer + size);
      if (!setBehaviour_.silent) {
        // Even a delay of 0 goes through the schedule; the next pass of the loop sends it.
        scheduled_.push_back({Clock::now() + setBehaviour_.delay,
                              SetAnswerDatagram(setBehaviour_.status, setBehaviour_.length), true});
      }
    }
    changed_.notify_all();
  }
}

SimulatedUpgradeReceiver::SimulatedUpgradeReceiver(std::optional<std::size_t> closeAfterBytes,
                                                   const std::string& address, std::uint16_t port)
    : closeAfterBytes_(closeAfterBytes) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A fixed port is taken again at once after a restart, past the last run's closed connections.
  int on = 1;
  if (port != 0) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local = SocketAddress(address, port);
  // Connections are served one after another; up to about four more wait in the listen queue
  // meanwhile.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd_, 4) != 0 ||
      pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("simulated upgrade receiver cannot listen on " + address + ":" + std::to_string(port));
  }
  port_ = BoundPort(fd_);
  thread_ = std::thread(&SimulatedUpgradeReceiver::Loop, this);
}

SimulatedUpgradeReceiver::~SimulatedUpgradeReceiver() {
  Wake(wake_[1]);
  thread_.join();
  for (int fd : {fd_, wake_[0], wake_[1]}) close(fd);
}

// Hands out each finished connection once, oldest first, including those that broke off or had a
// fault, so callers must look at `complete`.
std::optional<SimulatedUpgradeReceiver::Upgrade> SimulatedUpgradeReceiver::WaitForUpgrade(
    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return !finished_.empty(); })) return std::nullopt;
  Upgrade upgrade = std::move(finished_.front());
  finished_.erase(finished_.begin());
  return upgrade;
}

void SimulatedUpgradeReceiver::Loop() {
  for (;;) {
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(entries, 2, -1) <= 0) continue;
    // The stop is looked for only between connections, so the destructor waits for an upload in
    // progress to end.
    if (entries[1].revents != 0) return;
    int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Upgrade upgrade = Receive(connection);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    char text[INET_ADDRSTRLEN] = "";
    // The local end of the connection tells which address the sender chose, which the listening
    // address does not when it is 0.0.0.0.
    if (getsockname(connection, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
      inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
    }
    upgrade.deviceAddress = text;
    // A reset, not an orderly close, when it stops in the middle.
    if (!upgrade.complete) {
      // Lingering for zero seconds makes close drop unsent data and send a reset.
      linger hard{1, 0};
      setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    close(connection);
    std::lock_guard lock(mutex_);
    // Queued after the close, so whoever receives the upgrade finds its connection already ended.
    finished_.push_back(std::move(upgrade));
    changed_.notify_all();
  }
}

// TCP keeps no chunk borders, so bytes gather in `pending` until a whole chunk is there. The early
// returns leave `complete` false and what arrived so far in the upgrade.
SimulatedUpgradeReceiver::Upgrade SimulatedUpgradeReceiver::Receive(int connection) {
  constexpr std::size_t kHeaderBytes = 44;
  constexpr std::uint32_t kChunk = 50200;
  Upgrade upgrade;
  Bytes pending;
  std::size_t total = 0;
  bool sawLast = false;
  // An empty last chunk may come twice in a row; nothing else follows the last.
  bool repeatAllowed = false;
  std::uint8_t buffer[65536];
  for (;;) {
    pollfd entry{connection, POLLIN, 0};
    // A stuck sender must not hang the test: 10 s without a byte ends it.
    if (poll(&entry, 1, 10000) <= 0) {
      upgrade.fault = "timed out";
      return upgrade;
    }
    std::size_t room = sizeof buffer;
    // Never reads past the limit: with 100000 and 65536 bytes already in, room is 34464. The
    // difference cannot wrap, since reaching the limit returns below.
    if (closeAfterBytes_) room = std::min(room, *closeAfterBytes_ - total);
    ssize_t got = recv(connection, buffer, room, 0);
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
    upgrade.received.insert(upgrade.received.end(), buffer, buffer + got);
    pending.insert(pending.end(), buffer, buffer + got);
    // Takes whole chunks off the front.
    for (;;) {
      if (pending.size() < kHeaderBytes) break;
      // Three little-endian numbers, then 32 bytes that must be zero, make up the 44-byte header.
      ChunkHeader header{GetU32(pending, 0), GetU32(pending, 4), GetU32(pending, 8),
                         std::all_of(pending.begin() + 12, pending.begin() + kHeaderBytes,
                                     [](std::uint8_t b) { return b == 0; })};
      // The cap keeps a nonsense length such as 0xFFFFFFFF from being waited for; after at most
      // 50200 bytes the check below refuses it.
      if (pending.size() < kHeaderBytes + std::min<std::uint32_t>(header.length, kChunk)) break;
      upgrade.headers.push_back(header);
      bool last = header.lastFlag == 0x9090;
      if (sawLast && !(repeatAllowed && last && header.length == 0)) {
        upgrade.fault = "bytes after the last chunk";
        return upgrade;
      }
      // Chunks before the last are exactly full, so 120000 bytes come as 50200, 50200 and a last
      // one of 19600. The header is already stored, so the number in the fault counts from 1.
      if (header.magic != 0x18644 || !header.reservedZero || header.length > kChunk ||
          (!last && (header.lastFlag != 0 || header.length != kChunk))) {
        upgrade.fault = "bad chunk header " + std::to_string(upgrade.headers.size());
        return upgrade;
      }
      upgrade.firmware.insert(upgrade.firmware.end(), pending.begin() + kHeaderBytes,
                              pending.begin() + kHeaderBytes + header.length);
      pending.erase(pending.begin(), pending.begin() + kHeaderBytes + header.length);
      if (last) {
        // Only the first empty last chunk opens the way for a repeat; the repeat finds sawLast set
        // and closes it, so a third is a fault.
        repeatAllowed = !sawLast && header.length == 0;
        sawLast = true;
      }
    }
    // Checked after the chunks are taken off, so `firmware` holds every whole chunk up to the
    // limit.
    if (closeAfterBytes_ && total >= *closeAfterBytes_) {
      upgrade.fault = "closed on purpose";
      return upgrade;
    }
  }
  // The sender has closed or failed here, so leftover bytes can no longer become a chunk.
  if (!pending.empty()) upgrade.fault = sawLast ? "bytes after the last chunk" : "a chunk cut short";
  if (!sawLast && upgrade.fault.empty()) upgrade.fault = "ended without a last chunk";
  upgrade.complete = sawLast && upgrade.fault.empty();
  return upgrade;
}

}  // namespace vela_test
