// A socket of the test's own on which what the program sends arrives: a
// datagram, or one command on a TCP connection that gets a short answer.
#pragma once

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

class Receiver {
 public:
  Receiver(int type, const char* address, std::uint16_t port) {
    fd_ = socket(AF_INET, type, 0);
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    inet_pton(AF_INET, address, &local.sin_addr);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    if (type == SOCK_STREAM) listen(fd_, 1);
    timeval wait{3, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~Receiver() { close(fd_); }
  bool Bound() const { return bound_; }
  std::uint16_t Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }
  std::string ReceiveDatagram() {
    char buffer[2048];
    ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    return got < 0 ? std::string() : std::string(buffer, got);
  }
  // Whether a connection waits to be accepted, after at most `ms` milliseconds.
  bool ConnectionWaiting(int ms) {
    pollfd entry{fd_, POLLIN, 0};
    return poll(&entry, 1, ms) == 1;
  }
  // Accepts one connection, reads what it sends until it waits for an answer, then answers.
  std::string ServeOneCommand() {
    int client = accept(fd_, nullptr, nullptr);
    if (client < 0) return {};
    char buffer[64];
    ssize_t got = recv(client, buffer, sizeof buffer, 0);
    (void)!send(client, "ok", 2, MSG_NOSIGNAL);
    close(client);
    return got < 0 ? std::string() : std::string(buffer, got);
  }

 private:
  int fd_;
  bool bound_ = false;
};
