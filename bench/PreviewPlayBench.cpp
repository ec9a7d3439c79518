// The CPU cost of showing a 1080p H.264 clip in the preview pane (libvlc's
// decoding into the frame pool, the gate and crop, the OpenGL presenter on
// its 16 ms timer), next to libvlc decoding the same clip into callbacks that
// drop each frame: as a controller source shown whole and as one tile of the
// controller's 4 x 4 mosaic (both about 8 frames a second), and as a camera
// (every frame). Each side is a process of its own playing the clip; the
// figure is the CPU seconds it spent, all threads, over the same seconds of
// steady playing (start-up left out).
// The three cases share one reference, pooled from three runs in each of its
// repetitions, so that every ratio has the same, steadier denominator; with
// the repetitions of all of them shuffled together, a change of the
// machine's load falls on every side alike.
// The pane needs a display with GLX: run it under xvfb-run, e.g.
//   xvfb-run -a bench_preview --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
// (Mesa draws in software there, so the presenter's share is larger than on a GPU.)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessBench.h"

namespace {

constexpr int kSeconds = 8;

const std::string& Clip() {
  static const std::string clip = [] {
    const std::string path = (bench::ScratchFolder("preview") / "moving-1080p.mp4").string();
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1920x1080:r=25:d=" +
        std::to_string(kSeconds + 6) + " -c:v libx264 -preset veryfast -crf 23 -g 50 -pix_fmt yuv420p '" + path + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    return path;
  }();
  return clip;
}

// Runs the tool and takes the CPU seconds it prints as the iteration's time.
void Play(benchmark::State& state, const std::string& mode, const std::string& tile = "") {
  const std::string command = std::string(VELA_PREVIEW_PLAY_TOOL) + " " + mode + " '" + Clip() + "' " +
                              std::to_string(kSeconds) + " " + tile + " 2>/dev/null";
  for (auto _ : state) {
    FILE* tool = popen(command.c_str(), "r");
    double seconds = 0;
    const bool read = tool != nullptr && std::fscanf(tool, "%lf", &seconds) == 1;
    const int status = tool != nullptr ? pclose(tool) : -1;
    if (!read || status != 0) {
      state.SkipWithError(("failed: " + command).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void Input_ours(benchmark::State& state) { Play(state, "input"); }
void Tile_ours(benchmark::State& state) { Play(state, "input", "5"); }
void Camera_ours(benchmark::State& state) { Play(state, "camera"); }
void Decode_reference(benchmark::State& state) { Play(state, "drop"); }

}  // namespace

#define VELA_PREVIEW_BENCH(function, name, runs) \
  BENCHMARK(function)->Name(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs)
VELA_PREVIEW_BENCH(Decode_reference, "Preview/reference", 3);
VELA_PREVIEW_BENCH(Input_ours, "PreviewControllerSource1080p/ours", 1);
VELA_PREVIEW_BENCH(Tile_ours, "PreviewControllerSourceTile/ours", 1);
VELA_PREVIEW_BENCH(Camera_ours, "PreviewCamera1080p/ours", 1);
