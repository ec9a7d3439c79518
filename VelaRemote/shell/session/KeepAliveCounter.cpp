/*
 * Turns each keep-alive result into orders: any failure stops polling, the third in a row also
 * disconnects, success resumes suspended polling.
 */
#include "KeepAliveCounter.h"

KeepAliveCounter::Outcome KeepAliveCounter::OnResult(bool success) {
  Outcome outcome;
  if (success) {
    failures_ = 0;
    outcome.resumeInputPoll = suspended_;
    suspended_ = false;
  } else {
    ++failures_;
    suspended_ = true;
    outcome.stopInputPoll = true;
  }
  outcome.disconnect = failures_ >= kFailuresToDisconnect;
  return outcome;
}
