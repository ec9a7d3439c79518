/*
 * Answers multicast discovery questions over UDP with one fixed JSON reply. Start prepares the
 * reply and the sockets, joins the group on the IPv4 interfaces that take multicast, and hands
 * over to a thread running Serve. That thread uses the reply and the descriptors without a lock,
 * so they are set before it starts and closed after it has ended.
 */
#include "DiscoveryResponder.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <json/value.h>
#include <json/writer.h>

namespace vela::test {
namespace {

constexpr char kGroup[] = "239.255.255.250";
constexpr int kPort = 5000;

}  // namespace

DiscoveryResponder::~DiscoveryResponder() { Stop(); }

bool DiscoveryResponder::Start(const std::string& hostAddress, const std::string& hostName) {
  Json::Value answer(Json::objectValue);
  answer["Command"] = "ResponseToFind";
  answer["HostName"] = hostName;
  answer["HostIp"] = hostAddress;
  answer_ = Json::writeString(Json::StreamWriterBuilder(), answer);

  listener_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sender_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // Bound to the group's address, not to every address: the asker listens on
  // the same port for the answers, and those must reach it, not this socket.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(kPort);
  inet_pton(AF_INET, kGroup, &local.sin_addr);
  if (listener_ < 0 || sender_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    Stop();
    return false;
  }
  int joined = 0;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) == 0) {
    for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
      // An interface may have no address at all, so the pointer is tested first.
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_MULTICAST)) continue;
      ip_mreq membership{};
      inet_pton(AF_INET, kGroup, &membership.imr_multiaddr);
      membership.imr_interface = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr;
      if (setsockopt(listener_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0) ++joined;
    }
    freeifaddrs(interfaces);
  }
  // Waits at most 0.1 s, so that Serve keeps looking at stop_; otherwise Stop could wait forever
  // for a silent thread.
  timeval wait{0, 100000};
  setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (joined == 0) {
    Stop();
    return false;
  }
  stop_ = false;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void DiscoveryResponder::Serve() {
  char buffer[1500];
  while (!stop_) {
    sockaddr_in asker{};
    socklen_t askerSize = sizeof asker;
    ssize_t got = recvfrom(listener_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&asker), &askerSize);
    // Looks for the quoted word anywhere in the datagram without parsing it; a timeout also lands
    // here.
    if (got <= 0 || std::string(buffer, static_cast<std::size_t>(got)).find("\"FindViewTop\"") == std::string::npos) {
      continue;
    }
    sendto(sender_, answer_.data(), answer_.size(), 0, reinterpret_cast<sockaddr*>(&asker), askerSize);
    ++answered_;
  }
}

void DiscoveryResponder::Stop() {
  stop_ = true;
  // Joins before closing, so Serve never uses a closed descriptor. Repeated calls, or one after a
  // failed Start, find nothing left to do.
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&listener_, &sender_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace vela::test
