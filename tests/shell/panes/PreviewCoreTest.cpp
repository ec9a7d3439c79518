// What the preview pane plays, without a display: the addresses of cameras,
// sources looked up on the simulated controller, clips that ffmpeg made
// played through the pool, and the pane's show and hide.
#include "PreviewCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "ControllerSession.h"
#include "FrameWait.h"
#include "LibraryRecords.h"
#include "RtspClipServer.h"
#include "SimCameras.h"
#include "SimVideo.h"
#include "VideoClips.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using vela_test::kMosaicColours;
using vela_test::LooksLike;
using vela_test::PixelAt;
using vela_test::WaitForAnyFrame;
using vela_test::WaitForFrame;

namespace {

// Builds a camera record as the controller would deliver it, in fixed char arrays. snprintf bounds
// each text by its field's size and ends it with a null, so an overlong argument is cut rather
// than written past the field.
IP_CAM_PARA Camera(const char* url, const char* auxUrl, int authMode, const char* user = "",
                   const char* password = "") {
  // The braces zero the whole record, so the fields not set below read as 0 or empty text.
  IP_CAM_PARA camera{};
  std::snprintf(camera.Url, sizeof camera.Url, "%s", url);
  std::snprintf(camera.AuxUrl, sizeof camera.AuxUrl, "%s", auxUrl);
  std::snprintf(camera.AuthName, sizeof camera.AuthName, "%s", user);
  std::snprintf(camera.AuthPwd, sizeof camera.AuthPwd, "%s", password);
  camera.AuthMode = authMode;
  return camera;
}

// Mode 2 puts "user:password@" directly after the scheme. With mode 1 the same stored name and
// password are left out, so having credentials is not enough to use them. AuxUrl, when it is not
// empty, takes the place of Url and receives the credentials in the same way.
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

// The record holds text in the ANSI code page, while the address is expected in UTF-8. The two
// characters take two bytes each in the record (D3 C3, BB A7) and three each in the address (E7 94
// A8, E6 88 B7).
TEST(CameraPreviewAddress, AnsiTextsBecomeUtf8) {
  const std::string before = platform::AnsiCodePage();
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  // The name starts empty because SetFieldText writes it on the next line, after the code page has
  // been switched; the conversion depends on that order.
  IP_CAM_PARA camera = Camera("rtsp://10.0.0.5/x", "", 2, "", "p");
  ASSERT_TRUE(SetFieldText(camera.AuthName, L"用户"));
  EXPECT_EQ(std::string(camera.AuthName), "\xD3\xC3\xBB\xA7") << "the record holds GBK";
  EXPECT_EQ(CameraPreviewAddress(camera), "rtsp://\xE7\x94\xA8\xE6\x88\xB7:p@10.0.0.5/x");
  // The code page belongs to the process, not to this test, so the former one goes back for the
  // tests that follow.
  platform::SetAnsiCodePage(before);
}

std::string ClipFolder() { return VELA_TEST_CLIP_DIR; }

// A camera on the simulated controller whose stream an RTSP server on loopback serves.
class CameraPreview : public ModelOnController {
 protected:
  // The clip has to exist before the server starts, and the server has to run before a test asks
  // for its Url(). A fatal failure here makes gtest skip the test body but still call TearDown.
  void SetUp() override {
    ModelOnController::SetUp();
    const std::string clip = vela_test::SharedMosaicClip(ClipFolder(), 1920, 1080, 4);
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(server.Start(clip));
    ASSERT_TRUE(core.Create());
  }
  // Runs in the reverse order of SetUp: the player lets go of the stream before the server that
  // feeds it stops.
  void TearDown() override {
    core.ReleaseAll();
    server.Stop();
    ModelOnController::TearDown();
  }

  // Puts the camera on the controller and loads the camera manager.
  int AddCamera(const std::string& name, const std::string& url, int authMode) {
    // The high part 0x1C000000 marks a camera and the low part is its number, giving 0x1C000123.
    // PreviewRouteOf sends ids of this kind to PreviewStream.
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
      camera["AuthName"] = "viewer";
      camera["AuthPwd"] = "secret";
      // Assigned, not appended: a second call replaces the camera under the same id. Tests rely on
      // this when they change the mode or exchange a dead address for a live one.
      state.Part<SimCameras>().cameras = {camera};
      return 0;
    });
    // Loaded after the simulator's state is set, since the manager keeps what the controller
    // reported at the time of loading.
    TheIpCamManager().LoadAll();
    return id;
  }

  // Declared before the core, so it is destroyed after it.
  vela_test::RtspClipServer server;
  PreviewCore core;
};

