// Where the program calls the protocol library. Every call of a `Vela_`
// function that talks to the controller (each export that answers an int) is
// routed here at link time and runs on one worker thread, one call at a time,
// so the library keeps its one session and its calls never overlap. The
// caller waits for the result as before, but while it waits the program's
// windows go on (the pump): at first repaints and window timers only, with the
// operator's input held, so that an ordinary call, over in milliseconds, ends
// before anything the operator did meanwhile runs, and runs it in order after.
// Once a call has lasted kAnswerLate the controller is taken as not answering:
// the pump lets the operator's input through as well (a click is then acted on
// at once), the program says so (SetStallObserver), and a command that needs
// the controller is not sent until the controller answers again
// (ControllerTakesCommands in ShellServices.h).
//
// A call made while the same thread is already waiting for one (from input,
// a window timer or a repaint that the pump let run, or from a window opened
// meanwhile) is not sent: it fails at once, as a call that got no answer does,
// and the output pane says so. So a second call never overlaps the first, and
// the first caller's code never finds the model changed under it by a second
// command. Timers look at Waiting() and skip or hold their turn instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ControllerCalls {
 public:
  // How long a call runs before the controller is taken as not answering.
  static constexpr std::chrono::milliseconds kAnswerLate{500};

  // What a waiting thread runs every few milliseconds until its call has
  // ended; `answerLate` once the call has lasted kAnswerLate.
  using Pump = std::function<void(bool answerLate)>;
  // Told on the waiting thread when the controller stops answering (true) and
  // when a call is answered again (false).
  using StallObserver = std::function<void(bool notAnswering)>;

  static ControllerCalls& Instance();

  ControllerCalls() = default;
  ~ControllerCalls();
  ControllerCalls(const ControllerCalls&) = delete;
  ControllerCalls& operator=(const ControllerCalls&) = delete;

  // Without a pump there is nothing to keep going while a call lasts: the
  // calling thread then makes the call itself.
  void SetPump(Pump pump);
  // Set and told on the one thread that makes the calls, the user-interface
  // thread; the observer makes no call itself.
  void SetStallObserver(StallObserver observer);
  // How often a waiting thread runs its pump (15 ms). Tests ask for less, so
  // that their pump runs during calls that last a few milliseconds.
  void SetPumpPeriod(std::chrono::microseconds period);
  // Ends the worker (a later call starts another). The program ends it before
  // it exits: the TLS library behind the transport frees what it keeps for a
  // thread only while the thread ends before the library's own clean-up.
  void StopWorker();

  // Runs `call` on the worker (with a pump) and waits for its result; 0
  // without running it when this thread already waits for a call.
  // `failureAnswered`, asked after a failure, says whether the controller
  // answered nonetheless (a file refused here for its size).
  int Run(const std::function<int()>& call, const std::function<bool()>& failureAnswered = {});

  // Whether a call is running now.
  bool Busy() const;
  // Whether this thread waits for a call: the call is still out, or its
  // caller has not taken the answer yet (a window opened meanwhile is open).
  bool Waiting() const;
  // From the moment a call has lasted kAnswerLate until a call is answered:
  // with a result other than 0, a failure the controller answered, or within
  // kAnswerLate. A late failure without an answer leaves
  // it set; the keep-alive finds out within seconds whether the controller
  // is back.
  bool NotAnswering() const;
  // Calls refused because their thread was already waiting for one.
  long Refused() const;

  // How the last call this thread made ended: what its failure is told by.
  enum class CallEnd {
    kAnswered,     // the controller answered, whatever it said (a failure says why in the library's text)
    kNotSent,      // refused: this thread was already waiting for a call
    kNotAnswered,  // no answer within kAnswerLate, and the call gave up without one
  };
  CallEnd LastCallEnd() const;

 private:
  struct Job {
    const std::function<int()>* call;
    int result = 0;
    bool done = false;
  };
  void Work();
  // Sets or clears NotAnswering() and tells the observer of a change.
  void SetNotAnswering(bool notAnswering);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex order_;  // callers from several threads take their turns
  Pump pump_;
  std::chrono::microseconds pumpPeriod_{15000};
  StallObserver stallObserver_;
  std::thread worker_;
  Job* job_ = nullptr;  // the call out now
  bool stopping_ = false;
  bool notAnswering_ = false;
  long refused_ = 0;
};
