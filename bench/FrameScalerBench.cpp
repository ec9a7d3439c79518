// The wall view's bilinear frame scaler on a 1920x1080 frame, down to 960x540
// and up to 2560x1440, next to libswscale's bilinear scaler on one thread
// converting BGRA to BGRA of the same sizes. Both work in memory on the same
// frame, so the times are those of scaling alone.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <vector>

#include "FrameScaler.h"
#include "ProcessBench.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A frame of photograph-like pixels (gradients, edges, noise), alpha opaque.
const std::vector<std::uint8_t>& SourceFrame() {
  // Built once, 1920 * 1080 * 4 = 8294400 bytes, and shared by both scalers.
  static const std::vector<std::uint8_t> frame = [] {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::uint32_t seed = 7;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Unsigned arithmetic wraps at 2^32, and the fixed seed repeats the same noise in each
        // run.
        seed = seed * 1664525u + 1013904223u;
        std::uint8_t* p = &bits[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        // The top four bits, 0 to 15; the low bits of such a generator repeat after short periods.
        const int noise = static_cast<int>(seed >> 28);
        // The sum may pass 255 and wrap, which adds hard edges: x = 1919 with noise 15 gives 254 +
        // 15 = 269, stored as 13.
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth + noise);
        // A vertical ramp with every other tile of 120 by 90 pixels raised by 40. It wraps too:
        // 254 + 40 = 294 is stored as 38.
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight + ((x / 120 + y / 90) % 2) * 40);
        p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        p[3] = 255;
      }
    }
    return bits;
  }();
  return frame;
}

void Ours(benchmark::State& state, int width, int height) {
  // The shared frame is const, while FramePicture also describes the picture written to, so a copy
  // made before the timed loop is handed in.
  std::vector<std::uint8_t> source = SourceFrame();
  std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * height * 4);
  // The second value is the bytes of one row: 1920 * 4 = 7680.
  const FramePicture from{source.data(), kWidth * 4, kWidth, kHeight};
  const FramePicture to{target.data(), width * 4, width, height};
  for (auto _ : state) {
    ScaleFrame(to, from);
    benchmark::DoNotOptimize(target.data());
  }
}

void Swscale(benchmark::State& state, int width, int height) {
  SwsContext* context = sws_alloc_context();
  // The options must be set before sws_init_context, which builds the scaler from them.
  av_opt_set_int(context, "srcw", kWidth, 0);
  av_opt_set_int(context, "srch", kHeight, 0);
  av_opt_set_int(context, "src_format", AV_PIX_FMT_BGRA, 0);
  av_opt_set_int(context, "dstw", width, 0);
  av_opt_set_int(context, "dsth", height, 0);
  av_opt_set_int(context, "dst_format", AV_PIX_FMT_BGRA, 0);
  av_opt_set_int(context, "sws_flags", SWS_BILINEAR, 0);
  av_opt_set_int(context, "threads", 1, 0);
  // A negative result means failure; the context still has to be freed on this path.
  if (sws_init_context(context, nullptr, nullptr) < 0) {
    state.SkipWithError("libswscale refused the sizes");
    sws_freeContext(context);
    return;
  }
  const std::vector<std::uint8_t>& source = SourceFrame();
  std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * height * 4);
  const std::uint8_t* sourcePlanes[] = {source.data()};
  const int sourceStrides[] = {kWidth * 4};
  std::uint8_t* targetPlanes[] = {target.data()};
  const int targetStrides[] = {width * 4};
  for (auto _ : state) {
    // The whole frame goes in as one slice, from row 0 through all 1080 rows.
    sws_scale(context, sourcePlanes, sourceStrides, 0, kHeight, targetPlanes, targetStrides);
    benchmark::DoNotOptimize(target.data());
  }
  sws_freeContext(context);
}

// Exactly half the size each way.
void Down_ours(benchmark::State& state) { Ours(state, 960, 540); }
void Down_reference(benchmark::State& state) { Swscale(state, 960, 540); }
// Larger by 4/3 each way, so most target pixels fall between source pixels and need blending.
void Up_ours(benchmark::State& state) { Ours(state, 2560, 1440); }
void Up_reference(benchmark::State& state) { Swscale(state, 2560, 1440); }

}  // namespace

BENCHMARK(Down_ours)->Name("Scale1920x1080To960x540/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Down_reference)->Name("Scale1920x1080To960x540/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Up_ours)->Name("Scale1920x1080To2560x1440/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Up_reference)->Name("Scale1920x1080To2560x1440/reference")->Unit(benchmark::kMillisecond);
