/*
 * Runs a LanseekEngine against a simulated device over loopback sockets and checks what a search
 * lists and how a set ends. The engine calls its handlers on its own threads; they store into an
 * EngineCollector, on which the test thread waits for a cumulative count. The waits also return on
 * time-out, so the tests check the size before they index. The engine has to be open before the
 * device can be told where to answer, because the system picks the answer port.
 */
#include "lanseek/LanseekEngine.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "EngineCollector.h"
#include "SimulatedDevice.h"

using namespace lanseek;
using namespace std::chrono_literals;
using vela_test::Bytes;
using vela_test::SimulatedDevice;

namespace {

LanseekConfig LoopbackConfig(std::uint16_t devicePort) {
  LanseekConfig config;
  config.broadcastAddress = "127.0.0.1";
  config.devicePort = devicePort;
  config.answerAddress = "127.0.0.1";
  // Port 0 lets the system choose a free port, so AnswerPort() is asked only after Open.
  config.answerPort = 0;
  // The device delays in the tests are set against this wait: 100 ms falls inside it, 700 and 800
  // ms fall after it.
  config.answerWait = 400ms;
  config.verdictWait = 300ms;
  return config;
}

// A simulated device and an engine that talk to each other on loopback.
struct Bench {
  // Takes a function rather than a finished configuration, because the device's port is known only
  // once the device member exists.
  explicit Bench(LanseekConfig (*configure)(std::uint16_t) = LoopbackConfig)
      : engine(configure(device.Port()), [this](const DeviceRecord& r) { collector.AddDevice(r); }) {
    std::string error;
    // ASSERT_TRUE returns from its function and cannot be used in a constructor, so after a failed
    // Open the test runs on with this failure recorded.
    EXPECT_TRUE(engine.Open(&error)) << error;
    device.AnswerTo("127.0.0.1", engine.AnswerPort());
  }

  // Returns the result as well as reporting the error text, so that a test can wrap the call in
  // ASSERT_TRUE and stop there.
  bool StartSet(const SetCommand& command = SampleSet()) {
    std::string error;
    bool started = engine.StartSet(
        command, [this](SetVerdict v) { collector.AddVerdict(v); }, &error);
    EXPECT_TRUE(started) << error;
    return started;
  }

  // Static, so tests that build their own engine can use the same command without a Bench.
  static SetCommand SampleSet() {
    SetCommand command;
    command.userName = "GWR";
    command.password = "730461";
    command.record.deviceType = "kwolmain-kwDe";
    command.record.ipAddress = "127.0.0.1";
    command.record.mac = "00:11:22:AA:BB:CC";
    return command;
  }

  // The order of these members matters. The engine comes last because it is built from the
  // device's port, and it is destroyed first, while the collector its handlers write to still
  // exists.
  SimulatedDevice device;
  EngineCollector collector;
  LanseekEngine engine;
};

// Gives failure messages a readable verdict; a value outside the enumerators falls through the
// switch to "?".
const char* VerdictName(SetVerdict verdict) {
  switch (verdict) {
    case SetVerdict::Applied: return "Applied";
    case SetVerdict::Refused: return "Refused";
    case SetVerdict::NoAnswer: return "NoAnswer";
    case SetVerdict::NoVerdict: return "NoVerdict";
    case SetVerdict::NotSent: return "NotSent";
  }
  return "?";
}

}  // namespace

TEST(LanseekEngine, SearchListsEveryReplyInOrderOfArrival) {
  Bench bench;
  vela_test::SimulatedDeviceInfo first, second;
  first.ip = "127.0.0.21";
  second.ip = "127.0.0.22";
  second.type = "kwolmain-enc";
  // Two devices, the first answering twice.
  bench.device.SetReplies({vela_test::ReplyDatagram(first), vela_test::ReplyDatagram(second),
                           vela_test::ReplyDatagram(first)});
  std::string error;
  ASSERT_TRUE(bench.engine.Search(&error)) << error;
  std::vector<DeviceRecord> devices = bench.collector.WaitForDevices(3);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].ipAddress, "127.0.0.21");
  EXPECT_EQ(devices[1].ipAddress, "127.0.0.22");
  EXPECT_EQ(devices[1].deviceType, "kwolmain-enc");
  EXPECT_EQ(devices[2].ipAddress, "127.0.0.21");
  // All three replies came from one query, so the repeated address is the device's doing and not a
  // second broadcast.
  EXPECT_EQ(bench.device.QueriesSeen(), 1);

  // A second search asks again; the receiver keeps running.
  ASSERT_TRUE(bench.engine.Search(&error)) << error;
  // The collector still holds the first three records, so the second search's three bring the
  // count to 6.
  EXPECT_EQ(bench.collector.WaitForDevices(6).size(), 6u);
  EXPECT_EQ(bench.device.QueriesSeen(), 2);
}

