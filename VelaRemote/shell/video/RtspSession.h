// One session of the RTSP client of live video: a thread of its own opens the
// address with libavformat, takes the stream's video packets and muxes them
// into an MPEG transport stream, whose bytes wait in a bounded queue until
// libvlc reads them (Take).
//
// The camera is not trusted. libavformat gives up only when it asks whether to
// (between reads of the network), and a camera that keeps sending can keep it
// busy for long between packets: a frame that never ends grows the parser's
// buffer up to the allocation cap (LibavMemoryCap.h), and the session ends
// when no video packet came for kPacketBudget. Nobody waits for the reader:
// Abort returns at once, and the thread, which shares the session with its
// owner, ends on its own, later, freeing what it used. At the program's exit
// a reader may still be inside libavformat; the process ends it there.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VideoFailure.h"

class RtspSession {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long libavformat may go without a video packet, from the start and
  // from one packet to the next, before the session ends as failed. Longer
  // than the network's silence (5 s), so that a silent server ends as lost.
  static constexpr std::chrono::seconds kPacketBudget{10};

  enum class End {
    kNotEnded,
    kStopped,         // its owner stopped it
    kStreamEnded,     // the server ended the stream
    kCannotOpen,      // no connection, or no session the server agreed to
    kLost,            // the network failed or fell silent once the session ran
    kNoVideo,         // no video stream a transport stream can carry
    kTooLarge,        // the server announced or sent a piece beyond the allocation cap
    kNoPacketInTime,  // bytes came, but no video packet within kPacketBudget
  };
  // An end that leaves nothing to show and that nobody asked for.
  static bool IsFailure(End end) { return end != End::kNotEnded && end != End::kStopped && end != End::kStreamEnded; }

  // Starts reading `address` on a thread of its own; `clock` (the steady
  // clock when empty) measures the budget.
  static std::shared_ptr<RtspSession> Start(std::string address, Clock clock = {});

  RtspSession(const RtspSession&) = delete;
  RtspSession& operator=(const RtspSession&) = delete;

  // Any thread, never waits: pending and later reads answer end of stream and
  // the reader leaves libavformat when it next asks.
  void Abort();
  // Copies up to `length` muxed bytes, waiting for the first; 0 at the end of
  // the stream or once aborted.
  ssize_t Take(unsigned char* buffer, std::size_t length);

  bool IsRunning() const { return HowItEnded() == End::kNotEnded; }
  End HowItEnded() const;
  // Why a session that failed (IsFailure) ended, in libavformat's words where
  // it gave a code (the address refused, not found, unauthorized...); no
  // failure for one that runs or did not fail.
  VideoFailure Failure() const;

  // The visible size of the stream's first video picture, known before its
  // first byte is queued; 0 × 0 until then.
  int PictureWidth() const { return pictureWidth_.load(); }
  int PictureHeight() const { return pictureHeight_.load(); }

  // Readers of every session in the process that have not ended yet.
  static int RunningReaders();

 private:
  RtspSession(std::string address, Clock clock);

  void Run();
  End Stream();
  // Why the reader leaves after libavformat answered `status`; `otherwise`
  // when neither the owner, the budget nor the status says more, and the
  // status is kept to say why.
  End LeaveBecause(int status, End otherwise);
  // Asked by libavformat: true to give up.
  bool ShouldLeave() noexcept;
  bool Leaving() const { return aborted_ || outOfTime_; }
  std::int64_t Now() const noexcept;
  // Queues muxed bytes for Take, waiting while the queue is full; false once aborted.
  bool Deliver(const std::uint8_t* bytes, std::size_t count);

  const std::string address_;
  const Clock clock_;
  std::atomic<bool> aborted_{false};
  std::atomic<bool> outOfTime_{false};
  std::atomic<std::int64_t> lastPacket_{0};  // the clock's time of the last video packet, in its ticks
  std::atomic<int> pictureWidth_{0};
  std::atomic<int> pictureHeight_{0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> queue_;  // bytes not yet taken, from readPos_ on
  std::size_t readPos_ = 0;
  End end_ = End::kNotEnded;
  std::atomic<int> failedStatus_{0};  // libavformat's code when it gave the end, else 0
};
