// The turns of a window's timers against the program's calls to the
// controller (ControllerCalls). A tick that comes while a call waits is held
// and taken once that call has ended, when the window next goes idle
// (TakeHeldTurns): a turn comes late by at most one call's length and is
// never lost, and a timer that ticked twice during one call takes one turn.
// While the controller does not answer, a turn is skipped, but for the timer
// that finds out when it is back: a poll or a recall would wait out a
// time-out, and reach the wall late. A tick that comes while a turn of the
// same window runs the event loop without a call (a message box's) is
// dropped; the next tick comes.
#pragma once

#include <functional>
#include <optional>
#include <set>

class TimerTurns {
 public:
  using Turn = std::function<void(int id)>;
  using Running = std::function<bool(int id)>;

  // `turn` does what a timer's tick is for; `running` tells whether a timer
  // still runs (a held turn of a timer stopped meanwhile is dropped); the
  // timer `asksWhileNotAnswering` takes its turns while the controller does not answer.
  TimerTurns(Turn turn, Running running, std::optional<int> asksWhileNotAnswering = std::nullopt);

  // A tick of timer `id`.
  void OnTick(int id);
  // The turns held while a call waited, once it has ended; nothing while one
  // still waits, or while a turn runs (they wait for its end).
  void TakeHeldTurns();
  // From now on no turn is taken (the window is closing).
  void Stop();

 private:
  void Take(int id);

  Turn turn_;
  Running running_;
  std::optional<int> asksWhileNotAnswering_;
  std::set<int> held_;
  bool inTurn_ = false;
  bool stopped_ = false;
};
