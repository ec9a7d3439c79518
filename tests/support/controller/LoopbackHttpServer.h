// A small HTTP/1.1 server on a loopback address that records every request as
// it arrived on the wire and answers through a handler, which may also ask it
// to misbehave (close early, stall, never answer).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vela::test {

struct RecordedRequest {
  std::string method;
  std::string target;
  std::string version;
  // The header lines exactly as received, each ending in CR LF, without the
  // request line and the blank line.
  std::string headerBlock;
  // Name and raw value (everything after the colon, spaces included) in order.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int connection = 0;  // which TCP connection it came on, counted from 1

  bool HasHeader(const std::string& name) const;
  // The value of the first header of that name (case-insensitive), trimmed.
  std::string Header(const std::string& name) const;
  // The header's whole line as received, e.g. "session_id: \r\n"; empty when absent.
  std::string HeaderLine(const std::string& name) const;
};

struct HttpResponse {
  enum class Fault {
    kNone,
    kCloseBeforeReply,  // read the request, then close without a byte
    kCloseDuringReply,  // announce the whole body, send half of it, close
    kNeverAnswer,       // keep the connection open and silent until the server stops
    // The head without a length, then the body (or "x" when empty) again and
    // again until the client closes the connection or the server stops.
    kEndlessBody,
  };
  int status = 200;
  std::string body;
  std::string contentType = "text/html";
  Fault fault = Fault::kNone;
  std::chrono::milliseconds delay{0};  // wait this long before answering
  // Send the answer, head and body, at this many bytes a second (0: at once),
  // until it is all sent or the client gives up.
  std::size_t trickleBytesPerSecond = 0;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpResponse(const RecordedRequest&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Listens on address:port. False when the address cannot be bound.
  bool Start(const std::string& address, int port);
  // Listens on a loopback address of its own choosing (127.x.y.z) at port.
  bool StartOnFreeLoopback(int port);
  void Stop();

  // Takes request bodies in at most this many bytes a second (0: as they
  // come), as a server that accepts an upload a few bytes at a time.
  void SetBodyReadRate(std::size_t bytesPerSecond) { bodyReadRate_ = bytesPerSecond; }

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  // While paused the server takes requests in (and records them) but answers
  // none, as a controller whose program stopped: each waits until Resume.
  void Pause();
  void Resume();
  // The requests held unanswered now whose clients still wait for the answer
  // (have not closed their connections), by their places in Requests().
  std::vector<std::size_t> HeldAndAwaited() const;

  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();
  int ConnectionCount() const { return connections_.load(); }

  // The endless bodies that ended (the client closed), and the body bytes
  // the system took from the server for them in all. The server's send
  // buffer is kept small for them, so this is what the client read plus what
  // its own receive buffer held.
  int EndlessBodiesEnded() const { return endlessBodiesEnded_.load(); }
  std::uint64_t EndlessBodyBytesSent() const { return endlessBodyBytes_.load(); }

 private:
  void AcceptLoop();
  void Serve(int socket, int connection);
  bool WaitReadable(int socket, int timeoutMs);
  bool SleepUnlessStopped(std::chrono::milliseconds delay);
  bool SendTrickling(int socket, const std::string& bytes, std::size_t bytesPerSecond);
  void SendEndlessly(int socket, const std::string& head, const std::string& body);

  Handler handler_;
  std::string address_;
  int port_ = 0;
  int listenSocket_ = -1;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<std::size_t> bodyReadRate_{0};
  std::atomic<int> endlessBodiesEnded_{0};
  std::atomic<std::uint64_t> endlessBodyBytes_{0};
  bool paused_ = false;  // under mutex_
  std::condition_variable resumed_;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::thread> connectionThreads_;
  std::vector<int> openSockets_;
  struct Held {
    int socket;
    std::size_t request;  // its place in requests_
  };
  std::vector<Held> held_;
};

}  // namespace vela::test