// Both modes run on the same core without a stop between them, so the second preview also shows
// that a new camera takes over from one still playing.
TEST_F(CameraPreview, ACameraPlaysWholeWithOrWithoutCredentials) {
  for (int authMode : {2, 0}) {
    const int id = AddCamera("Gate", server.Url(), authMode);
    core.PreviewStream(id);
    EXPECT_EQ(core.Kind(), kPreviewCamera);
    EXPECT_EQ(core.SourceId(), id);
    EXPECT_EQ(core.Name(), L"Gate");
    const std::string rest = server.Url().substr(7);
    EXPECT_EQ(core.Address(), authMode == 2 ? "rtsp://viewer:secret@" + rest : server.Url());
    EXPECT_TRUE(core.Connecting()) << "until the first picture";
    ASSERT_TRUE(WaitForFrame(core,
                             [](const VideoFrame& frame) {
                               // The mosaic has 4 by 4 tiles of 480x270, numbered row by row.
                               // Finding colour 0 near the top left and colour 15 near the bottom
                               // right proves that the whole picture is shown and not one tile.
                               return frame.width == 1920 && frame.height == 1080 &&
                                      LooksLike(PixelAt(frame, 8, 8), kMosaicColours[0]) &&
                                      LooksLike(PixelAt(frame, 1911, 1071), kMosaicColours[15]);
                             }))
        << "AuthMode " << authMode;
    EXPECT_FALSE(core.Connecting());
  }
}

// For a camera, hiding ends the decoding but keeps the player, so IsPlaying() stays true while
// there is no current frame. Showing the pane resumes without another PreviewStream.
TEST_F(CameraPreview, HidingThePaneStopsTheCameraAndShowingPlaysItAgain) {
  core.PreviewStream(AddCamera("Gate", server.Url(), 0));
  ASSERT_TRUE(WaitForAnyFrame(core));
  core.Show(false);
  EXPECT_TRUE(core.IsPlaying()) << "the player is kept to play again";
  EXPECT_EQ(core.CurrentFrame().bits, nullptr);
  // Read after Show(false) has returned: the count must already be final then, or the comparison
  // after the half second would fail.
  const int decoded = core.Player().DecodedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(core.Player().DecodedFrames(), decoded) << "nothing is decoded while hidden";
  core.Show(true);
  ASSERT_TRUE(WaitForAnyFrame(core));
  EXPECT_GT(core.Player().DecodedFrames(), decoded);
  // Stop is for controller sources only.
  core.Stop();
  EXPECT_TRUE(core.IsPlaying());
}

// 0x1C000999 is of the camera kind but not in the list; the other ids have no entry to play
// either. Only the first round has a running camera to stop. The later rounds show that each
// further failed request raises a new failure, although the one before had already been taken.
TEST_F(CameraPreview, AnUnknownSourceStopsWhatPlayedAndSaysThePreviewFailed) {
  core.PreviewStream(AddCamera("Gate", server.Url(), 0));
  ASSERT_TRUE(WaitForAnyFrame(core));
  EXPECT_FALSE(core.Failed());
  EXPECT_FALSE(core.TakeNewFailure());
  for (int unknown : {0x1C000000 | 0x999, 0x20000001, 0x08000001, 0x04000000}) {
    core.PreviewStream(unknown);
    EXPECT_FALSE(core.IsPlaying()) << std::hex << unknown;
    EXPECT_EQ(core.Name(), L"") << "no longer the camera played before";
    EXPECT_EQ(core.SourceId(), unknown);
    EXPECT_TRUE(core.Failed());
    // Failed() covers a preview that never started, whereas Failure() carries a cause reported by
    // the player. Here the first is set and the second stays empty.
    EXPECT_FALSE(core.Failure().Failed()) << "nothing played, no library says why";
    EXPECT_FALSE(core.Connecting());
    EXPECT_TRUE(core.TakeNewFailure()) << "each failed preview is told once";
    EXPECT_FALSE(core.TakeNewFailure());
  }
  // No player: showing the pane starts nothing.
  core.Show(true);
  // Show(true) resumes only a player that was kept, and the failed lookup left none.
  EXPECT_FALSE(core.IsPlaying());
}

