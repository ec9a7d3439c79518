// The frame-buffer pool: the hand-over order of its lists, Reset, and the two
// threads of live video (libvlc's lock and display against the timer's take
// and return) running over it at full speed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "CFrameBufferPool.h"

namespace {

std::vector<std::uint8_t*> TakeAllFree(CFrameBufferPool& pool) {
  std::vector<std::uint8_t*> taken;
  while (std::uint8_t* buffer = pool.TakeFree(false)) taken.push_back(buffer);
  return taken;
}

TEST(FrameBufferPool, ListsHandBuffersOverInOrder) {
  CFrameBufferPool pool;
  pool.Allocate(3, 64);
  ASSERT_EQ(pool.BufferCount(), 3u);
  std::uint8_t* a = pool.TakeFree(false);
  std::uint8_t* b = pool.TakeFree(false);
  std::uint8_t* c = pool.TakeFree(false);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(std::set<std::uint8_t*>({a, b, c}).size(), 3u);
  EXPECT_EQ(pool.IndexOf(a), 0);
  EXPECT_EQ(pool.IndexOf(c), 2);
  EXPECT_EQ(pool.TakeFree(false), nullptr) << "the free list is empty";

  pool.QueueFilled(a);
  pool.QueueFilled(b);
  // The decoder finding no free buffer overwrites the newest waiting frame...
  EXPECT_EQ(pool.TakeFree(true), b);
  // ...so the oldest one is still the next shown.
  EXPECT_EQ(pool.TakeFilled(), a);
  EXPECT_EQ(pool.TakeFilled(), nullptr);
  EXPECT_EQ(pool.TakeFree(true), nullptr) << "nothing left to steal";

  pool.ReturnFree(c);
  pool.ReturnFree(a);
  EXPECT_EQ(pool.TakeFree(false), c) << "first in, first out";
  EXPECT_EQ(pool.TakeFree(false), a);
}

TEST(FrameBufferPool, ResetListsEveryBufferOnceInAllocationOrder) {
  CFrameBufferPool pool;
  pool.Allocate(3, 16);
  std::uint8_t* a = pool.TakeFree(false);
  std::uint8_t* b = pool.TakeFree(false);
  pool.QueueFilled(b);
  pool.QueueFilled(a);
  pool.ReturnFree(b);  // listed twice now, as a stop in the middle of a swap could leave it
  pool.Reset();
  EXPECT_EQ(pool.TakeFilled(), nullptr);
  std::vector<std::uint8_t*> free = TakeAllFree(pool);
  ASSERT_EQ(free.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.IndexOf(free[i]), i);
}

TEST(FrameBufferPool, NullIsNeverListedAndCountsBelowOneAllocateNothing) {
  CFrameBufferPool pool;
  pool.Allocate(0, 16);
  pool.Allocate(-2, 16);
  EXPECT_EQ(pool.BufferCount(), 0u);
  pool.ReturnFree(nullptr);
  pool.QueueFilled(nullptr);
  EXPECT_EQ(pool.TakeFree(true), nullptr);
  EXPECT_EQ(pool.TakeFilled(), nullptr);
  std::uint8_t foreign = 0;
  EXPECT_EQ(pool.IndexOf(&foreign), -1);
}

TEST(FrameBufferPool, BuffersStartZeroed) {
  CFrameBufferPool pool;
  pool.Allocate(2, 4096);
  for (std::uint8_t* buffer : TakeAllFree(pool)) {
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(buffer[i], 0) << i;
  }
}

// libvlc's side (lock with steal, write, display) against the timer's (take
// the oldest, give back the one shown before), 100,000 frames. Every buffer
// carries the number of the frame written into it, so a buffer held by two
// sides at once shows up as a number changing under its reader.
TEST(FrameBufferPool, DecoderAndTimerThreadsNeverShareABuffer) {
  constexpr int kFrames = 100000;
  constexpr int kBuffers = 3;
  CFrameBufferPool pool;
  pool.Allocate(kBuffers, sizeof(int) * 16);
  std::atomic<bool> decoderDone{false};
  std::atomic<int> nullLocks{0};
  std::atomic<int> overwrittenWhileShown{0};
  std::atomic<int> outOfOrder{0};

  std::thread decoder([&] {
    for (int frame = 1; frame <= kFrames; ++frame) {
      std::uint8_t* buffer = pool.TakeFree(true);
      if (buffer == nullptr) {
        ++nullLocks;
        continue;
      }
      auto* words = reinterpret_cast<int*>(buffer);
      for (int i = 0; i < 16; ++i) words[i] = frame;
      pool.QueueFilled(buffer);
    }
    decoderDone = true;
  });

  std::uint8_t* current = nullptr;
  int lastShown = 0;
  auto show = [&](std::uint8_t* frame) {
    const auto* words = reinterpret_cast<const int*>(frame);
    if (words[0] <= lastShown) ++outOfOrder;
    lastShown = words[0];
    for (int i = 1; i < 16; ++i) {
      if (words[i] != words[0]) ++overwrittenWhileShown;
    }
    pool.ReturnFree(current);
    current = frame;
  };
  while (!decoderDone) {
    if (std::uint8_t* frame = pool.TakeFilled()) show(frame);
  }
  decoder.join();
  while (std::uint8_t* frame = pool.TakeFilled()) show(frame);
  // The current frame kept its number while the decoder ran.
  if (current != nullptr) {
    EXPECT_EQ(reinterpret_cast<const int*>(current)[0], lastShown);
  }

  EXPECT_EQ(nullLocks, 0) << "with three buffers the decoder always finds one";
  EXPECT_EQ(overwrittenWhileShown, 0);
  EXPECT_EQ(outOfOrder, 0) << "frames are shown oldest first";
  EXPECT_EQ(lastShown, kFrames) << "the newest frame is never lost";

  // Every buffer is in exactly one place: the current one outside, the others free.
  pool.ReturnFree(current);
  std::vector<std::uint8_t*> free = TakeAllFree(pool);
  EXPECT_EQ(free.size(), static_cast<std::size_t>(kBuffers));
  EXPECT_EQ(std::set<std::uint8_t*>(free.begin(), free.end()).size(), static_cast<std::size_t>(kBuffers));
}

}  // namespace
