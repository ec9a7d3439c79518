// The times the RTSP client gives the packets it muxes: what a camera sends is
// passed on, gaps and clocks going back are mended, and times no camera sends
// (up to the ends of 64 bits) drop their packet without overflowing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "PacketTimeline.h"

namespace {

// Times go through PacketTimeline::Place, which either rewrites a packet's pts and dts in place or
// refuses the packet. Hand-written sequences pin down exact results, and random times then check
// the rules that every accepted packet must meet. Packets must be fed in order to one timeline,
// because each result depends on the last decoding time of its stream and on a shift that all
// streams share.
constexpr std::int64_t N = PacketTimeline::kNoTime;
constexpr std::int64_t L = PacketTimeline::kLimit;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = N + 1;  // the lowest that is a time

// One call of Place: the times given, whether the packet is kept and the times it then has. Rows
// that expect a drop end in 0, 0, which is not compared.
struct Step {
  int stream;
  std::int64_t pts, dts;
  bool placed;
  std::int64_t placedPts, placedDts;  // when placed
};
struct Sequence {
  const char* what;
  std::vector<Step> steps;
};

// A decoding time not above the stream's last becomes last + 1, and the difference joins the
// shift: after 90000 a packet at 0 lands on 90001, so 3600 becomes 93601. A missing decoding time
// takes the presentation time in the first packet of a stream and last + 1 later, without changing
// the shift. A dropped packet changes neither, as 3000 still becoming 4001 after the extremes
// shows. The shift is limited as well: the fourth jump by half the limit would fit as a time, but
// needs a shift of L + 2.
TEST(PacketTimeline, SequencesOfCameraTimes) {
  const Sequence sequences[] = {
      {"times that go on pass unchanged",
       {{0, 0, 0, true, 0, 0}, {0, 3600, 3600, true, 3600, 3600}, {0, 10800, 7200, true, 10800, 7200}}},
      {"first frames without a decoding time",
       {{0, 3000, N, true, 3000, 3000}, {0, 6000, N, true, 6000, 3001}, {0, 9000, 9000, true, 9000, 9000}}},
      {"no times at all", {{0, N, N, true, 0, 0}, {0, N, N, true, 1, 1}, {0, 3600, N, true, 3600, 2}}},
      {"a presentation before its decoding is moved up to it", {{0, -500, 100, true, 100, 100}}},
      {"a clock that restarts moves every later packet on",
       {{0, 90000, 90000, true, 90000, 90000},
        {0, 0, 0, true, 90001, 90001},
        {0, 3600, 3600, true, 93601, 93601},
        {0, 7200, N, true, 97201, 93602}}},
      {"streams share the shift",
       {{0, 1000, 1000, true, 1000, 1000},
        {1, 1000, 1000, true, 1000, 1000},
        {0, 0, 0, true, 1001, 1001},
        {1, 500, 500, true, 1501, 1501},
        {1, 0, 0, true, 1502, 1502}}},
      {"the ends of 64 bits are dropped and the stream goes on",
       {{0, 1000, 1000, true, 1000, 1000},
        {0, 0, 0, true, 1001, 1001},  // shift 1001
        {0, kMax, kMax, false, 0, 0},
        {0, kMax - 10, 2000, false, 0, 0},
        {0, 2000, kMin, false, 0, 0},
        {0, kMin, 2000, false, 0, 0},
        {0, kMax, N, false, 0, 0},
        {0, kMin, N, false, 0, 0},
        {0, 2000, kMax - 1000, false, 0, 0},
        {0, 3000, 3000, true, 4001, 4001}}},
      {"first packets at the ends of 64 bits",
       {{0, kMax, kMax, false, 0, 0}, {0, kMin, kMin, false, 0, 0}, {0, kMax, N, false, 0, 0}, {0, 5, 5, true, 5, 5}}},
      {"times up to the limit are kept, none past it",
       {{0, L, L, true, L, L},
        {0, L, N, false, 0, 0},
        {0, N, N, false, 0, 0},
        {0, 0, 0, false, 0, 0},
        {1, -L, -L, true, -L, -L},
        {1, L + 1, -L + 1, false, 0, 0}}},
      {"a jump back farther than the limit is dropped, a nearer one mended",
       {{0, L - 10, L - 10, true, L - 10, L - 10}, {0, -L, -L, false, 0, 0}, {0, L - 20, L - 20, true, L - 9, L - 9}}},
      {"jumps back and forth by half the limit run out of room, not over",
       {{0, L / 4, L / 4, true, L / 4, L / 4},
        {0, -L / 4, -L / 4, true, L / 4 + 1, L / 4 + 1},  // shift L / 2 + 1
        {0, L / 4, L / 4, true, 3 * (L / 4) + 1, 3 * (L / 4) + 1},
        {0, -L / 4, -L / 4, false, 0, 0},  // shift L + 2
        {0, L / 4 + 10, L / 4 + 10, true, 3 * (L / 4) + 11, 3 * (L / 4) + 11}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    PacketTimeline timeline;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      // Place overwrites its arguments, so it gets copies and the table stays as written.
      std::int64_t pts = step.pts, dts = step.dts;
      // A wrong verdict ends the test, since the steps after it build on the state this one
      // leaves.
      ASSERT_EQ(timeline.Place(step.stream, pts, dts), step.placed) << "step " << i;
      if (step.placed) {
        EXPECT_EQ(pts, step.placedPts) << "step " << i;
        EXPECT_EQ(dts, step.placedDts) << "step " << i;
      }
    }
  }
}

// Whatever a camera sends, what goes to the muxer has decoding times that go
// on within each stream, presentations no earlier, all within the limit.
TEST(PacketTimeline, AnyCameraTimesGiveTimesTheMuxerTakes) {
  // Both ends of the range, zero, the missing time and the limits with the values just past them,
  // where a comparison off by one or an overflowing sum would show.
  const std::int64_t extremes[] = {N, kMin, kMin + 1, -L - 1, -L, -1, 0, 1, L, L + 1, kMax - 1, kMax};
  // The fixed seed makes a failing run repeat exactly.
  std::mt19937_64 random(53);
  // A quarter of the times are extremes, a quarter any 64-bit value, and half lie between -50000
  // and 149999, so that ordinary packets keep coming between the impossible ones.
  auto anyTime = [&]() -> std::int64_t {
    switch (random() % 4) {
      case 0: return extremes[random() % std::size(extremes)];
      case 1: return static_cast<std::int64_t>(random());
      default: return static_cast<std::int64_t>(random() % 200000) - 50000;
    }
  };
  for (int run = 0; run < 200; ++run) {
    PacketTimeline timeline;
    std::map<int, std::int64_t> last;
    for (int packet = 0; packet < 200; ++packet) {
      const int stream = static_cast<int>(random() % 2);
      std::int64_t pts = anyTime(), dts = anyTime();
      // A dropped packet leaves the stream's entry alone, so the next one kept is compared with
      // the last that was kept.
      if (!timeline.Place(stream, pts, dts)) continue;
      ASSERT_GE(dts, -L);
      ASSERT_LE(pts, L);
      // Together with the two checks above, this holds both times between -L and L.
      ASSERT_GE(pts, dts);
      // The first decoding time of a stream may be negative, and reading a missing map entry would
      // yield 0 and compare against a packet that never was.
      if (last.contains(stream)) {
        ASSERT_GT(dts, last[stream]);
      }
      last[stream] = dts;
    }
  }
}

}  // namespace