// A camera picked up in its viewer is previewed as any picked-up source, by
// the controller's preview address; when the controller has none, the failure
// still names the camera.
TEST_F(CameraPreview, ACameraAskedByTheControllersRoadIsNamedWhenItFails) {
  const int camera = AddCamera("Gate", server.Url(), 0);
  // Scripts the controller's refusal, so PreviewInput gets no address although the camera itself
  // has a working one.
  sim.Script("GetVideoPreviewUrl", {.body = R"({"Status":"Error","Message":"No preview"})"});
  core.PreviewInput(camera);
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_TRUE(core.Failed());
  EXPECT_EQ(core.Name(), L"Gate");
  EXPECT_EQ(InputPreviewName(0x1C000000 | 0x999), L"") << "a camera the lists do not hold";
}

// Opening runs in the background: PreviewStream returns with the name set, and the refusal arrives
// later. This differs from an unknown source, which has failed by the time the call returns.
TEST_F(CameraPreview, AStreamThatCannotBeOpenedFailsAfterItBegan) {
  // Nothing listens on the discard port of loopback: the connection is refused.
  core.PreviewStream(AddCamera("Dead", "rtsp://127.0.0.1:9/none", 0));
  EXPECT_EQ(core.Name(), L"Dead");
  // Polls for at most 20 seconds, so a failure that never arrives ends in a failed expectation
  // instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!core.Failed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(core.Failed());
  EXPECT_EQ(core.Failure().cause, VideoFailureCause::kConnectionRefused);
  EXPECT_FALSE(core.Connecting());
  EXPECT_TRUE(core.TakeNewFailure());
  EXPECT_FALSE(core.TakeNewFailure());
  // A camera that plays is no failure.
  core.PreviewStream(AddCamera("Gate", server.Url(), 0));
  // The new preview clears the old failure at once, before any picture has arrived; the check
  // after the first frame confirms that it stays cleared.
  EXPECT_FALSE(core.Failed());
  ASSERT_TRUE(WaitForAnyFrame(core));
  EXPECT_FALSE(core.Failed());
  EXPECT_FALSE(core.TakeNewFailure());
}

// Before Create() each way of starting a preview does nothing, and the state stays at
// kPreviewNothing with source -1. ReleaseAll() returns the core to that condition, so Play is
// ignored again until another Create().
TEST(PreviewCore, WithoutALibvlcInstanceNothingPlays) {
  PreviewCore core;
  core.PreviewStream(0x1C000001);
  core.PreviewInput(1);
  core.Play({kPreviewCamera, 0x1C000001, "rtsp://127.0.0.1:9/x", L"x", -1});
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_EQ(core.Kind(), kPreviewNothing);
  EXPECT_EQ(core.SourceId(), -1);
  ASSERT_TRUE(core.Create());
  core.ReleaseAll();
  core.Play({kPreviewCamera, 0x1C000001, "rtsp://127.0.0.1:9/x", L"x", -1});
  EXPECT_FALSE(core.IsPlaying()) << "released with ReleaseAll";
}

}  // namespace

namespace {

constexpr int kVgaInput = 1;  // frame 1, card 1, sub-card 1, port 2 of the simulated tree: "VGA 1"

// Controller sources on the simulated controller, their preview streams clips
// that ffmpeg made. The gate's clock moves on 40 ms at each look, as a 25 fps
// stream's frames arrive.
class InputPreview : public ModelOnController {
 protected:
  // The video tree gives names to inputs such as "VGA 1", and the active list to sources such as
  // "Desktop". Both are loaded before a test asks for a name.
  void SetUp() override {
    ModelOnController::SetUp();
    fullHd = vela_test::SharedMosaicClip(ClipFolder(), 1920, 1080, 4);
    ASSERT_FALSE(fullHd.empty());
    TheCardManager().ReloadVideoTree();
    // LoadActiveVideo reports through these two what changed; the tests have no use for the
    // answer.
    bool inputsChanged = false, othersChanged = false;
    TheCardManager().LoadActiveVideo(inputsChanged, othersChanged);
    ASSERT_TRUE(core.Create());
  }
  void TearDown() override {
    core.ReleaseAll();
    ModelOnController::TearDown();
  }

  // Sets the address and the tile number the simulated controller gives for this source. It has to
  // run before PreviewInput, which asks for them.
  void NamePreview(int source, const std::string& clip, int viPoint) {
    sim.WithState([&](SimState& state) {
      state.Part<SimVideo>().previews[source] = {"file://" + clip, viPoint};
      return 0;
    });
  }

