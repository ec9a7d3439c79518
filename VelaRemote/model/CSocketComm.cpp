/*
 * Runs one IPv4 socket for its callers and a worker thread; both find the descriptor in the atomic
 * socket_, where -1 means closed. An open call comes first, then StartThread, which refuses
 * without a socket. RunLoop reads through ReadData, whose wait in WaitFor covers the socket and an
 * eventfd, and passes the results to the virtual handlers. Stop takes the descriptor out, signals
 * the eventfd and joins the worker, so a wait without limit ends. With peer addressing on, a
 * sender's address travels in front of the data, and the senders recorded are whom a broadcast
 * write goes to.
 */
#include "CSocketComm.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "platform/TextCodec.h"
#include "platform/ThreadGuard.h"

namespace {

constexpr int kSocketBufferSize = 65535;
constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFFu;

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

// This computer's address on its first interface that is up (the loopback when it has no other).
in_addr FirstInterfaceAddress() {
  in_addr address{};
  std::optional<std::uint32_t> picked = PickLocalIp(ListInterfaceAddresses());
  address.s_addr = htonl(picked.value_or(INADDR_LOOPBACK));
  return address;
}

bool SetIntOption(int fd, int level, int option, int value) {
  return setsockopt(fd, level, option, &value, sizeof value) == 0;
}

// Runs a handler of what arrived. Anyone on the LAN can send to the socket:
// whatever a handler throws costs that datagram or event, never the worker
// (an exception leaving a thread ends the program).
template <class Handler>
void HandOver(Handler&& handler) noexcept {
  platform::RunGuarded("CSocketComm: what arrived", std::forward<Handler>(handler));
}

}  // namespace

// Non-blocking, because the open calls read this eventfd to clear it and would hang there when no
// Stop had signalled it.
CSocketComm::CSocketComm() { wakeEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

// Stop comes first because the worker polls wakeEvent_. A derived class whose handlers use its own
// members has to call Stop in its own destructor: those members are gone by the time this one
// runs.
CSocketComm::~CSocketComm() {
  Stop();
  CloseQuietly(wakeEvent_);
}

void CSocketComm::OnData(const std::uint8_t*, int) {}
void CSocketComm::OnSocketEvent(int, void*) {}

// The worker reads the flag without a lock, so it stays fixed while a thread is held. A worker
// that ended by itself still counts until Stop joins it; until then the call is ignored.
void CSocketComm::SetServerMode(bool on) {
  if (!thread_.joinable()) serverMode_ = on;
}

void CSocketComm::SetPeerAddressing(bool on) {
  if (!thread_.joinable()) peerAddressing_ = on;
}

void CSocketComm::SetDiscoveryDestination(const std::string& group, std::uint16_t port) {
  discoveryGroup_ = group;
  discoveryPort_ = port;
}

void CSocketComm::SetLocalInterface(const std::string& address) { localInterface_ = address; }

// Parsed afresh on each call and returned in network order; text that is not a dotted IPv4 address
// counts as no choice at all.
in_addr CSocketComm::LocalInterface() const {
  in_addr address{};
  if (localInterface_.empty() || inet_pton(AF_INET, localInterface_.c_str(), &address) != 1) {
    return FirstInterfaceAddress();
  }
  return address;
}

bool CSocketComm::OpenBoundSocket(const char* host, const char* service, int family, int type, unsigned options) {
  if (IsOpen()) return false;
  int fd = socket(family, type | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    Shell().ShowMessage(L"Error: " + platform::Utf8ToWide(std::strerror(errno)));
    return false;
  }
  bool ok = true;
  if (options & kReuseAddress) ok = SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  if (ok && type == SOCK_DGRAM && (options & kAllowBroadcast)) ok = SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
  sockaddr_in local{};
  if (ok) {
    if (host && *host) {
      ok = MakeAddress(local, host, service, family);
    } else {
      // Every local address: a socket bound to one unicast address would never
      // see the datagrams sent to a multicast group.
      local.sin_family = static_cast<sa_family_t>(family);
      local.sin_addr.s_addr = htonl(INADDR_ANY);
      local.sin_port = htons(ParsePort(service));
    }
  }
  // Set whatever the option bits say, and before bind, which is when the kernel looks at it.
  if (ok && !SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1)) {
    std::fputs("Reusing ADDR failed\n", stderr);
    ok = false;
  }
  ok = ok && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  if (ok && type == SOCK_STREAM) ok = listen(fd, SOMAXCONN) == 0;
  if (!ok) {
    close(fd);
    return false;
  }
  SetIntOption(fd, SOL_SOCKET, SO_SNDBUF, kSocketBufferSize);
  SetIntOption(fd, SOL_SOCKET, SO_RCVBUF, kSocketBufferSize);
  eventfd_t drained;
  eventfd_read(wakeEvent_, &drained);  // forget a Stop of an earlier life
  // Published last: other threads see the descriptor only once it is bound and listening, and
  // clearing the eventfd after this point could swallow the signal of a new Stop.
  socket_ = fd;
  return true;
}

