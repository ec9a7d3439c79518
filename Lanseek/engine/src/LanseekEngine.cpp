/*
 * Sends queries and set commands as UDP broadcasts and passes on what devices answer. Search and
 * StartSet both open the sockets if needed and start two threads on first use. The receiver
 * decodes each datagram and gives device replies to the handler and set statuses to answers_; the
 * set worker sends queued sets one at a time and waits for those statuses. mutex_ guards the
 * queue, answers_, setPending_ and stopping_, and changed_ wakes the worker for a new set, an
 * answer or a stop. Stopping is final, since stopping_ is never cleared again.
 */
#include "lanseek/LanseekEngine.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Sockets.h"
#include "lanseek/TraceOut.h"
#include "platform/ThreadGuard.h"

namespace lanseek {

LanseekEngine::LanseekEngine(LanseekConfig config, DeviceHandler onDevice)
    : config_(std::move(config)), onDevice_(std::move(onDevice)) {}

LanseekEngine::~LanseekEngine() {
  // The threads must be joined before the descriptors are closed, or one could poll or send on a
  // number the system has already given to something else.
  Stop();
  for (int fd : {sendFd_, answerFd_, wakeFd_}) {
    if (fd >= 0) close(fd);
  }
}

bool LanseekEngine::Open(std::string* error) {
  std::lock_guard lock(mutex_);
  // answerFd_ is set only once everything below has succeeded, so a failed attempt can be repeated
  // and a later call after success changes nothing.
  if (answerFd_ >= 0) return true;
  sockaddr_in answerAddress;
  if (!Ipv4Address(config_.answerAddress, config_.answerPort, &answerAddress)) {
    *error = "Invalid answer address " + config_.answerAddress;
    return false;
  }
  // Held locally until the end, so that each early return closes whatever was opened.
  UniqueFd sendSocket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  UniqueFd answerSocket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!sendSocket.Valid() || !answerSocket.Valid() || !wake.Valid()) {
    *error = "Cannot create a socket: " + ErrorText(errno);
    return false;
  }
  int on = 1;
  setsockopt(sendSocket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  setsockopt(answerSocket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // No SO_REUSEADDR: a second receiver on the port must be told, not share it.
  if (bind(answerSocket.Get(), reinterpret_cast<sockaddr*>(&answerAddress), sizeof answerAddress) != 0) {
    // Saved at once, because building the message may change errno.
    int bindError = errno;
    *error = bindError == EADDRINUSE
                 ? "Port " + std::to_string(config_.answerPort) +
                       " is busy: another program receives device answers on it"
                 : "Cannot receive on port " + std::to_string(config_.answerPort) + ": " +
                       ErrorText(bindError);
    return false;
  }
  // The port is read back from the socket: with a configured port of 0 the system picks one, and
  // AnswerPort must give the real number.
  socklen_t length = sizeof answerAddress;
  getsockname(answerSocket.Get(), reinterpret_cast<sockaddr*>(&answerAddress), &length);
  answerPort_ = ntohs(answerAddress.sin_port);
  sendFd_ = sendSocket.Release();
  answerFd_ = answerSocket.Release();
  wakeFd_ = wake.Release();
  return true;
}

bool LanseekEngine::IsOpen() const {
  std::lock_guard lock(mutex_);
  return answerFd_ >= 0;
}

std::uint16_t LanseekEngine::AnswerPort() const {
  std::lock_guard lock(mutex_);
  return answerPort_;
}

bool LanseekEngine::Send(const std::vector<std::uint8_t>& datagram, std::string* error) {
  sockaddr_in destination;
  if (!Ipv4Address(config_.broadcastAddress, config_.devicePort, &destination)) {
    *error = "Invalid broadcast address " + config_.broadcastAddress;
    return false;
  }
  ssize_t sent = sendto(sendFd_, datagram.data(), datagram.size(), 0,
                        reinterpret_cast<sockaddr*>(&destination), sizeof destination);
  if (sent != static_cast<ssize_t>(datagram.size())) {
    *error = "Cannot send to " + config_.broadcastAddress + ": " + ErrorText(errno);
    return false;
  }
  return true;
}

// The caller holds mutex_. A thread already started is joinable and is left alone; after a stop
// none is started, since Stop might no longer join it.
void LanseekEngine::StartThreadsLocked() {
  if (stopping_) return;
  if (!receiver_.joinable()) receiver_ = std::thread(&LanseekEngine::ReceiveLoop, this);
  if (!setWorker_.joinable()) setWorker_ = std::thread(&LanseekEngine::SetLoop, this);
}

bool LanseekEngine::Search(std::string* error) {
  if (!Open(error)) return false;
  {
    // The receiver is started before the query goes out, so that replies are taken as they come
    // instead of piling up in the socket's buffer.
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    StartThreadsLocked();
  }
  if (!Send(EncodeQuery(), error)) {
    TraceOut("query not sent: %s", error->c_str());
    return false;
  }
  return true;
}

// True means only that the set is queued. The verdict comes later through done, on the worker
// thread, and a command that cannot be encoded is refused here before it reaches the queue.
bool LanseekEngine::StartSet(const SetCommand& command, SetDone done, std::string* error) {
  std::vector<std::uint8_t> datagram;
  if (!EncodeSet(command, &datagram, error) || !Open(error)) return false;
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  StartThreadsLocked();
  queuedSets_.push_back({std::move(datagram), std::move(done)});
  changed_.notify_all();
  return true;
}

// Must not be called from the device handler or from a set's done: both run on the threads joined
// here, and a thread cannot join itself. A second call finds nothing left to join.
void LanseekEngine::Stop() {
  {
    // Changed under the mutex, so that the worker cannot test its condition, miss the notification
    // and then sleep for good. Sets still queued are dropped without a call to done.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queuedSets_.clear();
  }
  changed_.notify_all();
  // The receiver sleeps in poll, which changed_ cannot wake, so the eventfd does it.
  if (wakeFd_ >= 0) {
    std::uint64_t one = 1;
    ssize_t ignored = write(wakeFd_, &one, sizeof one);
    (void)ignored;
  }
  if (receiver_.joinable()) receiver_.join();
  if (setWorker_.joinable()) setWorker_.join();
}

void LanseekEngine::ReceiveLoop() {
  std::uint8_t buffer[kReceiveBufferSize];
  for (;;) {
    pollfd entries[2] = {{answerFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) continue;
    // Looked at before the answer socket, so that a steady stream of datagrams cannot hold up a
    // stop.
    if (entries[1].revents != 0) return;
    if (entries[0].revents == 0) continue;
    // MSG_TRUNC gives the datagram's real size, so an oversize one is seen as such.
    ssize_t size = recv(answerFd_, buffer, sizeof buffer, MSG_TRUNC | MSG_DONTWAIT);
    if (size <= 0) continue;
    // Anyone on the LAN sends here: what this datagram's handling throws
    // costs the datagram, never the receiver.
    platform::RunGuarded("Lanseek receiver", [&] {
      Dispatch(DecodeDatagram(buffer, static_cast<std::size_t>(size)), static_cast<std::size_t>(size));
    });
  }
}

void LanseekEngine::Dispatch(const ReceivedDatagram& datagram, std::size_t size) {
  switch (datagram.kind) {
    // The handler runs on the receiver thread without mutex_; while it runs, no set answer is
    // read.
    case ReceivedDatagram::Kind::DeviceReply: onDevice_(datagram.record); break;
    case ReceivedDatagram::Kind::SetAnswer: {
      std::lock_guard lock(mutex_);
      if (setPending_) {
        answers_.push_back(datagram.status);
        changed_.notify_all();
      } else {
        TraceOut("set answer %d with no set pending: dropped", datagram.status);
      }
      break;
    }
    case ReceivedDatagram::Kind::Ignored: TraceOut("ignored a datagram of %zu bytes", size); break;
  }
}

void LanseekEngine::SetLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queuedSets_.empty(); });
    if (stopping_) return;
    QueuedSet job = std::move(queuedSets_.front());
    queuedSets_.pop_front();
    // Answers that came before this set was sent belong to no set of ours.
    setPending_ = true;
    answers_.clear();
    // RunSet takes mutex_ itself, and Dispatch needs it to record the answers.
    lock.unlock();
    // A set that fails in a way nobody foresaw (memory running out) is
    // reported as one that could not be sent; the worker goes on.
    SetVerdict verdict = SetVerdict::NotSent;
    platform::RunGuarded("Lanseek set worker", [&] { verdict = RunSet(job.datagram); });
    lock.lock();
    setPending_ = false;
    answers_.clear();
    // After a stop the verdict is discarded and done is not called.
    if (stopping_) return;
    // Released so that done may queue another set, which locks mutex_.
    lock.unlock();
    platform::RunGuarded("Lanseek set worker", [&] { job.done(verdict); });
    lock.lock();
  }
}