TEST(LanseekEngine, EachSetEndsInOneVerdict) {
  struct Case {
    const char* what;
    SimulatedDevice::SetBehaviour behaviour;
    SetVerdict verdict;
  };
  // The behaviour's values are silence, status, delay and answer length in bytes. Three bytes are
  // enough to carry a status, while a one-byte answer counts as none, even with status 0. Status 7
  // is an answer that decides nothing, hence NoVerdict and not NoAnswer. The 800 ms answer misses
  // the 400 ms wait.
  const Case cases[] = {
      {"status 1", {false, 1, 0ms, 60}, SetVerdict::Applied},
      {"status 0", {false, 0, 0ms, 60}, SetVerdict::Refused},
      {"status 2", {false, 2, 0ms, 60}, SetVerdict::Refused},
      {"status 7", {false, 7, 0ms, 60}, SetVerdict::NoVerdict},
      {"three-byte answer, status 1", {false, 1, 0ms, 3}, SetVerdict::Applied},
      {"one-byte answer", {false, 0, 0ms, 1}, SetVerdict::NoAnswer},
      {"silent device", {true, 1, 0ms, 60}, SetVerdict::NoAnswer},
      {"answer after the wait", {false, 1, 800ms, 60}, SetVerdict::NoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bench for each case starts the device's sets and the collector's verdicts at zero,
    // which the counts of 1 below rely on.
    Bench bench;
    bench.device.SetSetBehaviour(c.behaviour);
    SetCommand command = Bench::SampleSet();
    ASSERT_TRUE(bench.StartSet(command));
    std::vector<SetVerdict> verdicts = bench.collector.WaitForVerdicts(1);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0], c.verdict) << VerdictName(verdicts[0]);

    // What went out is the set datagram, once.
    Bytes expected;
    std::string error;
    // The expected bytes come from the library's own encoder, so this checks that the engine sends
    // them unchanged, not that the layout is right.
    ASSERT_TRUE(EncodeSet(command, &expected, &error));
    std::vector<Bytes> sets = bench.device.SetsSeen();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], expected);
    // Nothing decides it a second time.
    EXPECT_EQ(bench.collector.WaitForVerdicts(2, 200ms).size(), 1u);
  }
}

TEST(LanseekEngine, AnswerWithoutVerdictWaitsForOneThatHasIt) {
  Bench bench;
  bench.device.SetSetBehaviour({false, 7, 0ms, 60});
  ASSERT_TRUE(bench.StartSet());
  // The undecided answer has to leave before the deciding one. Status 2 then has to arrive within
  // the 300 ms verdict wait, or the set would end as NoVerdict.
  ASSERT_TRUE(bench.device.WaitForSetAnswers(1, 5s));
  bench.device.SendRaw(vela_test::SetAnswerDatagram(2));
  std::vector<SetVerdict> verdicts = bench.collector.WaitForVerdicts(1);
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0], SetVerdict::Refused) << VerdictName(verdicts[0]);
}

TEST(LanseekEngine, LateAnswerNeverDecidesTheNextSet) {
  Bench bench;
  // The first set's answer comes after the set has given up...
  bench.device.SetSetBehaviour({false, 1, 700ms, 60});
  ASSERT_TRUE(bench.StartSet());
  // The set gives up at 400 ms and its answer leaves at 700 ms. If no verdict came at all, at(0)
  // throws, where [0] on an empty vector would be undefined.
  ASSERT_EQ(bench.collector.WaitForVerdicts(1).at(0), SetVerdict::NoAnswer);
  ASSERT_TRUE(bench.device.WaitForSetAnswers(1, 5s));
  // ...and must not be taken as the answer to the next set, which gets none.
  bench.device.SetSetBehaviour({true, 1, 0ms, 60});
  std::this_thread::sleep_for(100ms);  // the receiver has it before the next set starts
  // Were the late status 1 still waiting to be read, this set would end as Applied.
  ASSERT_TRUE(bench.StartSet());
  std::vector<SetVerdict> verdicts = bench.collector.WaitForVerdicts(2);
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_EQ(verdicts[1], SetVerdict::NoAnswer) << VerdictName(verdicts[1]);
}