bool CSocketComm::OpenLocalSocket(const char* service, int family, int type, unsigned options) {
  return OpenBoundSocket(nullptr, service, family, type, options);
}

bool CSocketComm::OpenConnectedSocket(const char* host, const char* service, int family, int type) {
  if (IsOpen()) return false;
  int fd = socket(family, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in local{};
  local.sin_family = static_cast<sa_family_t>(family);
  local.sin_addr = LocalInterface();
  sockaddr_in remote{};
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            MakeAddress(remote, host, service, AF_INET);
  if (ok && type == SOCK_DGRAM && remote.sin_addr.s_addr == htonl(kBroadcastAddress)) {
    // Linux refuses a broadcast destination unless the socket may broadcast.
    ok = SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
  }
  // For a datagram socket this sends nothing; it fixes the destination of send and lets in only
  // what that peer sends. A stream socket blocks here until the connection is made or fails.
  ok = ok && connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  if (!ok) {
    close(fd);
    return false;
  }
  eventfd_t drained;
  eventfd_read(wakeEvent_, &drained);
  socket_ = fd;
  return true;
}

std::uint16_t CSocketComm::LocalPort() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  int fd = socket_.load();
  if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  return ntohs(local.sin_port);
}

// A worker that has run to its end leaves thread_ joinable, so a restart needs a Stop and a new
// open call first.
bool CSocketComm::StartThread() {
  if (thread_.joinable() || !IsOpen()) return false;
  thread_ = std::thread(&CSocketComm::ThreadEntry, this);
  return true;
}

// This outer guard is for what RunLoop itself throws, an override included: that ends the worker
// but not the program.
void CSocketComm::ThreadEntry(CSocketComm* self) {
  HandOver([self] { self->RunLoop(); });
}

void CSocketComm::Stop() {
  // The exchange settles who closes the descriptor, and putting -1 in before the signal means a
  // woken worker finds IsOpen false and leaves its loop.
  int fd = socket_.exchange(-1);
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
  // WaitFor does not read the signal away, so later waits return at once too, until the next open
  // call clears it.
  eventfd_write(wakeEvent_, 1);
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();  // stopped from its own callback: it ends when the call returns
    } else {
      thread_.join();
    }
  }
  // Closed only once the worker no longer uses it, so the number is never reused under it.
  CloseQuietly(fd);
  std::lock_guard lock(peerMutex_);
  peers_.clear();
}

