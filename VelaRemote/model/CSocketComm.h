// One socket and one worker thread that reads from it. A derived class gets
// what arrives through OnData and OnSocketEvent, on the worker thread: an
// override that touches the user interface must hand the work over to the
// user-interface thread. What a handler throws drops what it was handed and
// leaves the worker running. The log-in dialog discovers controllers with it (UDP,
// multicast group, peers recorded), and power-on sends the Wake-on-LAN packet.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CSocketComm {
 public:
  // Events handed to OnSocketEvent.
  enum SocketEventCode {
    kConnectionAccepted = 0,  // server mode: a connection was accepted
    kAcceptFailed = 1,        // accepting failed while the listening socket is open
    kReadFailed = 2,          // a read failed while the socket is open; data: the 16-byte peer address
    kEmptyDatagram = 3,       // peer addressing: a datagram without data arrived
  };

  // Option bits of OpenBoundSocket.
  static constexpr unsigned kReuseAddress = 4;
  static constexpr unsigned kAllowBroadcast = 32;

  // In peer-addressing mode every buffer handed to or from the caller begins
  // with the peer's IPv4 socket address (sockaddr_in, 16 bytes).
  static constexpr std::size_t kPeerAddressSize = sizeof(sockaddr_in);
  static constexpr std::size_t kMaxData = 1400;

  // The discovery group and port the log-in dialog uses.
  static constexpr const char* kDiscoveryGroup = "239.255.255.250";
  static constexpr std::uint16_t kDiscoveryPort = 5000;

  CSocketComm();
  virtual ~CSocketComm();
  CSocketComm(const CSocketComm&) = delete;
  CSocketComm& operator=(const CSocketComm&) = delete;

  virtual void OnData(const std::uint8_t* buffer, int length);
  virtual void OnSocketEvent(int event, void* data);
  // The worker thread's body.
  virtual void RunLoop();

  bool IsServer() const { return serverMode_; }
  // Both flags change only while no worker thread exists.
  void SetServerMode(bool on);
  void SetPeerAddressing(bool on);

  // Opens and binds a socket; host null (or empty) binds to every local
  // address, so that datagrams sent to a multicast group arrive too.
  bool OpenBoundSocket(const char* host, const char* service, int family, int type, unsigned options);
  // Bound to every local address; multicast is joined and sent on the local
  // interface (LocalInterface()).
  bool OpenLocalSocket(const char* service, int family, int type, unsigned options);
  // Bound to the local interface at any port and connected to host:service.
  // A datagram socket may be connected to a broadcast address.
  bool OpenConnectedSocket(const char* host, const char* service, int family, int type);
  bool IsOpen() const { return socket_.load() >= 0; }
  // The port the socket is bound to (the one the system chose for service "0"); 0 without a socket.
  std::uint16_t LocalPort() const;

  bool StartThread();
  // Closes the socket, wakes the worker thread wherever it waits and joins it.
  void Stop();

  // Bytes read (in peer-addressing mode including the 16-byte address), or -1
  // on time-out, error or Stop. Time-out in ms, -1 without limit.
  int ReadData(std::uint8_t* buffer, std::size_t size, int timeoutMs);
  // Bytes sent, 0 on time-out or bad arguments, -1 on error.
  int WriteData(const std::uint8_t* buffer, std::size_t length, int timeoutMs);

  bool JoinDiscoveryGroup();
  bool LeaveDiscoveryGroup();
  // Sends one datagram to the discovery group and port.
  void SendDiscovery(const std::uint8_t* buffer, std::size_t length);

  // Tests move discovery to an address and port of their own, and choose the
  // interface used for multicast; by default the group above and this
  // computer's first IPv4 interface.
  void SetDiscoveryDestination(const std::string& group, std::uint16_t port);
  void SetLocalInterface(const std::string& address);
  in_addr LocalInterface() const;

  // IPv4 address of host (null: this computer's first interface) in host
  // order; "255.255.255.255" without a look-up; nothing when the name is unknown.
  static std::optional<std::uint32_t> ResolveAddress(const char* host);
  static bool GetHostName(std::string& name);
  // A decimal number, or a service name looked up; 0 when unknown.
  static std::uint16_t ParsePort(const char* service);
  static bool MakeAddress(sockaddr_in& address, const char* host, const char* service, int family);
  // The same sender: family, port and address equal.
  static bool PeerAddressEquals(const sockaddr_in& a, const sockaddr_in& b);

  // The peers heard from, most recent last (peer addressing).
  std::list<sockaddr_in> Peers() const;

 private:
  static void ThreadEntry(CSocketComm* self);
  bool WaitFor(short events, int timeoutMs);
  void ForgetPeer(const sockaddr_in& peer);

  std::atomic<int> socket_{-1};
  int wakeEvent_ = -1;  // eventfd that Stop signals
  std::thread thread_;
  bool serverMode_ = false;
  bool peerAddressing_ = false;
  mutable std::mutex peerMutex_;
  std::list<sockaddr_in> peers_;
  std::string discoveryGroup_ = kDiscoveryGroup;
  std::uint16_t discoveryPort_ = kDiscoveryPort;
  std::string localInterface_;  // empty: this computer's first IPv4 interface
};
