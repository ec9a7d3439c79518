#include "PacketTimeline.h"

#include <algorithm>
#include <optional>

namespace {

// a + b, or nothing when the sum overflows or lies beyond ±kLimit. Every value
// kept is within ±kLimit, so its negation is one too.
std::optional<std::int64_t> Sum(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum) || sum < -PacketTimeline::kLimit || sum > PacketTimeline::kLimit) {
    return std::nullopt;
  }
  return sum;
}

}  // namespace

bool PacketTimeline::Place(int stream, std::int64_t& pts, std::int64_t& dts) {
  auto found = lastDts_.find(stream);
  const bool first = found == lastDts_.end();
  // Just after this stream's last packet.
  const std::optional<std::int64_t> next = first ? std::nullopt : Sum(found->second, 1);
  if (!first && !next) return false;
  std::int64_t shift = shift_;
  // RTP carries presentation times only, and none until the sender's clock is
  // known: libavformat derives decoding times from the frame order, but not
  // for the first frames. Those get times just after the last ones, rather
  // than being dropped with the key frame that starts the picture.
  std::optional<std::int64_t> decode = dts;
  if (dts == kNoTime) decode = !first ? Sum(*next, -shift) : pts != kNoTime ? pts : 0;
  if (!decode) return false;
  std::optional<std::int64_t> present = Sum(pts != kNoTime ? pts : *decode, shift);
  decode = Sum(*decode, shift);
  if (!decode || !present) return false;
  // Time going back: this packet and every later one move on past the last.
  if (!first && *decode < *next) {
    const std::optional<std::int64_t> behind = Sum(*next, -*decode);
    if (!behind) return false;
    const std::optional<std::int64_t> shifted = Sum(shift, *behind);
    present = Sum(*present, *behind);
    if (!shifted || !present) return false;
    shift = *shifted;
    decode = next;
  }
  pts = std::max(*present, *decode);
  dts = *decode;
  shift_ = shift;
  lastDts_[stream] = dts;
  return true;
}
