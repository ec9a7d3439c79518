// The times the RTSP client gives the packets it passes on to the transport
// stream muxer, which refuses any packet whose decoding time is not past the
// last one of its stream. A packet without a decoding time gets one just after
// the last; time going back (a camera restarting its clock, a server looping a
// file) moves this and every later packet of every stream on by as much. The
// camera's times are not trusted: a packet whose times would leave ±kLimit
// (no real stream comes near it) is dropped, and nothing overflows.
#pragma once

#include <cstdint>
#include <limits>
#include <map>

class PacketTimeline {
 public:
  // "No time", as libavformat writes it (AV_NOPTS_VALUE).
  static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kLimit = std::int64_t{1} << 62;

  // Gives a packet of output stream `stream` its presentation and decoding
  // times, in place, in the stream's time base. False when the packet is to be
  // dropped; the timeline is then as it was.
  bool Place(int stream, std::int64_t& pts, std::int64_t& dts);

 private:
  std::int64_t shift_ = 0;               // added to every camera time
  std::map<int, std::int64_t> lastDts_;  // by output stream, after the shift
};
