#include "lanseek/FirmwareUpgrade.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "OwnNetworkNamespace.h"
#include "SimulatedDevice.h"

using namespace lanseek;
using namespace std::chrono_literals;
using vela_test::Bytes;
using vela_test::SimulatedUpgradeReceiver;

namespace {

class FirmwareUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lanseek-upgrade-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A file whose bytes differ from chunk to chunk, so a dropped or repeated
  // chunk shows.
  std::string MakeFile(std::size_t size, Bytes* contents = nullptr) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 50200) & 0xFF);
    std::string path = (folder_ / ("firmware-" + std::to_string(size) + ".bin")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    if (contents) *contents = std::move(bytes);
    return path;
  }

  static UpgradeOptions Options(std::uint16_t port) {
    UpgradeOptions options;
    options.port = port;
    options.connectTimeout = 2s;
    options.stallTimeout = 5s;
    options.finishTimeout = 2s;
    return options;
  }

  std::filesystem::path folder_;
};

}  // namespace

// The bytes a device receives for a file: every 50 200 bytes behind a header
// (length, 0x18644, 0), then the rest behind a header with the flag 0x9090;
// when no bytes are left over that empty last header goes twice.
Bytes ExpectedWire(const Bytes& file) {
  Bytes wire;
  const auto header = [&wire](std::size_t length, std::uint32_t flag) {
    Bytes bytes(44, 0);
    vela_test::PutU32(bytes, 0, static_cast<std::uint32_t>(length));
    vela_test::PutU32(bytes, 4, 0x18644);
    vela_test::PutU32(bytes, 8, flag);
    wire.insert(wire.end(), bytes.begin(), bytes.end());
  };
  std::size_t at = 0;
  for (; file.size() - at >= 50200; at += 50200) {
    header(50200, 0);
    wire.insert(wire.end(), file.begin() + at, file.begin() + at + 50200);
  }
  if (at == file.size()) header(0, 0x9090);
  header(file.size() - at, 0x9090);
  wire.insert(wire.end(), file.begin() + at, file.end());
  return wire;
}