// True when the socket is ready. Time-out, poll error and Stop all give false; callers use IsOpen
// to tell a Stop from the rest. A pending Stop wins even when data is waiting.
bool CSocketComm::WaitFor(short events, int timeoutMs) {
  int fd = socket_.load();
  if (fd < 0) return false;
  pollfd fds[2] = {{fd, events, 0}, {wakeEvent_, POLLIN, 0}};
  int ready;
  do {
    // A signal restarts the wait with the full time-out, so the total can exceed timeoutMs.
    ready = poll(fds, 2, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0 || (fds[1].revents & POLLIN)) return false;
  // Error and hang-up count as ready, so that the recv or send that follows picks up the actual
  // error.
  return (fds[0].revents & (events | POLLERR | POLLHUP)) != 0;
}

// The caller holds peerMutex_; it is not recursive, so locking it here would deadlock.
void CSocketComm::ForgetPeer(const sockaddr_in& peer) {
  peers_.remove_if([&](const sockaddr_in& known) { return PeerAddressEquals(known, peer); });
}

int CSocketComm::ReadData(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  if (!buffer || size == 0) return 0;
  if (peerAddressing_ && size < kPeerAddressSize) {
    errno = EINVAL;
    return -1;
  }
  if (!WaitFor(POLLIN, timeoutMs)) return -1;
  int fd = socket_.load();
  if (fd < 0) return -1;
  if (!peerAddressing_) {
    ssize_t got = recv(fd, buffer, size, 0);
    // A result of 0, which on a stream means that the other side has closed, is reported as -1 so
    // that RunLoop stops reading.
    return got > 0 ? static_cast<int>(got) : -1;
  }
  sockaddr_in sender{};
  socklen_t senderSize = sizeof sender;
  // The data lands 16 bytes in, leaving room for the address in front: a datagram of 100 bytes
  // returns 116, with its data from buffer[16] on.
  ssize_t got = recvfrom(fd, buffer + kPeerAddressSize, size - kPeerAddressSize, 0,
                         reinterpret_cast<sockaddr*>(&sender), &senderSize);
  std::lock_guard lock(peerMutex_);
  if (got >= 0) {
    // Removing before appending keeps one entry per sender, however often it is heard.
    ForgetPeer(sender);
    peers_.push_back(sender);
    std::memcpy(buffer, &sender, kPeerAddressSize);
    return static_cast<int>(got + kPeerAddressSize);
  }
  // The error does not say which peer caused it, so the list is cleared only when it holds a
  // single candidate.
  if ((errno == ECONNRESET || errno == ECONNREFUSED) && peers_.size() == 1) peers_.clear();
  return -1;
}

// With peer addressing, buffer starts with the destination, and the result counts the data alone:
// 116 bytes passed in give 100, whereas ReadData would report 116 for the same datagram.
int CSocketComm::WriteData(const std::uint8_t* buffer, std::size_t length, int timeoutMs) {
  if (!IsOpen() || !buffer) return 0;
  if (peerAddressing_ && length < kPeerAddressSize) {
    errno = EINVAL;
    return -1;
  }
  if (!WaitFor(POLLOUT, timeoutMs)) return IsOpen() ? 0 : -1;
  int fd = socket_.load();
  if (fd < 0) return -1;
  if (!peerAddressing_) {
    // Without MSG_NOSIGNAL, writing to a stream that the other side has closed would raise
    // SIGPIPE, which by default ends the program.
    ssize_t sent = send(fd, buffer, length, MSG_NOSIGNAL);
    return sent >= 0 ? static_cast<int>(sent) : -1;
  }
  sockaddr_in destination;
  // Copied out rather than cast, since the caller's bytes need not be aligned for a sockaddr_in.
  std::memcpy(&destination, buffer, kPeerAddressSize);
  const std::uint8_t* data = buffer + kPeerAddressSize;
  std::size_t dataLength = length - kPeerAddressSize;
  if (destination.sin_addr.s_addr != htonl(kBroadcastAddress)) {
    ssize_t sent = sendto(fd, data, dataLength, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&destination),
                          sizeof destination);
    return sent >= 0 ? static_cast<int>(sent) : -1;
  }
  // "Everybody" means every peer heard from, never the broadcast address itself.
  std::lock_guard lock(peerMutex_);
  // A peer that cannot be sent to is dropped from the list. The result is the data length all the
  // same, even when the list is empty.
  for (auto peer = peers_.begin(); peer != peers_.end();) {
    ssize_t sent = sendto(fd, data, dataLength, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&*peer),
                          sizeof *peer);
    peer = sent < 0 ? peers_.erase(peer) : std::next(peer);
  }
  return static_cast<int>(dataLength);
}

void CSocketComm::RunLoop() {
  std::uint8_t buffer[kPeerAddressSize + kMaxData];
  std::memset(buffer, 0, kPeerAddressSize);
  // Both modes put the data at offset 16. Without peer addressing the reads skip the first 16
  // bytes, which stay free for the address that kReadFailed hands over.
  std::uint8_t* readArea = peerAddressing_ ? buffer : buffer + kPeerAddressSize;
  std::size_t readSize = peerAddressing_ ? sizeof buffer : kMaxData;

  if (!serverMode_ || peerAddressing_) {
    int fd = socket_.load();
    socklen_t size = kPeerAddressSize;
    // Fills in the peer of a connected socket; on an unconnected one the call fails and the zeros
    // stay.
    if (fd >= 0) getpeername(fd, reinterpret_cast<sockaddr*>(buffer), &size);
  }
  if (serverMode_ && !peerAddressing_) {
    int listening = socket_.load();
    int accepted = -1;
    // Waiting here first lets Stop end the wait through the eventfd, which accept by itself does
    // not watch.
    if (WaitFor(POLLIN, -1)) accepted = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) {
      if (IsOpen()) HandOver([&] { OnSocketEvent(kAcceptFailed, nullptr); });
      return;
    }
    int expected = listening;
    // Succeeds only while socket_ still holds the listening descriptor. A plain store could bring
    // a stopped object back to life with a connection that no Stop would close.
    if (!socket_.compare_exchange_strong(expected, accepted)) {
      close(accepted);  // stopped meanwhile
      return;
    }
    // One connection per start: with the listener closed, reads and writes from here on use the
    // accepted socket.
    shutdown(listening, SHUT_RDWR);
    close(listening);
    HandOver([&] { OnSocketEvent(kConnectionAccepted, nullptr); });
  }
  while (IsOpen()) {
    int got = ReadData(readArea, readSize, -1);
    if (got < 0) {
      if (!IsOpen()) break;
      // A failed read writes no address, so the peer dropped here is the last sender, or the
      // connected peer when nothing has arrived yet.
      if (peerAddressing_) {
        sockaddr_in peer;
        std::memcpy(&peer, buffer, kPeerAddressSize);
        std::lock_guard lock(peerMutex_);
        ForgetPeer(peer);
      }
      HandOver([&] { OnSocketEvent(kReadFailed, buffer); });
      // A failed stream is finished, while a socket that serves many peers goes on after an error
      // about one of them.
      if (!peerAddressing_) break;
      continue;
    }
    // A length of 16 is the address alone. A datagram of 3 bytes gives 19 and goes to OnData with
    // its address in front.
    if (peerAddressing_ && got == static_cast<int>(kPeerAddressSize)) {
      HandOver([&] { OnSocketEvent(kEmptyDatagram, nullptr); });
    } else if (got > 0) {
      HandOver([&] { OnData(readArea, got); });
    }
  }
}

