#include "RtspTsSource.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "PacketTimeline.h"
#include "platform/ThreadGuard.h"

extern "C" {
#include <libavformat/avformat.h>
}

static_assert(PacketTimeline::kNoTime == AV_NOPTS_VALUE);

namespace {

// Bytes waiting for libvlc beyond which the worker waits for it: some seconds
// of any preview stream, so a slow reader never makes the memory grow.
constexpr std::size_t kMaxQueuedBytes = 8 << 20;
// The muxer hands its output on in pieces of this size (a multiple of the
// 188-byte transport packet).
constexpr int kMuxBufferBytes = 188 * 64;
// How long the network may stay silent before the session ends.
constexpr const char* kSocketTimeoutMicroseconds = "5000000";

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

RtspTsSource::RtspTsSource(std::string address) : address_(std::move(address)) {}

RtspTsSource::~RtspTsSource() { Close(); }

libvlc_media_t* RtspTsSource::NewMedia(libvlc_instance_t* instance) {
  return libvlc_media_new_callbacks(instance, &OpenCallback, &ReadCallback, nullptr, &CloseCallback, this);
}

void RtspTsSource::Abort() {
  aborted_ = true;
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

void RtspTsSource::Rearm() { aborted_ = false; }

bool RtspTsSource::IsRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

int RtspTsSource::OpenCallback(void* opaque, void** data, std::uint64_t* size) {
  auto* self = static_cast<RtspTsSource*>(opaque);
  self->Start();
  *data = self;
  *size = std::numeric_limits<std::uint64_t>::max();  // a live stream has no size
  return 0;
}

ssize_t RtspTsSource::ReadCallback(void* opaque, unsigned char* buffer, std::size_t length) {
  return static_cast<RtspTsSource*>(opaque)->Take(buffer, length);
}

void RtspTsSource::CloseCallback(void* opaque) { static_cast<RtspTsSource*>(opaque)->Close(); }

void RtspTsSource::Start() {
  // The session before ended with its close.
  if (worker_.joinable()) worker_.join();
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    readPos_ = 0;
    ended_ = false;
    running_ = true;
  }
  worker_ = std::thread(&RtspTsSource::Run, this);
}

void RtspTsSource::Close() {
  Abort();
  if (worker_.joinable()) worker_.join();
}

ssize_t RtspTsSource::Take(unsigned char* buffer, std::size_t length) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || ended_ || readPos_ < queue_.size(); });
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

bool RtspTsSource::Deliver(const std::uint8_t* bytes, std::size_t count) {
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

void RtspTsSource::Run() {
  static std::once_flag networkReady;
  std::call_once(networkReady, [] { avformat_network_init(); });

  auto streamThrough = [this]() {
    AVFormatContext* opened = avformat_alloc_context();
    if (opened == nullptr) return;
    opened->interrupt_callback.callback = [](void* opaque) -> int {
      return static_cast<RtspTsSource*>(opaque)->aborted_ ? 1 : 0;
    };
    opened->interrupt_callback.opaque = this;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "timeout", kSocketTimeoutMicroseconds, 0);
    av_dict_set(&options, "analyzeduration", "500000", 0);
    int status = avformat_open_input(&opened, address_.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0) return;  // avformat_open_input freed the context
    std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return;

    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, "mpegts", nullptr) < 0) return;
    std::unique_ptr<AVFormatContext, OutputCloser> output(made);
    // Video only: the preview plays no sound.
    std::map<int, AVStream*> carried;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
      const AVStream* stream = input->streams[i];
      if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
      AVStream* copy = avformat_new_stream(output.get(), nullptr);
      if (copy == nullptr || avcodec_parameters_copy(copy->codecpar, stream->codecpar) < 0) return;
      copy->codecpar->codec_tag = 0;
      copy->time_base = stream->time_base;
      if (carried.empty()) {
        pictureWidth_ = stream->codecpar->width;
        pictureHeight_ = stream->codecpar->height;
      }
      carried[static_cast<int>(i)] = copy;
    }
    if (carried.empty()) return;

    auto* muxBuffer = static_cast<std::uint8_t*>(av_malloc(kMuxBufferBytes));
    if (muxBuffer == nullptr) return;
    output->pb = avio_alloc_context(
        muxBuffer, kMuxBufferBytes, 1, this, nullptr,
        [](void* opaque, std::uint8_t* bytes, int count) -> int {
          // Called from libavformat's C code, which no exception may cross.
          bool delivered = false;
          platform::RunGuarded("RTSP reader", [&] {
            delivered = static_cast<RtspTsSource*>(opaque)->Deliver(bytes, static_cast<std::size_t>(count));
          });
          return delivered ? count : AVERROR_EXIT;
        },
        nullptr);
    if (output->pb == nullptr) {
      av_free(muxBuffer);
      return;
    }
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_write_header(output.get(), nullptr) < 0) return;

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    bool started = false;
    PacketTimeline timeline;
    while (!aborted_ && packet != nullptr && av_read_frame(input.get(), packet.get()) >= 0) {
      auto target = carried.find(packet->stream_index);
      if (target == carried.end()) {
        av_packet_unref(packet.get());
        continue;
      }
      // Nothing before the first key frame can be decoded.
      started = started || (packet->flags & AV_PKT_FLAG_KEY) != 0;
      if (!started) {
        av_packet_unref(packet.get());
        continue;
      }
      const AVStream* source = input->streams[packet->stream_index];
      av_packet_rescale_ts(packet.get(), source->time_base, target->second->time_base);
      // A packet whose times are absurd is dropped; the decoder recovers at the next key frame.
      if (!timeline.Place(target->second->index, packet->pts, packet->dts)) {
        av_packet_unref(packet.get());
        continue;
      }
      packet->stream_index = target->second->index;
      packet->pos = -1;
      // A packet the muxer refuses (a time stamp out of order) is dropped; the
      // decoder recovers at the next key frame.
      if (av_interleaved_write_frame(output.get(), packet.get()) >= 0) avio_flush(output->pb);
      av_packet_unref(packet.get());
    }
    if (!aborted_) av_write_trailer(output.get());
    if (!aborted_) avio_flush(output->pb);
  };
  // Whatever the session throws (memory running out) ends it as the
  // network's end would: libvlc reads the end of the stream.
  platform::RunGuarded("RTSP reader", streamThrough);

  std::lock_guard lock(mutex_);
  ended_ = true;
  running_ = false;
  changed_.notify_all();
}