TEST(LanseekEngine, SetsQueuedTogetherAreJudgedOneAfterAnother) {
  Bench bench;
  bench.device.SetSetBehaviour({false, 1, 100ms, 60});
  ASSERT_TRUE(bench.StartSet());
  // Queued while the first set still waits for its answer, which the device holds back for 100 ms.
  ASSERT_TRUE(bench.StartSet());
  std::vector<SetVerdict> verdicts = bench.collector.WaitForVerdicts(2);
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_EQ(verdicts[0], SetVerdict::Applied);
  EXPECT_EQ(verdicts[1], SetVerdict::Applied);
  EXPECT_EQ(bench.device.SetsSeen().size(), 2u);
  EXPECT_EQ(bench.device.SetAnswersSent(), 2);
}

// What is no device reply is passed over; a reply whose record begins with
// the magic is listed with its fields as the record holds them, however odd.
TEST(LanseekEngine, RepliesWithTheMagicAreListedAndOtherDatagramsIgnored) {
  Bench bench;
  std::string error;
  ASSERT_TRUE(bench.engine.Search(&error)) << error;
  Bytes valid = vela_test::ReplyDatagram({});
  Bytes wrongMagic = valid;
  // The record starts at byte 60 of the datagram, behind the header, so this spoils the first byte
  // of the magic.
  wrongMagic[60] = 'K';
  Bytes oversize = valid;
  oversize.resize(4000, 'x');
  Bytes huge = valid;
  huge.resize(65000, 0);
  // The 67-byte datagram has the whole header but only 7 bytes of the record.
  const Bytes ignored[] = {
      wrongMagic, oversize, huge, Bytes(valid.begin(), valid.begin() + 67), {'R'}, {'T'}, {'Z', 1, 2, 3},
  };
  for (const Bytes& datagram : ignored) bench.device.SendRaw(datagram);
  Bytes oddPorts = valid;
  // Each port gets a different value, so fields read from each other's place would show. Read as
  // signed, 0xFFFFFFFF - 140 is -141 and 0xFFFFFFFF - 280 is -281.
  for (std::size_t offset : {140, 144, 148, 280}) vela_test::PutU32(oddPorts, 60 + offset, 0xFFFFFFFF - offset);
  Bytes oddLength = valid;
  vela_test::PutU32(oddLength, 8, 0xFFFFFFFF);
  // Fills record bytes 20 to 135, four adjacent fields. A reader that looked for a NUL would run
  // on into the next field; one that stops at the field's width gets 32 characters for the IP and
  // 20 for the MAC.
  std::memset(&oddLength[60 + 20], '1', 32 + 32 + 20 + 32);    // IP, gateway, MAC, mask without NUL
  Bytes shortRecord(valid.begin(), valid.begin() + 60 + 232);  // up to the H.265 name
  for (const Bytes& datagram : {oddPorts, oddLength, shortRecord}) bench.device.SendRaw(datagram);
  bench.device.SendRaw(valid);  // marks the end
  // Three odd replies and the closing valid one make 4. The ignored datagrams went out first, so
  // one wrongly listed would shift the records checked below.
  std::vector<DeviceRecord> devices = bench.collector.WaitForDevices(4);
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[0].subStreamPort, static_cast<std::int32_t>(0xFFFFFFFF - 140));
  EXPECT_EQ(devices[0].mainStreamPort, static_cast<std::int32_t>(0xFFFFFFFF - 144));
  EXPECT_EQ(devices[0].otherPortReported, static_cast<std::int32_t>(0xFFFFFFFF - 148));
  EXPECT_EQ(devices[0].h265Port, static_cast<std::int32_t>(0xFFFFFFFF - 280));
  EXPECT_EQ(devices[1].ipAddress, std::string(32, '1'));
  EXPECT_EQ(devices[1].mac, std::string(20, '1'));
  EXPECT_EQ(devices[2].mainStreamName, "main") << "the part of the record that came";
  EXPECT_EQ(devices[2].h265Port, 0) << "the part that did not";
  EXPECT_EQ(devices[3].ipAddress, "127.0.0.1");
  EXPECT_EQ(bench.collector.WaitForDevices(5, 200ms).size(), 4u);
}