TEST_F(FirmwareUpgrade, EveryFileSizeGoesOnTheWireInItsChunks) {
  for (std::size_t size : {0, 1, 50199, 50200, 50201, 100400, 100401}) {
    SCOPED_TRACE(size);
    SimulatedUpgradeReceiver receiver;
    Bytes contents;
    std::string path = MakeFile(size, &contents);
    std::vector<int> progress;
    std::atomic<bool> cancel{false};
    UpgradeStatus status = RunFirmwareUpgrade(
        "127.0.0.1", path, Options(receiver.Port()), [&](int p) { progress.push_back(p); }, cancel);
    EXPECT_EQ(status, UpgradeStatus::Ok) << UpgradeStatusText(status);

    auto upgrade = receiver.WaitForUpgrade(5s);
    ASSERT_TRUE(upgrade.has_value());
    EXPECT_TRUE(upgrade->complete) << upgrade->fault;
    EXPECT_EQ(upgrade->firmware, contents);
    const Bytes expected = ExpectedWire(contents);
    EXPECT_EQ(upgrade->received.size(), expected.size());
    EXPECT_TRUE(upgrade->received == expected) << "the bytes differ from the chunk sequence";

    // One step per chunk read from the file.
    const std::size_t full = size / kUpgradeChunkSize;
    ASSERT_EQ(progress.size(), full + 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
  }
}

TEST_F(FirmwareUpgrade, ChunkHeaderBytes) {
  Bytes expected(44, 0);
  vela_test::PutU32(expected, 0, 50200);
  vela_test::PutU32(expected, 4, 0x18644);
  auto full = EncodeChunkHeader(50200, false);
  EXPECT_EQ(Bytes(full.begin(), full.end()), expected);
  vela_test::PutU32(expected, 0, 1);
  vela_test::PutU32(expected, 8, 0x9090);
  auto last = EncodeChunkHeader(1, true);
  EXPECT_EQ(Bytes(last.begin(), last.end()), expected);
}

TEST_F(FirmwareUpgrade, ProgressIsComputedWithoutOverflow) {
  EXPECT_EQ(UpgradeProgress(0, 0), 100);
  EXPECT_EQ(UpgradeProgress(0, 10), 0);
  EXPECT_EQ(UpgradeProgress(1, 3), 33);
  EXPECT_EQ(UpgradeProgress(50200, 100401), 49);
  // 4 GB files would overflow 32-bit arithmetic at "sent * 100".
  EXPECT_EQ(UpgradeProgress(3'000'000'000ull, 4'000'000'000ull), 75);
  EXPECT_EQ(UpgradeProgress(12, 10), 100);
}

TEST_F(FirmwareUpgrade, PeerClosingMidStreamGivesNoUpgradeOk) {
  // A send into a reset connection must fail, not raise SIGPIPE.
  std::signal(SIGPIPE, SIG_DFL);
  // A big file meets the reset while sending; a small one is all in the socket
  // buffers before the device stops reading, so only the end of the transfer
  // can tell.
  const std::pair<std::size_t, std::size_t> cases[] = {
      {3 * 1024 * 1024, 100}, {3 * 1024 * 1024, 60000}, {100401, 60000}, {100401, 100400}};
  for (auto [fileSize, closeAfter] : cases) {
    SCOPED_TRACE(std::to_string(fileSize) + " bytes, closed after " + std::to_string(closeAfter));
    SimulatedUpgradeReceiver receiver(closeAfter);
    std::string path = MakeFile(fileSize);
    std::atomic<bool> cancel{false};
    UpgradeStatus status = RunFirmwareUpgrade("127.0.0.1", path, Options(receiver.Port()), {}, cancel);
    EXPECT_EQ(status, UpgradeStatus::SendFailed) << UpgradeStatusText(status);
    auto upgrade = receiver.WaitForUpgrade(5s);
    ASSERT_TRUE(upgrade.has_value());
    EXPECT_FALSE(upgrade->complete);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

TEST_F(FirmwareUpgrade, RefusedConnectionReportsFailure) {
  // A bound port that nobody listens on refuses connections.
  std::uint16_t port = 0;
  int holder = vela_test::BoundLoopbackSocket(SOCK_STREAM, &port);
  std::atomic<bool> cancel{false};
  std::vector<int> progress;
  UpgradeStatus status = RunFirmwareUpgrade("127.0.0.1", MakeFile(1000), Options(port),
                                            [&](int p) { progress.push_back(p); }, cancel);
  EXPECT_EQ(status, UpgradeStatus::ConnectFailed);
  EXPECT_TRUE(progress.empty());
  close(holder);
}

TEST_F(FirmwareUpgrade, NothingIsSentForABadAddressOrFile) {
  SimulatedUpgradeReceiver receiver;
  std::string path = MakeFile(1000);
  struct Case {
    const char* address;
    std::string path;
    UpgradeStatus status;
  };
  const Case cases[] = {
      {"", path, UpgradeStatus::InvalidAddress},
      {"   ", path, UpgradeStatus::InvalidAddress},
      {"no-such-device.invalid", path, UpgradeStatus::InvalidAddress},
      {"127.0.0.1", (folder_ / "missing.bin").string(), UpgradeStatus::FileUnreadable},
      {"127.0.0.1", folder_.string(), UpgradeStatus::FileUnreadable},
  };
  for (const Case& c : cases) {
    std::atomic<bool> cancel{false};
    EXPECT_EQ(RunFirmwareUpgrade(c.address, c.path, Options(receiver.Port()), {}, cancel), c.status)
        << "'" << c.address << "' " << c.path;
  }
  EXPECT_FALSE(receiver.WaitForUpgrade(200ms).has_value());
}

TEST_F(FirmwareUpgrade, CancelEndsAStalledTransfer) {
  // A device that accepts but never reads: the sends fill the buffers and stall.
  std::uint16_t port = 0;
  int listener = vela_test::BoundLoopbackSocket(SOCK_STREAM, &port);
  ASSERT_EQ(listen(listener, 1), 0);

  std::string path = MakeFile(32 * 1024 * 1024);
  std::atomic<bool> cancel{false};
  std::atomic<int> lastProgress{-1};
  UpgradeOptions options = Options(port);
  options.stallTimeout = 60s;
  std::thread canceller([&] {
    std::this_thread::sleep_for(300ms);
    cancel = true;
  });
  UpgradeStatus status =
      RunFirmwareUpgrade("127.0.0.1", path, options, [&](int p) { lastProgress = p; }, cancel);
  canceller.join();
  EXPECT_EQ(status, UpgradeStatus::Cancelled);
  EXPECT_LT(lastProgress.load(), 100);
  close(listener);
}

TEST_F(FirmwareUpgrade, ConnectTimeOutEndsAnUnansweredConnect) {
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  // Inside our own namespace: a device address routed into loopback, where
  // no host has it, so a connect gets no answer at all, only retries.
  ASSERT_EQ(std::system("ip route add 198.51.100.0/24 dev lo"), 0);
  UpgradeOptions options = Options(kUpgradePort);
  options.connectTimeout = 300ms;
  std::string path = MakeFile(10);
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  UpgradeStatus status = UpgradeStatus::Ok;
  std::thread upgrade([&] {
    status = RunFirmwareUpgrade("198.51.100.2", path, options, {}, cancel);
    finished = true;
  });
  // Without the time-out the kernel would retry for about two minutes.
  for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(finished.load()) << "the connect did not give up";
  cancel = true;
  upgrade.join();
  EXPECT_EQ(status, UpgradeStatus::ConnectFailed);
}
