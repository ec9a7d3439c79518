/*
 * Works as a token bucket: elapsed time earns lines up to the burst, and each accepted line spends
 * one.
 */
#include "LogLineBudget.h"

#include <algorithm>

LogLineBudget::LogLineBudget(int burst, Clock::duration interval)
    : burst_(std::max(burst, 1)), interval_(std::max(interval, Clock::duration(1))), lines_(burst_) {}

bool LogLineBudget::Take(Clock::time_point now, int& leftOut) {
  if (!started_) {
    started_ = true;
    refilled_ = now;
  }
  if (now > refilled_) {
    const auto earned = (now - refilled_) / interval_;
    if (lines_ + earned >= burst_) {
      lines_ = burst_;
      refilled_ = now;
    } else {
      lines_ += static_cast<int>(earned);
      // Moves on by whole intervals only, so the remainder still counts: 2.5 intervals earn 2
      // lines and leave half.
      refilled_ += earned * interval_;
    }
  }
  if (lines_ == 0) {
    ++refused_;
    return false;
  }
  --lines_;
  leftOut = refused_;
  refused_ = 0;
  return true;
}
