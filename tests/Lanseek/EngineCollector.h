// What Lanseek's engine hands out from its threads (devices found, set
// verdicts), collected for a test to wait for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "lanseek/LanseekEngine.h"

// One mutex and one condition variable serve both lists, and each wait tests the size of its own
// list. Entries are never removed, so counts run from the collector's creation: after 3 devices, a
// further 3 are awaited with 6.
class EngineCollector {
 public:
  void AddDevice(const lanseek::DeviceRecord& record) {
    std::lock_guard lock(mutex_);
    devices_.push_back(record);
    changed_.notify_all();
  }
  void AddVerdict(lanseek::SetVerdict verdict) {
    std::lock_guard lock(mutex_);
    verdicts_.push_back(verdict);
    changed_.notify_all();
  }
  std::vector<lanseek::DeviceRecord> WaitForDevices(std::size_t count,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    // The predicate also covers entries added before the call. On time-out the result is ignored
    // and the shorter list goes back, so callers check the size.
    changed_.wait_for(lock, timeout, [&] { return devices_.size() >= count; });
    return devices_;
  }
  std::vector<lanseek::SetVerdict> WaitForVerdicts(std::size_t count,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return verdicts_.size() >= count; });
    return verdicts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<lanseek::DeviceRecord> devices_;
  std::vector<lanseek::SetVerdict> verdicts_;
};
