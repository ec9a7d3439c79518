// libvlc playing real clips into the frame-buffer pool: the size frames are
// decoded at, the preview mosaic's tiles, pictures too large for a buffer,
// stopping and pausing, RTSP through libavformat from servers on loopback (a
// camera's and hostile ones), why a player failed, and the libraries' talk
// kept off standard error.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "FrameWait.h"
#include "HostileRtspServer.h"
#include "RtspClipServer.h"
#include "RtspTestSupport.h"
#include "TempFolder.h"
#include "VideoClips.h"
#include "VideoLog.h"
#include "VideoPlayer.h"

namespace {

using vela_test::kMosaicColours;
using vela_test::LooksLike;
using vela_test::PixelAt;
using vela_test::WaitForAnyFrame;
using vela_test::WaitForFrame;

constexpr std::size_t kPreviewBufferBytes = 3840 * 2240 * 4;

// The 1080p clip, made once for the build and kept beside the test program; the
// larger ones are asked for by their tests (WaitForFirstMosaicFrame).
struct Clips {
  std::string fullHd = vela_test::SharedMosaicClip(VELA_TEST_CLIP_DIR, 1920, 1080, 4);
  bool made = !fullHd.empty();
};

const Clips& TheClips() {
  static const Clips clips;
  return clips;
}

// The tile of a w × h mosaic frame under the point, as colour index.
void ExpectMosaicCorners(const VideoFrame& frame) {
  const int w = frame.width, h = frame.height;
  struct Probe {
    int x, y, tile;
  };
  for (const Probe& probe : {Probe{8, 8, 0}, Probe{w - 9, 8, 3}, Probe{8, h - 9, 12}, Probe{w - 9, h - 9, 15},
                             Probe{w * 5 / 8, h * 3 / 8, 6}}) {
    EXPECT_TRUE(LooksLike(PixelAt(frame, probe.x, probe.y), kMosaicColours[probe.tile]))
        << "tile " << probe.tile << " at " << probe.x << "," << probe.y;
  }
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheClips().made) << "ffmpeg could not make the clips";
    ASSERT_TRUE(player.CreateInstance());
  }

  VideoPlayer player{3, kPreviewBufferBytes};
};

