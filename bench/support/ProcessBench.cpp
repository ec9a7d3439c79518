/*
 * Runs outside programs for benchmarks and prepares their input: a repeatable picture and folders
 * named by process id. A timed iteration waits for its child to end, so the figure includes
 * starting the program. Folders go into one mutex-guarded list, which a single exit handler
 * empties from disk.
 */
#include "ProcessBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>

extern char** environ;

namespace bench {

bool RunQuietly(const std::vector<std::string>& arguments) {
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
  // A child killed by a signal fails the first test, so a crash counts as failure too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    if (!RunQuietly(command)) state.SkipWithError(("failed: " + command[0]).c_str());
  }
}

void WriteSyntheticPhoto(const std::filesystem::path& path, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  std::uint32_t seed = 12345;
  auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so noise runs from -8 to 7; the fixed seed repeats it on
      // each run.
      int noise = static_cast<int>(seed >> 28) - 8;
      // Tiles of 300 x 200 alternate: at y = 0, green gains 40 at x = 299 and nothing at x = 300,
      // a hard edge.
      int band = ((x / 300) + (y / 200)) % 2 == 0 ? 40 : 0;
      row[3 * x] = clamp(x * 255 / width + noise);
      row[3 * x + 1] = clamp(y * 255 / height + band + noise);
      row[3 * x + 2] = clamp(((x * y) >> 12) % 256 / 2 + 60 + noise);
    }
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
}

namespace {

std::mutex folders_mutex;
// Never freed, so the list still exists when the exit handler walks it.
std::vector<std::filesystem::path>* folders = nullptr;

}  // namespace

std::filesystem::path ScratchFolder(const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vela-bench-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::lock_guard<std::mutex> lock(folders_mutex);
  if (folders == nullptr) {
    folders = new std::vector<std::filesystem::path>;
    std::atexit([] {
      std::error_code ignored;
      for (const auto& made : *folders) std::filesystem::remove_all(made, ignored);
    });
  }
  // A name asked for twice is listed twice; the second removal finds nothing and is harmless.
  folders->push_back(folder);
  return folder;
}

}  // namespace bench
