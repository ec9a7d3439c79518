#include "ControllerCalls.h"

#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"
#include "platform/TextCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

// How many calls this thread waits for: more than one only while a window
// opened during a call (a dialog, a menu) runs its own loop.
thread_local int waitingForCalls = 0;
thread_local ControllerCalls::CallEnd lastCallEnd = ControllerCalls::CallEnd::kAnswered;

}  // namespace

ControllerCalls& ControllerCalls::Instance() {
  static ControllerCalls calls;
  return calls;
}

ControllerCalls::~ControllerCalls() { StopWorker(); }

void ControllerCalls::StopWorker() {
  std::lock_guard turn(order_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(mutex_);
  stopping_ = false;
}

void ControllerCalls::SetPump(Pump pump) {
  std::lock_guard lock(order_);
  pump_ = std::move(pump);
}

void ControllerCalls::SetStallObserver(StallObserver observer) { stallObserver_ = std::move(observer); }

void ControllerCalls::SetPumpPeriod(std::chrono::microseconds period) {
  std::lock_guard lock(order_);
  pumpPeriod_ = period;
}

bool ControllerCalls::Busy() const {
  std::lock_guard lock(mutex_);
  return job_ != nullptr;
}

bool ControllerCalls::Waiting() const { return waitingForCalls > 0; }

bool ControllerCalls::NotAnswering() const {
  std::lock_guard lock(mutex_);
  return notAnswering_;
}

ControllerCalls::CallEnd ControllerCalls::LastCallEnd() const { return lastCallEnd; }

long ControllerCalls::Refused() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

void ControllerCalls::SetNotAnswering(bool notAnswering) {
  {
    std::lock_guard lock(mutex_);
    if (notAnswering_ == notAnswering) return;
    notAnswering_ = notAnswering;
  }
  if (stallObserver_) stallObserver_(notAnswering);
}

int ControllerCalls::Run(const std::function<int()>& call, const std::function<bool()>& failureAnswered) {
  if (waitingForCalls > 0) {
    {
      std::lock_guard lock(mutex_);
      ++refused_;
    }
    lastCallEnd = CallEnd::kNotSent;
    ReportCommandNotSent();
    return 0;
  }
  std::lock_guard turn(order_);
  const Clock::time_point started = Clock::now();
  Job job{&call};
  bool late = false;
  if (!pump_) {
    job.result = call();
  } else {
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    job_ = &job;
    changed_.notify_all();
    ++waitingForCalls;
    while (!changed_.wait_for(lock, pumpPeriod_, [&job] { return job.done; })) {
      lock.unlock();
      if (!late && Clock::now() - started >= kAnswerLate) {
        late = true;
        SetNotAnswering(true);
      }
      pump_(late);
      lock.lock();
    }
    lock.unlock();
    --waitingForCalls;
  }
  // A late failure counts as no answer, unless the controller did answer; anything else as an answer.
  const bool answered = job.result != 0 || (failureAnswered && failureAnswered());
  const bool notAnswered = !answered && (late || Clock::now() - started >= kAnswerLate);
  lastCallEnd = notAnswered ? CallEnd::kNotAnswered : CallEnd::kAnswered;
  SetNotAnswering(notAnswered);
  return job.result;
}

void ControllerCalls::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (job_ != nullptr && !job_->done); });
    if (!job_) return;
    Job& job = *job_;
    lock.unlock();
    const int result = (*job.call)();
    lock.lock();
    job.result = result;
    job.done = true;
    job_ = nullptr;
    changed_.notify_all();
  }
}

std::wstring CallFailureReason() {
  const ControllerCalls& calls = ControllerCalls::Instance();
  if (calls.Waiting()) return LoadResString(621);
  return LoadResString(calls.LastCallEnd() == ControllerCalls::CallEnd::kNotAnswered ? 623 : 624);
}

std::wstring LibraryLastError() {
  const ControllerCalls& calls = ControllerCalls::Instance();
  // A call not sent, or one that got no answer, has no text of the
  // controller's: what the library holds is about an earlier one.
  if (calls.Waiting() || calls.LastCallEnd() == ControllerCalls::CallEnd::kNotAnswered) return CallFailureReason();
  char* text = nullptr;
  Vela_GetLastErrorMsg(&text);
  return text ? platform::AnsiToWide(text) : std::wstring();
}

std::wstring LastFailureReason() {
  const std::wstring text = LibraryLastError();
  // A connection refused, or a reply that said no more than that it failed.
  return text.empty() ? CallFailureReason() : text;
}

// --- the exports' wrappers ----------------------------------------------------------------------------
// The link gives every reference to an export named in the generated list to
// __wrap_<name> instead, and __real_<name> to the export itself. Each wrapper
// has the export's own type (an indirect function that resolves, at load, to
// the instance of `ThroughWorker` made for it), so the list needs names only.

extern "C" decltype(Vela_DownloadFileWithin) __real_Vela_DownloadFileWithin;

namespace {

template <auto Real>
struct ThroughWorker;

template <class... Args, int (*Real)(Args...)>
struct ThroughWorker<Real> {
  static int Call(Args... args) {
    return ControllerCalls::Instance().Run([&] { return Real(args...); });
  }
};

// A download stopped at its size bound, or one this machine could not write,
// had the controller's answer however long it took: it tells of no stall.
template <>
struct ThroughWorker<&__real_Vela_DownloadFileWithin> {
  static int Call(const char* remotePath, const char* localPath, unsigned long long maxBytes, int* failure) {
    int why = DOWNLOAD_REFUSED;
    const int result = ControllerCalls::Instance().Run(
        [&] { return __real_Vela_DownloadFileWithin(remotePath, localPath, maxBytes, &why); },
        [&] { return why == DOWNLOAD_TOO_LARGE || why == DOWNLOAD_NOT_WRITTEN; });
    if (failure) *failure = why;
    return result;
  }
};

}  // namespace

// The resolvers run while the program is being loaded, before any sanitizer
// has started: they only hand back an address.
#define VELA_CONTROLLER_CALL(name)                                                                                  \
  extern "C" decltype(name) __real_##name;                                                                          \
  extern "C" __attribute__((no_sanitize("address", "undefined", "thread"))) decltype(&name) vela_resolve_##name() { \
    return &ThroughWorker<&__real_##name>::Call;                                                                    \
  }                                                                                                                 \
  extern "C" decltype(name) __wrap_##name __attribute__((ifunc("vela_resolve_" #name)));
#include "ControllerCallList.inc"
#undef VELA_CONTROLLER_CALL
