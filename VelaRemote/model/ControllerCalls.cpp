#include "ControllerCalls.h"

#include <chrono>

#include "VelaDll.h"

namespace {

// How often a waiting thread runs its pump.
constexpr std::chrono::milliseconds kPumpPeriod(15);

// Whether this thread waits for a call now.
thread_local bool waitingForCall = false;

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

void ControllerCalls::SetPump(std::function<void()> pump) {
  std::lock_guard lock(order_);
  pump_ = std::move(pump);
}

bool ControllerCalls::Busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

long ControllerCalls::Refused() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

int ControllerCalls::Run(const std::function<int()>& call) {
  if (waitingForCall) {
    std::lock_guard lock(mutex_);
    ++refused_;
    return 0;
  }
  std::lock_guard turn(order_);
  if (!pump_) return call();
  std::unique_lock lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  job_ = &call;
  done_ = false;
  busy_ = true;
  changed_.notify_all();
  waitingForCall = true;
  while (!changed_.wait_for(lock, kPumpPeriod, [this] { return done_; })) {
    lock.unlock();
    pump_();
    lock.lock();
  }
  waitingForCall = false;
  busy_ = false;
  return result_;
}

void ControllerCalls::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
    if (!job_) return;
    const std::function<int()>& call = *job_;
    lock.unlock();
    const int result = call();
    lock.lock();
    job_ = nullptr;
    result_ = result;
    done_ = true;
    changed_.notify_all();
  }
}

// --- the exports' wrappers ----------------------------------------------------------------------------
// The link gives every reference to an export named in the generated list to
// __wrap_<name> instead, and __real_<name> to the export itself. Each wrapper
// has the export's own type (an indirect function that resolves, at load, to
// the instance of `ThroughWorker` made for it), so the list needs names only.

namespace {

template <auto Real>
struct ThroughWorker;

template <class... Args, int (*Real)(Args...)>
struct ThroughWorker<Real> {
  static int Call(Args... args) {
    return ControllerCalls::Instance().Run([&] { return Real(args...); });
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
