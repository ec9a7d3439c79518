// The real broadcast path, on the real ports, where it cannot reach any other
// machine: the test runs itself again inside a network namespace of its own
// (unshare -rn) whose only interface is loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "OwnNetworkNamespace.h"
#include "SimulatedDevice.h"
#include "lanseek/LanseekEngine.h"

using namespace lanseek;
using namespace std::chrono_literals;

namespace {

void RunInsideNamespace() {
  // A default route through loopback, so that 255.255.255.255 has somewhere
  // to go: inside this namespace that is nowhere but here.
  ASSERT_EQ(std::system("ip route add default dev lo"), 0);

  // Two devices that share the device port, as devices on one LAN all hear a broadcast.
  vela_test::SimulatedDevice first("0.0.0.0", 58000, true), second("0.0.0.0", 58000, true);
  vela_test::SimulatedDeviceInfo a, b;
  a.ip = "127.0.0.31";
  b.ip = "127.0.0.32";
  first.SetReplies({vela_test::ReplyDatagram(a)});
  second.SetReplies({vela_test::ReplyDatagram(b)});
  for (auto* device : {&first, &second}) device->AnswerTo("255.255.255.255", 58008);
  second.SetSetBehaviour({true, 0, 0ms, 60});

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> found;
  std::vector<SetVerdict> verdicts;
  LanseekConfig config;  // 255.255.255.255, ports 58000 and 58008
  config.answerWait = 2s;
  config.verdictWait = 1s;
  LanseekEngine engine(config, [&](const DeviceRecord& record) {
    std::lock_guard lock(mutex);
    found.push_back(record.ipAddress);
    changed.notify_all();
  });
  std::string error;
  ASSERT_TRUE(engine.Search(&error)) << error;
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return found.size() == 2; }));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"127.0.0.31", "127.0.0.32"}));
  }
  EXPECT_EQ(engine.AnswerPort(), 58008);

  SetCommand command;
  command.record.deviceType = "kwolmain";
  ASSERT_TRUE(engine.StartSet(
      command,
      [&](SetVerdict verdict) {
        std::lock_guard lock(mutex);
        verdicts.push_back(verdict);
        changed.notify_all();
      },
      &error))
      << error;
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return !verdicts.empty(); }));
  EXPECT_EQ(verdicts[0], SetVerdict::Applied);
  lock.unlock();
  // Both devices heard the one broadcast set command; the one whose answer did
  // not decide may still be reading it.
  auto deadline = std::chrono::steady_clock::now() + 2s;
  while ((first.SetsSeen().empty() || second.SetsSeen().empty()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(first.SetsSeen().size(), 1u);
  EXPECT_EQ(second.SetsSeen().size(), 1u);
}

}  // namespace

TEST(BroadcastPath, SearchAndSetOnTheRealPortsInOwnNetworkNamespace) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  RunInsideNamespace();
}
