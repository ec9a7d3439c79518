// Shrinking a 6000x4000 photograph as the program shrinks snapshots and
// backgrounds (Resample mode 0, area averaging), next to ImageMagick's
// area-averaging -scale limited to one thread, each as a whole process:
//  - from each one's own uncompressed form of the same picture (ours a BMP,
//    whose rows are our pixel block as they are; ImageMagick its MPC pixel
//    cache), so the times are those of scaling;
//  - from the same BMP file, decoding included;
//  - loading alone, to show what the first pair carries beside the scaling.
// Run with repetitions to get medians, e.g.
//   bench_image_resample --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include "ProcessBench.h"
#include "RasterImage.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const char* const kMagick = "/usr/bin/convert";

struct Inputs {
  std::string bmp;
  std::string mpc;
};

const Inputs& MadeInputs() {
  static const Inputs inputs = [] {
    std::filesystem::path folder = bench::ScratchFolder("image-resample");
    std::string ppm = (folder / "picture.ppm").string();
    Inputs made{(folder / "picture.bmp").string(), (folder / "picture.mpc").string()};
    bench::WriteSyntheticPhoto(ppm, kWidth, kHeight);
    std::string command = std::string(kMagick) + " '" + ppm + "' -type TrueColor 'BMP3:" + made.bmp + "' && " +
                          kMagick + " '" + ppm + "' '" + made.mpc + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    std::filesystem::remove(ppm);
    return made;
  }();
  return inputs;
}

void Ours(benchmark::State& state, const char* width, const char* height) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().bmp, "0", width, height});
}

void Magick(benchmark::State& state, const std::string& input, const std::string& size) {
  bench::TimeProcess(state, {kMagick, "-limit", "thread", "1", input, "-scale", size + "!", "null:"});
}

void Scale384_ours(benchmark::State& state) { Ours(state, "384", "256"); }
void Scale384_reference(benchmark::State& state) { Magick(state, MadeInputs().mpc, "384x256"); }
void Scale1920_ours(benchmark::State& state) { Ours(state, "1920", "1080"); }
void Scale1920_reference(benchmark::State& state) { Magick(state, MadeInputs().mpc, "1920x1080"); }
void Scale384FromBmp_reference(benchmark::State& state) { Magick(state, MadeInputs().bmp, "384x256"); }
void Scale1920FromBmp_reference(benchmark::State& state) { Magick(state, MadeInputs().bmp, "1920x1080"); }
void Load_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().bmp, "0"});
}
void Load_reference(benchmark::State& state) {
  bench::TimeProcess(state, {kMagick, "-limit", "thread", "1", MadeInputs().mpc, "null:"});
}

// The scaling alone, inside one process, for the record.
void ResampleOnly(benchmark::State& state) {
  CRasterImage picture(MadeInputs().bmp.c_str(), RASTER_FORMAT_BMP);
  for (auto _ : state) {
    state.PauseTiming();
    CRasterImage copy(picture);
    state.ResumeTiming();
    if (!copy.Resample(state.range(0), state.range(1), 0)) state.SkipWithError("resample failed");
  }
}

}  // namespace

#define VELA_PROCESS_BENCH(function, name) \
  BENCHMARK(function)->Name(name)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5)

VELA_PROCESS_BENCH(Scale384_ours, "Scale6000x4000To384x256/ours");
VELA_PROCESS_BENCH(Scale384_reference, "Scale6000x4000To384x256/reference");
VELA_PROCESS_BENCH(Scale1920_ours, "Scale6000x4000To1920x1080/ours");
VELA_PROCESS_BENCH(Scale1920_reference, "Scale6000x4000To1920x1080/reference");
VELA_PROCESS_BENCH(Scale384_ours, "Scale6000x4000To384x256FromSameBmp/ours");
VELA_PROCESS_BENCH(Scale384FromBmp_reference, "Scale6000x4000To384x256FromSameBmp/reference");
VELA_PROCESS_BENCH(Scale1920_ours, "Scale6000x4000To1920x1080FromSameBmp/ours");
VELA_PROCESS_BENCH(Scale1920FromBmp_reference, "Scale6000x4000To1920x1080FromSameBmp/reference");
VELA_PROCESS_BENCH(Load_ours, "Load6000x4000/ours");
VELA_PROCESS_BENCH(Load_reference, "Load6000x4000/reference");
BENCHMARK(ResampleOnly)->Name("ResampleOnly6000x4000")->Args({384, 256})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
