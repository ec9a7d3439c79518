// Where the program calls the protocol library. Every call of a `Vela_`
// function that talks to the controller (each export that answers an int) is
// routed here at link time and runs on one worker thread, one call at a time
// and in the order made, so the library keeps its one session and its calls
// never overlap. The caller waits for the result as before, but while it
// waits the program's windows go on (the pump: repaints and window timers,
// with the operator's input held until the call has ended), so a controller
// that does not answer no longer freezes them for the ten seconds a command
// may take.
//
// A call made while the same thread is already waiting for one (a window
// timer or a repaint that the pump let run) is not sent: it fails at once, as
// a call that got no answer does. Timers that talk to the controller look at
// Busy() and skip their turn instead.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ControllerCalls {
 public:
  static ControllerCalls& Instance();

  ControllerCalls() = default;
  ~ControllerCalls();
  ControllerCalls(const ControllerCalls&) = delete;
  ControllerCalls& operator=(const ControllerCalls&) = delete;

  // Run by a thread that waits for a call, every few milliseconds until the
  // call has ended. Without one there is nothing to keep going while a call
  // lasts: the calling thread then makes the call itself.
  void SetPump(std::function<void()> pump);
  // Ends the worker (a later call starts another). The program ends it before
  // it exits: the TLS library behind the transport frees what it keeps for a
  // thread only while the thread ends before the library's own clean-up.
  void StopWorker();

  // Runs `call` on the worker (with a pump) and waits for its result; 0
  // without running it when this thread is already waiting for a call.
  int Run(const std::function<int()>& call);

  // Whether a call is running now.
  bool Busy() const;
  // Calls refused because their thread was already waiting for one.
  long Refused() const;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex order_;  // callers from several threads take their turns
  std::function<void()> pump_;
  std::thread worker_;
  const std::function<int()>* job_ = nullptr;
  bool done_ = false;
  bool stopping_ = false;
  bool busy_ = false;
  int result_ = 0;
  long refused_ = 0;
};
