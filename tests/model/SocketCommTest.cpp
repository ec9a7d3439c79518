// The socket wrapper: its worker thread, peer addressing, stopping, and
// multicast discovery inside a network namespace of the test's own.
#include "CSocketComm.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "OwnNetworkNamespace.h"

namespace {

using namespace std::chrono_literals;

// Records what the worker thread hands over.
class RecordingSocket : public CSocketComm {
 public:
  ~RecordingSocket() override { Stop(); }  // before the members the worker writes go away

  // Called on the worker thread. The copy is made with an explicit length, because a buffer that
  // starts with a binary peer address contains zero bytes.
  void OnData(const std::uint8_t* buffer, int length) override {
    std::lock_guard lock(mutex_);
    data_.emplace_back(reinterpret_cast<const char*>(buffer), length);
    changed_.notify_all();
  }
  void OnSocketEvent(int event, void*) override {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }

  // Waits until `count` data buffers (or events) arrived.
  std::vector<std::string> WaitForData(std::size_t count) {
    // The predicate is tested before the first wait, so data that came earlier is not missed.
    // After five seconds without enough data it returns what there is, and the caller's comparison
    // fails instead of the test hanging. The result is a copy taken under the lock, and it holds
    // everything since the start, not just the new buffers.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return data_.size() >= count; });
    return data_;
  }
  std::vector<int> WaitForEvents(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return events_.size() >= count; });
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> data_;
  std::vector<int> events_;
};

// A plain UDP socket on 127.0.0.1 that sends to and receives from the wrapper.
class LoopbackPeer {
 public:
  LoopbackPeer() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one; Address() reads it back.
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    // Receive() gives up after two seconds and returns "<nothing>", so a datagram that never comes
    // fails a comparison rather than blocking the run.
    timeval wait{2, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~LoopbackPeer() { close(fd_); }
  void SendTo(std::uint16_t port, const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  std::string Receive() {
    char buffer[2048];
    ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    return got < 0 ? std::string("<nothing>") : std::string(buffer, got);
  }
  sockaddr_in Address() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    return address;
  }

 private:
  int fd_;
};

// Opens a peer-addressing datagram socket on 127.0.0.1 at a port the system
// chooses and starts it. (A fixed port would be shared: the wrapper always
// allows the address to be reused, so tests running side by side would read
// each other's datagrams.)
std::uint16_t OpenDatagramOnLoopback(RecordingSocket& socket) {
  // Set before the thread starts. From here on each received buffer begins with the sender's
  // sockaddr_in, which WithPeerAddress() rebuilds for the comparisons.
  socket.SetPeerAddressing(true);
  if (!socket.OpenBoundSocket("127.0.0.1", "0", AF_INET, SOCK_DGRAM, 0)) {
    // ASSERT macros return void and cannot be used in a function with a result, so the failure is
    // recorded here and 0 tells the caller to stop.
    ADD_FAILURE() << "cannot open a datagram socket on 127.0.0.1";
    return 0;
  }
  EXPECT_TRUE(socket.StartThread());
  return socket.LocalPort();
}

// A handler that fails on the datagram "fail", as a parser of outside input might.
class FailingSocket : public RecordingSocket {
 public:
  void OnData(const std::uint8_t* buffer, int length) override {
    const std::string data(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    // Compares the end only, as the sender's address stands in front of the text. It throws before
    // the base class records anything, so a failed datagram leaves no entry.
    if (data.ends_with("fail")) throw std::runtime_error("cannot read it");
    RecordingSocket::OnData(buffer, length);
  }
};

// Lays out a buffer as the wrapper does with peer addressing on: the raw bytes of the address,
// then the data. The same layout serves for what is received and for what WriteData() is given.
std::string WithPeerAddress(const sockaddr_in& peer, const std::string& data) {
  std::string buffer(reinterpret_cast<const char*>(&peer), sizeof peer);
  return buffer + data;
}

}  // namespace

TEST(SocketComm, ThreadNeedsASocketAndStartsOnce) {
  RecordingSocket socket;
  EXPECT_FALSE(socket.StartThread()) << "no socket yet";
  ASSERT_NE(OpenDatagramOnLoopback(socket), 0);
  EXPECT_FALSE(socket.StartThread()) << "a second thread";
  EXPECT_FALSE(socket.OpenBoundSocket("127.0.0.1", "0", AF_INET, SOCK_DGRAM, 0)) << "a second socket";
}

TEST(SocketComm, FlagsChangeOnlyWhileNoThreadRuns) {
  RecordingSocket socket;
  socket.SetServerMode(true);
  EXPECT_TRUE(socket.IsServer());
  ASSERT_NE(OpenDatagramOnLoopback(socket), 0);
  // Ignored while the worker runs, so the flag is still true on the next line; the same call takes
  // effect after Stop().
  socket.SetServerMode(false);
  EXPECT_TRUE(socket.IsServer());
  socket.Stop();
  socket.SetServerMode(false);
  EXPECT_FALSE(socket.IsServer());
}

TEST(SocketComm, PeerAddressingRecordsEachSenderOnceMostRecentLast) {
  RecordingSocket socket;
  std::uint16_t port = OpenDatagramOnLoopback(socket);
  LoopbackPeer first, second;
  first.SendTo(port, "hello");
  // Waiting after each datagram fixes the order in which the worker sees the two senders, and the
  // order of the peer list depends on it.
  socket.WaitForData(1);
  second.SendTo(port, "");  // an empty datagram: an event, no data, but a peer all the same
  EXPECT_EQ(socket.WaitForEvents(1), std::vector<int>{CSocketComm::kEmptyDatagram});
  first.SendTo(port, "again");
  std::vector<std::string> data = socket.WaitForData(2);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0], WithPeerAddress(first.Address(), "hello"));
  EXPECT_EQ(data[1], WithPeerAddress(first.Address(), "again"));

  // The senders were first, second, first. The third datagram moves the first peer to the back
  // instead of adding it again, which leaves two entries: second, then first.
  std::list<sockaddr_in> peers = socket.Peers();
  ASSERT_EQ(peers.size(), 2u);
  EXPECT_TRUE(CSocketComm::PeerAddressEquals(peers.front(), second.Address()));
  EXPECT_TRUE(CSocketComm::PeerAddressEquals(peers.back(), first.Address()));
}

