// An RTSP server on 127.0.0.1, at a port the system chose, that answers as a
// hostile camera would and then keeps sending as fast as the client reads:
//  - kHugeContentLength: the first answer announces a body of 2 000 000 000
//    bytes, which then comes, endlessly;
//  - kEndlessFragment: a real H.264 session over TCP (UDP is refused, so the
//    client asks again), whose only frame is an FU-A fragment that never ends.
// It serves one connection at a time, as many as come, until stopped. The
// address is rtsp://127.0.0.1:<port>/x.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace vela_test {

class HostileRtspServer {
 public:
  enum class Shape { kHugeContentLength, kEndlessFragment };

  explicit HostileRtspServer(Shape shape) : shape_(shape) {}
  ~HostileRtspServer();
  HostileRtspServer(const HostileRtspServer&) = delete;
  HostileRtspServer& operator=(const HostileRtspServer&) = delete;

  // Listens and serves; false when no port could be had.
  bool Start();
  void Stop();
  const std::string& Url() const { return url_; }

  // Bytes of the endless part sent so far, over every connection.
  std::uint64_t FloodBytes() const { return floodBytes_.load(); }
  // Connections whose client has gone (closed or reset), and those accepted.
  int ClosedConnections() const { return closed_.load(); }
  int AcceptedConnections() const { return accepted_.load(); }

 private:
  void Serve();
  void Converse(int connection);
  // Answers requests until the one after which the flood starts; false when the client left.
  bool Negotiate(int connection);
  void Flood(int connection);
  bool SendAll(int connection, const std::string& bytes);

  const Shape shape_;
  int listener_ = -1;
  std::string url_;
  std::thread server_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> floodBytes_{0};
  std::atomic<int> closed_{0};
  std::atomic<int> accepted_{0};
};

}  // namespace vela_test
