/*
 * Accepts connections on one thread and serves each on a thread of its own, which parses requests,
 * records them, waits while the server is paused, calls the handler and writes the answer or acts
 * out the fault the handler chose. The mutex guards the records, the held requests, the pause flag
 * and the lists of sockets and threads; the stop flag and the counters are atomic. Stop writes one
 * byte to the wake pipe that nobody reads, so every poll on the pipe returns from then on. Stop
 * then joins the accept thread before the connection threads.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <strings.h>

namespace vela::test {
namespace {

// For " \tclose " begin is 2 and end is 6, so five characters are kept. Text of blanks alone gives
// an empty string.
std::string Trim(const std::string& text) {
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// The system may take only part of the bytes at a time, so this goes on until all are taken. False
// means the connection failed or was closed.
bool SendAll(int socket, const char* data, size_t size) {
  while (size > 0) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by default
    // end the whole test program.
    ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

bool RecordedRequest::HasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return strcasecmp(header.first.c_str(), name.c_str()) == 0; });
}

// An absent header and a blank one both give an empty string; HasHeader tells them apart.
std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [headerName, value] : headers) {
    if (strcasecmp(headerName.c_str(), name.c_str()) == 0) return Trim(value);
  }
  return {};
}

std::string RecordedRequest::HeaderLine(const std::string& name) const {
  for (const auto& [headerName, value] : headers) {
    if (strcasecmp(headerName.c_str(), name.c_str()) == 0) return headerName + ":" + value + "\r\n";
  }
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

bool LoopbackHttpServer::Start(const std::string& address, int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int yes = 1;
  // Lets a new server bind the same address and port while closed connections of an earlier one
  // still linger in the system.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  // The pipe is made last, so whichever step fails, only the socket has to be closed.
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(fd, 16) != 0 ||
      pipe2(wakePipe_, O_CLOEXEC) != 0) {
    close(fd);
    return false;
  }
  listenSocket_ = fd;
  address_ = address;
  port_ = port;
  // Stop leaves this true, so it is cleared before the thread starts; AcceptLoop would otherwise
  // end at once.
  stopping_ = false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

bool LoopbackHttpServer::StartOnFreeLoopback(int port) {
  // Test programs run side by side; each takes an address of its own in 127/8.
  std::random_device seed;
  // The process id goes into the seed so that programs started together draw different addresses.
  // The octets run from 1 to 254, so the usual loopback address, which has zeros in it, is not
  // drawn.
  std::mt19937 random(seed() ^ static_cast<unsigned>(getpid()));
  std::uniform_int_distribution<int> octet(1, 254);
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::string address = "127." + std::to_string(octet(random)) + "." + std::to_string(octet(random)) + "." +
                          std::to_string(octet(random));
    if (Start(address, port)) return true;
  }
  return false;
}

void LoopbackHttpServer::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void LoopbackHttpServer::Resume() {
  {
    std::lock_guard lock(mutex_);
    paused_ = false;
  }
  resumed_.notify_all();
}

// The sockets looked at here are still open: Serve takes its entry out under the same mutex before
// it closes its socket.
std::vector<std::size_t> LoopbackHttpServer::HeldAndAwaited() const {
  std::lock_guard lock(mutex_);
  std::vector<std::size_t> awaited;
  for (const Held& held : held_) {
    // A client that gave up has closed its end: the socket reads as ended.
    pollfd state{held.socket, POLLIN | POLLRDHUP, 0};
    char byte;
    // The mutex is held, so nothing here may block: poll has a timeout of 0 and recv does not
    // wait. The peek leaves the bytes of a following request for Serve to read.
    const bool ended = poll(&state, 1, 0) == 1 && ((state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0 ||
                                                   recv(held.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0);
    if (!ended) awaited.push_back(held.request);
  }
  return awaited;
}

// Does nothing when the server is not running, so the destructor may follow an explicit call. The
// handler must not call it, since it joins the thread the handler runs on.
void LoopbackHttpServer::Stop() {
  if (listenSocket_ < 0) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a held request cannot test the flag, find it false and then miss the
    // notification.
    stopping_ = true;
  }
  resumed_.notify_all();
  char wake = 1;
  (void)!write(wakePipe_[1], &wake, 1);
  // Only the accept thread adds sockets and connection threads, so once it has ended both lists
  // are complete.
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Wakes threads blocked in send, which do not watch the pipe. Closing the sockets stays with
    // Serve.
    for (int socket : openSockets_) shutdown(socket, SHUT_RDWR);
    // The threads are moved out and joined without the mutex, because each needs it at the end of
    // Serve to drop its socket.
    threads.swap(connectionThreads_);
  }
  for (auto& thread : threads) thread.join();
  close(listenSocket_);
  close(wakePipe_[0]);
  close(wakePipe_[1]);
  listenSocket_ = -1;
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  held_.clear();  // their places are gone; they are still answered on Resume
}

// A timeout of -1 waits without limit. Stopping wins over waiting data: the result is false even
// when the socket has bytes. A closed connection counts as readable, and the recv that follows
// finds the end.
bool LoopbackHttpServer::WaitReadable(int socket, int timeoutMs) {
  pollfd fds[2] = {{socket, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMs);
  return ready > 0 && !(fds[1].revents & POLLIN) && !stopping_;
}

// The poll on the wake pipe serves as the sleep, so Stop cuts it short.
bool LoopbackHttpServer::SleepUnlessStopped(std::chrono::milliseconds delay) {
  pollfd wake{wakePipe_[0], POLLIN, 0};
  poll(&wake, 1, static_cast<int>(delay.count()));
  return !stopping_;
}

// The rate must not be 0, as it is a divisor; Serve checks that first. At 50 bytes a second a
// piece is 5 bytes with a pause of 100 ms; at 3 it is 1 byte with 333 ms.
bool LoopbackHttpServer::SendTrickling(int socket, const std::string& bytes, std::size_t bytesPerSecond) {
  // Ten pieces a second, or one byte at a time below ten bytes a second.
  const std::size_t piece = std::max<std::size_t>(1, bytesPerSecond / 10);
  const std::chrono::milliseconds pause(piece * 1000 / bytesPerSecond);
  for (std::size_t sent = 0; sent < bytes.size(); sent += piece) {
    if (sent > 0 && !SleepUnlessStopped(pause)) return false;
    if (!SendAll(socket, bytes.data() + sent, std::min(piece, bytes.size() - sent))) return false;
  }
  return true;
}

void LoopbackHttpServer::SendEndlessly(int socket, const std::string& head, const std::string& body) {
  int small = 4096;
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  if (SendAll(socket, head.data(), head.size())) {
    // A short body is repeated into one large block to spare a call for each copy: 100 bytes
    // become 656 copies, 65600 bytes. Whole copies only, so the body also repeats unbroken where
    // the block wraps round.
    std::string piece;
    while (piece.size() < 65536) piece += body.empty() ? std::string("x") : body;
    for (std::size_t at = 0; !stopping_;) {
      ssize_t sent = send(socket, piece.data() + at, piece.size() - at, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) break;
      endlessBodyBytes_ += static_cast<std::uint64_t>(sent);
      at = (at + static_cast<std::size_t>(sent)) % piece.size();
    }
  }
  ++endlessBodiesEnded_;
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    if (!WaitReadable(listenSocket_, -1)) break;
    int client = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    int noDelay = 1;
    // Small pieces, as SendTrickling writes them, go out at once instead of being gathered by the
    // system.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    int connection = ++connections_;
    // Held until both lists have their entry: the new thread needs this mutex to remove its
    // socket, so it cannot do so before the socket is listed.
    std::lock_guard lock(mutex_);
    openSockets_.push_back(client);
    connectionThreads_.emplace_back([this, client, connection] { Serve(client, connection); });
  }
}

void LoopbackHttpServer::Serve(int socket, int connection) {
  // Bytes received but not yet used. It outlives a single request, so the start of a next one that
  // came along with a body is kept.
  std::string pending;
  char chunk[65536];
  auto readMore = [&]() {
    if (!WaitReadable(socket, -1)) return false;
    ssize_t got = recv(socket, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    pending.append(chunk, static_cast<size_t>(got));
    return true;
  };
  // A slow reader keeps a small window, so the sender soon has to wait for it.
  if (bodyReadRate_ > 0) {
    // Decided once, when the connection starts; a rate set later still slows the reading of bodies
    // but leaves this buffer as it is.
    int small = 4096;
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  }
  // At 1000 bytes a second this waits 100 ms and then takes at most 100 bytes.
  auto readSlowly = [&](std::size_t rate) {
    const std::size_t piece = std::max<std::size_t>(1, rate / 10);
    if (!SleepUnlessStopped(std::chrono::milliseconds(piece * 1000 / rate)) || !WaitReadable(socket, -1)) return false;
    ssize_t got = recv(socket, chunk, std::min(piece, sizeof chunk), 0);
    if (got <= 0) return false;
    pending.append(chunk, static_cast<size_t>(got));
    return true;
  };

  bool open = true;
  while (open && !stopping_) {
    size_t headerEnd;
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      if (!readMore()) {
        open = false;
        break;
      }
    }
    if (!open) break;

    RecordedRequest request;
    request.connection = connection;
    size_t lineEnd = pending.find("\r\n");
    std::string requestLine = pending.substr(0, lineEnd);
    // In "POST /a HTTP/1.1" the spaces are at 4 and 7, so the target is the two characters from 5.
    // Using the first and the last space keeps a target with spaces whole.
    size_t firstSpace = requestLine.find(' ');
    size_t lastSpace = requestLine.rfind(' ');
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.version = requestLine.substr(lastSpace + 1);
    // The 2 added to headerEnd keeps the line end of the last header, so the loop below finds one
    // for each line. Without headers the block is empty.
    request.headerBlock = pending.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
    size_t contentLength = 0;
    bool closeAfter = false;
    for (size_t pos = 0; pos < request.headerBlock.size();) {
      size_t end = request.headerBlock.find("\r\n", pos);
      std::string line = request.headerBlock.substr(pos, end - pos);
      pos = end + 2;
      size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      request.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    if (request.HasHeader("Content-Length")) contentLength = std::stoul(request.Header("Content-Length"));
    if (strcasecmp(request.Header("Connection").c_str(), "close") == 0) closeAfter = true;
    pending.erase(0, headerEnd + 4);
    while (pending.size() < contentLength) {
      // Read anew for each piece, so a changed rate takes effect in the middle of a body.
      const std::size_t rate = bodyReadRate_;
      if (!(rate > 0 ? readSlowly(rate) : readMore())) {
        open = false;
        break;
      }
    }
    if (!open) break;
    request.body = pending.substr(0, contentLength);
    pending.erase(0, contentLength);

    {
      std::unique_lock lock(mutex_);
      // Recorded before the handler runs, so a request shows up in Requests even when it is held
      // or answered with a fault.
      requests_.push_back(request);
      if (paused_) {
        held_.push_back({socket, requests_.size() - 1});
        // Waiting releases the mutex, so other connections, Requests and Resume go on meanwhile.
        resumed_.wait(lock, [this] { return !paused_ || stopping_; });
        std::erase_if(held_, [socket](const Held& held) { return held.socket == socket; });
      }
    }
    if (stopping_) break;
    HttpResponse response = handler_(request);
    if (response.delay.count() > 0 && !SleepUnlessStopped(response.delay)) break;
    if (response.fault == HttpResponse::Fault::kCloseBeforeReply) break;
    if (response.fault == HttpResponse::Fault::kNeverAnswer) {
      // Whatever the client still sends is read and dropped; the wait ends when it closes or the
      // server stops.
      while (!stopping_ && WaitReadable(socket, -1)) {
        if (recv(socket, chunk, sizeof chunk, 0) <= 0) break;
      }
      break;
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) +
                       "\r\nContent-Type: " + response.contentType;
    if (response.fault == HttpResponse::Fault::kEndlessBody) {
      // No length: the body runs until the connection closes.
      SendEndlessly(socket, head + "\r\nConnection: close\r\n\r\n", response.body);
      break;
    }
    head += "\r\nContent-Length: " + std::to_string(response.body.size()) +
            (closeAfter ? "\r\nConnection: close" : "") + "\r\n\r\n";
    size_t bodyBytes = response.body.size();
    // The length announced above stays whole: a body of 9 bytes is announced as 9 and 4 are sent.
    if (response.fault == HttpResponse::Fault::kCloseDuringReply) bodyBytes /= 2;
    // One write for the whole answer, so no segment waits for an acknowledgement.
    head.append(response.body, 0, bodyBytes);
    bool sent = response.trickleBytesPerSecond > 0 ? SendTrickling(socket, head, response.trickleBytesPerSecond)
                                                   : SendAll(socket, head.data(), head.size());
    if (!sent) break;
    if (response.fault == HttpResponse::Fault::kCloseDuringReply || closeAfter) break;
  }
  {
    std::lock_guard lock(mutex_);
    // Dropped before the close: the system may give the number to a new socket at once, and Stop
    // would then shut down the wrong one.
    openSockets_.erase(std::remove(openSockets_.begin(), openSockets_.end(), socket), openSockets_.end());
  }
  close(socket);
}

}  // namespace vela::test
