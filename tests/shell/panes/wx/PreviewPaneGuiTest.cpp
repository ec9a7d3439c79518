// The "Preview" pane under Xvfb: a controller source's tile and a camera on
// loopback presented through OpenGL, the title in the AUI caption, hiding and
// showing the pane, closing it while it plays, and what it says before a
// camera's first picture and when a camera cannot be played.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CPreviewWnd.h"
#include "ControllerSession.h"
#include "RtspClipServer.h"
#include "SimCameras.h"
#include "SimVideo.h"
#include "VideoClips.h"
#include "WxTestSupport.h"

using namespace vela::test;
using vela_test::kMosaicColours;
using vela_test::PumpUntil;

namespace {

// Used both as the key of the simulator's preview and as the argument of PreviewInput(), which
// must name the same input.
constexpr int kVgaInput = 1;  // "VGA 1" of the simulated tree

// Puts the pane into a real frame managed by wxAuiManager, so the tests judge what reaches the X
// screen and not only the pane's state.
class PreviewPaneGui : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    // The clip is a mosaic of 4 by 4 tiles, each 480 x 270, with colours 0 to 15 counted row by
    // row. The colour at a point therefore tells which part of the picture is shown there.
    fullHd = vela_test::SharedMosaicClip(VELA_TEST_CLIP_DIR, 1920, 1080, 4);
    ASSERT_FALSE(fullHd.empty());
    // Loads the inputs and their names, from which the pane takes its title.
    TheCardManager().ReloadVideoTree();
    frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(30, 30), wxSize(900, 600));
    manager.SetManagedWindow(frame);
    pane = new CPreviewWnd(frame);
    manager.AddPane(pane, wxAuiPaneInfo().Name("preview").Caption(pane->GetLabel()).CenterPane().CaptionVisible());
    manager.Update();
    frame->Show();
    // The window appears only while events are handled. OpenGL needs a shown window, so the
    // renderer is asked after this.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    ASSERT_TRUE(pane->IsRendererReady()) << "Mesa's OpenGL under Xvfb";
  }
  void TearDown() override {
    // GoogleTest calls TearDown() even when SetUp() stopped early, in which case there may be no
    // frame yet.
    if (frame != nullptr) {
      // The manager has hooked itself into the frame's event handling and must let go before the
      // frame is destroyed.
      manager.UnInit();
      frame->Destroy();
      // Destroy() on a frame only schedules its deletion. The condition is never met, so events
      // run for the full 50 ms and the windows go before the model is taken down.
      PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    ModelOnController::TearDown();
  }

  // Waits until the pane has presented a frame satisfying `done`, with the X
  // server's picture of the pane at that moment.
  bool WaitForPicture(const std::function<bool(const wxImage&)>& done, wxImage& picture) {
    return PumpUntil(
        [&] {
          // While the canvas is hidden the screen shows the pane's own drawing, which must not be
          // taken for a presented frame.
          if (!pane->Presenter().Canvas()->IsShown()) return false;
          picture = vela_test::GrabScreen(pane->GetScreenRect());
          return done(picture);
        },
        std::chrono::seconds(20));
  }

  static bool Shows(const wxImage& picture, wxPoint at, vela_test::MosaicColour colour) {
    // The comparison takes its bytes in the order blue, green, red, alpha; the grabbed picture is
    // read as opaque.
    const std::uint8_t bgra[4] = {picture.GetBlue(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetRed(at.x, at.y),
                                  255};
    return vela_test::LooksLike(bgra, colour);
  }

  // A camera named "Door" at `url`, as the controller lists it.
  int AddCamera(const std::string& url) {
    const int camera = 0x1C000042;
    // Replaces the whole camera list, so "Door" is the only camera the controller reports.
    sim.WithState([&](SimState& state) {
      Json::Value record(Json::objectValue);
      for (const char* member : {"TransferMode", "Width", "Height", "AuxWidth", "AuxHeight", "AuthMode"})
        record[member] = 0;
      for (const char* member : {"AuxUrl", "AuthName", "AuthPwd"}) record[member] = "";
      record["Group"] = kDefaultCameraGroup;
      record["Name"] = "Door";
      record["Id"] = camera;
      record["Url"] = url;
      state.Part<SimCameras>().cameras = {record};
      return 0;
    });
    // Must follow the change of state, because the pane looks the camera up in the model and not
    // in the controller.
    TheIpCamManager().LoadAll();
    return camera;
  }

  // White pixels of the pane's own drawing: its words.
  int WhitePixels() {
    // Means words only while the canvas is hidden, since bright parts of a presented picture would
    // be counted as well.
    const wxImage shown = vela_test::GrabScreen(pane->GetScreenRect());
    int white = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
      for (int x = 0; x < shown.GetWidth(); ++x) {
        if (shown.GetRed(x, y) > 200 && shown.GetGreen(x, y) > 200 && shown.GetBlue(x, y) > 200) ++white;
      }
    }
    return white;
  }

  std::string fullHd;
  wxFrame* frame = nullptr;
  wxAuiManager manager;
  CPreviewWnd* pane = nullptr;
};

