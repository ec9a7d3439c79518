/*
 * Serves RTSP clients on a loopback port, one after the other on a single thread, and ends each
 * successful negotiation in an endless stream of bytes. Start() opens the listener and launches
 * Serve(), which passes each accepted connection to Converse(); there Negotiate() answers requests
 * until the flood is due and Flood() sends it. shape_, fixed at construction, picks both the
 * answers and the flood's bytes. Stop() tells the thread to end through stopping_, which the
 * connection loops check between short polls. The counters are atomic because a test reads them
 * while the thread runs.
 */
#include "HostileRtspServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vela_test {

namespace {

constexpr int kPollMs = 100;
// Checked before each read, so the buffer may pass it by up to one read of 4096 bytes.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Payload of each RTP packet of the endless fragment.
constexpr std::size_t kFragmentBytes = 16 * 1024;

// The value of header `name` in a request, empty when absent.
std::string HeaderValue(const std::string& request, const std::string& name) {
  // Begins at the end of the request line, so that line is never taken for a header.
  std::size_t line = request.find("\r\n");
  while (line != std::string::npos && line + 2 < request.size()) {
    const std::size_t start = line + 2;
    const std::size_t end = request.find("\r\n", start);
    if (end == std::string::npos) break;
    // The colon must follow the name at once, so "CSeqs: 1" does not match "CSeq"; the length test
    // comes first to keep that index inside the line.
    if (end - start > name.size() && request[start + name.size()] == ':' &&
        strncasecmp(request.c_str() + start, name.c_str(), name.size()) == 0) {
      // For "CSeq: 7" this is start + 5, the space; the loop skips it and "7" is returned.
      std::size_t value = start + name.size() + 1;
      while (value < end && request[value] == ' ') ++value;
      return request.substr(value, end - value);
    }
    line = end;
  }
  return {};
}

std::string Answer(const std::string& status, const std::string& cseq, const std::string& headers,
                   const std::string& body = {}) {
  // `headers` must be whole lines, each with its own line end, because the blank line or
  // Content-Length follows directly.
  std::string answer = "RTSP/1.0 " + status + "\r\nCSeq: " + cseq + "\r\n" + headers;
  if (!body.empty()) answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return answer + "\r\n" + body;
}

// One interleaved RTP packet on channel 0 of an H.264 FU-A fragment of an IDR
// slice: the first one starts the frame, no packet ever ends it.
std::string FragmentPacket(std::uint16_t sequence, bool first) {
  // The 12-byte RTP header: version 2, payload type 96 as in the SDP, and the sequence number with
  // its high byte first. The timestamp is the same in every packet, which keeps them all in one
  // frame.
  std::vector<std::uint8_t> rtp = {0x80,
                                   96,
                                   static_cast<std::uint8_t>(sequence >> 8),
                                   static_cast<std::uint8_t>(sequence),
                                   0,
                                   0,
                                   0x10,
                                   0,
                                   0x12,
                                   0x34,
                                   0x56,
                                   0x78};
  rtp.push_back(0x7c);                 // FU indicator: NRI 3, type 28 (FU-A)
  rtp.push_back(first ? 0x85 : 0x05);  // FU header: start bit on the first, never the end bit; type 5
  rtp.resize(rtp.size() + kFragmentBytes, 0xa5);
  // The length covers header, two FU bytes and payload: 12 + 2 + 16384 = 16398, sent as 0x40 0x0e.
  // It has to fit 16 bits, which limits kFragmentBytes.
  std::string packet = {'$', 0, static_cast<char>(rtp.size() >> 8), static_cast<char>(rtp.size() & 0xff)};
  packet.append(rtp.begin(), rtp.end());
  return packet;
}

}  // namespace

HostileRtspServer::~HostileRtspServer() { Stop(); }