  std::string fullHd;
  // Atomic because the gate reads the clock on decoder threads while the test reads the count. It
  // stands before the core, whose clock uses it, so it outlives the core.
  std::atomic<int> clockLooks{0};
  // Each look returns the time and then advances it: 0, 40, 80 ms and so on. Time therefore
  // depends on the number of looks and not on the speed of the machine.
  PreviewCore core{[this] { return 40 * std::int64_t(clockLooks++); }};
};

// ViPoint counts from 1 and tiles from 0. ViPoint 6 is tile 5, second row and second column, which
// covers x 480 to 959 and y 270 to 539 of the 1920x1080 mosaic.
TEST_F(InputPreview, TheControllersTileOfItsMosaicIsCutOut) {
  struct Case {
    int viPoint;
    int tile;
  };
  for (const Case& c : {Case{6, 5}, Case{1, 0}, Case{16, 15}}) {
    NamePreview(kVgaInput, fullHd, c.viPoint);
    core.PreviewInput(kVgaInput);
    EXPECT_EQ(core.Kind(), kPreviewInput);
    EXPECT_EQ(core.SourceId(), kVgaInput);
    EXPECT_EQ(core.Name(), L"VGA 1");
    EXPECT_EQ(core.Address(), "file://" + fullHd) << "the address whole, not lower-cased";
    ASSERT_TRUE(WaitForAnyFrame(core)) << "ViPoint " << c.viPoint;
    const VideoFrame frame = core.CurrentFrame();
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 270);
    int wrong = 0;
    // Two pixels along each side are not counted, so colour bleeding across a tile's edge does not
    // fail the test; everything inside must match.
    for (int y = 2; y < frame.height - 2; ++y) {
      for (int x = 2; x < frame.width - 2; ++x) wrong += !LooksLike(PixelAt(frame, x, y), kMosaicColours[c.tile]);
    }
    EXPECT_EQ(wrong, 0) << "tile " << c.tile << " shows its colour only";
  }
}

// A disconnect releases the player; the operator's next preview, after the
// next log-in, plays again.
TEST_F(InputPreview, APreviewPlaysAgainAfterThePlayerWasReleased) {
  NamePreview(kVgaInput, fullHd, 0);
  core.PreviewInput(kVgaInput);
  ASSERT_TRUE(WaitForAnyFrame(core));
  // Unlike ReleaseAll(), this leaves the core usable: the next PreviewInput plays without another
  // Create().
  core.ReleasePlayer();
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_EQ(core.Kind(), kPreviewNothing);
  core.PreviewInput(kVgaInput);
  EXPECT_TRUE(core.IsPlaying());
  EXPECT_TRUE(WaitForAnyFrame(core)) << "frames come again";
}

// Tiles are numbered 1 to 16, so 0 and 17 both fall outside and nothing is cut out.
TEST_F(InputPreview, OutsideTheMosaicTheWholePictureShows) {
  struct Case {
    int width, height, viPoint;
  };
  for (const Case& c : {Case{1920, 1080, 0}, Case{1920, 1080, 17}, Case{3840, 2160, 0}, Case{4096, 2304, 0}}) {
    // The callback receives the clip's path and starts the preview itself, because the
    // controller's answer must name that clip first.
    ASSERT_TRUE(vela_test::WaitForFirstMosaicFrame(core, ClipFolder(), c.width, c.height, c.width > 1920 ? 2 : 4,
                                                   [&](const std::string& clip) {
                                                     NamePreview(kVgaInput, clip, c.viPoint);
                                                     core.PreviewInput(kVgaInput);
                                                     return true;
                                                   }))
        << c.width;
    const VideoFrame frame = core.CurrentFrame();
    // A picture takes four bytes a pixel: 1920x1080 needs 8,294,400 bytes and 3840x2160 needs
    // 33,177,600. One that fits the buffer keeps its size; a larger one must be scaled down until
    // it fits.
    if (c.width * c.height * 4 <= static_cast<int>(PreviewCore::kBufferBytes)) {
      EXPECT_EQ(frame.width, c.width);
      EXPECT_EQ(frame.height, c.height);
    } else {
      EXPECT_LE(std::size_t(frame.width) * frame.height * 4, PreviewCore::kBufferBytes);
      EXPECT_NEAR(double(frame.width) / frame.height, double(c.width) / c.height, 0.01) << "scaled, proportions kept";
    }
    const int w = frame.width, h = frame.height;
    // Tiles 0, 3, 12 and 15 are the corners of the 4 by 4 mosaic. Each is sampled eight pixels in
    // from the edges, which also works after scaling.
    EXPECT_TRUE(LooksLike(PixelAt(frame, 8, 8), kMosaicColours[0])) << c.width;
    EXPECT_TRUE(LooksLike(PixelAt(frame, w - 9, 8), kMosaicColours[3])) << c.width;
    EXPECT_TRUE(LooksLike(PixelAt(frame, 8, h - 9), kMosaicColours[12])) << c.width;
    EXPECT_TRUE(LooksLike(PixelAt(frame, w - 9, h - 9), kMosaicColours[15])) << c.width;
  }
}

