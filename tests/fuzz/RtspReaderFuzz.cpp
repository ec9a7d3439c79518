// Whatever an RTSP server sends goes to the live-video RTSP reader, read as
// libvlc reads it: a server on loopback sends the input, byte for byte, as its
// answers to the reader's requests (OPTIONS, DESCRIBE, SETUP, PLAY) and the
// stream after them, then ends its side. The reader's clock runs fast, so a
// session that waits for packets that never come gives up at once. What it
// passes on must be whole transport-stream packets, and it must end.
//
// libavformat follows what a server names (a redirect's host, a transport's
// source or multicast address), so the target runs in a network namespace of
// its own, where nothing but loopback exists; where none can be made it runs
// nothing.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "RtspSession.h"
#include "RtspTsSource.h"

namespace {

// Before main and its threads: a user and network namespace of this process's
// own, with loopback up.
__attribute__((constructor)) void EnterOwnNetworkNamespace() {
  ifreq loopback{};
  std::strcpy(loopback.ifr_name, "lo");
  const int control = unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 ? ::socket(AF_INET, SOCK_DGRAM, 0) : -1;
  const bool up = control >= 0 && ioctl(control, SIOCGIFFLAGS, &loopback) == 0 &&
                  (loopback.ifr_flags |= IFF_UP, ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
  if (control >= 0) ::close(control);
  if (!up) {
    std::fprintf(stderr,
                 "no network namespace of our own can be made here; the RTSP reader is not fuzzed outside one\n");
    std::_Exit(0);
  }
}

constexpr int kPollMs = 10;

// Serves one connection on 127.0.0.1: sends the input, ends its side, and
// reads what the client sends until it leaves or the server is stopped.
class OneAnswerServer {
 public:
  OneAnswerServer(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      std::abort();
    }
    url_ = "rtsp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
    thread_ = std::thread(&OneAnswerServer::Serve, this);
  }
  ~OneAnswerServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  const std::string& Url() const { return url_; }

 private:
  bool Wait(int socket, short events) const {
    while (!stopping_) {
      pollfd ready{socket, events, 0};
      if (::poll(&ready, 1, kPollMs) > 0) return true;
    }
    return false;
  }

  void Serve() {
    if (!Wait(listener_, POLLIN)) return;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::size_t sent = 0;
    while (sent < size_ && Wait(connection, POLLOUT)) {
      const ssize_t count = ::send(connection, data_ + sent, size_ - sent, MSG_NOSIGNAL);
      if (count <= 0) break;
      sent += static_cast<std::size_t>(count);
    }
    ::shutdown(connection, SHUT_WR);
    char ignored[4096];
    while (Wait(connection, POLLIN) && ::recv(connection, ignored, sizeof ignored, 0) > 0) {
    }
    ::close(connection);
  }

  const std::uint8_t* data_;
  std::size_t size_;
  int listener_ = -1;
  std::string url_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OneAnswerServer server(data, size);
  // The budget's 10 s pass in a fifth of a second.
  const auto start = std::chrono::steady_clock::now();
  RtspTsSource source(server.Url(), [start] { return start + (std::chrono::steady_clock::now() - start) * 50; });
  source.Open();
  unsigned char buffer[4096];
  std::size_t position = 0;
  for (;;) {
    const ssize_t got = source.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i, ++position) {
      if (position % 188 == 0 && buffer[i] != 0x47) __builtin_trap();
    }
  }
  if (source.IsRunning() || position % 188 != 0) __builtin_trap();
  source.Close();
  // Each input's reader ends before the next begins (and before a leak check).
  while (RtspSession::RunningReaders() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 0;
}
