// How many lines a log lets through when something writes without end (a
// decoder complaining of every frame of a broken stream): a burst at once,
// then one line per interval. The lines refused meanwhile are counted, and the
// next line let through says how many there were. Not thread-safe: its owner
// holds a lock.
#pragma once

#include <chrono>

class LogLineBudget {
 public:
  using Clock = std::chrono::steady_clock;

  LogLineBudget(int burst, Clock::duration interval);

  // True when a line written at `now` goes through; `leftOut` is then the
  // number of lines refused since the last one that went through.
  bool Take(Clock::time_point now, int& leftOut);

 private:
  const int burst_;
  const Clock::duration interval_;
  int lines_;                   // that may go through now
  Clock::time_point refilled_;  // when the last line was earned
  bool started_ = false;
  int refused_ = 0;
};
