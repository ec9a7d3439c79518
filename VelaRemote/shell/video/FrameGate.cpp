/*
 * Compares the clock with the time of the last accepted frame; construction counts as one, so the
 * first frame also waits for a full interval.
 */
#include "FrameGate.h"

FrameGate::FrameGate(std::chrono::milliseconds interval, Clock clock)
    : interval_(interval.count()), clock_(std::move(clock)), last_(clock_()) {}

void FrameGate::Restart() { last_.store(clock_()); }

bool FrameGate::Open() {
  const std::int64_t now = clock_();
  if (now - last_.load() < interval_) return false;
  last_.store(now);
  return true;
}

std::int64_t FrameGate::SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
