// What the "Preview" pane does, free of widgets: which address and part of
// the picture a source is previewed from, the player that decodes it into the
// pane's frame pool, and the frames the pane's timer presents.
//
// Every preview goes through the pool and the pane's presenter (libvlc here
// has no video output of its own to draw into a window). A controller source
// (an input, or another source the controller streams) comes as a stream
// whose address the controller gives, often as one tile of its 4 × 4 preview
// mosaic: the tile is cut out and at most one frame is let through per 100 ms.
// An IP camera or an active network source is played whole, at its own rate,
// and only while the pane is shown.
//
// User-interface thread only; libvlc's threads touch only the player's pool.
#pragma once

#include <optional>
#include <string>

#include "FrameGate.h"
#include "SourceId.h"
#include "VelaDll.h"
#include "VideoPlayer.h"

enum PreviewKind : int {
  kPreviewInput = 0,         // a controller source, through the gate and the crop
  kPreviewCamera = 1,        // an IP camera
  kPreviewActiveStream = 2,  // a network source active on the controller
  kPreviewNothing = 3,
};

// What a preview plays.
struct PreviewPlan {
  PreviewKind kind = kPreviewNothing;
  int sourceId = -1;
  std::string address;  // UTF-8, as libvlc takes it
  std::wstring name;    // the pane's title
  int tile = -1;        // of the controller's preview mosaic; -1 the whole picture
};

// How the frame previews a source: IP cameras (kinds 7, 8, 9) as a stream,
// card inputs and the controller's own sources (0, 3, 4, 5) through the frame
// pool; any other kind stops the preview.
enum class PreviewRoute { kStream, kInput, kStop };
PreviewRoute PreviewRouteOf(SOURCE_ID id);

// The plan of a controller source: its preview address and tile from the
// controller, its name InputPreviewName. None when the controller gives no
// address.
std::optional<PreviewPlan> PlanInputPreview(int sourceId);
// A source's name: that of the active source with its id (kinds 0x10000000,
// 0x14000000, 0x24000000), of the IP camera with its id, or else of the input
// port its slot fields name; empty when none is known.
std::wstring InputPreviewName(int sourceId);
// The plan of an IP camera (kinds 0x1C000000 and 0x20000000) or of an active
// network source (0x24000000, its stream address); none for another kind or
// an unknown source.
std::optional<PreviewPlan> PlanStreamPreview(int sourceId);
// The RTSP address of a camera: its second stream when it has one, with the
// camera's user name and password when it asks for them (AuthMode 2).
std::string CameraPreviewAddress(const IP_CAM_PARA& camera);

// The largest size a preview is decoded at in a pane of `pane` pixels: the
// pane's size, or for a tile of the controller's mosaic the whole mosaic
// around a tile of that size, never below the size of a tile of a 1080p
// mosaic (a pane made larger later still gets a fair picture); no bounds
// for a pane without area.
FrameSize PreviewDecodeBounds(FrameSize pane, int tile);

class PreviewCore {
 public:
  // Three frame buffers as large as a 2160p picture with the decoder's
  // alignment rows (3840 × 2240 pixels).
  static constexpr std::size_t kBufferBytes = 3840 * 2240 * 4;
  static constexpr std::chrono::milliseconds kFrameInterval{100};

  explicit PreviewCore(FrameGate::Clock clock = FrameGate::SteadyMilliseconds);

  // The libvlc instance, made with the pane; false when libvlc cannot start
  // (the previews then do nothing).
  bool Create();
  // Stops and releases the player and the libvlc instance.
  void ReleaseAll();
  // Stops and releases the player only: a later preview plays again.
  void ReleasePlayer();

  // A preview asked for: whatever played before stops, and the pane's title
  // names the source asked for, even when it cannot be played.
  void PreviewInput(int sourceId);
  void PreviewStream(int sourceId);
  // Plays a plan: the previous player stopped first. Nothing without an instance.
  void Play(const PreviewPlan& plan);
  // The preview asked last could not be played: the controller gave no
  // address, the source is unknown, or libvlc could not open the stream or
  // gave up on it before its first picture.
  bool Failed() const;
  // Why, when libvlc or the RTSP reader said so; nothing for a preview the
  // controller gave no address for, or one that did not fail.
  VideoFailure Failure() const;
  // True once for each preview that failed: the pane tells the operator then.
  bool TakeNewFailure();
  // A preview plays but has shown no picture yet: the pane says it connects.
  bool Connecting() const;
  // Ends a controller-source preview; a camera's goes on.
  void Stop();
  // The size of the pane the pictures are shown in; what plays from now on is
  // decoded no larger than it shows there (PreviewDecodeBounds).
  void SetPaneSize(FrameSize pane) { paneSize_ = pane; }
  // The pane shown or hidden: a camera or network-source preview plays only while shown.
  void Show(bool shown);

  // The pane's timer: true when a new frame is to be presented.
  bool NextFrame() { return player_.NextFrame(); }
  VideoFrame CurrentFrame() const { return player_.CurrentFrame(); }

  PreviewKind Kind() const { return kind_; }
  int SourceId() const { return sourceId_; }
  const std::string& Address() const { return player_.Address(); }
  const std::wstring& Name() const { return name_; }
  bool IsPlaying() const { return player_.HasPlayer(); }
  const VideoPlayer& Player() const { return player_; }

 private:
  VideoPlayer player_;
  FrameGate gate_;
  // Nothing plays for the source asked for; its name still titles the pane.
  void Fail(int sourceId, std::wstring name);

  PreviewKind kind_ = kPreviewNothing;
  FrameSize paneSize_;
  int sourceId_ = -1;
  std::wstring name_;
  bool refused_ = false;  // the last preview never started
  bool failureTold_ = false;
};