// What the LAN sends reaches the handlers on the engine's threads; a handler
// that throws there (memory running out under a flood) would end the program.
TEST(LanseekEngine, AHandlerThatThrowsCostsOnlyItsReplyOrVerdict) {
  EngineCollector collector;
  SimulatedDevice device;
  int repliesSeen = 0;  // on the receiver only
  LanseekEngine engine(LoopbackConfig(device.Port()), [&](const DeviceRecord& record) {
    if (++repliesSeen == 1) throw std::bad_alloc();
    // An int does not derive from std::exception, so a catch for that type alone would let it
    // through.
    if (repliesSeen == 2) throw 2;
    collector.AddDevice(record);
  });
  std::string error;
  ASSERT_TRUE(engine.Open(&error)) << error;
  device.AnswerTo("127.0.0.1", engine.AnswerPort());
  vela_test::SimulatedDeviceInfo info;
  std::vector<Bytes> replies;
  for (const char* ip : {"127.0.0.31", "127.0.0.32", "127.0.0.33"}) {
    info.ip = ip;
    replies.push_back(vela_test::ReplyDatagram(info));
  }
  device.SetReplies(replies);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(engine.Search(&error)) << error;
  std::vector<DeviceRecord> devices = collector.WaitForDevices(1);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].ipAddress, "127.0.0.33");

  // The set worker goes on past a verdict handler that throws.
  device.SetSetBehaviour({false, 1, 0ms, 60});
  // This verdict is lost with its handler; the next set's handler stores normally, so the
  // collector gets one verdict from two sets.
  ASSERT_TRUE(engine.StartSet(
      Bench::SampleSet(), [](SetVerdict) { throw std::runtime_error("no room"); }, &error));
  ASSERT_TRUE(engine.StartSet(
      Bench::SampleSet(), [&](SetVerdict v) { collector.AddVerdict(v); }, &error));
  std::vector<SetVerdict> verdicts = collector.WaitForVerdicts(1);
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0], SetVerdict::Applied) << VerdictName(verdicts[0]);
  // Stop joins the engine's threads, so their log lines are written before the captured text is
  // read.
  engine.Stop();
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Lanseek receiver: std::bad_alloc, dropped\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Lanseek set worker: no room, dropped\n"), std::string::npos) << log;
}

TEST(LanseekEngine, BusyAnswerPortIsReported) {
  LanseekConfig config = LoopbackConfig(9);
  // The helper stores the port it bound in the configuration, so the engine asks for one already
  // taken.
  int holder = vela_test::BoundLoopbackSocket(SOCK_DGRAM, &config.answerPort);
  LanseekEngine engine(config, [](const DeviceRecord&) {});
  std::string error;
  EXPECT_FALSE(engine.Open(&error));
  EXPECT_NE(error.find("busy"), std::string::npos) << error;
  EXPECT_FALSE(engine.Search(&error));
  EXPECT_FALSE(engine.IsOpen());
  close(holder);
  // Once the port is free the engine opens.
  EXPECT_TRUE(engine.Open(&error)) << error;
}

TEST(LanseekEngine, StopEndsAPendingSetWithoutAVerdict) {
  EngineCollector collector;
  SimulatedDevice device;
  LanseekConfig config = LoopbackConfig(device.Port());
  // With the usual 400 ms, NoAnswer could arrive before Stop and hide what is tested.
  config.answerWait = 60s;
  device.SetSetBehaviour({true, 1, 0ms, 60});
  LanseekEngine engine(config, [](const DeviceRecord&) {});
  std::string error;
  for (int queued = 0; queued < 2; ++queued) {
    // Open is not called here: StartSet has to succeed without it.
    ASSERT_TRUE(engine.StartSet(
        Bench::SampleSet(), [&](SetVerdict v) { collector.AddVerdict(v); }, &error))
        << error;
  }
  // Once the device has seen a set, the first is waiting for its answer and the second is still
  // queued, so Stop meets both states.
  ASSERT_TRUE(device.WaitForSets(1, 5s));
  engine.Stop();  // joins the receiver and the set worker
  EXPECT_TRUE(collector.WaitForVerdicts(1, 100ms).empty());
  EXPECT_FALSE(engine.Search(&error));
  EXPECT_FALSE(engine.StartSet(Bench::SampleSet(), [](SetVerdict) {}, &error));
}
