// The OpenGL presenter on Mesa under Xvfb, read back with glReadPixels (and
// from the X server where the screen matters): exact
// pixels at 1:1 in every quarter turn, the aspect fit, the one texture kept
// while the larger frame side stays, nothing of an earlier frame at the edges,
// opaque pictures whatever their alpha, and input handed on to the owner.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <array>
#include <cstdint>
#include <vector>

#include "GLFramePresenter.h"
#include "WxTestSupport.h"

namespace {

using Bgra = std::array<std::uint8_t, 4>;

// The fixture puts a real window on the display, creates the presenter inside its panel, and each
// test pushes small generated frames through it and compares what comes back with colours worked
// out by hand. Most go through Draw, which presents a frame and lets events run, then through
// ReadBack or PixelAt; a few also look at the screen itself, because a correct picture in OpenGL
// need not be the one on display. Pixels are B, G, R, A bytes throughout, with opaque alpha
// expected on reading. The texture counters are meaningful because every test starts with a new
// presenter.
std::vector<std::uint8_t> SolidFrame(int width, int height, Bgra colour) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < frame.size(); i += 4) std::copy(colour.begin(), colour.end(), frame.begin() + i);
  return frame;
}

class PresenterTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here leaves SetUp at once and the test body does not run, but
  // TearDown still does, so it has to cope with a half-built fixture. The frame is on screen
  // before Create, so the canvas gets a parent that already has its native window. The wait at the
  // end has a condition that never holds: it simply handles events for 100 ms.
  void SetUp() override {
    if (!GLFramePresenter::DisplayHasGlx()) GTEST_SKIP() << "the display has no GLX";
    frame = new wxFrame(nullptr, wxID_ANY, "presenter", wxPoint(20, 20), wxDefaultSize);
    owner = new wxPanel(frame);
    owner->SetBackgroundColour(*wxBLUE);
    frame->SetClientSize(1100, 600);
    frame->Show();
    vela_test::PumpUntil([&] { return frame->IsShownOnScreen(); });
    ASSERT_TRUE(presenter.Create(owner, 1280, 720));
    presenter.UpdateWindowSize(1100, 600);
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }
  // The presenter lets go first, while the owner panel it was created in still exists. The frame
  // is null when SetUp skipped. Destroy only schedules a top-level window for deletion, and
  // handling events afterwards lets that happen before the next test opens its own.
  void TearDown() override {
    presenter.Release();
    if (frame != nullptr) frame->Destroy();
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  }

  // The presented picture as OpenGL draws it, B, G, R, A rows from the top.
  std::vector<Bgra> ReadBack(const FrameRect& rect) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(presenter.ReadBack(rect, bytes));
    std::vector<Bgra> pixels(static_cast<std::size_t>(rect.Width()) * rect.Height());
    // The result has the size of the rectangle even if the read failed or came back short; pixels
    // without bytes stay all zero. Their alpha of 0 differs from every expected colour, so a
    // failed read cannot pass for black.
    for (std::size_t i = 0; i < pixels.size() && i * 4 < bytes.size(); ++i) {
      std::copy_n(bytes.begin() + i * 4, 4, pixels[i].begin());
    }
    return pixels;
  }
  Bgra PixelAt(int x, int y) { return ReadBack({x, y, x + 1, y + 1})[0]; }

  bool Draw(const std::vector<std::uint8_t>& bits, int width, int height, FrameRect target, int rotation, bool fit) {
    // The result is kept before events are handled, so the pause lets the window system catch up
    // without affecting what is returned.
    bool drawn = presenter.DrawFrame(bits.data(), bits.size(), width, height, target, rotation, fit);
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    return drawn;
  }

  wxFrame* frame = nullptr;
  wxPanel* owner = nullptr;
  GLFramePresenter presenter;
};

constexpr Bgra kBlack{0, 0, 0, 255};