// libvlc makes the picture at the size the pane shows it: the whole picture
// fitted to the pane, a tile at the pane's size out of a mosaic four times
// as large, never below a 1080p mosaic's tile.
TEST_F(InputPreview, ThePaneSizeBoundsThePictureDecoded) {
  struct Case {
    FrameSize pane;
    int viPoint;
    FrameSize shown;
  };
  // Fitting 1920x1080 into 640x400 is limited by the width and gives 640x360. For tile 6 a mosaic
  // four times the pane would exceed the clip, so the tile stays at its own 480x270. A 200x120
  // pane would ask for less than 480x270 and gets that minimum. A pane of 0x0 sets no bound.
  const Case cases[] = {
      {{640, 400}, 0, {640, 360}}, {{640, 400}, 6, {480, 270}}, {{200, 120}, 0, {480, 270}},
      {{200, 120}, 6, {480, 270}}, {{0, 0}, 0, {1920, 1080}},
  };
  for (const Case& c : cases) {
    core.SetPaneSize(c.pane);
    NamePreview(kVgaInput, fullHd, c.viPoint);
    core.PreviewInput(kVgaInput);
    ASSERT_TRUE(WaitForAnyFrame(core)) << c.pane.width << " " << c.viPoint;
    const VideoFrame frame = core.CurrentFrame();
    EXPECT_EQ(frame.width, c.shown.width) << c.pane.width << " " << c.viPoint;
    EXPECT_EQ(frame.height, c.shown.height) << c.pane.width << " " << c.viPoint;
    const int w = frame.width, h = frame.height;
    // With a tile cut out, all four corners show tile 5; with the whole picture they show the
    // mosaic's corner tiles.
    const int corner[4] = {c.viPoint ? 5 : 0, c.viPoint ? 5 : 3, c.viPoint ? 5 : 12, c.viPoint ? 5 : 15};
    EXPECT_TRUE(LooksLike(PixelAt(frame, 4, 4), kMosaicColours[corner[0]]));
    EXPECT_TRUE(LooksLike(PixelAt(frame, w - 5, 4), kMosaicColours[corner[1]]));
    EXPECT_TRUE(LooksLike(PixelAt(frame, 4, h - 5), kMosaicColours[corner[2]]));
    EXPECT_TRUE(LooksLike(PixelAt(frame, w - 5, h - 5), kMosaicColours[corner[3]]));
  }
}

