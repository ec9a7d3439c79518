// The RTSP client of live video. Debian's libvlc has no RTSP access, so an
// "rtsp://" address is opened with libavformat instead: a worker reads its
// video packets, wraps them as an MPEG transport stream and hands the bytes to
// libvlc through a media of read callbacks, which libvlc demuxes and decodes
// as it would any stream.
//
// libvlc opens, reads and closes the media on its input thread, and only
// returns from a player stop once a read returned; Abort ends the reads (and
// the worker) so that a stop never waits on the network. The source must
// outlive every player made with its media. It can be opened again after a
// close (a player played once more) once the owner has re-armed it: Abort and
// Rearm both come from the owner's thread, so an open on libvlc's thread can
// never undo an abort that a stop relies on.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_t;

class RtspTsSource {
 public:
  explicit RtspTsSource(std::string address);
  ~RtspTsSource();
  RtspTsSource(const RtspTsSource&) = delete;
  RtspTsSource& operator=(const RtspTsSource&) = delete;

  // A new media reading this source; null when libvlc refuses.
  libvlc_media_t* NewMedia(libvlc_instance_t* instance);

  // Ends the current session: pending and later reads answer end of stream
  // and the worker leaves the network at once, until Rearm.
  void Abort();
  // Lets the next open stream again; called before a player plays the media.
  void Rearm();

  // True while an opened session's worker runs (for tests).
  bool IsRunning() const;

  // The visible size of the stream's first video picture, known before its
  // first byte reaches libvlc (whose own idea of it can come late for a
  // stream it reads through callbacks); 0 × 0 until then.
  int PictureWidth() const { return pictureWidth_.load(); }
  int PictureHeight() const { return pictureHeight_.load(); }

 private:
  static int OpenCallback(void* opaque, void** data, std::uint64_t* size);
  static ssize_t ReadCallback(void* opaque, unsigned char* buffer, std::size_t length);
  static void CloseCallback(void* opaque);

  void Start();
  void Close();
  void Run();
  // Queues muxed bytes for libvlc; false once the session was aborted.
  bool Deliver(const std::uint8_t* bytes, std::size_t count);
  ssize_t Take(unsigned char* buffer, std::size_t length);

  const std::string address_;
  std::thread worker_;
  std::atomic<bool> aborted_{false};
  std::atomic<int> pictureWidth_{0};
  std::atomic<int> pictureHeight_{0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> queue_;  // bytes not yet read, from readPos_ on
  std::size_t readPos_ = 0;
  bool ended_ = false;  // the worker wrote its last byte
  bool running_ = false;
};
