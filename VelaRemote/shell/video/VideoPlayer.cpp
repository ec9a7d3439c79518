#include "VideoPlayer.h"

#include <vlc/vlc.h>

#include <strings.h>
#include <cstring>

#include "LibavMemoryCap.h"
#include "RtspTsSource.h"

namespace {

bool HasScheme(const std::string& address) { return address.find("://") != std::string::npos; }

bool IsRtsp(const std::string& address) { return strncasecmp(address.c_str(), "rtsp://", 7) == 0; }

}  // namespace

VideoPlayer::VideoPlayer(int bufferCount, std::size_t bufferBytes, RtspSession::Clock rtspClock)
    : rtspClock_(std::move(rtspClock)),
      spare_(new std::uint8_t[bufferBytes]),
      frameSizes_(bufferCount > 0 ? bufferCount : 0) {
  pool_.Allocate(bufferCount, bufferBytes);
}

VideoPlayer::~VideoPlayer() { ReleaseInstance(); }

bool VideoPlayer::CreateInstance(const std::vector<std::string>& arguments) {
  if (instance_ == nullptr) {
    // Before libvlc's decoders allocate anything through libavutil.
    CapLibavAllocations();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    instance_ = libvlc_new(static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data());
  }
  return instance_ != nullptr;
}

void VideoPlayer::ReleaseInstance() {
  Stop();
  if (instance_ != nullptr) libvlc_release(instance_);
  instance_ = nullptr;
}

bool VideoPlayer::Play(const std::string& address, const std::vector<std::string>& options) {
  Stop();
  if (instance_ == nullptr) return false;
  address_ = address;
  framesBeforePlay_ = decodedFrames_.load();
  libvlc_media_t* media = nullptr;
  if (IsRtsp(address)) {
    rtsp_ = std::make_unique<RtspTsSource>(address, rtspClock_);
    media = rtsp_->NewMedia(instance_);
  } else if (HasScheme(address)) {
    media = libvlc_media_new_location(instance_, address.c_str());
  } else {
    media = libvlc_media_new_path(instance_, address.c_str());
  }
  if (media == nullptr) return false;
  for (const std::string& option : options) libvlc_media_add_option(media, option.c_str());
  player_ = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);  // the player holds its own reference
  if (player_ == nullptr) return false;
  AttachCallbacks();
  return libvlc_media_player_play(player_) == 0;
}

void VideoPlayer::AttachCallbacks() {
  libvlc_video_set_callbacks(player_, &LockCallback, nullptr, &DisplayCallback, this);
  libvlc_video_set_format_callbacks(player_, &FormatCallback, nullptr);
}

void VideoPlayer::StopPlayer() {
  // A read of the RTSP source would keep the stop waiting for the network.
  if (rtsp_ != nullptr) rtsp_->Abort();
  // The stop returns once libvlc's threads are done with the pool, so the
  // lists can be reset without its mutex.
  libvlc_media_player_stop(player_);
  pool_.Reset();
  current_ = nullptr;
}

void VideoPlayer::Stop() {
  if (player_ != nullptr) {
    StopPlayer();
    libvlc_media_player_release(player_);
    player_ = nullptr;
  }
  rtsp_.reset();
}

void VideoPlayer::Pause() {
  if (player_ != nullptr) StopPlayer();
}

bool VideoPlayer::Resume() {
  if (player_ == nullptr) return false;
  if (rtsp_ != nullptr) rtsp_->Rearm();
  return libvlc_media_player_play(player_) == 0;
}

bool VideoPlayer::HasFailed() const {
  if (player_ == nullptr) return false;
  const libvlc_state_t state = libvlc_media_player_get_state(player_);
  return state == libvlc_Error || (state == libvlc_Ended && decodedFrames_.load() == framesBeforePlay_) ||
         RtspSession::IsFailure(RtspEnd());
}

RtspSession::End VideoPlayer::RtspEnd() const {
  return rtsp_ != nullptr ? rtsp_->HowItEnded() : RtspSession::End::kNotEnded;
}

bool VideoPlayer::NextFrame() {
  std::uint8_t* frame = pool_.TakeFilled();
  if (frame == nullptr) return false;
  pool_.ReturnFree(current_);
  current_ = frame;
  return true;
}

VideoFrame VideoPlayer::CurrentFrame() const {
  if (current_ == nullptr) return {};
  const FrameSize size = frameSizes_[pool_.IndexOf(current_)];
  return {current_, pool_.BufferBytes(), size.width, size.height};
}

unsigned VideoPlayer::FormatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                     unsigned* lines) {
  auto* self = static_cast<VideoPlayer*>(*opaque);
  // The size offered here is the decoder's, rows of alignment included (1090
  // for 1080p): asked for that, libvlc would stretch the picture over them.
  // The visible size is what the picture really is.
  FrameSize size{static_cast<int>(*width), static_cast<int>(*height)};
  unsigned visibleWidth = 0, visibleHeight = 0;
  if (self->rtsp_ != nullptr && self->rtsp_->PictureWidth() > 0 && self->rtsp_->PictureHeight() > 0) {
    size = {self->rtsp_->PictureWidth(), self->rtsp_->PictureHeight()};
  } else if (libvlc_video_get_size(self->player_, 0, &visibleWidth, &visibleHeight) == 0 && visibleWidth > 0 &&
             visibleHeight > 0) {
    size = {static_cast<int>(visibleWidth), static_cast<int>(visibleHeight)};
  }
  size = ShrinkToFit(size, {self->boundsWidth_.load(), self->boundsHeight_.load()});
  size = FitPixelCount(size, self->pool_.BufferBytes() / 4);
  if (size.width <= 0 || size.height <= 0) return 0;
  std::memcpy(chroma, "RV32", 4);
  *width = static_cast<unsigned>(size.width);
  *height = static_cast<unsigned>(size.height);
  pitches[0] = *width * 4;
  lines[0] = *height;
  self->decodedWidth_ = size.width;
  self->decodedHeight_ = size.height;
  return 1;
}

void* VideoPlayer::LockCallback(void* opaque, void** planes) {
  auto* self = static_cast<VideoPlayer*>(opaque);
  std::uint8_t* buffer = self->pool_.TakeFree(true);
  if (buffer == nullptr) buffer = self->spare_.get();
  planes[0] = buffer;
  return buffer;
}

void VideoPlayer::DisplayCallback(void* opaque, void* picture) {
  static_cast<VideoPlayer*>(opaque)->Display(static_cast<std::uint8_t*>(picture));
}

void VideoPlayer::Display(std::uint8_t* picture) {
  ++decodedFrames_;
  if (picture == spare_.get()) return;
  if (gate_ != nullptr && !gate_->Open()) {
    pool_.ReturnFree(picture);
    return;
  }
  const int index = pool_.IndexOf(picture);
  if (index < 0) return;
  const FrameSize decoded = DecodedSize();
  frameSizes_[index] = CropFrameInPlace(picture, decoded, TileCrop(tile_, decoded));
  ++queuedFrames_;
  pool_.QueueFilled(picture);
}