bool HostileRtspServer::Start() {
  Stop();
  // Stop() has just set this; unless it is cleared before the thread starts, Serve() returns at
  // once.
  stopping_ = false;
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0, so bind() lets the system choose one, and getsockname() writes it back
  // into `address` for the URL.
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return false;
  }
  url_ = "rtsp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
  server_ = std::thread(&HostileRtspServer::Serve, this);
  return true;
}

void HostileRtspServer::Stop() {
  stopping_ = true;
  // The thread polls listener_, so it must be gone before the descriptor is closed. joinable()
  // lets Stop() run twice or without a Start().
  if (server_.joinable()) server_.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void HostileRtspServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMs) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    ++accepted_;
    Converse(connection);
    ::close(connection);
  }
}

void HostileRtspServer::Converse(int connection) {
  if (Negotiate(connection)) Flood(connection);
  // Reached on every way out of the conversation, a stop included, just before Serve() closes the
  // socket.
  ++closed_;
}

bool HostileRtspServer::Negotiate(int connection) {
  std::string received;
  char buffer[4096];
  while (!stopping_) {
    // Bytes after a blank line stay in `received`, so requests that arrive together are answered
    // one by one, in order.
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (received.size() > kMaxRequestBytes) return false;
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, kPollMs) <= 0) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      received.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    // The blank line is kept because HeaderValue() finds a header only if a line end follows it.
    const std::string request = received.substr(0, end + 4);
    received.erase(0, end + 4);
    const std::string method = request.substr(0, request.find(' '));
    const std::string cseq = HeaderValue(request, "CSeq");
    if (shape_ == Shape::kHugeContentLength) {
      // Whatever the method, the first request gets this answer. No body is passed, so Answer()
      // adds no second Content-Length, and the flood then serves as the body.
      return SendAll(connection, Answer("200 OK", cseq, "Content-Length: 2000000000\r\n"));
    }
    std::string answer;
    if (method == "OPTIONS") {
      answer = Answer("200 OK", cseq, "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n");
    } else if (method == "DESCRIBE") {
      const std::string sdp =
          "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
          "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 packetization-mode=1\r\n"
          "a=control:track1\r\n";
      answer = Answer("200 OK", cseq, "Content-Type: application/sdp\r\n", sdp);
    } else if (method == "SETUP") {
      const std::string transport = HeaderValue(request, "Transport");
      // "RTP/AVP;unicast" has no "TCP" and gets 461; the loop goes on, so the client can send
      // another SETUP on the same connection. Channel 0 of the accepted pair is the one
      // FragmentPacket() writes to.
      answer = transport.find("TCP") == std::string::npos
                   ? Answer("461 Unsupported Transport", cseq, "")
                   : Answer("200 OK", cseq, "Session: 4711\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
    } else if (method == "PLAY") {
      // The whole answer has to be out before the flood starts, or packets would land inside it.
      return SendAll(connection, Answer("200 OK", cseq, "Session: 4711\r\n"));
    } else {
      answer = Answer("200 OK", cseq, "Session: 4711\r\n");
    }
    if (!SendAll(connection, answer)) return false;
  }
  return false;
}

void HostileRtspServer::Flood(int connection) {
  const std::string filler(kFragmentBytes, 'x');
  std::uint16_t sequence = 0;
  while (!stopping_) {
    const std::string bytes = shape_ == Shape::kHugeContentLength ? filler : FragmentPacket(sequence, sequence == 0);
    ++sequence;
    if (!SendAll(connection, bytes)) return;
    // Counts whole blocks only; one cut off by a lost client or a stop adds nothing.
    floodBytes_ += bytes.size();
  }
}

bool HostileRtspServer::SendAll(int connection, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (stopping_) return false;
    pollfd writable{connection, POLLOUT, 0};
    if (::poll(&writable, 1, kPollMs) <= 0) continue;
    // Without MSG_NOSIGNAL a client that has gone would raise SIGPIPE, which by default ends the
    // test program.
    const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (count <= 0) return false;
    // send() may take only part: if 10000 of 16402 bytes went out, the next round sends the other
    // 6402.
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace vela_test
