#include "VideoPlayer.h"

#include <vlc/vlc.h>

#include <strings.h>
#include <cstdio>
#include <cstring>

#include "LibavMemoryCap.h"
#include "RtspTsSource.h"
#include "VideoLog.h"
#include "platform/ThreadGuard.h"

namespace {

// Every player wants pictures only. No audio output: libvlc looks for
// PulseAudio by default, which refuses a program outside a desktop session.
// No text renderer: subtitles and on-screen texts are never shown, and the
// renderer read every font of the system at each start. No hurrying: a
// decoder behind the clock (its first pictures on a busy machine) dropped
// frames that later ones refer to, and the pictures showed broken blocks up
// to the next key frame. Late pictures are shown, not dropped: the picture
// catches up moving, where it stood still for as long as the decoder was
// behind. No frame the decoder itself marks broken is shown either.
const char* const kInstanceArguments[] = {"--no-audio",
                                          "--aout=adummy",
                                          "--text-renderer=none",
                                          "--no-avcodec-hurry-up",
                                          "--no-drop-late-frames",
                                          "--no-avcodec-corrupted"};

// Pictures kept in the graphics device (VA-API, VDPAU) that libvlc's decoder
// offers before plain planes. No converter makes 32-bit pixels in memory of
// them: accepted, libvlc tried every chain of converters before it gave up,
// and said so on standard error, at every start.
constexpr const char* kDeviceChromas[] = {"VAOP", "VAO0", "VDV0", "VDV2", "VDV4", "VDOR"};

// The errors kept per play to find the cause of a failure: the first ones say it.
constexpr std::size_t kKeptErrors = 16;

bool HasScheme(const std::string& address) { return address.find("://") != std::string::npos; }

bool IsRtsp(const std::string& address) { return strncasecmp(address.c_str(), "rtsp://", 7) == 0; }

bool IsDeviceChroma(const char* chroma) {
  for (const char* device : kDeviceChromas) {
    if (std::memcmp(chroma, device, 4) == 0) return true;
  }
  return false;
}

VideoLog::Level LevelOfLibvlc(int level) {
  switch (level) {
    case LIBVLC_ERROR: return VideoLog::Level::kError;
    case LIBVLC_WARNING: return VideoLog::Level::kWarning;
    case LIBVLC_NOTICE: return VideoLog::Level::kNotice;
    default: return VideoLog::Level::kDebug;
  }
}

}  // namespace

VideoPlayer::VideoPlayer(int bufferCount, std::size_t bufferBytes, RtspSession::Clock rtspClock)
    : rtspClock_(std::move(rtspClock)),
      spare_(new std::uint8_t[bufferBytes]),
      frameSizes_(bufferCount > 0 ? bufferCount : 0) {
  pool_.Allocate(bufferCount, bufferBytes);
  // The RTSP reader's libavformat and libvlc's decoders log through libavutil.
  VideoLog::CaptureLibavutil();
}

VideoPlayer::~VideoPlayer() { ReleaseInstance(); }

bool VideoPlayer::CreateInstance(const std::vector<std::string>& arguments) {
  if (instance_ == nullptr) {
    // Before libvlc's decoders allocate anything through libavutil.
    CapLibavAllocations();
    std::vector<const char*> argv(std::begin(kInstanceArguments), std::end(kInstanceArguments));
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
    // Every later message of the instance, its release's included, comes to Log.
    if (instance_ != nullptr) libvlc_log_set(instance_, &LogCallback, this);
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
  {
    std::lock_guard lock(errorsMutex_);
    errors_.clear();
  }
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

VideoFailure VideoPlayer::Failure() const {
  if (!HasFailed()) return {};
  if (rtsp_ != nullptr) {
    VideoFailure failure = rtsp_->Failure();
    if (failure.Failed()) return failure;
  }
  std::lock_guard lock(errorsMutex_);
  return FailureOfLibvlcErrors(errors_);
}

VideoFrame VideoPlayer::CurrentFrame() const {
  if (current_ == nullptr) return {};
  const FrameSize size = frameSizes_[pool_.IndexOf(current_)];
  return {current_, pool_.BufferBytes(), size.width, size.height};
}

unsigned VideoPlayer::FormatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                     unsigned* lines) {
  auto* self = static_cast<VideoPlayer*>(*opaque);
  // The decoder goes on to plain planes.
  self->refusedDeviceChroma_ = IsDeviceChroma(chroma);
  if (self->refusedDeviceChroma_) return 0;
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

void VideoPlayer::LogCallback(void* opaque, int level, const vlc_log_t* context, const char* format,
                              va_list arguments) {
  // Called from libvlc's C code on its threads, which no exception may cross.
  platform::RunGuarded("video log", [&] { static_cast<VideoPlayer*>(opaque)->Log(level, context, format, arguments); });
}

void VideoPlayer::Log(int level, const vlc_log_t* context, const char* format, va_list arguments) {
  VideoLog::Level logLevel = LevelOfLibvlc(level);
  if (logLevel < VideoLog::Level::kWarning || format == nullptr) return;
  char text[1024];
  if (std::vsnprintf(text, sizeof text, format, arguments) < 0) return;
  const char* module = nullptr;
  const char* file = nullptr;
  unsigned line = 0;
  libvlc_log_get_context(context, &module, &file, &line);
  const char* object = nullptr;
  const char* header = nullptr;
  std::uintptr_t id = 0;
  libvlc_log_get_object(context, &object, &header, &id);
  const std::string moduleName = module != nullptr ? module : "";
  const std::string objectName = object != nullptr ? object : "";
  // Errors that every start brings: the legacy "imem" module takes the media
  // of our callbacks for its own and refuses it before the right one reads it,
  // and no video output is made of a picture the format call refused.
  const bool expected = moduleName == "imem" ||
                        (refusedDeviceChroma_ &&
                         (objectName == "vout display" || objectName == "video output" || objectName == "decoder"));
  if (expected) return;
  if (logLevel == VideoLog::Level::kError) {
    std::lock_guard lock(errorsMutex_);
    if (errors_.size() < kKeptErrors) errors_.push_back({objectName, CleanLibraryText(text)});
  }
  VideoLog::Write(logLevel, "libvlc", objectName + (moduleName.empty() ? "" : " " + moduleName), text);
}
