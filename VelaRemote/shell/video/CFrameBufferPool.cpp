/*
 * Circulates raw pointers between two queues while a separate list goes on owning the memory, so
 * passing a frame along copies no pixels. Whoever takes a buffer must hand it back through
 * QueueFilled or ReturnFree, or it stays out of circulation until Reset.
 */
#include "CFrameBufferPool.h"

#include <cstdlib>
#include <new>

void CFrameBufferPool::FreeDeleter::operator()(std::uint8_t* buffer) const { std::free(buffer); }

CFrameBufferPool::~CFrameBufferPool() = default;

void CFrameBufferPool::Allocate(int count, std::size_t bytes) {
  if (count < 1) return;
  bufferBytes_ = bytes;
  // Counts the buffers of earlier calls too: after 3 and then 2, both lists can hold all 5 without
  // growing.
  free_.reserve(buffers_.size() + count);
  filled_.reserve(buffers_.size() + count);
  for (int i = 0; i < count; ++i) {
    // Zeroed pages that the system maps only when a frame first fills them: a
    // pane that never plays costs no memory, and nothing shows old memory.
    auto* buffer = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (buffer == nullptr) throw std::bad_alloc();
    buffers_.emplace_back(buffer);
    free_.push_back(buffers_.back().get());
  }
}

std::uint8_t* CFrameBufferPool::TakeFree(bool steal) {
  std::lock_guard lock(mutex_);
  if (!free_.empty()) {
    std::uint8_t* buffer = free_.front();
    free_.erase(free_.begin());
    return buffer;
  }
  // The stolen frame is never shown, as its pixels get overwritten; the older ones keep their
  // order.
  if (steal && !filled_.empty()) {
    std::uint8_t* buffer = filled_.back();
    filled_.pop_back();
    return buffer;
  }
  return nullptr;
}

void CFrameBufferPool::QueueFilled(std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  std::lock_guard lock(mutex_);
  filled_.push_back(buffer);
}

std::uint8_t* CFrameBufferPool::TakeFilled() {
  std::lock_guard lock(mutex_);
  if (filled_.empty()) return nullptr;
  std::uint8_t* buffer = filled_.front();
  filled_.erase(filled_.begin());
  return buffer;
}

void CFrameBufferPool::ReturnFree(std::uint8_t* buffer) {
  if (buffer == nullptr) return;
  std::lock_guard lock(mutex_);
  free_.push_back(buffer);
}

void CFrameBufferPool::Reset() {
  // Pointers taken before this are listed again too, so returning one afterwards would list it
  // twice.
  free_.clear();
  filled_.clear();
  for (const auto& buffer : buffers_) free_.push_back(buffer.get());
}

int CFrameBufferPool::IndexOf(const std::uint8_t* buffer) const {
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    if (buffers_[i].get() == buffer) return static_cast<int>(i);
  }
  return -1;
}
