#include "lanseek/DeviceReplyQueue.h"

#include <algorithm>

namespace lanseek {

bool DeviceReplyQueue::Push(const DeviceRecord& record) {
  std::lock_guard lock(mutex_);
  if (listed_ + waiting_.size() >= bound_) {
    ++dropped_;
  } else {
    waiting_.push_back(record);
  }
  // A drain also when the list is full: it tells how many were dropped.
  if (drainScheduled_) return false;
  drainScheduled_ = true;
  return true;
}

std::vector<DeviceRecord> DeviceReplyQueue::Take(std::size_t most, bool* more) {
  std::lock_guard lock(mutex_);
  const std::size_t count = std::min(most, waiting_.size());
  std::vector<DeviceRecord> batch(std::make_move_iterator(waiting_.begin()),
                                  std::make_move_iterator(waiting_.begin() + static_cast<std::ptrdiff_t>(count)));
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
  listed_ += count;
  *more = !waiting_.empty();
  drainScheduled_ = *more;
  // The deque's blocks go back once a flood is over.
  if (waiting_.empty()) waiting_.shrink_to_fit();
  return batch;
}

void DeviceReplyQueue::Restart() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  listed_ = 0;
  dropped_ = 0;
}

std::size_t DeviceReplyQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace lanseek
