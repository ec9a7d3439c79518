// Whole-process decode times: our loader (bench_image_decode) and the reference
// decoders djpeg and pngtopam, each started as a process on the same file, the
// references writing their output to /dev/null. Run with repetitions to get
// medians, e.g.
//   bench_image --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// The inputs (a 6000x4000 picture as JPEG from cjpeg and as PNG from pnmtopng)
// are made once in a temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Runs a program with its standard output on /dev/null; true when it exits 0.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A picture with smooth gradients, edges and some noise, like a photograph
// as far as the encoders care.
void WritePicture(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  std::vector<std::uint8_t> row(kWidth * 3);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int noise = static_cast<int>(seed >> 28) - 8;
      int band = ((x / 300) + (y / 200)) % 2 == 0 ? 40 : 0;
      auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      row[3 * x] = clamp(x * 255 / kWidth + noise);
      row[3 * x + 1] = clamp(y * 255 / kHeight + band + noise);
      row[3 * x + 2] = clamp(((x * y) >> 12) % 256 / 2 + 60 + noise);
    }
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
}

struct Inputs {
  std::filesystem::path folder;
  std::string jpeg;
  std::string png;
};

// Made on first use and removed at exit (the object itself is never destroyed,
// so the exit handler can still read it).
const Inputs& MadeInputs() {
  static const Inputs* inputs = [] {
    auto* made = new Inputs;
    made->folder = std::filesystem::temp_directory_path() / ("vela-bench-image-" + std::to_string(getpid()));
    std::filesystem::create_directories(made->folder);
    std::string ppm = (made->folder / "picture.ppm").string();
    made->jpeg = (made->folder / "picture.jpg").string();
    made->png = (made->folder / "picture.png").string();
    WritePicture(ppm);
    std::string command = "cjpeg -quality 90 '" + ppm + "' > '" + made->jpeg + "' && pnmtopng '" + ppm + "' > '" +
                          made->png + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    std::filesystem::remove(ppm);
    std::atexit([] { std::filesystem::remove_all(MadeInputs().folder); });
    return made;
  }();
  return *inputs;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    if (!Run(command)) state.SkipWithError(("failed: " + command[0]).c_str());
  }
}

void Jpeg6000x4000_ours(benchmark::State& state) {
  TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().jpeg, "2"});
}
void Jpeg6000x4000_reference(benchmark::State& state) {
  TimeProcess(state, {"djpeg", "-outfile", "/dev/null", MadeInputs().jpeg});
}
void Png6000x4000_ours(benchmark::State& state) {
  TimeProcess(state, {VELA_IMAGE_DECODE_TOOL, MadeInputs().png, "3"});
}
void Png6000x4000_reference(benchmark::State& state) {
  TimeProcess(state, {"pngtopam", MadeInputs().png});
}

}  // namespace

BENCHMARK(Jpeg6000x4000_ours)->Name("Jpeg6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Jpeg6000x4000_reference)->Name("Jpeg6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Png6000x4000_ours)->Name("Png6000x4000/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Png6000x4000_reference)->Name("Png6000x4000/reference")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
