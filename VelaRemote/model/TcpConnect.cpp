/*
 * Connects over IPv4 on a non-blocking socket, so that poll can bound the wait for the connection,
 * and hands the socket over in blocking mode.
 */
#include "TcpConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

bool WaitSocketReady(int fd, short events, int timeoutMs) {
  pollfd ready{fd, events, 0};
  int result;
  // A signal that interrupts poll is no failure, so the wait is taken up again.
  do {
    result = poll(&ready, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  // poll can also return for an error or hang-up alone, which does not count as ready.
  return result > 0 && (ready.revents & events);
}

int ConnectTcp(const std::string& host, const std::string& port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  std::unique_ptr<addrinfo, AddressListDeleter> addresses(found);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int rc = connect(fd, found->ai_addr, found->ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS && WaitSocketReady(fd, POLLOUT, timeoutMs)) {
    // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
    // succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    rc = error == 0 ? 0 : -1;
  }
  if (rc != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
