// Device replies on their way from the receiver thread to the device list.
// A flood of answers must not cost the window its time nor the program its
// memory: replies wait here and the window takes them in batches (one drain
// scheduled at a time, however many arrive), and the list holds at most
// `bound` rows: replies beyond it are counted and dropped at once.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "lanseek/DeviceDatagram.h"

namespace lanseek {

class DeviceReplyQueue {
 public:
  explicit DeviceReplyQueue(std::size_t bound) : bound_(bound) {}

  // Receiver thread. True when the caller must schedule a drain on the
  // window's thread: none is scheduled yet.
  bool Push(const DeviceRecord& record);
  // Window's thread, in the drain: at most `most` replies to list now; `more`
  // tells whether others wait (the drain then schedules itself again).
  std::vector<DeviceRecord> Take(std::size_t most, bool* more);
  // A new search emptied the list.
  void Restart();

  std::size_t Bound() const { return bound_; }
  // Replies dropped since the last Restart because the list was full.
  std::size_t Dropped() const;

 private:
  const std::size_t bound_;
  mutable std::mutex mutex_;
  std::deque<DeviceRecord> waiting_;
  std::size_t listed_ = 0;
  std::size_t dropped_ = 0;
  bool drainScheduled_ = false;
};

}  // namespace lanseek