TEST(SocketComm, AHandlerThatThrowsCostsItsDatagramNotTheWorker) {
  FailingSocket socket;
  std::uint16_t port = OpenDatagramOnLoopback(socket);
  LoopbackPeer peer;
  peer.SendTo(port, "fail");
  peer.SendTo(port, "next");
  // Exactly one buffer, "next", shows both that the worker outlived the exception and that the
  // failed datagram was not recorded.
  EXPECT_EQ(socket.WaitForData(1), std::vector<std::string>{WithPeerAddress(peer.Address(), "next")});
}

TEST(SocketComm, WritingToEverybodyMeansEveryPeerNeverTheBroadcastAddress) {
  RecordingSocket socket;
  std::uint16_t port = OpenDatagramOnLoopback(socket);
  sockaddr_in everybody{};
  everybody.sin_family = AF_INET;
  everybody.sin_addr.s_addr = htonl(0xFFFFFFFFu);
  everybody.sin_port = htons(9);

  std::string message = WithPeerAddress(everybody, "answer");
  auto bytes = reinterpret_cast<const std::uint8_t*>(message.data());
  // The result counts the data without the address in front of it: "answer" is 6 bytes.
  EXPECT_EQ(socket.WriteData(bytes, message.size(), 1000), 6) << "no peers yet: nothing sent, full length";

  LoopbackPeer first, second;
  first.SendTo(port, "a");
  second.SendTo(port, "b");
  // Peers are recorded by the worker as it reads, so both datagrams must have arrived before the
  // write, or one peer would be left out.
  socket.WaitForData(2);
  EXPECT_EQ(socket.WriteData(bytes, message.size(), 1000), 6);
  EXPECT_EQ(first.Receive(), "answer");
  EXPECT_EQ(second.Receive(), "answer");

  // One peer by its own address.
  std::string direct = WithPeerAddress(second.Address(), "only you");
  EXPECT_EQ(socket.WriteData(reinterpret_cast<const std::uint8_t*>(direct.data()), direct.size(), 1000), 8);
  EXPECT_EQ(second.Receive(), "only you");
  // A buffer too short to hold the address is refused.
  EXPECT_EQ(socket.WriteData(bytes, 10, 1000), -1);
}

