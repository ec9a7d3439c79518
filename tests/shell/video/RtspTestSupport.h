// What the RTSP reader's tests share: reads as libvlc makes them, a bounded
// wait for progress, a stop checked against a reader held inside libavformat,
// and clocks that the tests give RTSP sessions in place of the steady clock,
// which measures their time without a packet. The reader asks its clock
// whenever libavformat asks it whether to give up, that is from inside
// libavformat.
//  - FastClock: time runs faster, so the budget runs out in a fraction of its
//    seconds and no test waits it out.
//  - ReaderHold: once armed, the next reader that asks stays there, inside
//    libavformat, until released: a test can then see what returns while a
//    reader is busy there. Its state outlives the test (a reader held at the
//    process's exit never comes back).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "HostileRtspServer.h"
#include "RtspSession.h"
#include "RtspTsSource.h"

namespace vela_test {

// The generous bound of every wait for progress; none of them measures a time.
inline constexpr std::chrono::seconds kRtspWait{60};

// Waits until `condition` holds; false when it did not within `limit`.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = kRtspWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Reads the source on a thread of its own until the end of the stream, as
// libvlc's input thread does, and checks that every 188-byte packet it gets
// starts with the transport stream's sync byte.
class LibvlcLikeReads {
 public:
  explicit LibvlcLikeReads(RtspTsSource& source)
      : done_(std::async(std::launch::async, [&source] {
          unsigned char buffer[188 * 7];
          bool synced = true;
          for (;;) {
            const ssize_t got = source.Read(buffer, sizeof buffer);
            if (got <= 0) return synced;
            synced = synced && got % 188 == 0 && buffer[0] == 0x47;
          }
        })) {}
  bool Ended() const { return done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // Whether every packet read was whole; waits for the end.
  bool Synced() { return done_.get(); }

 private:
  std::future<bool> done_;
};

// Time runs `factor` times faster from the first time it is asked once
// `begun` holds (a server's flood began, say; from the start when empty), so
// that a slow machine's start of a session does not use up the budget.
inline RtspSession::Clock FastClock(int factor, std::function<bool()> begun = {}) {
  struct Since {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> time;
  };
  auto since = std::make_shared<Since>();
  return [since, factor, begun = std::move(begun)] {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(since->mutex);
    if (!since->time && (!begun || begun())) since->time = now;
    return since->time ? now + (now - *since->time) * (factor - 1) : now;
  };
}

class ReaderHold {
 public:
  RtspSession::Clock Clock() const {
    return [state = state_] {
      std::unique_lock lock(state->mutex);
      if (state->armed) {
        state->armed = false;
        state->held = true;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->released; });
        state->held = false;
        state->changed.notify_all();
      }
      return std::chrono::steady_clock::now();
    };
  }

  void Arm() {
    std::lock_guard lock(state_->mutex);
    state_->armed = true;
    state_->released = false;
  }
  // Waits until a reader is held; false when none came within `limit`.
  bool WaitUntilHeld(std::chrono::seconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->held; });
  }
  bool Held() const {
    std::lock_guard lock(state_->mutex);
    return state_->held;
  }
  void Release() {
    std::lock_guard lock(state_->mutex);
    state_->armed = false;
    state_->released = true;
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool held = false;
    bool released = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Waits for `server`'s flood and holds the reader reading it inside
// libavformat; false when either did not come.
inline bool HoldReaderInsideLibavformat(ReaderHold& hold, const HostileRtspServer& server) {
  if (!WaitUntil([&] { return server.FloodBytes() > 0; })) return false;
  // From now on only libavformat asks the reader's clock, between its reads.
  hold.Arm();
  return hold.WaitUntilHeld(kRtspWait);
}

// Runs `stop` on a thread of its own while the held reader is inside
// libavformat and checks the order of events: the stop returned while the
// reader was still in there and connected; released, the reader ended later,
// on its own, and left the server.
inline void ExpectStopReturnsBeforeTheReaderEnds(ReaderHold& hold, const HostileRtspServer& server,
                                                 const std::function<void()>& stop) {
  const int readers = RtspSession::RunningReaders();
  ASSERT_GE(readers, 1);
  auto stopped = std::async(std::launch::async, stop);
  const bool returned = stopped.wait_for(kRtspWait) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the stop waited for the reader";
  EXPECT_TRUE(hold.Held()) << "the reader was still inside libavformat when the stop returned";
  EXPECT_EQ(RtspSession::RunningReaders(), readers);
  EXPECT_EQ(server.ClosedConnections(), 0);

  hold.Release();
  stopped.wait();
  EXPECT_TRUE(WaitUntil([&] { return RtspSession::RunningReaders() == readers - 1; }));
  EXPECT_TRUE(WaitUntil([&] { return server.ClosedConnections() == 1; }));
}

}  // namespace vela_test
