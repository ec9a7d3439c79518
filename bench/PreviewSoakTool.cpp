// The preview's decoding left running for hours: plays a clip as the preview
// pane plays a controller source (libvlc decoding into a pool of three 2160p
// buffers, at most a frame per 100 ms let through, taken every 16 ms as the
// pane's timer does), again each time the clip ends, and prints a line a
// minute: the minutes, the process's resident memory, the malloc heap of the
// program's own thread and that of every other thread's arenas (libvlc's
// decoder threads), all in KiB. Run by hand in a build without sanitizers
// (they replace malloc):
//   bench_preview_soak <clip> <minutes>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "FrameGate.h"
#include "VideoPlayer.h"

namespace {

long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <clip> <minutes>\n", argv[0]);
    return 2;
  }
  const std::string address = std::string("file://") + argv[1];
  const int minutes = std::atoi(argv[2]);
  // The main thread's heap grows from the program break; the other threads' arenas are the rest.
  const auto* const startBreak = static_cast<const char*>(sbrk(0));
  VideoPlayer player(3, std::size_t{3840} * 2240 * 4);
  FrameGate gate(std::chrono::milliseconds(100), FrameGate::SteadyMilliseconds);
  if (!player.CreateInstance()) return 2;
  auto play = [&] {
    player.SetFrameGate(&gate);
    gate.Restart();
    player.Play(address, {":network-caching=500"});
  };
  play();
  const auto started = std::chrono::steady_clock::now();
  auto lastFrame = started;
  for (int minute = 0; minute <= minutes;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    const auto now = std::chrono::steady_clock::now();
    if (player.NextFrame()) lastFrame = now;
    // The clip ended: the operator previews the input again.
    if (now - lastFrame > std::chrono::seconds(3)) {
      play();
      lastFrame = now;
    }
    if (now - started < std::chrono::minutes(minute)) continue;
    const struct mallinfo2 heap = mallinfo2();
    const long mainHeap = static_cast<long>(static_cast<const char*>(sbrk(0)) - startBreak) / 1024;
    const long allArenas = static_cast<long>(heap.arena / 1024);
    std::printf("%d min rss %ld KiB main-heap %ld KiB thread-arenas %ld KiB frames %d\n", minute, ResidentKiB(),
                mainHeap, allArenas - mainHeap, player.QueuedFrames());
    std::fflush(stdout);
    ++minute;
  }
  player.ReleaseInstance();
  return 0;
}