// Counted from the restart, frames come at 40, 80 and 120 ms. The first two are within 100 ms and
// are dropped, the third passes and the count begins again from it.
TEST_F(InputPreview, AtTwentyFiveFramesASecondEveryThirdIsShown) {
  NamePreview(kVgaInput, fullHd, 6);
  // The start of the preview restarts the gate (one look at the clock); after
  // that the gate looks once for each frame that reaches it. A frame decoded
  // while every buffer is out never reaches it, so the count is of looks, not
  // of decoded frames: the real player's pace then decides nothing.
  const int looksBefore = clockLooks;
  // The one subtracted is the look made by the restart, which belongs to no frame.
  const auto gated = [&] { return clockLooks - looksBefore - 1; };
  core.PreviewInput(kVgaInput);
  const VideoPlayer& player = core.Player();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (gated() < 30 && std::chrono::steady_clock::now() < deadline) {
    // Taking frames out keeps buffers coming back to the decoder; otherwise it could run out of
    // them and the gate would see no more frames.
    core.NextFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  core.Stop();
  // Stopped, the decoder threads are gone: both counts are final.
  ASSERT_GE(gated(), 30);
  // The division rounds down, as the gate does: 30, 31 or 32 looks give 10 frames, and 33 give 11.
  EXPECT_EQ(player.QueuedFrames(), gated() / 3)
      << "each third frame, 120 ms after the last one let through; those between come within 100 ms";
}

// This id is not an input of the video tree; its name comes from the active sources loaded in
// SetUp.
TEST_F(InputPreview, ActiveSourcesAreNamedByTheControllersList) {
  NamePreview(0x10000001, fullHd, 0);
  core.PreviewInput(0x10000001);
  EXPECT_EQ(core.Name(), L"Desktop");
  EXPECT_TRUE(core.IsPlaying());
}

TEST_F(InputPreview, ASourceWithoutAPreviewStopsWhatPlayedAndIsNamedAsFailed) {
  struct Case {
    int source;
    const wchar_t* name;
  };
  // The controller refuses the first input's preview; the second source is no input at all.
  for (const Case& c : {Case{0x00000000, L"HDMI 1"}, Case{0x0000FF1F, L""}}) {
    // Each round starts a working preview first, so that there is a picture and a name the failed
    // request has to remove.
    NamePreview(kVgaInput, fullHd, 0);
    core.PreviewInput(kVgaInput);
    ASSERT_TRUE(WaitForAnyFrame(core));
    EXPECT_FALSE(core.Failed());
    // Scripted only after the good preview has its address. The refusal must not last beyond this
    // round either, since the next one plays "VGA 1" again.
    sim.Script("GetVideoPreviewUrl", {.body = R"({"Status":"Error","Message":"No preview"})"});
    core.PreviewInput(c.source);
    EXPECT_FALSE(core.IsPlaying());
    EXPECT_EQ(core.Name(), c.name) << "the source asked for, not the one played before";
    EXPECT_EQ(core.SourceId(), c.source);
    EXPECT_EQ(core.CurrentFrame().bits, nullptr);
    EXPECT_TRUE(core.Failed());
    EXPECT_TRUE(core.TakeNewFailure());
    EXPECT_FALSE(core.TakeNewFailure());
  }
}

TEST_F(InputPreview, StopEndsAControllerSourcesPreview) {
  NamePreview(kVgaInput, fullHd, 0);
  core.PreviewInput(kVgaInput);
  ASSERT_TRUE(WaitForAnyFrame(core));
  core.Show(false);
  EXPECT_TRUE(WaitForAnyFrame(core)) << "hiding the pane changes nothing for a controller source";
  core.Stop();
  EXPECT_FALSE(core.IsPlaying());
  EXPECT_EQ(core.CurrentFrame().bits, nullptr);
}

// The address comes from the source's own entry in the active list, so no preview is named for it
// with NamePreview.
TEST_F(InputPreview, AnActiveNetworkSourcePlaysItsOwnAddressWhole) {
  sim.WithState([&](SimState& state) {
    Json::Value stream(Json::objectValue);
    stream["Type"] = "Media";
    stream["Name"] = "Street";
    stream["Id"] = 0x24000007;
    stream["Mode"] = 44;
    stream["URL"] = "file://" + fullHd;
    state.Part<SimVideo>().activeSources.append(stream);
    return 0;
  });
  bool inputsChanged = false, othersChanged = false;
  // SetUp loaded the list before this entry existed, so it has to be loaded again for
  // PreviewStream to find the source.
  TheCardManager().LoadActiveVideo(inputsChanged, othersChanged);
  core.PreviewStream(0x24000007);
  EXPECT_EQ(core.Kind(), kPreviewActiveStream);
  EXPECT_EQ(core.Name(), L"Street");
  // A width of 1920 shows that no tile was cut out, which would be 480 wide.
  ASSERT_TRUE(WaitForFrame(core, [](const VideoFrame& frame) { return frame.width == 1920; }));
  // A network source stops when hidden, as a camera does, while a preview started by PreviewInput
  // goes on.
  core.Show(false);
  EXPECT_EQ(core.CurrentFrame().bits, nullptr) << "hidden, it stops";
}

}  // namespace

// The high part of the id decides the route and the low digits do not matter. Kinds without a
// preview, and an id with all bits set, go to kStop and not to a default player.
TEST(PreviewRoute, ByKind) {
  const struct {
    SOURCE_ID id;
    PreviewRoute route;
  } cases[] = {
      {0x00000123, PreviewRoute::kInput},  {0x0C000001, PreviewRoute::kInput},  {0x10000002, PreviewRoute::kInput},
      {0x14000003, PreviewRoute::kInput},  {0x1C000004, PreviewRoute::kStream}, {0x20000005, PreviewRoute::kStream},
      {0x24000006, PreviewRoute::kStream}, {0x04000007, PreviewRoute::kStop},   {0x08000008, PreviewRoute::kStop},
      {0x18000009, PreviewRoute::kStop},   {0xFFFFFFFF, PreviewRoute::kStop},
  };
  for (const auto& c : cases) EXPECT_EQ(PreviewRouteOf(c.id), c.route) << std::hex << c.id;
}