TEST_F(PreviewPaneGui, AControllerSourcesTileFillsThePaneOnBlack) {
  EXPECT_EQ(manager.GetPane(pane).caption, "Preview");
  sim.WithState([&](SimState& state) {
    // The tile number counts from one, so 6 is the tile with colour index 5.
    state.Part<SimVideo>().previews[kVgaInput] = {"file://" + fullHd, 6};
    return 0;
  });
  pane->PreviewInput(kVgaInput);
  EXPECT_EQ(pane->GetLabel(), "VGA 1");
  EXPECT_EQ(manager.GetPane(pane).caption, "VGA 1");
  const wxSize size = pane->GetClientSize();
  // The 480 x 270 tile fitted to the pane: full width, black above and below when the pane is taller.
  const FrameRect fit = FitRect({0, 0, size.x, size.y}, 480, 270);
  wxImage picture;
  // Waiting on the centre is enough, because the two corners checked next belong to the same
  // frame. They are probed a few pixels inside, away from the scaled edge.
  ASSERT_TRUE(WaitForPicture(
      [&](const wxImage& shown) { return Shows(shown, wxPoint(size.x / 2, size.y / 2), kMosaicColours[5]); }, picture));
  picture.SaveFile(VELA_TEST_BINARY_DIR "/preview-pane-tile5.png", wxBITMAP_TYPE_PNG);
  EXPECT_TRUE(Shows(picture, wxPoint(fit.left + 4, fit.top + 4), kMosaicColours[5]));
  EXPECT_TRUE(Shows(picture, wxPoint(fit.right - 5, fit.bottom - 5), kMosaicColours[5]));
  // Picks a point in whichever border exists. In a pane of 800 x 600 the picture is 800 x 450 with
  // its top at 75, so the probe lies at height 37; in a wide pane it lies to the left of the
  // picture.
  const wxPoint margin = fit.top > 0 ? wxPoint(size.x / 2, fit.top / 2) : wxPoint(fit.left / 2, size.y / 2);
  EXPECT_EQ(
      picture.GetRed(margin.x, margin.y) + picture.GetGreen(margin.x, margin.y) + picture.GetBlue(margin.x, margin.y),
      0)
      << "black beside the picture";

  // Stopped, the presenter goes and the pane's own black shows.
  pane->Stop();
  EXPECT_TRUE(PumpUntil([&] { return !pane->Presenter().Canvas()->IsShown(); }));
}

TEST_F(PreviewPaneGui, ACameraStopsWhileThePaneIsHiddenAndPlaysWhenShown) {
  vela_test::RtspClipServer server;
  ASSERT_TRUE(server.Start(fullHd));
  const int camera = AddCamera(server.Url());
  pane->PreviewStream(camera);
  EXPECT_EQ(manager.GetPane(pane).caption, "Door");
  wxImage picture;
  const wxSize size = pane->GetClientSize();
  const FrameRect fit = FitRect({0, 0, size.x, size.y}, 1920, 1080);
  // A camera is shown whole, so the first tile's colour is at the top left and the last tile's at
  // the bottom right.
  ASSERT_TRUE(WaitForPicture(
      [&](const wxImage& shown) { return Shows(shown, wxPoint(fit.left + 3, fit.top + 3), kMosaicColours[0]); },
      picture));
  // With the caption, as the operator sees the pane.
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/preview-pane-camera.png");
  EXPECT_TRUE(Shows(picture, wxPoint(fit.right - 4, fit.bottom - 4), kMosaicColours[15]));

  manager.GetPane(pane).Hide();
  // Hiding or showing through the pane's record takes effect only with this call.
  manager.Update();
  ASSERT_FALSE(pane->IsShown());
  // Taken once the pane is hidden, so frames decoded up to then do not count against it.
  const int decoded = pane->Core().Player().DecodedFrames();
  // Lets events run for 600 ms, enough for a player that was still going to decode further frames.
  PumpUntil([] { return false; }, std::chrono::milliseconds(600));
  EXPECT_EQ(pane->Core().Player().DecodedFrames(), decoded) << "a hidden pane plays no camera";

  manager.GetPane(pane).Show();
  manager.Update();
  EXPECT_TRUE(PumpUntil([&] { return pane->Core().Player().DecodedFrames() > decoded; }, std::chrono::seconds(20)));
}

