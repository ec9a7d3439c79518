// What the preview pane plays, without a display: the addresses of cameras,
// sources looked up on the simulated controller, clips that ffmpeg made
// played through the pool, and the pane's show and hide.
#include "PreviewCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "CIpCamManager.h"
#include "ControllerSession.h"
#include "LibraryRecords.h"
#include "RtspClipServer.h"
#include "SimCameras.h"
#include "VideoClips.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using vela_test::kMosaicColours;
using vela_test::LooksLike;

namespace {

// Builds a camera record from plain texts. The record starts zeroed, so fields not set here read
// as zero or empty, and snprintf cuts a text too long for its field and still ends it with a null.
IP_CAM_PARA Camera(const char* url, const char* auxUrl, int authMode, const char* user = "",
                   const char* password = "") {
  IP_CAM_PARA camera{};
  std::snprintf(camera.Url, sizeof camera.Url, "%s", url);
  std::snprintf(camera.AuxUrl, sizeof camera.AuxUrl, "%s", auxUrl);
  std::snprintf(camera.AuthName, sizeof camera.AuthName, "%s", user);
  std::snprintf(camera.AuthPwd, sizeof camera.AuthPwd, "%s", password);
  camera.AuthMode = authMode;
  return camera;
}

TEST(CameraPreviewAddress, CredentialsOnlyWithAuthModeTwoAndTheSecondStreamFirst) {
  struct Case {
    IP_CAM_PARA camera;
    const char* address;
  };
  const Case cases[] = {
      {Camera("rtsp://10.0.0.5/main", "", 2, "admin", "pw"), "rtsp://admin:pw@10.0.0.5/main"},
      {Camera("rtsp://10.0.0.5/main", "", 1, "admin", "pw"), "rtsp://10.0.0.5/main"},
      {Camera("rtsp://10.0.0.5/main", "", 0), "rtsp://10.0.0.5/main"},
      {Camera("rtsp://10.0.0.5/main", "rtsp://10.0.0.5/sub", 2, "u", "p"), "rtsp://u:p@10.0.0.5/sub"},
      {Camera("10.0.0.5:554/live", "", 0), "rtsp://10.0.0.5:554/live"},  // a bare address is RTSP too
      {Camera("RTSP://10.0.0.5/x", "", 2, "u", "p"), "rtsp://u:p@10.0.0.5/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(CameraPreviewAddress(c.camera), c.address) << c.camera.Url;
}

TEST(CameraPreviewAddress, AnsiTextsBecomeUtf8) {
  // The code page found here is put back at the end, so that later tests do not run under CP936.
  const std::string before = platform::AnsiCodePage();
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  IP_CAM_PARA camera = Camera("rtsp://10.0.0.5/x", "", 2, "", "p");
  // Camera() copies bytes as they are, so the name goes in through SetFieldText, which encodes it
  // for the record.
  ASSERT_TRUE(SetFieldText(camera.AuthName, L"用户"));
  // Two characters of two bytes each in GBK; the address below holds the same two as three bytes
  // each in UTF-8.
  EXPECT_EQ(std::string(camera.AuthName), "\xD3\xC3\xBB\xA7") << "the record holds GBK";
  EXPECT_EQ(CameraPreviewAddress(camera), "rtsp://\xE7\x94\xA8\xE6\x88\xB7:p@10.0.0.5/x");
  platform::SetAnsiCodePage(before);
}

// Takes frames as the pane's timer does until `done` holds for the current one.
bool WaitForFrame(PreviewCore& core, const std::function<bool(const VideoFrame&)>& done,
                  std::chrono::seconds timeout = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // NextFrame must come first: `done` is asked only about a newly taken frame. One that does not
    // satisfy it is passed over and the wait goes on until the deadline.
    if (core.NextFrame() && done(core.CurrentFrame())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool AnyFrame(const VideoFrame&) { return true; }

// Four bytes a pixel, rows without padding: in a frame 1920 wide, (8, 8) lies at byte (8 * 1920 +
// 8) * 4 = 61472. The frame must have bits, and the point must lie inside it; neither is checked.
const std::uint8_t* PixelAt(const VideoFrame& frame, int x, int y) { return frame.bits + (y * frame.width + x) * 4; }

std::string ClipFolder() { return VELA_TEST_CLIP_DIR; }

// A camera on the simulated controller whose stream an RTSP server on loopback serves.
class CameraPreview : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    const std::string clip = vela_test::SharedMosaicClip(ClipFolder(), 1920, 1080, 4);
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(server.Start(clip));
    ASSERT_TRUE(core.Create());
  }
  void TearDown() override {
    // The player lets go of the stream before its server stops, and the controller goes last, the
    // reverse of SetUp.
    core.ReleaseAll();
    server.Stop();
    ModelOnController::TearDown();
  }

  // Puts the camera on the controller and loads the camera manager.
  int AddCamera(const std::string& name, const std::string& url, int authMode) {
    // Gives 0x1C000123, the id that the test of unknown sources expects to be kept.
    const int id = 0x1C000000 | 0x123;
    sim.WithState([&](SimState& state) {
      Json::Value camera(Json::objectValue);
      for (const char* member : {"TransferMode", "Width", "Height", "AuxWidth", "AuxHeight"}) camera[member] = 0;
      camera["Group"] = kDefaultCameraGroup;
      camera["Name"] = name;
      camera["Id"] = id;
      camera["Url"] = url;
      camera["AuxUrl"] = "";
      camera["AuthMode"] = authMode;
      // User and password are on the record whatever the mode, so authMode alone decides whether
      // the address carries them.
      camera["AuthName"] = "viewer";
      camera["AuthPwd"] = "secret";
      // Replaces the whole list, so a second call in one test leaves a single camera and no
      // duplicate id.
      state.Part<SimCameras>().cameras = {camera};
      return 0;
    });
    // Has to follow the change above, or the manager would still hold the camera of the call
    // before.
    TheIpCamManager().LoadAll();
    return id;
  }

  // Declared before the core, so it is destroyed after it.
  vela_test::RtspClipServer server;
  PreviewCore core;
};

TEST_F(CameraPreview, ACameraPlaysWholeWithOrWithoutCredentials) {
  for (int authMode : {2, 0}) {
    const int id = AddCamera("Gate", server.Url(), authMode);
    core.PreviewStream(id);
    EXPECT_EQ(core.Kind(), kPreviewCamera);
    EXPECT_EQ(core.SourceId(), id);
    EXPECT_EQ(core.Name(), L"Gate");
    const std::string rest = server.Url().substr(7);
    EXPECT_EQ(core.Address(), authMode == 2 ? "rtsp://viewer:secret@" + rest : server.Url());
    ASSERT_TRUE(WaitForFrame(core,
                             [](const VideoFrame& frame) {
                               // The size is compared first because the pixel reads rely on it:
                               // (1911, 1071) would lie outside a smaller frame. The two points
                               // are near opposite corners, in the first and last colours of the
                               // mosaic, so a cropped or half-filled picture does not pass.
                               return frame.width == 1920 && frame.height == 1080 &&
                                      LooksLike(PixelAt(frame, 8, 8), kMosaicColours[0]) &&
                                      LooksLike(PixelAt(frame, 1911, 1071), kMosaicColours[15]);
                             }))
        << "AuthMode " << authMode;
  }
}

TEST_F(CameraPreview, HidingThePaneStopsTheCameraAndShowingPlaysItAgain) {
  core.PreviewStream(AddCamera("Gate", server.Url(), 0));
  ASSERT_TRUE(WaitForFrame(core, AnyFrame));
  core.Show(false);
  EXPECT_TRUE(core.IsPlaying()) << "the player is kept to play again";
  EXPECT_EQ(core.CurrentFrame().bits, nullptr);
  // Read after hiding, so the comparison half a second later holds only if decoding has ended by
  // the time Show(false) returns.
  const int decoded = core.Player().DecodedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(core.Player().DecodedFrames(), decoded) << "nothing is decoded while hidden";
  core.Show(true);
  ASSERT_TRUE(WaitForFrame(core, AnyFrame));
  EXPECT_GT(core.Player().DecodedFrames(), decoded);
  // Stop is for controller sources only.
  core.Stop();
  EXPECT_TRUE(core.IsPlaying());
}

TEST_F(CameraPreview, AnUnknownSourceStopsWhatPlayedAndKeepsTheTitle) {
  core.PreviewStream(AddCamera("Gate", server.Url(), 0));
  ASSERT_TRUE(WaitForFrame(core, AnyFrame));
  // The first number shares its leading 0x1C with the real camera but names none on the
  // controller; the others begin differently. Only the first round has a player to stop; the later
  // ones check that a failed lookup starts nothing and still leaves name and id alone.
  for (int unknown : {0x1C000000 | 0x999, 0x20000001, 0x08000001, 0x04000000}) {
    core.PreviewStream(unknown);
    EXPECT_FALSE(core.IsPlaying()) << std::hex << unknown;
    EXPECT_EQ(core.Name(), L"Gate");
    EXPECT_EQ(core.SourceId(), 0x1C000123);
  }
  // No player: showing the pane starts nothing.
  core.Show(true);
  EXPECT_FALSE(core.IsPlaying());
}

TEST(PreviewCore, WithoutALibvlcInstanceNothingPlays) {
  PreviewCore core;
  core.PreviewStream(0x1C000001);
  core.PreviewInput(1);
  // Even a complete source, which needs no lookup, is ignored before Create, and kind and id keep
  // their starting values.
  core.Play({kPreviewCamera, 0x1C000001, "rtsp://127.0.0.1:9/x", L"x", -1});
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_EQ(core.Kind(), kPreviewNothing);
  EXPECT_EQ(core.SourceId(), -1);
  // Create succeeds in between, so the refusal below comes from ReleaseAll and not from a missing
  // instance at the start.
  ASSERT_TRUE(core.Create());
  core.ReleaseAll();
  core.Play({kPreviewCamera, 0x1C000001, "rtsp://127.0.0.1:9/x", L"x", -1});
  EXPECT_FALSE(core.IsPlaying()) << "released with ReleaseAll";
}

}  // namespace
