#include "RtspSession.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <system_error>
#include <thread>

#include "LibavMemoryCap.h"
#include "PacketTimeline.h"
#include "platform/ThreadGuard.h"

extern "C" {
#include <libavformat/avformat.h>
}

static_assert(PacketTimeline::kNoTime == AV_NOPTS_VALUE);

namespace {

// Bytes waiting for libvlc beyond which the reader waits for it: some seconds
// of any preview stream, so a slow reader never makes the memory grow.
constexpr std::size_t kMaxQueuedBytes = 8 << 20;
// The muxer hands its output on in pieces of this size (a multiple of the
// 188-byte transport packet).
constexpr int kMuxBufferBytes = 188 * 64;
// How long the network may stay silent before the session ends.
constexpr const char* kSocketTimeoutMicroseconds = "5000000";

// Constant-initialised and never destroyed, so that a reader ending while the
// program exits counts itself out safely.
std::atomic<int> runningReaders{0};

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

struct OutputCloser {
  void operator()(AVFormatContext* context) const {
    if (context->pb != nullptr) {
      av_freep(&context->pb->buffer);
      avio_context_free(&context->pb);
    }
    avformat_free_context(context);
  }
};

struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

}  // namespace

RtspSession::RtspSession(std::string address, Clock clock) : address_(std::move(address)), clock_(std::move(clock)) {}

std::shared_ptr<RtspSession> RtspSession::Start(std::string address, Clock clock) {
  std::shared_ptr<RtspSession> session(new RtspSession(std::move(address), std::move(clock)));
  ++runningReaders;
  try {
    // The thread holds the session until it ends; nobody joins it.
    std::thread([session] { session->Run(); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the session ends before it began.
    std::lock_guard lock(session->mutex_);
    session->end_ = End::kCannotOpen;
    --runningReaders;
  }
  return session;
}

int RtspSession::RunningReaders() { return runningReaders.load(); }

void RtspSession::Abort() {
  aborted_ = true;
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

RtspSession::End RtspSession::HowItEnded() const {
  std::lock_guard lock(mutex_);
  return end_;
}

ssize_t RtspSession::Take(unsigned char* buffer, std::size_t length) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || end_ != End::kNotEnded || readPos_ < queue_.size(); });
  if (aborted_) return 0;
  // An ended stream answers end of stream with nothing queued: its empty queue has no bytes to copy from.
  const std::size_t count = std::min(length, queue_.size() - readPos_);
  if (count == 0) return 0;
  std::memcpy(buffer, queue_.data() + readPos_, count);
  readPos_ += count;
  if (readPos_ == queue_.size()) {
    queue_.clear();
    readPos_ = 0;
  }
  changed_.notify_all();
  return static_cast<ssize_t>(count);
}

bool RtspSession::Deliver(const std::uint8_t* bytes, std::size_t count) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || queue_.size() - readPos_ < kMaxQueuedBytes; });
  if (aborted_) return false;
  if (readPos_ > 0) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(readPos_));
    readPos_ = 0;
  }
  queue_.insert(queue_.end(), bytes, bytes + count);
  changed_.notify_all();
  return true;
}

std::int64_t RtspSession::Now() const noexcept {
  try {
    return (clock_ ? clock_() : std::chrono::steady_clock::now()).time_since_epoch().count();
  } catch (...) {
    // A clock that fails reads as the end of time: the session gives up.
    return std::numeric_limits<std::int64_t>::max();
  }
}

bool RtspSession::ShouldLeave() noexcept {
  if (Leaving()) return true;
  const std::int64_t budget = std::chrono::steady_clock::duration(kPacketBudget).count();
  // A clock that jumps far either way (overflow) counts as time run out.
  std::int64_t waited = 0;
  if (__builtin_sub_overflow(Now(), lastPacket_.load(), &waited) || waited > budget) outOfTime_ = true;
  return outOfTime_;
}

RtspSession::End RtspSession::LeaveBecause(int status, End otherwise) {
  if (aborted_) return End::kStopped;
  if (outOfTime_) return End::kNoPacketInTime;
  if (status == AVERROR(ENOMEM)) return End::kTooLarge;
  if (status == AVERROR_EOF) return End::kStreamEnded;
  if (status < 0) failedStatus_ = status;
  return otherwise;
}

VideoFailure RtspSession::Failure() const {
  switch (HowItEnded()) {
    case End::kCannotOpen:
    case End::kLost: {
      const int status = failedStatus_.load();
      if (status >= 0) return {VideoFailureCause::kLibraryText, {}};
      char words[AV_ERROR_MAX_STRING_SIZE] = {};
      av_strerror(status, words, sizeof words);
      return FailureOfAvError(status, words);
    }
    case End::kNoVideo: return {VideoFailureCause::kNoVideo, {}};
    // A piece no picture needs, or bytes that never make a packet.
    case End::kTooLarge:
    case End::kNoPacketInTime: return {VideoFailureCause::kUnreadable, {}};
    case End::kNotEnded:
    case End::kStopped:
    case End::kStreamEnded: break;
  }
  return {};
}

