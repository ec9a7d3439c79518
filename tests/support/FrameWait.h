// Waiting for decoded frames as a window's timer takes them, for the tests of
// anything with NextFrame() and CurrentFrame() (VideoPlayer, PreviewCore).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "VideoClips.h"

namespace vela_test {

// How long a frame may take to come. A quiet machine decodes the first frame
// of the largest clip (4096 x 2304, under the sanitizers) within a few seconds;
// on a quarter of a core it took more than 20.
inline constexpr std::chrono::seconds kFrameWait{90};

// Takes frames until `done` holds for the current one; false when the time is
// up. A wait of more than a few seconds is logged: the machine is slow.
template <class FrameSource, class Predicate>
bool WaitForFrame(FrameSource& source, Predicate done, std::chrono::seconds timeout = kFrameWait) {
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (source.NextFrame() && done(source.CurrentFrame())) {
      const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (waited > 5) std::printf("[ frames   ] the frame waited for came after %.1f s: a slow machine\n", waited);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

template <class FrameSource>
bool WaitForAnyFrame(FrameSource& source, std::chrono::seconds timeout = kFrameWait) {
  return WaitForFrame(
      source, [](const auto&) { return true; }, timeout);
}

// The first frame of the mosaic clip of `width` x `height` that `play` plays
// (it names the clip's path to the player, false when the player refuses it).
// A machine too slow to decode a large clip at its 25 frames a second drops
// every frame as late, however long it is waited for: when none came within
// 20 s, the same picture at 5 frames a second is played instead, and the log
// says so. False when neither shows a frame.
template <class FrameSource, class Play>
bool WaitForFirstMosaicFrame(FrameSource& source, const std::string& folder, int width, int height, int seconds,
                             Play play) {
  const std::string clip = SharedMosaicClip(folder, width, height, seconds);
  if (clip.empty() || !play(clip)) return false;
  if (WaitForAnyFrame(source, std::chrono::seconds(20))) return true;
  std::printf(
      "[ frames   ] no frame of the %d x %d clip at 25 a second in 20 s: a slow machine drops them as late; "
      "the same picture at 5 a second\n",
      width, height);
  const std::string slower = SharedMosaicClip(folder, width, height, seconds, 5);
  return !slower.empty() && play(slower) && WaitForAnyFrame(source);
}

// The B, G, R, A bytes of a pixel of a packed frame.
template <class Frame>
const std::uint8_t* PixelAt(const Frame& frame, int x, int y) {
  return frame.bits + (static_cast<std::size_t>(y) * frame.width + x) * 4;
}

}  // namespace vela_test