SetVerdict LanseekEngine::RunSet(const std::vector<std::uint8_t>& datagram) {
  std::string error;
  if (!Send(datagram, &error)) {
    TraceOut("set not sent: %s", error.c_str());
    return SetVerdict::NotSent;
  }
  std::unique_lock lock(mutex_);
  // A stop also ends the wait, so stopping_ is tested again after it.
  auto answered = [&] { return stopping_ || !answers_.empty(); };
  if (!changed_.wait_for(lock, config_.answerWait, answered) || stopping_) {
    return SetVerdict::NoAnswer;
  }
  // The first answer that says applied or refused decides; an answer with
  // another status leaves the set open a while for one that does.
  auto verdictDeadline = std::chrono::steady_clock::now() + config_.verdictWait;
  // Counts the answers already looked at. If the first status gives no verdict, judged goes from 0
  // to 1 and the wait below ends early only when a second answer arrives or the engine stops.
  std::size_t judged = 0;
  for (;;) {
    for (; judged < answers_.size(); ++judged) {
      SetVerdict verdict = VerdictOfStatus(answers_[judged]);
      if (verdict != SetVerdict::NoVerdict) return verdict;
    }
    // The deadline is fixed once, so further undecided answers do not prolong the wait.
    if (!changed_.wait_until(lock, verdictDeadline,
                             [&] { return stopping_ || judged < answers_.size(); }) ||
        stopping_) {
      return SetVerdict::NoVerdict;
    }
  }
}

}  // namespace lanseek
