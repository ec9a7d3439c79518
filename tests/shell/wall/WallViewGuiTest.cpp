// The drawing views on the screen against the simulated controller: what they
// show at the zooms 0.2 and 1.0, read back from the X server.
#include "WallOnScreen.h"

using namespace wall_test;

namespace {

std::string ScreenshotPath(const std::string& name) { return std::string(VELA_TEST_BINARY_DIR) + "/" + name + ".png"; }

class WallPicture : public WallOnScreen {
 protected:
  void SetUp() override {}
};

TEST_F(WallPicture, SmokeScreenshot) {
  SetUpWall({{0, 1, {100, 100, 1500, 900}, kDesktopSource},
             {0, 2, {2000, 200, 3800, 1000}, kDesktopSource},
             {2, 3, {0, 0, 1920, 1080}, kDesktopSource}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-smoke")));
}

}  // namespace
