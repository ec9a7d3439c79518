// The try-out's simulated devices (lanseek-device-sim) against Lanseek's own
// engine and firmware sender on loopback: a newcomer trusts what they show, so
// they must keep exactly what a set command for one of them carries, ignore
// what is not for them, and take firmware as a device does.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "EngineCollector.h"
#include "FullSetCommand.h"
#include "SimulatedDeviceFleet.h"
#include "TempFolder.h"
#include "lanseek/FirmwareUpgrade.h"

using namespace lanseek;
using namespace std::chrono_literals;
using vela_test::SimulatedDeviceInfo;

namespace {

// The fleet's lines, collected from its threads.
class FleetLog {
 public:
  void Add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    changed_.notify_all();
  }
  // Whether a line holding `text` came within the time.
  bool WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] {
      return std::any_of(lines_.begin(), lines_.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

// The devices as their search answers carry them, to compare.
std::vector<vela_test::Bytes> Replies(const std::vector<SimulatedDeviceInfo>& devices) {
  std::vector<vela_test::Bytes> replies;
  for (const SimulatedDeviceInfo& device : devices) replies.push_back(vela_test::ReplyDatagram(device));
  return replies;
}

// The fields of a record that a set command carries, as it carries them.
std::vector<std::uint8_t> RecordBytes(const DeviceRecord& record) {
  std::vector<std::uint8_t> bytes(kRecordSize, 0);
  std::string error;
  EXPECT_TRUE(EncodeRecord(record, bytes.data(), &error)) << error;
  return bytes;
}

const DeviceRecord* Found(const std::vector<DeviceRecord>& records, std::int32_t id) {
  for (const DeviceRecord& record : records) {
    if (record.deviceId == id) return &record;
  }
  return nullptr;
}

}  // namespace

TEST(TryOutDevices, KeepWhatASetCommandForThemCarriesAndTakeFirmware) {
  FleetLog log;
  vela_test::FleetAddresses addresses;
  addresses.listenAddress = addresses.answerAddress = addresses.upgradeAddress = "127.0.0.1";
  addresses.devicePort = addresses.upgradePort = 0;
  vela_test::SimulatedDeviceFleet fleet(vela_test::TryOutDevices(), addresses,
                                        [&](const std::string& line) { log.Add(line); });
  LanseekConfig config;
  config.broadcastAddress = config.answerAddress = "127.0.0.1";
  config.devicePort = fleet.DevicePort();
  config.answerPort = 0;
  config.answerWait = 1s;  // what a set for no device waits
  config.verdictWait = 1s;
  EngineCollector collector;
  LanseekEngine engine(config, [&](const DeviceRecord& record) { collector.AddDevice(record); });
  std::string error;
  ASSERT_TRUE(engine.Open(&error)) << error;
  fleet.AnswerTo("127.0.0.1", engine.AnswerPort());

  // Every device answers a search with what it is.
  ASSERT_TRUE(engine.Search(&error)) << error;
  const std::vector<DeviceRecord> found = collector.WaitForDevices(3);
  ASSERT_EQ(found.size(), 3u);
  for (const SimulatedDeviceInfo& device : vela_test::TryOutDevices()) {
    const DeviceRecord* record = Found(found, device.id);
    ASSERT_NE(record, nullptr) << device.id;
    EXPECT_EQ(record->deviceType, device.type);
    EXPECT_EQ(record->ipAddress, device.ip);
    EXPECT_EQ(record->mac, device.mac);
    EXPECT_EQ(record->mainStreamName, device.mainStreamName);
  }

  // A set for the encoder, a value in every field: it keeps them all, its
  // serial number stays its own, and the decoders do not change.
  SetCommand set = FullSetCommand();
  set.record.deviceType = "kwolmain-kwEn";
  set.record.deviceId = 3;
  ASSERT_TRUE(engine.StartSet(
      set, [&](SetVerdict verdict) { collector.AddVerdict(verdict); }, &error))
      << error;
  EXPECT_EQ(collector.WaitForVerdicts(1), std::vector<SetVerdict>{SetVerdict::Applied});
  const std::vector<SimulatedDeviceInfo> now = fleet.Devices();
  ASSERT_EQ(now.size(), 3u);
  const std::vector<SimulatedDeviceInfo> decoders(now.begin(), now.begin() + 2);
  const std::vector<SimulatedDeviceInfo> untouched = vela_test::TryOutDevices();
  EXPECT_TRUE(Replies(decoders) == Replies({untouched[0], untouched[1]})) << "the decoders changed";
  EXPECT_EQ(now[2].serial, untouched[2].serial);

  // The next search shows what the set carried (but the new password, which
  // no reply tells), field by field as a set command carries them.
  ASSERT_TRUE(engine.Search(&error)) << error;
  const std::vector<DeviceRecord> again = collector.WaitForDevices(6);
  ASSERT_EQ(again.size(), 6u);
  const std::vector<DeviceRecord> second(again.begin() + 3, again.end());
  ASSERT_NE(Found(second, 3), nullptr);
  DeviceRecord shown = *Found(second, 3);
  EXPECT_EQ(shown.otherPortReported, set.record.otherPortToSet);
  shown.otherPortToSet = shown.otherPortReported;
  DeviceRecord carried = set.record;
  carried.newPassword.clear();
  EXPECT_EQ(RecordBytes(shown), RecordBytes(carried));

  // Not for them: a set for a device that is not there, and one cut short,
  // get no answer and change nothing.
  set.record.deviceId = 9;
  ASSERT_TRUE(engine.StartSet(
      set, [&](SetVerdict verdict) { collector.AddVerdict(verdict); }, &error))
      << error;
  EXPECT_EQ(collector.WaitForVerdicts(2, 10s).back(), SetVerdict::NoAnswer);
  EXPECT_TRUE(log.WaitFor("set kwolmain-kwEn 9: no such device here"));
  const int sender = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in to = vela_test::SocketAddress("127.0.0.1", fleet.DevicePort());
  const std::uint8_t shortSet[100] = {'S'};
  sendto(sender, shortSet, sizeof shortSet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  close(sender);
  EXPECT_TRUE(log.WaitFor("a set command of 100 bytes, too short"));
  EXPECT_TRUE(Replies(fleet.Devices()) == Replies(now)) << "the devices changed for sets not for them";

  // Firmware: taken whole, and the upload counts as done.
  TempFolder folder;
  UpgradeOptions options;
  options.port = fleet.UpgradePort();
  std::atomic<bool> cancel{false};
  const UpgradeStatus status = RunFirmwareUpgrade(
      "127.0.0.1", folder.Write("firmware.bin", std::string(120000, 'f')).string(), options, nullptr, cancel);
  EXPECT_EQ(status, UpgradeStatus::Ok) << UpgradeStatusText(status);
  EXPECT_TRUE(log.WaitFor("at 127.0.0.1: 120000 bytes in 3 chunks, taken"));
}
