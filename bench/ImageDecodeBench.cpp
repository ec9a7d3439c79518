// Whole-process decode times: our loader (bench_image_decode) and the reference
// decoders djpeg, pngtopam, giftopnm and tifftopnm, each started as a process
// on the same file, the references writing their output to /dev/null. Run with repetitions to get
// medians, e.g.
//   bench_image --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// The inputs (a 6000x4000 picture as JPEG from cjpeg, as PNG from pnmtopng, in
// 216 colours as GIF from pamtogif and as LZW TIFF from pnmtotiff) are made
// once in a temporary folder.
#include "ProcessBench.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Inputs {
  std::string jpeg;
  std::string png;
  std::string gif;
  std::string tiff;
};

const Inputs& MadeInputs() {
  static const Inputs inputs = [] {
    std::filesystem::path folder = bench::ScratchFolder("image");
    std::string ppm = (folder / "picture.ppm").string();
    Inputs made{(folder / "picture.jpg").string(), (folder / "picture.png").string(),
                (folder / "picture.gif").string(), (folder / "picture.tif").string()};
    bench::WriteSyntheticPhoto(ppm, kWidth, kHeight);
    std::string command = "cjpeg -quality 90 '" + ppm + "' > '" + made.jpeg + "' && pnmtopng '" + ppm + "' > '" +
                          made.png + "' 2>/dev/null && pamdepth 5 '" + ppm + "' | pamdepth 255 | pamtogif > '" +
                          made.gif + "' 2>/dev/null && pnmtotiff -lzw '" + ppm + "' > '" + made.tiff + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    std::filesystem::remove(ppm);
    return made;
  }();
  return inputs;
}

void Jpeg6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().jpeg, "2"});
}
void Jpeg6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"djpeg", "-outfile", "/dev/null", MadeInputs().jpeg});
}
void Png6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().png, "3"});
}
void Png6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"pngtopam", MadeInputs().png});
}

void Gif6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().gif, "1"});
}
void Gif6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"giftopnm", MadeInputs().gif});
}
void TiffLzw6000x4000_ours(benchmark::State& state) {
  bench::TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().tiff, "5"});
}
void TiffLzw6000x4000_reference(benchmark::State& state) {
  bench::TimeProcess(state, {"tifftopnm", "-quiet", MadeInputs().tiff});
}

}  // namespace

BENCHMARK(Jpeg6000x4000_ours)->Name("Jpeg6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Jpeg6000x4000_reference)->Name("Jpeg6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Png6000x4000_ours)->Name("Png6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Png6000x4000_reference)->Name("Png6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Gif6000x4000_ours)->Name("Gif6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Gif6000x4000_reference)->Name("Gif6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TiffLzw6000x4000_ours)->Name("TiffLzw6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TiffLzw6000x4000_reference)->Name("TiffLzw6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
