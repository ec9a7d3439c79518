#include "RtspClipServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace vela_test {

namespace {

// A TCP port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// Whether the server at the port describes its stream: it listens as soon as
// it starts, but answers DESCRIBE with 500 until the clip's stream exists, so
// a client let in earlier would be refused.
bool Describes(int port, const std::string& url) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "DESCRIBE " + url + " RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[256];
      ssize_t got = 0;
      while (answer.find("\r\n") == std::string::npos && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  ::close(fd);
  return answer.rfind("RTSP/1.0 200", 0) == 0;
}

// One libvlc for all the servers of a test program, kept to its end: the
// libraries its plugins load (the encoders' libgomp, say) then stay loaded,
// and what their initialisers keep is never taken for a leak.
libvlc_instance_t* SharedInstance() {
  // The RTSP server listens on loopback only.
  static libvlc_instance_t* const instance = [] {
    const char* const arguments[] = {"--rtsp-host=127.0.0.1", "--no-audio", "--quiet"};
    return libvlc_new(3, arguments);
  }();
  return instance;
}

}  // namespace

RtspClipServer::~RtspClipServer() { Stop(); }

bool RtspClipServer::Start(const std::string& clip, const std::string& path) {
  Stop();
  libvlc_instance_t* const instance = SharedInstance();
  if (instance == nullptr) return false;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreeLoopbackPort();
    if (port_ == 0) continue;
    url_ = "rtsp://127.0.0.1:" + std::to_string(port_) + "/" + path;
    libvlc_media_t* media = libvlc_media_new_path(instance, clip.c_str());
    if (media == nullptr) return false;
    const std::string sout = ":sout=#rtp{sdp=" + url_ + "}";
    for (const std::string& option :
         {sout, std::string(":sout-keep"), std::string(":input-repeat=65535"), std::string(":no-sout-audio")}) {
      libvlc_media_add_option(media, option.c_str());
    }
    player_ = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    if (player_ == nullptr || libvlc_media_player_play(player_) != 0) return false;
    // Up to 20 s: a loaded machine running sanitized tests side by side may
    // take that long to start encoding.
    for (int wait = 0; wait < 200; ++wait) {
      if (Describes(port_, url_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Another program took the port meanwhile, or the stream never came: try another port.
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    player_ = nullptr;
  }
  return false;
}

void RtspClipServer::Stop() {
  if (player_ != nullptr) {
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    player_ = nullptr;
  }
}

}  // namespace vela_test