bool CSocketComm::JoinDiscoveryGroup() {
  int fd = socket_.load();
  ip_mreq membership{};
  if (fd < 0 || inet_pton(AF_INET, discoveryGroup_.c_str(), &membership.imr_multiaddr) != 1) return false;
  // Joined, and sent from, on the chosen interface rather than wherever the
  // routing table points.
  membership.imr_interface = LocalInterface();
  if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) return false;
  setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &membership.imr_interface, sizeof membership.imr_interface);
  if (!SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1)) {
    std::fputs("Reusing ADDR failed\n", stderr);
    return false;
  }
  return true;
}

// The group and interface are worked out again, so changing either setting after the join makes
// the kernel find no such membership and the call return false.
bool CSocketComm::LeaveDiscoveryGroup() {
  int fd = socket_.load();
  ip_mreq membership{};
  if (fd < 0 || inet_pton(AF_INET, discoveryGroup_.c_str(), &membership.imr_multiaddr) != 1) return false;
  membership.imr_interface = LocalInterface();
  return setsockopt(fd, IPPROTO_IP, IP_DROP_MEMBERSHIP, &membership, sizeof membership) == 0;
}

// Sends the bytes as they are, with no address in front even in peer-addressing mode, and needs no
// earlier join. A failure is not reported.
void CSocketComm::SendDiscovery(const std::uint8_t* buffer, std::size_t length) {
  int fd = socket_.load();
  sockaddr_in group{};
  group.sin_family = AF_INET;
  group.sin_port = htons(discoveryPort_);
  if (fd < 0 || !buffer || inet_pton(AF_INET, discoveryGroup_.c_str(), &group.sin_addr) != 1) return;
  sendto(fd, buffer, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&group), sizeof group);
}

std::optional<std::uint32_t> CSocketComm::ResolveAddress(const char* host) {
  if (!host || !*host) return ntohl(FirstInterfaceAddress().s_addr);
  std::string name = host;
  in_addr parsed{};
  if (inet_pton(AF_INET, name.c_str(), &parsed) == 1) return ntohl(parsed.s_addr);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  std::uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return address;
}

bool CSocketComm::GetHostName(std::string& name) {
  char buffer[261] = {};
  // The last byte is held back and stays zero, so a cut-off name is still terminated. On failure
  // name keeps its old value.
  if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (getaddrinfo(buffer, nullptr, &hints, &found) == 0 && found && found->ai_canonname) {
    name = found->ai_canonname;
  } else {
    name = buffer;
  }
  if (found) freeaddrinfo(found);
  return true;
}

// Text starting with a digit is read up to the first other character, so "80x" gives 80, and
// "70000" gives 0 because it exceeds a port's range. Anything else, "-1" included, goes to the
// look-up.
std::uint16_t CSocketComm::ParsePort(const char* service) {
  if (!service || !*service) return 0;
  if (service[0] >= '0' && service[0] <= '9') {
    unsigned long port = std::strtoul(service, nullptr, 10);
    return port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
  }
  servent* entry = getservbyname(service, nullptr);
  return entry ? ntohs(static_cast<std::uint16_t>(entry->s_port)) : 0;
}

bool CSocketComm::MakeAddress(sockaddr_in& address, const char* host, const char* service, int family) {
  std::memset(&address, 0, sizeof address);
  std::optional<std::uint32_t> resolved = ResolveAddress(host);
  if (!resolved) return false;
  address.sin_family = static_cast<sa_family_t>(family);
  address.sin_addr.s_addr = htonl(*resolved);
  address.sin_port = htons(ParsePort(service));
  return *resolved != 0 || address.sin_port != 0;
}

// Compared field by field, so that the padding of sockaddr_in cannot make one sender look like
// two.
bool CSocketComm::PeerAddressEquals(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

std::list<sockaddr_in> CSocketComm::Peers() const {
  // The caller gets a copy made under the lock and can walk it while the worker goes on changing
  // the list.
  std::lock_guard lock(peerMutex_);
  return peers_;
}
