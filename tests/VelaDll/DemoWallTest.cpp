// The demonstration's controller as the library reads it: what the program
// needs of it to open every part of itself.
#include "ControllerFixture.h"
#include "DemoWall.h"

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

}  // namespace
}  // namespace vela::test
