// The RTSP client of live video. Debian's libvlc has no RTSP access, so an
// "rtsp://" address is opened with libavformat instead: each opening of the
// media starts an RtspSession, whose reader wraps the stream's video packets
// as an MPEG transport stream, and libvlc reads those bytes through a media
// of read callbacks, demuxing and decoding them as it would any stream.
//
// libvlc opens, reads and closes the media on its input thread, and only
// returns from a player stop once a read returned; Abort ends the reads at
// once, and neither it nor a close waits for the session's reader, which ends
// on its own. The source must outlive every player made with its media. It
// can be opened again after a close (a player played once more) once the
// owner has re-armed it: Abort and Rearm both come from the owner's thread, so
// an open on libvlc's thread can never undo an abort that a stop relies on.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "RtspSession.h"

struct libvlc_instance_t;
struct libvlc_media_t;

class RtspTsSource {
 public:
  // `clock` measures each session's time without a packet (the steady clock when empty).
  explicit RtspTsSource(std::string address, RtspSession::Clock clock = {});
  // Aborts the session; its reader ends later, on its own.
  ~RtspTsSource();
  RtspTsSource(const RtspTsSource&) = delete;
  RtspTsSource& operator=(const RtspTsSource&) = delete;

  // A new media reading this source; null when libvlc refuses.
  libvlc_media_t* NewMedia(libvlc_instance_t* instance);

  // What libvlc's callbacks do, which tests do as libvlc would. Open starts a
  // session (none while aborted), Read takes its bytes (0: end of stream),
  // Close aborts it.
  void Open();
  ssize_t Read(unsigned char* buffer, std::size_t length);
  void Close();

  // Ends the current session: pending and later reads answer end of stream,
  // until Rearm. Never waits.
  void Abort();
  // Lets the next open stream again; called before a player plays the media.
  void Rearm();

  // True while the latest session's reader runs.
  bool IsRunning() const;
  // How the latest session ended; kNotEnded while it runs or before the first.
  RtspSession::End HowItEnded() const;
  // Why the latest session failed (RtspSession::Failure); no failure otherwise.
  VideoFailure Failure() const;

  // The visible size of the stream's first video picture, known before its
  // first byte reaches libvlc (whose own idea of it can come late for a
  // stream it reads through callbacks); 0 × 0 until then.
  int PictureWidth() const;
  int PictureHeight() const;

 private:
  static int OpenCallback(void* opaque, void** data, std::uint64_t* size);
  static ssize_t ReadCallback(void* opaque, unsigned char* buffer, std::size_t length);
  static void CloseCallback(void* opaque);

  std::shared_ptr<RtspSession> Current() const;

  const std::string address_;
  const RtspSession::Clock clock_;
  mutable std::mutex mutex_;
  bool aborted_ = false;
  std::shared_ptr<RtspSession> session_;  // the latest one, shared with its reader
};