TEST(SocketComm, AddressesAndPorts) {
  EXPECT_EQ(CSocketComm::ResolveAddress("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_EQ(CSocketComm::ResolveAddress("127.0.0.1"), 0x7F000001u);
  EXPECT_EQ(CSocketComm::ResolveAddress("localhost"), 0x7F000001u);
  // An unknown name is an error, not the broadcast address.
  EXPECT_EQ(CSocketComm::ResolveAddress("no-such-host.invalid"), std::nullopt);
  sockaddr_in address;
  EXPECT_FALSE(CSocketComm::MakeAddress(address, "no-such-host.invalid", "7", AF_INET));
  ASSERT_TRUE(CSocketComm::MakeAddress(address, "255.255.255.255", "7", AF_INET));
  EXPECT_EQ(address.sin_port, htons(7));
  EXPECT_EQ(CSocketComm::ParsePort("8888"), 8888);
  EXPECT_EQ(CSocketComm::ParsePort("no-such-service"), 0);
  // Above 65535, the highest port. Cut to 16 bits it would pass as port 34463, so it has to be
  // refused as a whole.
  EXPECT_EQ(CSocketComm::ParsePort("99999"), 0);
  std::string host;
  EXPECT_TRUE(CSocketComm::GetHostName(host));
  EXPECT_FALSE(host.empty());
}

TEST(SocketComm, ServerModeAcceptsOneConnectionAndReadsIt) {
  RecordingSocket server;
  // Must come before StartThread(), since the mode cannot change once the worker runs.
  server.SetServerMode(true);
  ASSERT_TRUE(server.OpenBoundSocket("127.0.0.1", "0", AF_INET, SOCK_STREAM, 0));
  std::uint16_t port = server.LocalPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(server.StartThread());
  // A bare CSocketComm whose thread is never started: it only connects and writes.
  CSocketComm client;
  client.SetLocalInterface("127.0.0.1");
  ASSERT_TRUE(client.OpenConnectedSocket("127.0.0.1", std::to_string(port).c_str(), AF_INET, SOCK_STREAM));
  EXPECT_EQ(server.WaitForEvents(1), std::vector<int>{CSocketComm::kConnectionAccepted});
  const std::uint8_t hello[] = {'h', 'i'};
  EXPECT_EQ(client.WriteData(hello, 2, 1000), 2);
  // Peer addressing is off here, so the data arrives without an address in front.
  EXPECT_EQ(server.WaitForData(1), std::vector<std::string>{"hi"});
  // The client going away is a failed read on the server's side, once.
  client.Stop();
  // The list is cumulative, so the accepted connection from before is still its first entry.
  EXPECT_EQ(server.WaitForEvents(2), (std::vector<int>{CSocketComm::kConnectionAccepted, CSocketComm::kReadFailed}));
}

TEST(SocketComm, StopEndsAWorkerBlockedInARead) {
  // Repeated because the outcome depends on timing: Stop() may meet the worker before its read or
  // inside it. Nothing is ever sent, so only Stop() can end that read.
  for (int round = 0; round < 100; ++round) {
    RecordingSocket socket;
    ASSERT_NE(OpenDatagramOnLoopback(socket), 0);
    std::this_thread::sleep_for(1ms);  // let the worker reach its read
    auto start = std::chrono::steady_clock::now();
    socket.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "round " << round;
    EXPECT_FALSE(socket.IsOpen());
  }
}

TEST(SocketComm, DiscoveryReachesAGroupMemberBoundToEveryAddress) {
  // The test changes routes and uses fixed ports, so it must not touch the machine's own network.
  // The outer run only starts the test again inside a namespace and returns; everything below runs
  // in there.
  if (!vela_test::InsideOwnNetworkNamespace()) {
    vela_test::RerunInOwnNetworkNamespace();
    return;
  }
  // Multicast on the loopback of this namespace only.
  ASSERT_EQ(std::system("ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"), 0);
  RecordingSocket listener;
  listener.SetPeerAddressing(true);
  listener.SetServerMode(true);
  listener.SetLocalInterface("127.0.0.1");
  // Fixed ports do no harm here, as no other test shares this namespace.
  ASSERT_TRUE(listener.OpenLocalSocket("5000", AF_INET, SOCK_DGRAM, CSocketComm::kAllowBroadcast));
  ASSERT_TRUE(listener.StartThread());
  // Joined before the request goes out: multicast is not kept for members that join later.
  ASSERT_TRUE(listener.JoinDiscoveryGroup());

  RecordingSocket asker;
  asker.SetPeerAddressing(true);
  asker.SetLocalInterface("127.0.0.1");
  ASSERT_TRUE(asker.OpenLocalSocket("5001", AF_INET, SOCK_DGRAM, CSocketComm::kAllowBroadcast));
  ASSERT_TRUE(asker.StartThread());
  ASSERT_TRUE(asker.JoinDiscoveryGroup());
  const std::string request = R"({"Command":"FindViewTop"})";
  asker.SendDiscovery(reinterpret_cast<const std::uint8_t*>(request.data()), request.size());

  std::vector<std::string> heard = listener.WaitForData(1);
  ASSERT_EQ(heard.size(), 1u);
  // The sender's address is cut off first, because peer addressing is on for the listener.
  EXPECT_EQ(heard[0].substr(CSocketComm::kPeerAddressSize), request);
  EXPECT_TRUE(listener.LeaveDiscoveryGroup());
}
