// The frame buffers that live video is handed through between libvlc's
// decoder threads and the user-interface thread. A fixed set of buffers,
// allocated before playback, moves between two lists: the decoder takes a free
// buffer, decodes into it and queues it as filled; the owner's timer takes the
// oldest filled frame, shows it and gives back the one it showed before.
//
// The mutex guards the lists only, each operation for one list change: the
// pixels belong to whoever took the buffer from a list. Allocate and Reset
// touch the lists without it, so they are called only while no decoder runs
// (before playback, after the player has stopped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CFrameBufferPool {
 public:
  CFrameBufferPool() = default;
  ~CFrameBufferPool();
  CFrameBufferPool(const CFrameBufferPool&) = delete;
  CFrameBufferPool& operator=(const CFrameBufferPool&) = delete;

  // Adds `count` buffers of `bytes` each to the free list; nothing for a count below 1.
  void Allocate(int count, std::size_t bytes);

  // The oldest free buffer, taken off the list. With no free buffer and `steal`
  // set, the newest filled frame (the one that would be shown last) instead;
  // null when there is nothing to take.
  std::uint8_t* TakeFree(bool steal);
  // Queues a decoded frame behind the others. Null is not listed.
  void QueueFilled(std::uint8_t* buffer);
  // The oldest filled frame, taken off the list; null when none waits.
  std::uint8_t* TakeFilled();
  // Null is not listed.
  void ReturnFree(std::uint8_t* buffer);

  // Every buffer back on the free list once, in allocation order; no frame waits.
  void Reset();

  std::size_t BufferBytes() const { return bufferBytes_; }
  std::size_t BufferCount() const { return buffers_.size(); }
  // The buffer's place in allocation order, or -1 for a pointer the pool does not own.
  int IndexOf(const std::uint8_t* buffer) const;

 private:
  struct FreeDeleter {
    void operator()(std::uint8_t* buffer) const;
  };
  std::vector<std::unique_ptr<std::uint8_t[], FreeDeleter>> buffers_;  // owns them, in allocation order
  std::size_t bufferBytes_ = 0;
  std::mutex mutex_;
  // Reserved for every buffer, so that handing frames round never allocates.
  std::vector<std::uint8_t*> free_;
  std::vector<std::uint8_t*> filled_;  // oldest first
};
