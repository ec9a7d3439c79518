// Waiting for decoded frames as a window's timer takes them, for the tests of
// anything with NextFrame() and CurrentFrame() (VideoPlayer, PreviewCore).
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace vela_test {

// Takes frames until `done` holds for the current one; false when the time is up.
template <class FrameSource, class Predicate>
bool WaitForFrame(FrameSource& source, Predicate done, std::chrono::seconds timeout = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (source.NextFrame() && done(source.CurrentFrame())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

template <class FrameSource>
bool WaitForAnyFrame(FrameSource& source) {
  return WaitForFrame(source, [](const auto&) { return true; });
}

// The B, G, R, A bytes of a pixel of a packed frame.
template <class Frame>
const std::uint8_t* PixelAt(const Frame& frame, int x, int y) {
  return frame.bits + (static_cast<std::size_t>(y) * frame.width + x) * 4;
}

}  // namespace vela_test