TEST_F(PresenterTest, AFourByTwoFrameIsExactAtOneToOneInEveryQuarterTurn) {
  // Eight distinct pixels, numbered along the rows.
  std::vector<std::uint8_t> bits;
  // Blue rises from 10 to 220, green falls from 250 to 40 and red rises from 0 to 119, so no two
  // pixels match and swapped channels would show. Alpha is 0 in the frame, while the expected
  // pixels have 255.
  for (int i = 0; i < 8; ++i) {
    for (std::uint8_t byte :
         {std::uint8_t(10 + i * 30), std::uint8_t(250 - i * 30), std::uint8_t(i * 17), std::uint8_t(0)})
      bits.push_back(byte);
  }
  auto source = [&](int x, int y) {
    const std::uint8_t* p = &bits[(y * 4 + x) * 4];
    return Bgra{p[0], p[1], p[2], 255};
  };
  for (int rotation = 0; rotation < 4; ++rotation) {
    const bool turned = rotation % 2 == 1;
    const int shownWidth = turned ? 2 : 4, shownHeight = turned ? 4 : 2;
    const FrameRect target{100, 50, 100 + shownWidth, 50 + shownHeight};
    ASSERT_TRUE(Draw(bits, 4, 2, target, rotation, false));
    // One pixel more is read on each side, so a picture that is shifted or too large shows up in
    // the black border. This is why the indices below add 1 to x and y and a row is shownWidth + 2
    // long.
    const std::vector<Bgra> shown = ReadBack({99, 49, 101 + shownWidth, 51 + shownHeight});
    const int readWidth = shownWidth + 2;
    for (int y = -1; y <= shownHeight; ++y) {
      for (int x = -1; x <= shownWidth; ++x) {
        Bgra expected = kBlack;
        if (x >= 0 && y >= 0 && x < shownWidth && y < shownHeight) {
          // Where pixel (x, y) of the turned picture comes from in the 4 x 2 frame.
          const int fromX[] = {x, y, 3 - x, 3 - y};
          const int fromY[] = {y, 1 - x, 1 - y, x};
          // With rotation 1 the top left pixel (0, 0) comes from (0, 1) in the frame, which is
          // pixel 4: blue 130, green 130, red 68.
          expected = source(fromX[rotation], fromY[rotation]);
        }
        EXPECT_EQ(shown[(y + 1) * readWidth + (x + 1)], expected) << "rotation " << rotation << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PresenterTest, AspectFitCentresTheFrameOnBlack) {
  const std::vector<std::uint8_t> white = SolidFrame(1920, 1080, {255, 255, 255, 255});
  ASSERT_TRUE(Draw(white, 1920, 1080, {0, 0, 1000, 500}, 0, true));
  // FitRect puts 1920 x 1080 at (56, 0, 944, 500).
  EXPECT_EQ(PixelAt(55, 250), kBlack);
  EXPECT_EQ(PixelAt(56, 250), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(943, 499), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(944, 250), kBlack);
  // The canvas is 1100 x 600 and the target ends at 1000 x 500, so this point belongs to neither
  // the picture nor its margins.
  EXPECT_EQ(PixelAt(1050, 550), kBlack) << "the canvas outside the target is black";
}

TEST_F(PresenterTest, TheTextureIsKeptWhileTheLargerSideStays) {
  // One buffer serves all the sizes below: it holds 1920 x 1080 pixels, more than the smaller
  // frames need and exactly enough for 1080 x 1920.
  const std::vector<std::uint8_t> bits = SolidFrame(1920, 1080, {1, 2, 3, 255});
  ASSERT_TRUE(Draw(bits, 1280, 720, {0, 0, 640, 360}, 0, false));
  EXPECT_EQ(presenter.TextureSide(), 1280);
  ASSERT_TRUE(Draw(bits, 1280, 1024, {0, 0, 640, 512}, 0, false));
  EXPECT_EQ(presenter.TextureSide(), 1280);
  EXPECT_EQ(presenter.TexturesMade(), 1);
  ASSERT_TRUE(Draw(bits, 1920, 1080, {0, 0, 640, 360}, 0, false));
  EXPECT_EQ(presenter.TextureSide(), 1920);
  EXPECT_EQ(presenter.TexturesMade(), 2);
  // A turned frame has the same larger side.
  ASSERT_TRUE(Draw(bits, 1080, 1920, {0, 0, 360, 640}, 1, false));
  EXPECT_EQ(presenter.TexturesMade(), 2);
}

TEST_F(PresenterTest, NothingOfALargerEarlierFrameShowsAtTheEdges) {
  ASSERT_TRUE(Draw(SolidFrame(64, 64, {255, 255, 255, 255}), 64, 64, {0, 0, 64, 64}, 0, false));
  // Same texture side, the frame now only its top quarter, stretched far.
  const Bgra red{0, 0, 255, 255};
  for (int rotation = 0; rotation < 4; ++rotation) {
    // The 16 rows are stretched 32 times. The centre of the last target row falls at 511.5 / 32 =
    // 15.98 in the frame, where a linear filter reaching past row 15 would take nearly half its
    // colour from row 16, still white from the first frame. The turns bring that edge to each side
    // of the target.
    ASSERT_TRUE(Draw(SolidFrame(64, 16, red), 64, 16, {0, 0, 512, 512}, rotation, false));
    EXPECT_EQ(presenter.TexturesMade(), 1);
    const std::vector<Bgra> shown = ReadBack({0, 0, 512, 512});
    int notRed = 0;
    // Counting gives one failure message instead of up to 262144.
    for (const Bgra& pixel : shown) notRed += pixel != red;
    EXPECT_EQ(notRed, 0) << "rotation " << rotation;
  }
}

TEST_F(PresenterTest, FramesAreOpaqueWhateverTheirAlpha) {
  ASSERT_TRUE(Draw(SolidFrame(32, 32, {0, 200, 0, 0}), 32, 32, {0, 0, 200, 200}, 0, false));
  EXPECT_EQ(PixelAt(100, 100), (Bgra{0, 200, 0, 255}));
  // What the X server shows: the green, not the owner's blue or black.
  const wxImage screen =
      vela_test::GrabScreen(wxRect(presenter.Canvas()->ClientToScreen(wxPoint(100, 100)), wxSize(1, 1)));
  // The owner's blue and plain black both have no green, so 200 can only come from the frame.
  EXPECT_EQ(screen.GetGreen(0, 0), 200);
  EXPECT_EQ(screen.GetBlue(0, 0), 0);
}

TEST_F(PresenterTest, TheCanvasShowsOnlyWhilePresenting) {
  EXPECT_FALSE(presenter.Canvas()->IsShown());
  ASSERT_TRUE(Draw(SolidFrame(8, 8, {0, 0, 255, 255}), 8, 8, {0, 0, 80, 80}, 0, false));
  EXPECT_TRUE(presenter.Canvas()->IsShown());
  vela_test::SaveScreenshot(frame, VELA_TEST_BINARY_DIR "/presenter-red.png");
  presenter.Hide();
  EXPECT_FALSE(presenter.Canvas()->IsShown());
  // The owner's own background shows again.
  const wxImage screen = vela_test::GrabWindow(owner);
  // The point (40, 40) lay inside the red picture, so blue here means the canvas no longer covers
  // the owner.
  EXPECT_EQ(screen.GetBlue(40, 40), 255);
  EXPECT_EQ(screen.GetRed(40, 40), 0);
}

TEST_F(PresenterTest, BadArgumentsPresentNothing) {
  const std::vector<std::uint8_t> bits = SolidFrame(4, 4, {1, 2, 3, 4});
  // A 4 x 4 frame needs 64 bytes; one byte fewer is refused, so the size passed must cover the
  // whole frame.
  EXPECT_FALSE(presenter.DrawFrame(bits.data(), bits.size() - 1, 4, 4, {0, 0, 4, 4}, 0, false));
  EXPECT_FALSE(presenter.DrawFrame(nullptr, 64, 4, 4, {0, 0, 4, 4}, 0, false));
  EXPECT_FALSE(presenter.DrawFrame(bits.data(), bits.size(), 0, 4, {0, 0, 4, 4}, 0, false));
  // A turn outside 0-3 is none.
  ASSERT_TRUE(Draw(SolidFrame(4, 2, {9, 9, 9, 255}), 4, 2, {0, 0, 4, 2}, 7, false));
  EXPECT_EQ(PixelAt(3, 1), (Bgra{9, 9, 9, 255}));
}

TEST_F(PresenterTest, MouseAndKeysOverTheCanvasReachTheOwner) {
  // The picture fills the owner's whole client area, so the pointer lands on the canvas and the
  // handlers bound to the owner run only if the event is handed on.
  ASSERT_TRUE(Draw(SolidFrame(8, 8, {0, 0, 255, 255}), 8, 8, {0, 0, 1100, 600}, 0, false));
  wxPoint pressedAt(-1, -1);
  int keys = 0;
  owner->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) { pressedAt = event.GetPosition(); });
  owner->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
    // Key-down events carry the upper-case code of a letter, whatever the shift state, so typing q
    // arrives as Q.
    if (event.GetKeyCode() == 'Q') ++keys;
  });
  wxUIActionSimulator input;
  input.MouseMove(owner->ClientToScreen(wxPoint(300, 200)));
  vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  input.MouseDown();
  input.MouseUp();
  EXPECT_TRUE(vela_test::PumpUntil([&] { return pressedAt != wxPoint(-1, -1); }));
  EXPECT_EQ(pressedAt, wxPoint(300, 200)) << "in the owner's coordinates";
  // Typed keys go to the window with the focus; giving it to the canvas makes the key take the
  // same way round as the mouse press.
  presenter.Canvas()->SetFocus();
  input.Char('q');
  EXPECT_TRUE(vela_test::PumpUntil([&] { return keys > 0; }));
}

}  // namespace
