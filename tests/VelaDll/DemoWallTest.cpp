// The demonstration's controller as the library reads it: what the program
// needs of it to open every part of itself.
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "DemoWall.h"
#include "TempFolder.h"

namespace vela::test {
namespace {

using DemoWall = ControllerTest;

// With a sub-frame the program offers no caption or background editing.
TEST_F(DemoWall, ReportsNoSubFrames) {
  demo::StageDemoWall(sim);
  LogInAsAdmin();
  S_SUBFRAME_IP frames{};
  ASSERT_EQ(Vela_GetSubFrameIpAddr(&frames), 1) << LastError();
  for (const S_SUBFRAME_ENTRY& entry : frames.SubList) EXPECT_EQ(entry.Exist, 0) << "frame " << entry.Frame;
}

// The standalone simulator prints one line per answer, so that someone trying
// the program sees it talk: commands with their verdict, files with their size.
TEST_F(DemoWall, EachAnswerIsDescribedInOneLine) {
  demo::StageDemoWall(sim);
  std::vector<std::string> lines;
  std::mutex mutex;
  sim.SetAnswerObserver([&](const RecordedRequest& request, const HttpResponse& response) {
    std::lock_guard lock(mutex);
    lines.push_back(DescribeAnswer(request, response));
  });
  S_USER_ROLE role;
  ASSERT_EQ(Vela_LogIn("admin", "wrong", &role), 0);
  ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1) << LastError();
  sim.PutFile("/modal/Lobby.vcg", "12345");
  TempFolder folder;
  ASSERT_EQ(transport::DownloadFile("/modal/Lobby.vcg", (folder / "Lobby.vcg").c_str()), 1);
  sim.Script("GetVersion", {.status = 500, .body = "down"});
  int version[4] = {};
  Vela_GetVersion(version);
  sim.SetAnswerObserver({});  // before the lines go: the disconnect at the end is answered too

  std::lock_guard lock(mutex);
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::MatchesRegex("Login: Error \\(.+\\)"));
  EXPECT_EQ(lines[1], "Login: Ok");
  EXPECT_EQ(lines[2], "GET /modal/Lobby.vcg: 200, 5 bytes");
  EXPECT_EQ(lines[3], "GetVersion: HTTP 500, 4 bytes");
}

}  // namespace
}  // namespace vela::test