void RtspSession::Run() {
  // Whatever the session throws (memory running out) ends it as the network's
  // end would: libvlc reads the end of the stream.
  End end = End::kLost;
  platform::RunGuarded("RTSP reader", [&] { end = Stream(); });
  {
    std::lock_guard lock(mutex_);
    end_ = aborted_ ? End::kStopped : end;
    changed_.notify_all();
  }
  --runningReaders;
}

RtspSession::End RtspSession::Stream() {
  CapLibavAllocations();
  static std::once_flag networkReady;
  std::call_once(networkReady, [] { avformat_network_init(); });
  lastPacket_ = Now();

  AVFormatContext* opened = avformat_alloc_context();
  if (opened == nullptr) return End::kTooLarge;
  opened->interrupt_callback.callback = [](void* opaque) -> int {
    return static_cast<RtspSession*>(opaque)->ShouldLeave() ? 1 : 0;
  };
  opened->interrupt_callback.opaque = this;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "timeout", kSocketTimeoutMicroseconds, 0);
  av_dict_set(&options, "analyzeduration", "500000", 0);
  int status = avformat_open_input(&opened, address_.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (status < 0) return LeaveBecause(status, End::kCannotOpen);  // avformat_open_input freed the context
  std::unique_ptr<AVFormatContext, InputCloser> input(opened);
  status = avformat_find_stream_info(input.get(), nullptr);
  // What it read before it gave up may be enough for it to answer success.
  if (status < 0 || Leaving()) return LeaveBecause(status, End::kCannotOpen);

  AVFormatContext* made = nullptr;
  status = avformat_alloc_output_context2(&made, nullptr, "mpegts", nullptr);
  if (status < 0) return LeaveBecause(status, End::kNoVideo);
  std::unique_ptr<AVFormatContext, OutputCloser> output(made);
  // Video only: the preview plays no sound.
  std::map<int, AVStream*> carried;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    AVStream* copy = avformat_new_stream(output.get(), nullptr);
    if (copy == nullptr) return End::kTooLarge;
    status = avcodec_parameters_copy(copy->codecpar, stream->codecpar);
    if (status < 0) return LeaveBecause(status, End::kNoVideo);
    copy->codecpar->codec_tag = 0;
    copy->time_base = stream->time_base;
    if (carried.empty()) {
      pictureWidth_ = stream->codecpar->width;
      pictureHeight_ = stream->codecpar->height;
    }
    carried[static_cast<int>(i)] = copy;
  }
  if (carried.empty()) return End::kNoVideo;

  auto* muxBuffer = static_cast<std::uint8_t*>(av_malloc(kMuxBufferBytes));
  if (muxBuffer == nullptr) return End::kTooLarge;
  output->pb = avio_alloc_context(
      muxBuffer, kMuxBufferBytes, 1, this, nullptr,
      [](void* opaque, std::uint8_t* bytes, int count) -> int {
        // Called from libavformat's C code, which no exception may cross.
        bool delivered = false;
        platform::RunGuarded("RTSP reader", [&] {
          delivered = static_cast<RtspSession*>(opaque)->Deliver(bytes, static_cast<std::size_t>(count));
        });
        return delivered ? count : AVERROR_EXIT;
      },
      nullptr);
  if (output->pb == nullptr) {
    av_free(muxBuffer);
    return End::kTooLarge;
  }
  output->flags |= AVFMT_FLAG_CUSTOM_IO;
  status = avformat_write_header(output.get(), nullptr);
  if (status < 0) return LeaveBecause(status, End::kNoVideo);

  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  if (packet == nullptr) return End::kTooLarge;
  bool started = false;
  PacketTimeline timeline;
  for (;;) {
    status = av_read_frame(input.get(), packet.get());
    // A packet read while giving up (what a parser held, flushed) is not passed on.
    if (status < 0 || Leaving()) break;
    auto target = carried.find(packet->stream_index);
    if (target == carried.end()) {
      av_packet_unref(packet.get());
      continue;
    }
    // Nothing before the first key frame can be decoded.
    started = started || (packet->flags & AV_PKT_FLAG_KEY) != 0;
    const AVStream* source = input->streams[packet->stream_index];
    av_packet_rescale_ts(packet.get(), source->time_base, target->second->time_base);
    // A packet whose times are absurd is dropped; the decoder recovers at the next key frame.
    if (started && timeline.Place(target->second->index, packet->pts, packet->dts)) {
      packet->stream_index = target->second->index;
      packet->pos = -1;
      // A packet the muxer refuses (a time stamp out of order) is dropped; the
      // decoder recovers at the next key frame.
      if (av_interleaved_write_frame(output.get(), packet.get()) >= 0) avio_flush(output->pb);
    }
    av_packet_unref(packet.get());
    // The budget counts from here: time spent waiting for libvlc to read is not the camera's.
    lastPacket_ = Now();
  }
  av_packet_unref(packet.get());
  if (!Leaving()) {
    av_write_trailer(output.get());
    avio_flush(output->pb);
  }
  return LeaveBecause(status, End::kLost);
}
