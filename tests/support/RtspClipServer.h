// Serves a clip over RTSP on 127.0.0.1, at a port the system chose, as an IP
// camera would: libvlc's RTP streamer with its RTSP server, the clip played in
// a loop. The address is rtsp://127.0.0.1:<port>/x.
#pragma once

#include <string>

struct libvlc_media_player_t;

namespace vela_test {

class RtspClipServer {
 public:
  RtspClipServer() = default;
  ~RtspClipServer();
  RtspClipServer(const RtspClipServer&) = delete;
  RtspClipServer& operator=(const RtspClipServer&) = delete;

  // Starts serving; false when libvlc could not. `path` is the name in the address.
  bool Start(const std::string& clip, const std::string& path = "x");
  void Stop();
  const std::string& Url() const { return url_; }
  int Port() const { return port_; }

 private:
  libvlc_media_player_t* player_ = nullptr;
  std::string url_;
  int port_ = 0;
};

}  // namespace vela_test
