// Simulated encoder/decoder devices for Lanseek's tests, on loopback (or in a
// network namespace a test made). SimulatedDevice answers queries with device
// replies and set commands with a programmable answer, delay or silence, and
// can send any hostile datagram; SimulatedUpgradeReceiver takes firmware
// upgrades, checks their chunk sequence and can close in the middle of one.
#pragma once

#include <netinet/in.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vela_test {

using Bytes = std::vector<std::uint8_t>;

// What a device says about itself.
struct SimulatedDeviceInfo {
  std::string type = "kwolmain-kwDe";
  std::int32_t id = 7;
  std::string ip = "127.0.0.1";
  std::string gateway = "192.0.2.1";
  std::string mac = "00:11:22:aa:bb:cc";
  std::string mask = "255.255.255.0";
  std::uint16_t webPort = 80;
  std::uint8_t videoNumber = 4;
  std::int32_t subStreamPort = 555;
  std::int32_t mainStreamPort = 554;
  std::int32_t otherPort = 8000;
  std::array<std::uint8_t, 8> serial{0x01, 0xab, 0x00, 0x10, 0xff, 0x02, 0x30, 0x0c};
  std::string mainStreamName = "main";
  std::string subStreamName = "sub";
  std::string h265Name = "h265";
  std::array<std::uint8_t, 4> sizeAndRateIndexes{1, 2, 1, 3};
  std::int32_t h265Rate = 4096;
  std::int32_t h265Port = 556;
  std::uint8_t h264Audio = 1;
  std::uint8_t h265Audio = 0;
};

// The 392-byte 'R' datagram of a device.
Bytes ReplyDatagram(const SimulatedDeviceInfo& device);
// A 'T' answer of `length` bytes (at least 1) carrying `status` in byte 2.
Bytes SetAnswerDatagram(std::uint8_t status, std::size_t length = 60);
// Writes a little-endian u32 / a text field into a datagram (for hostile variants).
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint32_t GetU32(const Bytes& bytes, std::size_t offset);

// An IPv4 socket address from dotted text; throws std::runtime_error on other text.
sockaddr_in SocketAddress(const std::string& text, std::uint16_t port);

// A socket of `type` bound to 127.0.0.1 on a free port (returned in `*port`),
// neither listening nor reading: a port that is busy, refuses or stalls.
int BoundLoopbackSocket(int type, std::uint16_t* port);

class SimulatedDevice {
 public:
  struct SetBehaviour {
    bool silent = false;
    std::uint8_t status = 1;
    std::chrono::milliseconds delay{0};
    std::size_t length = 60;
  };

  // Receives on address:port (port 0: any free one). `shareAddress` lets
  // several simulated devices receive the same broadcasts.
  explicit SimulatedDevice(const std::string& address = "127.0.0.1", std::uint16_t port = 0,
                           bool shareAddress = false);
  ~SimulatedDevice();
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  std::uint16_t Port() const { return port_; }
  // Where replies and answers go.
  void AnswerTo(const std::string& address, std::uint16_t port);
  // Each query is answered with these datagrams, in order.
  void SetReplies(std::vector<Bytes> replies);
  void SetSetBehaviour(SetBehaviour behaviour);
  // Sends a datagram to the answer address now.
  void SendRaw(const Bytes& datagram);

  int QueriesSeen() const;
  std::vector<Bytes> SetsSeen() const;
  int SetAnswersSent() const;
  // Wait until that many set commands came in / set answers went out.
  bool WaitForSets(std::size_t count, std::chrono::milliseconds timeout) const;
  bool WaitForSetAnswers(int count, std::chrono::milliseconds timeout) const;

 private:
  struct Scheduled {
    std::chrono::steady_clock::time_point when;
    Bytes datagram;
    bool isSetAnswer;
  };
  void Loop();
  void SendNow(const Bytes& datagram);

  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string answerAddress_ = "127.0.0.1";
  std::uint16_t answerPort_ = 0;
  std::vector<Bytes> replies_;
  SetBehaviour setBehaviour_;
  std::vector<Scheduled> scheduled_;
  int queries_ = 0;
  std::vector<Bytes> sets_;
  int setAnswersSent_ = 0;
  std::thread thread_;
};

class SimulatedUpgradeReceiver {
 public:
  struct ChunkHeader {
    std::uint32_t length;
    std::uint32_t magic;
    std::uint32_t lastFlag;
    bool reservedZero;
  };
  struct Upgrade {
    std::vector<ChunkHeader> headers;
    Bytes firmware;
    Bytes received;         // every byte of the connection, in order
    bool complete = false;  // a last chunk came and nothing after it (but its repeat when empty)
    std::string fault;      // what broke the chunk sequence, if anything
    std::string deviceAddress;  // where the sender connected to
  };

  // Listens on address:port (port 0: any free one). With `closeAfterBytes` it
  // resets the connection once it has read that many bytes.
  explicit SimulatedUpgradeReceiver(std::optional<std::size_t> closeAfterBytes = std::nullopt,
                                    const std::string& address = "127.0.0.1", std::uint16_t port = 0);
  ~SimulatedUpgradeReceiver();
  SimulatedUpgradeReceiver(const SimulatedUpgradeReceiver&) = delete;
  SimulatedUpgradeReceiver& operator=(const SimulatedUpgradeReceiver&) = delete;

  std::uint16_t Port() const { return port_; }
  // The next finished connection's upgrade, in order of arrival.
  std::optional<Upgrade> WaitForUpgrade(std::chrono::milliseconds timeout);

 private:
  void Loop();
  Upgrade Receive(int connection);

  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::optional<std::size_t> closeAfterBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Upgrade> finished_;
  std::thread thread_;
};

}  // namespace vela_test
