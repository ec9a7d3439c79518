// Small POSIX socket helpers shared by the search engine and the upgrade.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace lanseek {

// Owns one file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Dotted-decimal IPv4 text and a port as a socket address; false when the
// text is no such address.
bool Ipv4Address(const std::string& text, std::uint16_t port, sockaddr_in* address);

// strerror text of an errno value.
std::string ErrorText(int error);

// Waits for `events` on `fd` until `deadline`, in short slices so that `cancel`
// is seen soon. Returns the revents seen, 0 on time-out or cancel.
short WaitForSocket(int fd, short events, std::chrono::steady_clock::time_point deadline,
                    const std::atomic<bool>* cancel);

}  // namespace lanseek
