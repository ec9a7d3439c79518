// The keep-alive's failures in a row and what each result asks of the main
// frame's session: the input poll waits while keep-alives fail and comes back
// at the next success; three failures end the session.
#pragma once

class KeepAliveCounter {
 public:
  static constexpr int kFailuresToDisconnect = 3;

  struct Outcome {
    bool stopInputPoll = false;
    bool resumeInputPoll = false;
    bool disconnect = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  Outcome OnResult(bool success);
  // At every log-in: a new session starts with no failures counted.
  void Reset() { failures_ = 0; }
  int Failures() const { return failures_; }
  // Set while keep-alives fail: the input poll waits for the next success.
  bool InputPollSuspended() const { return suspended_; }
  void ClearSuspended() { suspended_ = false; }

 private:
  int failures_ = 0;
  bool suspended_ = false;
};
