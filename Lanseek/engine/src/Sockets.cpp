/*
 * Implements single ownership of descriptors, IPv4 address building and a socket wait that can be
 * cancelled.
 */
#include "Sockets.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace lanseek {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // The source gives up its descriptor before this object takes it, so two owners never close the
  // same one.
  if (this != &other) Reset(other.Release());
  return *this;
}

int UniqueFd::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

bool Ipv4Address(const std::string& text, std::uint16_t port, sockaddr_in* address) {
  std::memset(address, 0, sizeof *address);
  address->sin_family = AF_INET;
  address->sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &address->sin_addr) == 1;
}

std::string ErrorText(int error) { return std::strerror(error); }

short WaitForSocket(int fd, short events, std::chrono::steady_clock::time_point deadline,
                    const std::atomic<bool>* cancel) {
  using namespace std::chrono;
  constexpr milliseconds kSlice{100};
  for (;;) {
    if (cancel && cancel->load()) return 0;
    // Cut to whole milliseconds, so less than one left counts as time-out. With 250 ms left, the
    // polls last at most 100, 100 and about 50 ms.
    auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return 0;
    pollfd entry{fd, events, 0};
    int ready = poll(&entry, 1, static_cast<int>(std::min(left, kSlice).count()));
    if (ready > 0) return entry.revents;
    // An interrupted poll is tried again; other failures are reported as POLLERR.
    if (ready < 0 && errno != EINTR) return POLLERR;
  }
}

}  // namespace lanseek
