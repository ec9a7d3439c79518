// The RTSP reader against hostile servers on loopback, read as libvlc reads
// it: a session ends as failed when no video packet comes within its budget
// while the server keeps sending, an abort returns while the reader is busy
// inside libavformat (which ends later, on its own), and the process exits
// cleanly with a reader still in there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "HostileRtspServer.h"
#include "RtspSession.h"
#include "RtspTestSupport.h"
#include "RtspTsSource.h"

namespace {

using Shape = vela_test::HostileRtspServer::Shape;
using End = RtspSession::End;
using vela_test::WaitUntil;

TEST(RtspSession, AServerThatKeepsSendingWithoutAPacketFailsWithinTheBudget) {
  for (Shape shape : {Shape::kHugeContentLength, Shape::kEndlessFragment}) {
    SCOPED_TRACE(shape == Shape::kHugeContentLength ? "a huge Content-Length" : "an endless fragment");
    vela_test::HostileRtspServer server(shape);
    ASSERT_TRUE(server.Start());
    // Once the server sends without end, the budget's 10 s run out in a fifth of a second.
    RtspTsSource source(server.Url(), vela_test::FastClock(50, [&server] { return server.FloodBytes() > 0; }));
    source.Open();
    vela_test::LibvlcLikeReads reads(source);
    ASSERT_TRUE(WaitUntil([&] { return !source.IsRunning(); }));
    EXPECT_EQ(source.HowItEnded(), End::kNoPacketInTime);
    EXPECT_TRUE(RtspSession::IsFailure(source.HowItEnded()));
    // The reads end with the session, the server sent and the client left.
    ASSERT_TRUE(WaitUntil([&] { return reads.Ended(); }));
    EXPECT_TRUE(reads.Synced());
    EXPECT_GT(server.FloodBytes(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return server.ClosedConnections() == server.AcceptedConnections(); }));
    source.Close();
    EXPECT_EQ(source.HowItEnded(), End::kNoPacketInTime) << "a close after the end changes nothing";
  }
}

TEST(RtspSession, AbortReturnsWhileTheReaderIsInsideLibavformatWhichEndsLater) {
  vela_test::HostileRtspServer server(Shape::kEndlessFragment);
  ASSERT_TRUE(server.Start());
  vela_test::ReaderHold hold;
  auto source = std::make_unique<RtspTsSource>(server.Url(), hold.Clock());
  source->Open();
  auto reads = std::make_unique<vela_test::LibvlcLikeReads>(*source);
  ASSERT_TRUE(vela_test::HoldReaderInsideLibavformat(hold, server));
  // What libvlc's stop does (a pending read ends, the media closes), and the
  // owner's end of the source.
  vela_test::ExpectStopReturnsBeforeTheReaderEnds(hold, server, [&] {
    source->Abort();
    reads.reset();
    source->Close();
    source.reset();
  });
}

// The program ends while a reader is still inside libavformat: the process
// ends it there, with status 0 and nothing from the sanitizers (no leak, no
// race, no use of what exit freed).
TEST(RtspSession, TheProcessExitsCleanlyWhileAReaderIsInsideLibavformat) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto* server = new vela_test::HostileRtspServer(Shape::kEndlessFragment);
        if (!server->Start()) std::_Exit(3);
        vela_test::ReaderHold hold;
        auto source = std::make_unique<RtspTsSource>(server->Url(), hold.Clock());
        source->Open();
        if (!vela_test::HoldReaderInsideLibavformat(hold, *server)) std::_Exit(4);
        source.reset();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("Sanitizer")));
}

}  // namespace
