// The times a camera gives its packets, as the RTSP reader places them: each
// 17 bytes of input are one packet (a byte choosing its stream and which of
// its times are missing, then its presentation and decoding times). A placed
// packet's decoding time is past the last of its stream and its presentation
// not before it, both within the limit; a dropped packet leaves the timeline
// as it was.
#include <cstdint>
#include <cstring>

#include "PacketTimeline.h"

namespace {

std::int64_t ReadTime(const std::uint8_t* bytes) {
  std::int64_t time;
  std::memcpy(&time, bytes, sizeof time);
  return time;
}

bool Within(std::int64_t time) { return time >= -PacketTimeline::kLimit && time <= PacketTimeline::kLimit; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kPacketBytes = 17;
  constexpr int kStreams = 3;
  PacketTimeline timeline;
  std::int64_t last[kStreams];
  bool any[kStreams] = {};
  auto checkPlaced = [&](int stream, std::int64_t pts, std::int64_t dts) {
    if (!Within(pts) || !Within(dts) || pts < dts) __builtin_trap();
    if (any[stream] && dts <= last[stream]) __builtin_trap();
    last[stream] = dts;
    any[stream] = true;
  };
  for (; size >= kPacketBytes; data += kPacketBytes, size -= kPacketBytes) {
    const int stream = data[0] % kStreams;
    std::int64_t pts = (data[0] & 0x10) != 0 ? PacketTimeline::kNoTime : ReadTime(data + 1);
    std::int64_t dts = (data[0] & 0x20) != 0 ? PacketTimeline::kNoTime : ReadTime(data + 9);
    PacketTimeline before = timeline;
    if (timeline.Place(stream, pts, dts)) {
      checkPlaced(stream, pts, dts);
      continue;
    }
    // Dropped: the timeline places the next packet as it would have without this one.
    std::int64_t probePts = 1000, probeDts = PacketTimeline::kNoTime;
    std::int64_t againPts = probePts, againDts = probeDts;
    const bool placed = timeline.Place(stream, probePts, probeDts);
    if (placed != before.Place(stream, againPts, againDts)) __builtin_trap();
    if (placed) {
      if (probePts != againPts || probeDts != againDts) __builtin_trap();
      checkPlaced(stream, probePts, probeDts);
    }
  }
  return 0;
}
