// Live video of one window: its libvlc instance, the player of what it plays
// now, and the frame-buffer pool that libvlc decodes into.
//
// libvlc decodes on its own threads straight into the pool's buffers, as
// 32-bit pixels (bytes B, G, R, A), at the picture's visible size (shrunk,
// proportions kept, to the owner's bounds and when that does not fit a
// buffer). Those threads touch only the pool, the atomics below and the
// owner-set gate and tile; the owner's timer on the user-interface thread
// takes the frames with NextFrame and shows them.
//
// Addresses go to libvlc whole, as UTF-8: "rtsp://" through RtspTsSource,
// other addresses with a scheme as libvlc locations, anything else as a local
// file.
//
// libvlc's log goes to VideoLog, never to standard error; the errors it logs
// while a player plays are kept, to say why the player failed (Failure).
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CFrameBufferPool.h"
#include "FrameGate.h"
#include "FrameGeometry.h"
#include "RtspSession.h"
#include "VideoFailure.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct vlc_log_t;
class RtspTsSource;

// A frame taken from the pool: tightly packed rows of width × 4 bytes.
struct VideoFrame {
  const std::uint8_t* bits = nullptr;
  std::size_t bytes = 0;
  int width = 0;
  int height = 0;
};

class VideoPlayer {
 public:
  // The pool: `bufferCount` buffers of `bufferBytes`, allocated now.
  // `rtspClock` measures an RTSP session's time without a packet (the steady
  // clock when empty).
  VideoPlayer(int bufferCount, std::size_t bufferBytes, RtspSession::Clock rtspClock = {});
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // libvlc_new with the arguments every player needs (no sound, no text over
  // the picture, no broken frames shown) and these (command-line options such
  // as "--swscale-mode=0"); false when libvlc cannot start. Caps libavutil's
  // allocations first (LibavMemoryCap.h).
  bool CreateInstance(const std::vector<std::string>& arguments = {});
  // Stops and releases the player, then the instance.
  void ReleaseInstance();
  bool HasInstance() const { return instance_ != nullptr; }

  // Plays `address` with the media options given (each as libvlc takes them,
  // e.g. ":network-caching=500") in a new player, after stopping and releasing
  // the one before. False without an instance or when libvlc refuses the
  // address; nothing plays then.
  bool Play(const std::string& address, const std::vector<std::string>& options);
  // Stops and releases the player. Never waits for an RTSP reader: one busy
  // inside libavformat ends later, on its own.
  void Stop();
  // Stops the player but keeps it, to play the same address again with Resume.
  void Pause();
  bool Resume();
  bool HasPlayer() const { return player_ != nullptr; }
  // libvlc could not open what it was given to play, it ended before its
  // first picture, or the RTSP session failed (RtspEnd): nothing will show.
  bool HasFailed() const;
  // How the RTSP session of what plays ended; kNotEnded while it runs or for
  // an address of another kind.
  RtspSession::End RtspEnd() const;
  // Why, once HasFailed: the RTSP session's cause, or else libvlc's from the
  // errors it logged since Play; no failure before.
  VideoFailure Failure() const;
  const std::string& Address() const { return address_; }

  // What becomes of each decoded frame before it is queued, set while nothing
  // plays: a gate that drops frames coming too soon (null: none), and a tile of
  // the preview mosaic to cut out (TileCrop; -1 the whole frame).
  void SetFrameGate(FrameGate* gate) { gate_ = gate; }
  void SetTile(int tile) { tile_ = tile; }
  // The largest size frames are decoded at, proportions kept (no area: the
  // picture's own size), taken when libvlc asks for the format, at the start
  // of playing. libvlc's converter then shrinks the picture while it makes
  // its pixels, which spares the owner a pass over every pixel of a larger
  // frame and the upload of pixels nobody sees.
  void SetDecodeBounds(FrameSize bounds) {
    boundsWidth_ = bounds.width;
    boundsHeight_ = bounds.height;
  }

  // User-interface thread: takes the oldest decoded frame, if one waits, as
  // the current frame and gives the current one back to the pool. True when
  // the current frame changed.
  bool NextFrame();
  // The frame taken last; bits null before the first one after a start.
  VideoFrame CurrentFrame() const;

  // The size libvlc decodes at, from its last format call.
  FrameSize DecodedSize() const { return {decodedWidth_.load(), decodedHeight_.load()}; }
  CFrameBufferPool& Pool() { return pool_; }
  // Frames libvlc handed in, and those of them queued for showing (not
  // dropped by the gate or for want of a buffer): counts tests wait on.
  int DecodedFrames() const { return decodedFrames_.load(); }
  int QueuedFrames() const { return queuedFrames_.load(); }

 private:
  static unsigned FormatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                 unsigned* lines);
  static void* LockCallback(void* opaque, void** planes);
  static void DisplayCallback(void* opaque, void* picture);
  static void LogCallback(void* opaque, int level, const vlc_log_t* context, const char* format, va_list arguments);

  void Log(int level, const vlc_log_t* context, const char* format, va_list arguments);

  void StopPlayer();
  void AttachCallbacks();
  void Display(std::uint8_t* picture);

  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  const RtspSession::Clock rtspClock_;
  std::unique_ptr<RtspTsSource> rtsp_;  // outlives the player made with its media
  std::string address_;

  CFrameBufferPool pool_;
  // Takes a picture when libvlc locks one while every buffer is out (the
  // current frame, one being decoded, one the timer is swapping in): libvlc
  // never gets a null plane, and the picture is dropped on display.
  std::unique_ptr<std::uint8_t[]> spare_;
  // Size of each pool buffer's frame, written before it is queued (the pool's
  // mutex orders the write before the timer's read).
  std::vector<FrameSize> frameSizes_;
  std::uint8_t* current_ = nullptr;

  FrameGate* gate_ = nullptr;
  std::atomic<int> tile_{-1};
  std::atomic<int> boundsWidth_{0};
  std::atomic<int> boundsHeight_{0};
  std::atomic<int> decodedWidth_{0};
  std::atomic<int> decodedHeight_{0};
  std::atomic<int> decodedFrames_{0};
  std::atomic<int> queuedFrames_{0};
  int framesBeforePlay_ = 0;  // decoded frames counted when the player began

  // The format call refused a picture in the graphics device; libvlc's errors
  // about the video output it could not make of it are expected.
  std::atomic<bool> refusedDeviceChroma_{false};
  mutable std::mutex errorsMutex_;
  std::vector<LibvlcError> errors_;  // logged since Play, the first few
};
