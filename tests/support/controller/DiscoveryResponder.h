// A controller answering discovery as one on the LAN does: it listens to the
// group 239.255.255.250 at port 5000 on every interface that carries
// multicast, and answers each "FindViewTop" with a "ResponseToFind" naming
// its address. The answer goes straight back to the asker's own address, so
// nothing but the asking program hears it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vela::test {

class DiscoveryResponder {
 public:
  DiscoveryResponder() = default;
  ~DiscoveryResponder();
  DiscoveryResponder(const DiscoveryResponder&) = delete;
  DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

  // Answers as `hostName` at `hostAddress`. False when no interface could join the group.
  bool Start(const std::string& hostAddress, const std::string& hostName);
  void Stop();
  int Answered() const { return answered_; }

 private:
  void Serve();

  int listener_ = -1;
  int sender_ = -1;
  std::string answer_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace vela::test