// A port of 127.0.0.1 that the system chose: listening (a camera that takes
// the connection and says nothing) or not (nothing there, refused).
class LoopbackCameraPort {
 public:
  // The address is left with port 0, which makes the system choose a free one; getsockname() then
  // reads back which. If any step fails the URL stays empty, and the tests check for that. Bound
  // without listening, the port stays taken by this socket, so no other program can answer there
  // and a connection is refused.
  explicit LoopbackCameraPort(bool listening) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        (!listening || ::listen(socket_, 4) == 0) &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      url_ = "rtsp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/camera";
    }
  }
  ~LoopbackCameraPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  // A copy would close the same descriptor a second time.
  LoopbackCameraPort(const LoopbackCameraPort&) = delete;
  LoopbackCameraPort& operator=(const LoopbackCameraPort&) = delete;
  const std::string& Url() const { return url_; }

 private:
  int socket_;
  std::string url_;
};

TEST_F(PreviewPaneGui, UntilItsFirstPictureACameraSaysItConnects) {
  const LoopbackCameraPort silent(true);
  ASSERT_FALSE(silent.Url().empty());
  pane->PreviewStream(AddCamera(silent.Url()));
  // True right after the call, before any event has been handled.
  ASSERT_TRUE(pane->Core().Connecting());
  // The words where the picture will be.
  EXPECT_TRUE(PumpUntil([&] { return WhitePixels() > 50; }));
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/preview-pane-connecting.png");
  EXPECT_FALSE(pane->Presenter().Canvas()->IsShown());
  // The camera never answers, so the attempt is ended by hand, and the state has to change without
  // waiting for events.
  pane->ReleasePlayer();
  EXPECT_FALSE(pane->Core().Connecting());
}

TEST_F(PreviewPaneGui, ACameraThatCannotBePlayedSaysWhyInThePaneAndTheErrorTab) {
  const LoopbackCameraPort refusing(false);
  ASSERT_FALSE(refusing.Url().empty());
  pane->PreviewStream(AddCamera(refusing.Url()));
  ASSERT_TRUE(PumpUntil([&] { return pane->Core().Failed(); }, std::chrono::seconds(60)));
  const std::wstring said = L"The preview could not be played: Door: Connection refused";
  ASSERT_TRUE(PumpUntil([&] {
    for (const MainFrameNotice& notice : shell.notices) {
      const auto* line = std::get_if<std::wstring>(&notice.payload);
      // Only the end of the line is compared, which leaves room for whatever is put in front of
      // the message.
      if (notice.code == MFN_LOG_ERROR && line != nullptr && line->ends_with(said)) return true;
    }
    return false;
  })) << "a line for the Error tab";
  EXPECT_FALSE(pane->Core().Connecting());
  EXPECT_TRUE(PumpUntil([&] { return WhitePixels() > 50; }));
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/preview-pane-refused.png");
}

TEST_F(PreviewPaneGui, ClosingThePaneWhilePlayingStopsThePlayerFirst) {
  sim.WithState([&](SimState& state) {
    state.Part<SimVideo>().previews[kVgaInput] = {"file://" + fullHd, 0};
    return 0;
  });
  pane->PreviewInput(kVgaInput);
  // Makes sure that the pane closes in the middle of playing, with decoded frames still waiting to
  // be presented.
  ASSERT_TRUE(PumpUntil([&] { return pane->Core().Player().QueuedFrames() > 1; }, std::chrono::seconds(20)));
  // The manager has to forget the pane first, otherwise it would keep a pointer to a deleted
  // window.
  manager.DetachPane(pane);
  pane->Destroy();
  pane = nullptr;
  // Gives events still under way for the closed pane the chance to run. There is nothing left to
  // compare: the test passes if this and the teardown get through without a crash.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

}  // namespace
