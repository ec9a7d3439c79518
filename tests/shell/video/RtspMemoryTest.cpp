// How far the process's resident memory grows while the RTSP reader, read as
// libvlc reads it, faces a hostile server on loopback for 20 s: an answer
// announcing a body of 2 GB, and a frame whose fragments never end. Each
// used to take the memory as fast as the server sent (1.5 GB and 1.3 GB after
// 20 s, unsanitized). Each case runs in a process of its own, whose peak is
// counted from the start of the session.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "HostileRtspServer.h"
#include "LibavMemoryCap.h"
#include "RtspTestSupport.h"
#include "RtspTsSource.h"

// AddressSanitizer keeps freed blocks (256 MB of them by default) before it
// reuses their memory: a buffer grown by copying would count each old copy.
// The bound is about what the program holds, not what the sanitizer keeps.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "quarantine_size_mb=8";
}

namespace {

using Shape = vela_test::HostileRtspServer::Shape;

// Each block libavformat holds is under the cap, and a frame that never ends
// is held in four at most: the parser's buffer, its old copy while it grows
// (the sanitizer's realloc copies), the frame flushed from it when the reader
// gives up, and the decoder's copy of it as libavformat probes the stream.
constexpr long kBoundKb = 5 * static_cast<long>(kLibavAllocationCap >> 10);

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kB.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return -1;
}

class RtspMemory : public ::testing::TestWithParam<Shape> {};

TEST_P(RtspMemory, AHostileServerLeavesTheResidentMemoryUnderItsBound) {
  vela_test::HostileRtspServer server(GetParam());
  ASSERT_TRUE(server.Start());
  // The peak so far is the test program's: count from now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  ASSERT_GT(before, 0);

  RtspTsSource source(server.Url());
  source.Open();
  vela_test::LibvlcLikeReads reads(source);
  std::this_thread::sleep_for(std::chrono::seconds(20));
  // A reader that took whatever came would by now hold what the server sent;
  // on a slow machine that may still be little, so the server goes on until
  // it sent more than the bound or the reader gave up.
  const bool ended = vela_test::WaitUntil(
      [&] { return !source.IsRunning() || server.FloodBytes() > 6 * kLibavAllocationCap; }, std::chrono::seconds(600));
  const long growthKb = StatusKb("VmHWM:") - before;
  std::printf("[ memory   ] resident memory grew by %ld MiB at its peak; the server sent %llu MiB; the reader %s\n",
              growthKb >> 10, static_cast<unsigned long long>(server.FloodBytes() >> 20),
              source.IsRunning() ? "still reads" : "gave up");
  EXPECT_TRUE(ended);
  EXPECT_LT(growthKb, kBoundKb);
  source.Close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, RtspMemory, ::testing::Values(Shape::kHugeContentLength, Shape::kEndlessFragment),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                           return shape.param == Shape::kHugeContentLength ? "HugeContentLength" : "EndlessFragment";
                         });

}  // namespace
