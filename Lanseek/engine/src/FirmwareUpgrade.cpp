#include "lanseek/FirmwareUpgrade.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "LittleEndian.h"
#include "Sockets.h"
#include "lanseek/TraceOut.h"

namespace lanseek {

namespace {

using Clock = std::chrono::steady_clock;

enum class SendResult { Sent, Failed, Cancelled };

// The device's address: dotted decimal, otherwise a host name to resolve.
bool ResolveDevice(const std::string& text, std::uint16_t port, sockaddr_in* address) {
  if (text.find_first_not_of(" \t") == std::string::npos) return false;
  if (Ipv4Address(text, port, address)) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  std::memcpy(address, found->ai_addr, sizeof *address);
  address->sin_port = htons(port);
  freeaddrinfo(found);
  return true;
}

// A non-blocking TCP connection to the device, or an invalid fd.
UniqueFd ConnectDevice(const sockaddr_in& address, std::chrono::milliseconds timeout,
                       const std::atomic<bool>& cancel) {
  UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return fd;
  if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (errno != EINPROGRESS) return UniqueFd();
  if ((WaitForSocket(fd.Get(), POLLOUT, Clock::now() + timeout, &cancel) & (POLLOUT | POLLERR | POLLHUP)) == 0) {
    return UniqueFd();
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return UniqueFd();
  return fd;
}

// Sends every byte; a device that takes nothing for the stall time fails it.
// MSG_NOSIGNAL: a device that closes must fail the send, not end the program.
SendResult SendAll(int fd, const std::uint8_t* data, std::size_t length,
                   std::chrono::milliseconds stallTimeout, const std::atomic<bool>& cancel) {
  auto deadline = Clock::now() + stallTimeout;
  while (length > 0) {
    if (cancel.load()) return SendResult::Cancelled;
    ssize_t sent = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      data += sent;
      length -= static_cast<std::size_t>(sent);
      deadline = Clock::now() + stallTimeout;
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return SendResult::Failed;
    short ready = WaitForSocket(fd, POLLOUT, deadline, &cancel);
    if (cancel.load()) return SendResult::Cancelled;
    if (ready == 0) return SendResult::Failed;
  }
  return SendResult::Sent;
}

SendResult SendChunk(int fd, const std::uint8_t* data, std::size_t length, bool last,
                     const UpgradeOptions& options, const std::atomic<bool>& cancel) {
  auto header = EncodeChunkHeader(static_cast<std::uint32_t>(length), last);
  SendResult result = SendAll(fd, header.data(), header.size(), options.stallTimeout, cancel);
  if (result != SendResult::Sent) return result;
  return SendAll(fd, data, length, options.stallTimeout, cancel);
}

// Everything is written; the upgrade is done when the device has it. A device
// that closed early resets the connection, which shows here as an error; one
// that closes in order shows end of stream; one that stays open must at least
// have acknowledged every byte.
UpgradeStatus FinishTransfer(int fd, const UpgradeOptions& options, const std::atomic<bool>& cancel) {
  shutdown(fd, SHUT_WR);
  auto deadline = Clock::now() + options.finishTimeout;
  std::uint8_t discard[512];
  for (;;) {
    short ready = WaitForSocket(fd, POLLIN, deadline, &cancel);
    if (cancel.load()) return UpgradeStatus::Cancelled;
    if (ready == 0) break;
    ssize_t got = recv(fd, discard, sizeof discard, MSG_DONTWAIT);
    if (got == 0) return UpgradeStatus::Ok;
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return UpgradeStatus::SendFailed;
    }
  }
  int unacknowledged = 0;
  int error = 0;
  socklen_t length = sizeof error;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error != 0 || ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged != 0) {
    return UpgradeStatus::SendFailed;
  }
  return UpgradeStatus::Ok;
}

}  // namespace

std::array<std::uint8_t, kChunkHeaderSize> EncodeChunkHeader(std::uint32_t length, bool last) {
  std::array<std::uint8_t, kChunkHeaderSize> header{};
  PutU32(&header[0], length);
  PutU32(&header[4], kUpgradeMagic);
  PutU32(&header[8], last ? kLastChunkFlag : 0);
  return header;
}

int UpgradeProgress(std::uint64_t bytesSent, std::uint64_t fileSize) {
  if (fileSize == 0 || bytesSent >= fileSize) return 100;
  return static_cast<int>(bytesSent * 100 / fileSize);
}

const char* UpgradeStatusText(UpgradeStatus status) {
  switch (status) {
    case UpgradeStatus::Ok:
      return "Upgrade ok";
    case UpgradeStatus::InvalidAddress:
      return "The device address is blank or invalid";
    case UpgradeStatus::FileUnreadable:
      return "The file cannot be read";
    case UpgradeStatus::ConnectFailed:
      return "Cannot connect to the device";
    case UpgradeStatus::SendFailed:
      return "The device did not take the whole file";
    case UpgradeStatus::Cancelled:
      return "Upgrade cancelled";
  }
  return "";
}

UpgradeStatus RunFirmwareUpgrade(const std::string& address, const std::string& path,
                                 const UpgradeOptions& options,
                                 const std::function<void(int percent)>& progress,
                                 const std::atomic<bool>& cancel) {
  sockaddr_in device;
  if (!ResolveDevice(address, options.port, &device)) return UpgradeStatus::InvalidAddress;
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status;
  if (!file.Valid() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return UpgradeStatus::FileUnreadable;
  }
  // The size of the file as opened, for the progress only: the chunks follow
  // what is actually read.
  const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);

  UniqueFd connection = ConnectDevice(device, options.connectTimeout, cancel);
  TraceOut(connection.Valid() ? "TRUE C" : "FALSE C");
  if (cancel.load()) return UpgradeStatus::Cancelled;
  if (!connection.Valid()) return UpgradeStatus::ConnectFailed;

  std::vector<std::uint8_t> chunk(kUpgradeChunkSize);
  std::uint64_t bytesSent = 0;
  for (;;) {
    std::size_t count = 0;
    while (count < chunk.size()) {
      ssize_t got = read(file.Get(), chunk.data() + count, chunk.size() - count);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        return UpgradeStatus::FileUnreadable;
      }
      count += static_cast<std::size_t>(got);
    }
    TraceOut(" %zu dd ", count);
    // A short chunk is the last. An empty one (the size is a multiple of the
    // chunk size) goes twice, as devices have always received it.
    bool last = count < chunk.size();
    SendResult sent =
        count == 0 ? SendChunk(connection.Get(), chunk.data(), 0, true, options, cancel) : SendResult::Sent;
    if (sent == SendResult::Sent) sent = SendChunk(connection.Get(), chunk.data(), count, last, options, cancel);
    if (sent == SendResult::Cancelled) return UpgradeStatus::Cancelled;
    if (sent == SendResult::Failed) return UpgradeStatus::SendFailed;
    bytesSent += count;
    if (progress) progress(UpgradeProgress(bytesSent, fileSize));
    if (last) break;
  }
  TraceOut("endsmarkets %llu  %u", static_cast<unsigned long long>(bytesSent), kUpgradeMagic);
  return FinishTransfer(connection.Get(), options, cancel);
}

}  // namespace lanseek
