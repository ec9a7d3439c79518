// Lets through at most one frame per interval: a preview shows about eight
// frames a second whatever the stream's rate, which keeps the copying and
// drawing of a 4K stream off the user-interface thread's back.
//
// The clock is a monotonic count of milliseconds (injected by tests). Open is
// asked on libvlc's decoder thread while Restart comes from the user-interface
// thread, so the time of the last frame let through is atomic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class FrameGate {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds, never going back

  explicit FrameGate(std::chrono::milliseconds interval, Clock clock = SteadyMilliseconds);

  // Counts the interval from now, as if a frame had just been let through.
  void Restart();
  // True, and the interval starts again, when the last frame let through is at
  // least the interval old; false for a frame to drop.
  bool Open();

  static std::int64_t SteadyMilliseconds();

 private:
  const std::int64_t interval_;
  const Clock clock_;
  std::atomic<std::int64_t> last_;
};
