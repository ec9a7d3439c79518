// The search and set side of Lanseek, without any window: one socket sends
// queries and set commands to the broadcast address, another receives every
// answer on the answer port. A receiver thread hands device replies to the
// caller's handler and set answers to the one set that is pending; a set worker
// runs set commands one after another and reports each one's single verdict.
// Handlers run on the engine's threads: callers hand the results on to their
// own thread and never touch widgets from them. Whatever a handler throws costs
// that device reply or verdict (a line on standard error), never the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lanseek/DeviceDatagram.h"

namespace lanseek {

struct LanseekConfig {
  // Queries and set commands go here...
  std::string broadcastAddress = "255.255.255.255";
  std::uint16_t devicePort = 58000;
  // ...and every answer of every device arrives here (port 0: any free port).
  std::string answerAddress = "0.0.0.0";
  std::uint16_t answerPort = 58008;
  // A set waits this long for an answer...
  std::chrono::milliseconds answerWait{10000};
  // ...and after the first answer this long for one that says applied or refused.
  std::chrono::milliseconds verdictWait{3000};
};

class LanseekEngine {
 public:
  using DeviceHandler = std::function<void(const DeviceRecord&)>;
  using SetDone = std::function<void(SetVerdict)>;

  LanseekEngine(LanseekConfig config, DeviceHandler onDevice);
  ~LanseekEngine();
  LanseekEngine(const LanseekEngine&) = delete;
  LanseekEngine& operator=(const LanseekEngine&) = delete;

  // Creates the sending socket and binds the answer port. False, with the
  // reason in `*error`, when that fails (another program holds the port, say).
  // Calling it again after a success does nothing.
  bool Open(std::string* error);
  bool IsOpen() const;
  // The answer port actually bound (useful when the config asked for port 0).
  std::uint16_t AnswerPort() const;

  // Sends one query; the receiver starts with the first search and runs until
  // Stop. False, with the reason, when the engine cannot open or send.
  bool Search(std::string* error);

  // Queues a set command. False, with the reason, when it cannot be encoded
  // (a text too long for its field) or the engine cannot open; otherwise `done`
  // is called once, from the set worker, with the verdict.
  bool StartSet(const SetCommand& command, SetDone done, std::string* error);

  // Ends the receiver and the set worker and joins them; queued sets are
  // dropped without a verdict. No handler runs after it returns.
  void Stop();

 private:
  struct QueuedSet {
    std::vector<std::uint8_t> datagram;
    SetDone done;
  };

  bool Send(const std::vector<std::uint8_t>& datagram, std::string* error);
  void StartThreadsLocked();
  void ReceiveLoop();
  // Hands one decoded datagram of `size` bytes to whoever waits for it.
  void Dispatch(const ReceivedDatagram& datagram, std::size_t size);
  void SetLoop();
  SetVerdict RunSet(const std::vector<std::uint8_t>& datagram);

  const LanseekConfig config_;
  const DeviceHandler onDevice_;

  int sendFd_ = -1;
  int answerFd_ = -1;
  int wakeFd_ = -1;  // eventfd that wakes the receiver to stop
  std::uint16_t answerPort_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::deque<QueuedSet> queuedSets_;
  bool setPending_ = false;
  std::vector<std::uint8_t> answers_;  // statuses of answers to the pending set
  std::thread receiver_;
  std::thread setWorker_;
};

}  // namespace lanseek
