/*
 * Sorts timer ticks by three pieces of state: stopped_ ends all turns, held_ collects ids during a
 * controller call, and inTurn_ keeps turns from nesting.
 */
#include "TimerTurns.h"

#include "ControllerCalls.h"

TimerTurns::TimerTurns(Turn turn, Running running, std::optional<int> asksWhileNotAnswering)
    : turn_(std::move(turn)), running_(std::move(running)), asksWhileNotAnswering_(asksWhileNotAnswering) {}

void TimerTurns::OnTick(int id) {
  if (stopped_) return;
  if (ControllerCalls::Instance().Waiting()) {
    held_.insert(id);
    return;
  }
  if (!inTurn_) Take(id);
}

void TimerTurns::TakeHeldTurns() {
  if (held_.empty() || inTurn_ || ControllerCalls::Instance().Waiting()) return;
  // Emptied before the loop, since a turn taken in it can lead to new ticks being held.
  std::set<int> held;
  held.swap(held_);
  for (int id : held) {
    if (running_(id)) OnTick(id);
  }
}

void TimerTurns::Stop() {
  stopped_ = true;
  held_.clear();
}

void TimerTurns::Take(int id) {
  // With no exempt timer the optional is empty and differs from every id.
  if (id != asksWhileNotAnswering_ && ControllerCalls::Instance().NotAnswering()) return;
  struct InTurn {
    bool& flag;
    explicit InTurn(bool& f) : flag(f) { flag = true; }
    ~InTurn() { flag = false; }
  } inTurn(inTurn_);
  turn_(id);
}