TEST_F(VideoPlayerTest, FullHdIsDecodedAtItsVisibleSizeNotTheDecodersRows) {
  ASSERT_TRUE(player.Play(TheClips().fullHd, {":no-audio"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  const VideoFrame frame = player.CurrentFrame();
  // The decoder offers 1920 x 1090; asked for those rows libvlc stretches the picture over them.
  EXPECT_EQ(frame.width, 1920);
  EXPECT_EQ(frame.height, 1080);
  ExpectMosaicCorners(frame);
  // The tile boundary sits exactly where the clip has it.
  EXPECT_TRUE(LooksLike(PixelAt(frame, 100, 265), kMosaicColours[0]));
  EXPECT_TRUE(LooksLike(PixelAt(frame, 100, 275), kMosaicColours[4]));
}

TEST_F(VideoPlayerTest, ATileOfTheMosaicShowsItsColourOnly) {
  for (int tile : {5, 0, 15}) {
    player.SetTile(tile);
    ASSERT_TRUE(player.Play(TheClips().fullHd, {":no-audio"}));
    ASSERT_TRUE(WaitForAnyFrame(player)) << tile;
    const VideoFrame frame = player.CurrentFrame();
    ASSERT_EQ(frame.width, 480) << tile;
    ASSERT_EQ(frame.height, 270) << tile;
    int wrong = 0;
    // H.264 blurs colour a little across tile edges: the outer two pixels may mix.
    for (int y = 2; y < frame.height - 2; ++y) {
      for (int x = 2; x < frame.width - 2; ++x) {
        if (!LooksLike(PixelAt(frame, x, y), kMosaicColours[tile])) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "tile " << tile;
  }
}

TEST_F(VideoPlayerTest, UltraHdFillsAPreviewBufferWhole) {
  player.SetTile(-1);
  ASSERT_TRUE(
      vela_test::WaitForFirstMosaicFrame(player, VELA_TEST_CLIP_DIR, 3840, 2160, 2,
                                         [&](const std::string& clip) { return player.Play(clip, {":no-audio"}); }));
  const VideoFrame frame = player.CurrentFrame();
  EXPECT_EQ(frame.width, 3840);
  EXPECT_EQ(frame.height, 2160);
  ExpectMosaicCorners(frame);
}

TEST_F(VideoPlayerTest, PicturesLargerThanABufferAreShrunkWithTheirProportions) {
  ASSERT_TRUE(
      vela_test::WaitForFirstMosaicFrame(player, VELA_TEST_CLIP_DIR, 4096, 2304, 2,
                                         [&](const std::string& clip) { return player.Play(clip, {":no-audio"}); }));
  const VideoFrame frame = player.CurrentFrame();
  EXPECT_LE(static_cast<std::size_t>(frame.width) * frame.height * 4, kPreviewBufferBytes);
  EXPECT_GT(frame.width, 3800);
  EXPECT_NEAR(static_cast<double>(frame.width) / frame.height, 16.0 / 9.0, 0.01);
  ExpectMosaicCorners(frame);
}

TEST_F(VideoPlayerTest, StopEndsTheCallbacksAndPutsEveryBufferBack) {
  ASSERT_TRUE(player.Play(TheClips().fullHd, {":no-audio"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  player.Stop();
  EXPECT_FALSE(player.HasPlayer());
  EXPECT_EQ(player.CurrentFrame().bits, nullptr) << "the current frame is forgotten with the pool's lists";
  const int decoded = player.DecodedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(player.DecodedFrames(), decoded) << "no callback after the stop returned";
  std::vector<std::uint8_t*> free;
  while (std::uint8_t* buffer = player.Pool().TakeFree(false)) free.push_back(buffer);
  ASSERT_EQ(free.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(player.Pool().IndexOf(free[i]), i);
  for (std::uint8_t* buffer : free) player.Pool().ReturnFree(buffer);
}

TEST_F(VideoPlayerTest, PauseStopsAndResumePlaysTheSameAddressAgain) {
  ASSERT_TRUE(player.Play(TheClips().fullHd, {":no-audio"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  player.Pause();
  EXPECT_TRUE(player.HasPlayer());
  EXPECT_EQ(player.CurrentFrame().bits, nullptr);
  const int decoded = player.DecodedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(player.DecodedFrames(), decoded);
  ASSERT_TRUE(player.Resume());
  ASSERT_TRUE(WaitForAnyFrame(player));
  EXPECT_GT(player.DecodedFrames(), decoded);
}

TEST_F(VideoPlayerTest, WithEveryBufferHeldDecodingGoesOnIntoTheSpareAndNothingIsQueued) {
  std::vector<std::uint8_t*> held;
  while (std::uint8_t* buffer = player.Pool().TakeFree(false)) held.push_back(buffer);
  ASSERT_TRUE(player.Play(TheClips().fullHd, {":no-audio"}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (player.DecodedFrames() < 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(player.DecodedFrames(), 10);
  EXPECT_FALSE(player.NextFrame());
  player.Stop();
}

TEST_F(VideoPlayerTest, RtspIsPlayedThroughLibavformat) {
  vela_test::RtspClipServer server;
  ASSERT_TRUE(server.Start(TheClips().fullHd));
  player.SetTile(5);
  ASSERT_TRUE(player.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(WaitForFrame(player, [](const VideoFrame& frame) {
    return frame.width == 480 && frame.height == 270 && LooksLike(PixelAt(frame, 240, 135), kMosaicColours[5]);
  })) << server.Url();
  player.Stop();
  // And once more, as a pane shown again plays its camera again.
  ASSERT_TRUE(player.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
}

TEST_F(VideoPlayerTest, RtspPauseAndResumeReopenTheStream) {
  vela_test::RtspClipServer server;
  ASSERT_TRUE(server.Start(TheClips().fullHd));
  ASSERT_TRUE(player.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  player.Pause();
  const int decoded = player.DecodedFrames();
  ASSERT_TRUE(player.Resume());
  ASSERT_TRUE(WaitForAnyFrame(player));
  EXPECT_GT(player.DecodedFrames(), decoded);
}

// A TCP socket on a port of 127.0.0.1 that the system chose, listening (a
// server that never answers) or not (a port that refuses connections), and
// the "rtsp://" address of that port.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(socket_, 4) != 0) ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    url_ = "rtsp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
  }
  ~LoopbackPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  // Empty when the port could not be had.
  const std::string& Url() const { return url_; }
  int Socket() const { return socket_; }

 private:
  int socket_;
  std::string url_;
};

// An RTSP server on loopback that answers every request with one status, as
// a camera answers a wrong path ("404 Not Found") or a missing password
// ("401 Unauthorized").
class FixedAnswerRtspServer {
 public:
  explicit FixedAnswerRtspServer(std::string status) : status_(std::move(status)) {
    worker_ = std::thread([this] { Serve(); });
  }
  ~FixedAnswerRtspServer() {
    stop_ = true;
    worker_.join();
  }
  FixedAnswerRtspServer(const FixedAnswerRtspServer&) = delete;
  FixedAnswerRtspServer& operator=(const FixedAnswerRtspServer&) = delete;

  const std::string& Url() const { return port_.Url(); }

 private:
  // True while `fd` has bytes to read; false once stopped.
  bool Readable(int fd) {
    while (!stop_) {
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, 50) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (Readable(port_.Socket())) {
      const int client = ::accept(port_.Socket(), nullptr, nullptr);
      if (client < 0) continue;
      std::string received;
      char bytes[2048];
      while (Readable(client)) {
        const ssize_t got = ::recv(client, bytes, sizeof bytes, 0);
        if (got <= 0) break;
        received.append(bytes, static_cast<std::size_t>(got));
        for (std::size_t end; (end = received.find("\r\n\r\n")) != std::string::npos;) {
          const std::string request = received.substr(0, end);
          received.erase(0, end + 4);
          std::string sequence = "1";
          if (const std::size_t at = request.find("CSeq: "); at != std::string::npos) {
            sequence = request.substr(at + 6, request.find("\r\n", at) - at - 6);
          }
          const std::string answer = "RTSP/1.0 " + status_ + "\r\nCSeq: " + sequence + "\r\n\r\n";
          if (::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
        }
      }
      ::close(client);
    }
  }

  const std::string status_;
  LoopbackPort port_{true};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// Waits, as the program's timers do, until the player has given up.
bool WaitForFailure(const VideoPlayer& player) {
  const auto deadline = std::chrono::steady_clock::now() + vela_test::kFrameWait;
  while (!player.HasFailed()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A server that accepts the connection and never answers: the stop does not
// wait for the network to give up, and the reader it leaves behind ends on its
// own all the same, so that a silent camera keeps no thread for good.
TEST_F(VideoPlayerTest, AStopLeavesNoReaderWithASilentRtspServer) {
  const LoopbackPort silent(true);
  ASSERT_FALSE(silent.Url().empty());
  // Readers of earlier sessions end on their own; none may hide this one's.
  ASSERT_TRUE(vela_test::WaitUntil([] { return RtspSession::RunningReaders() == 0; }));
  ASSERT_TRUE(player.Play(silent.Url(), {}));
  ASSERT_TRUE(vela_test::WaitUntil([] { return RtspSession::RunningReaders() == 1; }));
  auto stopped = std::async(std::launch::async, [&] { player.Stop(); });
  ASSERT_EQ(stopped.wait_for(vela_test::kRtspWait), std::future_status::ready) << "the stop hangs";
  EXPECT_TRUE(vela_test::WaitUntil([] { return RtspSession::RunningReaders() == 0; }))
      << "the reader of a stopped session went on";
}

// No server at the address: the stream ends before its first byte, the
// reads that follow answer end of stream from an empty queue, and the player
// says why.
TEST_F(VideoPlayerTest, RtspThatCannotConnectEndsQuietly) {
  const LoopbackPort refusing(false);
  ASSERT_FALSE(refusing.Url().empty());
  ASSERT_TRUE(player.Play(refusing.Url(), {}));
  ASSERT_TRUE(WaitForFailure(player));
  EXPECT_FALSE(player.NextFrame());
  EXPECT_EQ(player.Failure().cause, VideoFailureCause::kConnectionRefused);
  EXPECT_EQ(player.Failure().text, "Connection refused");
  player.Stop();
}

// A camera that keeps sending a frame that never ends, while its reader is
// busy inside libavformat: the stop, libvlc's included, returns while the
// reader is still in there, and the reader ends later, on its own.
TEST_F(VideoPlayerTest, StopReturnsWhileTheRtspReaderIsStillInsideLibavformat) {
  vela_test::HostileRtspServer server(vela_test::HostileRtspServer::Shape::kEndlessFragment);
  ASSERT_TRUE(server.Start());
  vela_test::ReaderHold hold;
  VideoPlayer held(3, kPreviewBufferBytes, hold.Clock());
  ASSERT_TRUE(held.CreateInstance());
  ASSERT_TRUE(held.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(vela_test::HoldReaderInsideLibavformat(hold, server));
  vela_test::ExpectStopReturnsBeforeTheReaderEnds(hold, server, [&] { held.Stop(); });
}

// Bytes that never make a packet end the session within its budget (run fast
// here), and the player says it failed, and why.
TEST_F(VideoPlayerTest, AnRtspCameraThatSendsNoPacketFailsThePlayerWithItsCause) {
  vela_test::HostileRtspServer server(vela_test::HostileRtspServer::Shape::kEndlessFragment);
  ASSERT_TRUE(server.Start());
  VideoPlayer fast(3, kPreviewBufferBytes, vela_test::FastClock(50, [&server] { return server.FloodBytes() > 0; }));
  ASSERT_TRUE(fast.CreateInstance());
  ASSERT_TRUE(fast.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(vela_test::WaitUntil([&] { return fast.HasFailed(); }));
  EXPECT_EQ(fast.RtspEnd(), RtspSession::End::kNoPacketInTime);
  EXPECT_EQ(fast.Failure().cause, VideoFailureCause::kUnreadable);
  EXPECT_FALSE(fast.NextFrame());
  fast.Stop();
  EXPECT_FALSE(fast.HasFailed());
}

// What the operator is told: the cause of each address that cannot be
// played, from libavformat for RTSP and from libvlc's log for the rest.
TEST_F(VideoPlayerTest, AFailedPlayerSaysWhy) {
  const LoopbackPort refusing(false);
  ASSERT_FALSE(refusing.Url().empty());
  FixedAnswerRtspServer missing("404 Not Found");
  FixedAnswerRtspServer locked("401 Unauthorized");
  TempFolder folder;
  const std::string notVideo = folder.Write("notes.ts", std::string(64 * 1024, 'x')).string();
  // The refusing port's address as HTTP: libvlc's own access opens it.
  const std::string http = "http" + refusing.Url().substr(4);
  const struct {
    const char* what;
    std::string address;
    VideoFailureCause cause;
    std::string words;  // in the library's text
  } cases[] = {
      {"RTSP refused", refusing.Url(), VideoFailureCause::kConnectionRefused, "Connection refused"},
      {"RTSP path unknown", missing.Url(), VideoFailureCause::kNotFound, "Not Found"},
      {"RTSP password wanted", locked.Url(), VideoFailureCause::kUnauthorized, "Unauthorized"},
      {"HTTP refused", http, VideoFailureCause::kConnectionRefused, "Connection refused"},
      {"a file that is not there", (folder / "absent.mp4").string(), VideoFailureCause::kLibraryText,
       "No such file or directory"},
      {"a file that holds no video", notVideo, VideoFailureCause::kEndedBeforePicture, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(player.Play(test.address, {":network-caching=500"}));
    ASSERT_TRUE(WaitForFailure(player)) << test.address;
    const VideoFailure failure = player.Failure();
    EXPECT_EQ(failure.cause, test.cause) << failure.text;
    EXPECT_NE(failure.text.find(test.words), std::string::npos) << failure.text;
    player.Stop();
    EXPECT_FALSE(player.Failure().Failed()) << "nothing plays, nothing failed";
  }
  ASSERT_TRUE(player.Play(TheClips().fullHd, {}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  EXPECT_FALSE(player.Failure().Failed()) << "a player that plays has not failed";
}

// Standard error, read back from a file it is pointed at for the life of the object.
class StandardErrorCapture {
 public:
  explicit StandardErrorCapture(std::string path) : path_(std::move(path)) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    std::FILE* file = std::fopen(path_.c_str(), "w");
    if (file != nullptr) {
      ::dup2(::fileno(file), STDERR_FILENO);
      std::fclose(file);
    }
  }
  ~StandardErrorCapture() { Restore(); }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Standard error goes back where it went; what was written meanwhile.
  std::string Restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// A day of live video writes nothing on standard error: the converters
// libvlc tried and failed on for the decoder's first offers, PulseAudio's
// refusal, libavformat's and the decoders' complaints all go to the log,
// and of them only what is worth a line reaches it.
TEST_F(VideoPlayerTest, NothingReachesStandardErrorAndTheLogKeepsTheErrors) {
  std::mutex mutex;
  std::vector<std::string> logged;
  VideoLog::SetSink([&](const std::string& line) {
    std::lock_guard lock(mutex);
    logged.push_back(line);
  });
  TempFolder folder;
  StandardErrorCapture capture((folder / "stderr.txt").string());
  vela_test::RtspClipServer server;
  ASSERT_TRUE(server.Start(TheClips().fullHd));
  const LoopbackPort refusing(false);

  // A clip, a camera paused and resumed, and an address refused.
  ASSERT_TRUE(player.Play(TheClips().fullHd, {}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  ASSERT_TRUE(player.Play(server.Url(), {":network-caching=500"}));
  ASSERT_TRUE(WaitForAnyFrame(player));
  player.Pause();
  ASSERT_TRUE(player.Resume());
  ASSERT_TRUE(WaitForAnyFrame(player));
  ASSERT_TRUE(player.Play(refusing.Url(), {}));
  ASSERT_TRUE(WaitForFailure(player));
  player.ReleaseInstance();
  server.Stop();
  const std::string written = capture.Restore();
  VideoLog::SetSink(nullptr);

  EXPECT_EQ(written, "") << "standard error";
  std::lock_guard lock(mutex);
  const std::string all = ::testing::PrintToString(logged);
  for (const char* never : {"video converter", "recursion", "video output creation failed", "PulseAudio",
                            "Invalid get/release", "Failed to adapt"}) {
    EXPECT_EQ(all.find(never), std::string::npos) << never << " in the log: " << all;
  }
  // The refused address, in libavformat's words.
  EXPECT_NE(all.find("libav (tcp): Connection to tcp://127.0.0.1"), std::string::npos) << all;
}

TEST_F(VideoPlayerTest, NothingPlaysWithoutAnInstance) {
  player.ReleaseInstance();
  EXPECT_FALSE(player.Play(TheClips().fullHd, {}));
  EXPECT_FALSE(player.HasPlayer());
  EXPECT_FALSE(player.Resume());
}

}  // namespace

// A decoder that falls behind at the start (a busy machine, a slow first
// picture) catches up without dropping frames that later ones refer to: libvlc
// dropped them, and until the next key frame the pictures showed broken
// blocks, the decoder saying why.
TEST_F(VideoPlayerTest, ADecoderBehindDropsNoFrameThatOthersReferTo) {
  std::mutex mutex;
  std::vector<std::string> logged;
  VideoLog::SetSink([&](const std::string& line) {
    std::lock_guard lock(mutex);
    logged.push_back(line);
  });
  // The first frame's display holds the output up for three seconds.
  bool first = true;
  FrameGate stall(std::chrono::milliseconds(0), [&first] {
    if (first) {
      first = false;
      std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    return FrameGate::SteadyMilliseconds();
  });
  player.SetFrameGate(&stall);
  const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
  ASSERT_FALSE(clip.empty());
  // Live, as a camera: the clock goes on while the output is held up.
  vela_test::RtspClipServer server;
  ASSERT_TRUE(server.Start(clip));
  ASSERT_TRUE(player.Play(server.Url(), {":network-caching=500"}));
  const auto deadline = std::chrono::steady_clock::now() + vela_test::kFrameWait;
  while (player.DecodedFrames() < 75 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  player.Stop();
  VideoLog::SetSink(nullptr);
  std::lock_guard lock(mutex);
  const std::string all = ::testing::PrintToString(logged);
  EXPECT_EQ(all.find("dropping frame"), std::string::npos) << all;
}
