// The drawing views and the main view on the screen against the simulated
// controller: what they show at the zooms 0.2 and 1.0, read back from the X
// server, the live wall picture under the drawing (and the drawing kept when
// it cannot play), where the main view puts its drawing views, and Ctrl with
// the wheel.
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "GlobalHelpers.h"
#include "RasterImage.h"
#include "RtspClipServer.h"
#include "VideoClips.h"
#include "WallOnScreen.h"
#include "platform/TextCodec.h"

using namespace wall_test;

namespace {

std::string ScreenshotPath(const std::string& name) { return std::string(VELA_TEST_BINARY_DIR) + "/" + name + ".png"; }

bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 0) {
  return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
         std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
         std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

bool IsBlack(const wxImage& image, int x, int y) { return Near(image, x, y, *wxBLACK); }
bool IsWhite(const wxImage& image, int x, int y) { return Near(image, x, y, *wxWHITE); }

// Pixels in a rectangle of the picture whose red, green and blue all lie between `low` and `high`.
int PixelsIn(const wxImage& image, const wxRect& area, int low, int high) {
  auto within = [&](int value) { return value >= low && value <= high; };
  int count = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      count += within(image.GetRed(x, y)) && within(image.GetGreen(x, y)) && within(image.GetBlue(x, y)) ? 1 : 0;
    }
  }
  return count;
}

// Light pixels: white lines and texts, their anti-aliased edges included.
int LightIn(const wxImage& image, const wxRect& area) { return PixelsIn(image, area, 160, 255); }
// Dark pixels: black text or its outline.
int DarkIn(const wxImage& image, const wxRect& area) { return PixelsIn(image, area, 0, 60); }

const wxColour kOrange(255, 133, 21);
const wxColour kPictureColour(30, 60, 200);

// A background picture of one display, as the background set would leave it.
void WriteCellPicture(int display, const wxColour& colour) {
  CRasterImage picture(kCellW, kCellH, 24);
  for (long y = 0; y < kCellH; ++y) {
    for (long x = 0; x < kCellW; ++x) picture.SetPixelColor(x, y, {colour.Blue(), colour.Green(), colour.Red(), 0});
  }
  ASSERT_TRUE(picture.Save(BackgroundPicturePath(0, display).c_str(), 2));
}

class WallPicture : public WallOnScreen {
 protected:
  void SetUp() override {}

  wxImage GrabView(CHDrawView* drawing) {
    drawing->Refresh();
    drawing->Update();
    return vela_test::GrabWindow(drawing);
  }

  // The live wall picture of the screen group: the clip of `server`, played
  // from the group's IP encoder. False when it does not play.
  bool PlayLivePicture(vela_test::RtspClipServer& server) {
    const std::string clip = vela_test::SharedMosaicClip(VELA_TEST_CLIP_DIR, 640, 360, 4);
    if (clip.empty() || !server.Start(clip, "wall")) return false;
    // The wall's IP encoder: its picture is the screen group's (group 0 is source group 1).
    IP_ENC_PARA encoder{};
    encoder.Type = 1;
    encoder.SrcGroup = 1;
    std::strcpy(encoder.IpAddr, "127.0.0.1");
    encoder.Port = server.Port();
    std::strcpy(encoder.SessionID, "wall");
    TheCardManager().IpEncoders().push_back(encoder);
    main()->TogglePreview();
    return main()->IsPlaying();
  }
};

// How many places along the outline of `r` (client pixels of the view) show
// the band, while `before` showed something else there: a light or a dark
// pixel of the band (its line is allowed a pixel's play either way).
int BandPixelsAlong(const wxImage& held, const wxImage& before, const ShapeRect& r) {
  auto band = [&](int x, int y) {
    for (int d = -1; d <= 1; ++d) {
      for (const wxPoint p : {wxPoint(x + d, y), wxPoint(x, y + d)}) {
        if (p.x < 0 || p.y < 0 || p.x >= held.GetWidth() || p.y >= held.GetHeight()) continue;
        const int red = held.GetRed(p.x, p.y), green = held.GetGreen(p.x, p.y), blue = held.GetBlue(p.x, p.y);
        const bool light = red >= 200 && green >= 200 && blue >= 200;
        const bool dark = red <= 60 && green <= 60 && blue <= 60;
        const int change = std::abs(red - before.GetRed(p.x, p.y)) + std::abs(green - before.GetGreen(p.x, p.y)) +
                           std::abs(blue - before.GetBlue(p.x, p.y));
        if ((light || dark) && change >= 48) return true;
      }
    }
    return false;
  };
  int count = 0;
  for (int x = r.left; x < r.right; ++x) count += band(x, r.top) + band(x, r.bottom - 1);
  for (int y = r.top; y < r.bottom; ++y) count += band(r.left, y) + band(r.right - 1, y);
  return count;
}

TEST_F(WallPicture, AtOneFifth) {
  // Window 1 inside the first display, window 2 across the border of the top two.
  SetUpWall({{0, 1, {100, 100, 1500, 900}}, {0, 2, {1800, 200, 2300, 800}}});
  ASSERT_FALSE(HasFatalFailure());
  WriteCellPicture(3, kPictureColour);
  TheWindowManager().LoadBackgroundPictures(0);
  for (auto& shape : *TheWindowManager().GetScreenWindowShapes(0, 0)) shape->m_bSelected = 0;
  const wxImage wall = GrabView(main());
  ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-at-0.2")));
  // 2 x 2 displays of 392 x 220 pixels; borders of 4 and 2.
  ASSERT_EQ(wall.GetWidth(), 784);
  ASSERT_EQ(wall.GetHeight(), 440);

  // The white outline of the wall.
  EXPECT_TRUE(IsWhite(wall, 0, 300) && IsWhite(wall, 783, 300) && IsWhite(wall, 500, 0) && IsWhite(wall, 500, 439));
  // The bezel band painted black over window 2 where it crosses from one display to the next:
  // the pictures end 4 pixels before the border line at 392 and start 4 after it.
  for (int x = 389; x <= 395; ++x) EXPECT_TRUE(IsBlack(wall, x, 130) || IsWhite(wall, x, 130)) << x;
  EXPECT_FALSE(IsBlack(wall, 386, 130)) << PixelText(wall, {386, 130});
  EXPECT_FALSE(IsBlack(wall, 398, 130)) << PixelText(wall, {398, 130});
  // The line between the displays, white where no window lies over it.
  EXPECT_TRUE(IsWhite(wall, 392, 300) && IsWhite(wall, 600, 220));
  // Sub-cell lines, dotted, through the middle of each display.
  const int dots = LightIn(wall, wxRect(196, 240, 1, 180));
  EXPECT_GT(dots, 30);
  EXPECT_LT(dots, 170);
  // The port label of the third display along its bottom, inside the bezel;
  // the fourth has no port, only its sub-cell line crosses the same place.
  EXPECT_GT(LightIn(wall, wxRect(150, 422, 92, 16)), LightIn(wall, wxRect(542, 422, 92, 16)) + 10);
  // The fourth display's background picture.
  EXPECT_TRUE(Near(wall, 450, 260, kPictureColour, 10)) << PixelText(wall, {450, 260});
  // The selected sub-cell (the first) framed in orange, drawn over the windows.
  bool orange = false;
  for (int x = 3; x <= 7; ++x) orange = orange || Near(wall, x, 60, kOrange, 2);
  EXPECT_TRUE(orange) << PixelText(wall, {5, 60});

  // The clock along the bottom, on the left.
  const int before = LightIn(wall, wxRect(1, 420, 200, 18));
  TheWindowManager().SetShowDate(0, true, 1);
  const wxImage dated = GrabView(main());
  EXPECT_GT(LightIn(dated, wxRect(1, 420, 200, 18)), before + 20);
  ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-at-0.2-clock")));
}

TEST_F(WallPicture, AtOne) {
  // A window down to the bottom of the third display.
  SetUpWall({{0, 1, {100, 1500, 1500, 2200}}}, 100);
  ASSERT_FALSE(HasFatalFailure());
  for (auto& shape : *TheWindowManager().GetScreenWindowShapes(0, 0)) shape->m_bSelected = 0;
  EXPECT_EQ(view->GetZoom(), 1.0f);
  // Larger than the client area: shown from the top left, 30 pixels of margin.
  EXPECT_EQ(Placed(main()).GetPosition(), wxPoint(30, 30));
  // The bottom of the wall, as the operator scrolls down to it.
  view->Scroll(0, view->GetVirtualSize().y);
  RealPointer::Settle();
  const wxPoint at = Placed(main()).GetPosition();
  EXPECT_EQ(at.x, 30);
  EXPECT_LE(Placed(main()).GetBottom() + 1, view->GetClientSize().y - 30) << "its bottom in view";
  GrabView(main());
  ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-at-1.0")));
  const wxImage shown = vela_test::GrabWindow(view);
  // View pixel (x, y) of the drawing is at `at` + (x, y) of the main view.
  auto px = [&](int x, int y) { return wxPoint(at.x + x, at.y + y); };
  const int bottom = 2 * kCellH;
  // Outline at the left and bottom.
  EXPECT_TRUE(IsWhite(shown, px(0, bottom - 300).x, px(0, bottom - 300).y));
  EXPECT_TRUE(IsWhite(shown, px(1000, bottom - 1).x, px(1000, bottom - 1).y));
  // The bottom bezel band, 10 pixels, black over the window; the window above it.
  EXPECT_TRUE(IsBlack(shown, px(800, bottom - 5).x, px(800, bottom - 5).y));
  EXPECT_FALSE(IsBlack(shown, px(800, bottom - 60).x, px(800, bottom - 60).y));
  // The label of the third display and its dotted middle line.
  EXPECT_GT(LightIn(shown, wxRect(px(900, 1650).x, px(900, 1650).y, 160, 25)), 10);
  const int dots = LightIn(shown, wxRect(px(980, 1400).x, px(980, 1400).y, 1, 90));
  EXPECT_GT(dots, 20);
  EXPECT_LT(dots, 90);
}

TEST_F(WallPicture, LivePictureShowsThroughTheDrawingsBlack) {
  // The window stays selected: over the video a window shows its title alone.
  SetUpWall({{0, 1, {100, 100, 1500, 900}}});
  ASSERT_FALSE(HasFatalFailure());
  vela_test::RtspClipServer server;
  ASSERT_TRUE(PlayLivePicture(server));
  if (!main()->Presenter().IsReady()) GTEST_SKIP() << "no OpenGL on this display";
  // The mosaic's 4 x 4 tiles stretched over the 784 x 440 view: (600, 300) lies in tile 11.
  auto shows = [](const wxImage& picture, wxPoint at, vela_test::MosaicColour colour) {
    const std::uint8_t bgra[4] = {picture.GetBlue(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetRed(at.x, at.y),
                                  255};
    return vela_test::LooksLike(bgra, colour);
  };
  wxImage live;
  ASSERT_TRUE(vela_test::PumpUntil(
      [&] {
        live = vela_test::GrabScreen(main()->GetScreenRect());
        return shows(live, {600, 300}, vela_test::kMosaicColours[11]);
      },
      std::chrono::seconds(20)))
      << PixelText(live, {600, 300});
  ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-live")));
  // Video in the black of the other displays too; the wall's white outline over it.
  EXPECT_TRUE(shows(live, {100, 380}, vela_test::kMosaicColours[12])) << PixelText(live, {100, 380});
  EXPECT_TRUE(IsWhite(live, 0, 300) && IsWhite(live, 783, 300));
  // No white line between the displays and no port label while it plays.
  EXPECT_FALSE(IsWhite(live, 392, 300)) << PixelText(live, {392, 300});
  EXPECT_EQ(LightIn(live, wxRect(150, 333, 40, 15)), 0);
  // The window's white title over the video's red.
  EXPECT_GT(LightIn(live, wxRect(22, 22, 200, 16)), 10);

  main()->TogglePreview();
  EXPECT_FALSE(main()->IsPlaying());
  const wxImage drawn = GrabView(main());
  EXPECT_TRUE(IsBlack(drawn, 600, 300)) << PixelText(drawn, {600, 300});
  EXPECT_TRUE(IsWhite(drawn, 392, 300));
}

// A live picture that cannot be played (nothing streams where the encoder
// says) leaves the drawing as it was, goes off again, and the Error tab is
// told why; while it connects the drawing stays as well.
TEST_F(WallPicture, LivePictureThatCannotPlayLeavesTheDrawingAndSaysWhy) {
  SetUpWall({{0, 1, {100, 100, 1500, 900}}});
  ASSERT_FALSE(HasFatalFailure());
  const wxImage before = GrabView(main());
  auto asBefore = [&](const wxImage& now) {
    return now.GetSize() == before.GetSize() &&
           std::memcmp(now.GetData(), before.GetData(),
                       static_cast<std::size_t>(now.GetWidth()) * now.GetHeight() * 3) == 0;
  };
  IP_ENC_PARA encoder{};
  encoder.Type = 1;
  encoder.SrcGroup = 1;
  std::strcpy(encoder.IpAddr, "127.0.0.1");
  encoder.Port = 9;  // discard: nothing answers RTSP there
  std::strcpy(encoder.SessionID, "wall");
  TheCardManager().IpEncoders() = {encoder};
  shell.notices.clear();
  main()->TogglePreview();
  EXPECT_TRUE(asBefore(GrabView(main()))) << "the drawing while the picture connects";
  ASSERT_TRUE(vela_test::PumpUntil([&] { return !main()->IsVideoOn(); }, std::chrono::seconds(20)))
      << "the picture goes off again";
  EXPECT_FALSE(main()->IsPlaying());
  EXPECT_TRUE(asBefore(GrabView(main()))) << "the drawing as it was";
  ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("wall-live-failed")));
  ASSERT_EQ(shell.notices.size(), 1u);
  EXPECT_EQ(shell.notices[0].code, MFN_LOG_ERROR);
  const auto* line = std::get_if<std::wstring>(&shell.notices[0].payload);
  ASSERT_NE(line, nullptr);
  const std::wstring said = L"The back picture could not be played: rtsp://127.0.0.1:9/wall: Connection refused";
  EXPECT_TRUE(line->size() > said.size() && line->compare(line->size() - said.size(), said.size(), said) == 0)
      << platform::WideToUtf8(*line);
}

// After a back picture that failed, the one that plays has the windows'
// titles over its first frame, as the first back picture has: they were
// missing until the pointer moved over the wall.
TEST_F(WallPicture, AfterAFailedBackPictureTheNextHasTheTitlesOverItsFirstFrame) {
  SetUpWall({{0, 1, {100, 100, 1500, 900}}});
  ASSERT_FALSE(HasFatalFailure());
  IP_ENC_PARA refused{};
  refused.Type = 1;
  refused.SrcGroup = 1;
  std::strcpy(refused.IpAddr, "127.0.0.1");
  refused.Port = 9;
  std::strcpy(refused.SessionID, "wall");
  TheCardManager().IpEncoders() = {refused};
  main()->TogglePreview();
  ASSERT_TRUE(vela_test::PumpUntil([&] { return !main()->IsVideoOn(); }, std::chrono::seconds(60)));

  TheCardManager().IpEncoders().clear();
  vela_test::RtspClipServer server;
  ASSERT_TRUE(PlayLivePicture(server));
  if (!main()->Presenter().IsReady()) GTEST_SKIP() << "no OpenGL on this display";
  auto shows = [](const wxImage& picture, wxPoint at, vela_test::MosaicColour colour) {
    const std::uint8_t bgra[4] = {picture.GetBlue(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetRed(at.x, at.y),
                                  255};
    return vela_test::LooksLike(bgra, colour);
  };
  // The first picture the X server shows with video in it.
  wxImage live;
  ASSERT_TRUE(vela_test::PumpUntil(
      [&] {
        live = vela_test::GrabScreen(main()->GetScreenRect());
        return shows(live, {600, 300}, vela_test::kMosaicColours[11]);
      },
      std::chrono::seconds(60)));
  live.SaveFile(ScreenshotPath("wall-live-after-failure"), wxBITMAP_TYPE_PNG);
  EXPECT_GT(LightIn(live, wxRect(22, 22, 200, 16)), 10) << "the window's title over the video";
  EXPECT_TRUE(IsWhite(live, 0, 300) && IsWhite(live, 783, 300)) << "the wall's outline over the video";
  main()->TogglePreview();
}

// The texts of the wall read at both zooms the operator works at: a title
// over a display's bezel, no second larger copy of a title under its bar, a
// port label along the bottom of its display (not over a title in the
// display's middle) and readable on a pale window, and a window too small
// for its buttons keeping none outside its frame. The whole drawing is
// rendered as the view paints it, parts the screen cannot show included.
TEST_F(WallPicture, TextsOnTheWallAtOneFifthAndAtOne) {
  for (const int ratio : {20, 100}) {
    SCOPED_TRACE(ratio);
    if (frame) TearDown();
    frame = nullptr;
    // 1: pale, filling the bottom left display (port 2); 3: from the top left
    // corner, over the bezels; 4: its top at the first display's middle,
    // where a label was once drawn; 2: tiny, in the top right display.
    SetUpWall({{0, 1, {kBorderH, kCellH + kBorderV, kCellW - kBorderH, 2 * kCellH - kBorderV}},
               {0, 2, {kCellW + 400, 300, kCellW + 470, 318}},
               {0, 3, {0, 0, kCellW / 2, kCellH / 2}},
               {0, 4, {500, 560, 1750, 1000}}},
              ratio);
    ASSERT_FALSE(HasFatalFailure());
    const float zoom = ratio / 100.0f;
    auto px = [&](int units) { return static_cast<int>(std::lround(units * zoom)); };
    auto shape = [&](int id) { return Window(0, id); };
    shape(1)->m_crPenColor = 0xF0F0F0;
    shape(3)->m_crPenColor = 0xC08080;
    shape(4)->m_strName.clear();
    for (auto& window : *TheWindowManager().GetScreenWindowShapes(0, 0)) window->m_bSelected = 0;
    shape(3)->SetHot(true);
    shape(4)->m_bSelected = 1;
    shape(2)->m_bSelected = 1;

    wxBitmap bitmap(main()->GetClientSize(), 24);
    {
      wxMemoryDC dc(bitmap);
      main()->RenderTo(dc, DrawViewPaintFlags{});
    }
    const wxImage wall = bitmap.ConvertToImage();
    wall.SaveFile(ScreenshotPath("wall-texts-" + std::to_string(ratio)), wxBITMAP_TYPE_PNG);

    // 3's white title starts two pixels into the window, over the bezel of 20 units.
    EXPECT_GT(PixelsIn(wall, wxRect(2, 4, std::max(px(kBorderH), 6), 12), 230, 255), 3) << "the title's first letter";
    // Under 3's title bar its body, no text: the bar holds the name.
    EXPECT_EQ(DarkIn(wall, wxRect(px(kBorderH) + 2, 22, px(300), px(200))), 0) << "a second title";
    // 4's title bar, nameless, holds no label.
    EXPECT_EQ(LightIn(wall, wxRect(px(500) + 2, px(560) + 2, px(1250) - 90, 15)), 0) << "a label over a title";
    // Port 2's label along the bottom of its display, outlined on pale 1.
    const int labelBottom = px(2 * kCellH) - px(kBorderV);
    EXPECT_GT(DarkIn(wall, wxRect(px(kCellW / 2) - 40, labelBottom - 16, 80, 16)), 5) << "the label on a pale window";
    // Tiny 2 has no button strip left of it, nor buttons to hit.
    EXPECT_EQ(LightIn(wall, wxRect(px(kCellW + 400) - 70, px(300) + 1, 68, 16)), 0) << "buttons outside the window";
    for (const ShapeRect& button : shape(2)->m_rcButtons) EXPECT_LE(button.Width(), 0);
  }
}

// While the button is held, the drawing shows the band of a new window and
// the rectangle a dragged window would take, on every background the wall
// can have: its black, a display's background picture, the live picture.
TEST_F(WallPicture, BandAndTrackedRectangleShowWhileTheButtonIsHeld) {
  enum class Background { kBlack, kPicture, kLive };
  const std::pair<Background, const char*> backgrounds[] = {
      {Background::kBlack, "black"}, {Background::kPicture, "picture"}, {Background::kLive, "live"}};
  for (const auto& [background, name] : backgrounds) {
    SCOPED_TRACE(name);
    if (frame) TearDown();
    frame = nullptr;
    // At 0.2 the window is (60, 60)-(220, 160) pixels in the first display.
    SetUpWall({{0, 1, {300, 300, 1100, 800}}});
    ASSERT_FALSE(HasFatalFailure());
    for (auto& shape : *TheWindowManager().GetScreenWindowShapes(0, 0)) shape->m_bSelected = 0;
    vela_test::RtspClipServer server;
    if (background == Background::kPicture) {
      for (int display = 0; display < 4; ++display) WriteCellPicture(display, wxColour(200, 180, 40));
      TheWindowManager().LoadBackgroundPictures(0);
    } else if (background == Background::kLive) {
      ASSERT_TRUE(PlayLivePicture(server));
      if (!main()->Presenter().IsReady()) GTEST_SKIP() << "no OpenGL on this display";
    }
    RealPointer pointer;
    auto at = [&](wxPoint client) { return main()->ClientToScreen(client); };
    auto grab = [&] {
      RealPointer::Settle(std::chrono::milliseconds(background == Background::kLive ? 300 : 100));
      return vela_test::GrabScreen(main()->GetScreenRect());
    };

    // A new window's band over the empty second and fourth displays.
    const wxImage before = grab();
    pointer.MoveTo(at({450, 60}));
    pointer.Down();
    pointer.GlideTo(at({450, 60}), at({700, 380}));
    const wxImage banded = grab();
    pointer.Up();
    RealPointer::Settle();
    const ShapeRect band{450, 60, 700, 380};
    const int perimeter = 2 * (band.Width() + band.Height());
    EXPECT_GT(BandPixelsAlong(banded, before, band), perimeter * 3 / 4);

    // The window moved by its body: where it would go shows while the button holds it.
    const wxImage still = grab();
    pointer.MoveTo(at({140, 120}));
    pointer.Down();
    pointer.GlideTo(at({140, 120}), at({260, 200}));
    const wxImage tracked = grab();
    ASSERT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath(std::string("wall-band-held-") + name)));
    pointer.Up();
    RealPointer::Settle();
    const ShapeRect moved{180, 140, 340, 240};
    EXPECT_GT(BandPixelsAlong(tracked, still, moved), (2 * (moved.Width() + moved.Height())) * 3 / 4);
    if (background == Background::kLive) main()->TogglePreview();
  }
}

// --- the main view --------------------------------------------------------------------------------

class MainViewOnScreen : public WallOnScreen {};

TEST_F(MainViewOnScreen, ViewsCentredOnOneBaselineAndSideScreensOnlyWhereThereAreAny) {
  const wxSize client = view->GetClientSize();
  // The main view alone, centred both ways.
  EXPECT_FALSE(left()->IsShown());
  EXPECT_EQ(Placed(main()), wxRect((client.x - 784) / 2, (client.y - 440) / 2, 784, 440));

  view->ShowLeftScreen(false);
  view->ShowRightScreen(false);  // the group has no right screens
  EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kShowLeftScreenKey, -1), 1);
  EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kShowRightScreenKey, -1), 1);
  EXPECT_TRUE(left()->IsShown());
  EXPECT_FALSE(view->GetRightDrawView()->IsShown());
  // Left 384 x 432, a gap of 20, main 784 x 440, all on one baseline.
  const int x = (client.x - 1188) / 2;
  const int baseline = client.y - (client.y - 440) / 2;
  EXPECT_EQ(Placed(left()), wxRect(x, baseline - 432, 384, 432));
  EXPECT_EQ(Placed(main()), wxRect(x + 404, baseline - 440, 784, 440));
  EXPECT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("main-view-with-left")));

  view->ShowLeftScreen(true);
  EXPECT_FALSE(left()->IsShown());
  EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kShowLeftScreenKey, -1), 0);
}

TEST_F(MainViewOnScreen, SmallerThanTheViewsShowsTheTopLeftAndTheWheelScrolls) {
  frame->SetClientSize(600, 300);
  RealPointer::Settle(std::chrono::milliseconds(200));
  const wxSize client = view->GetClientSize();
  ASSERT_LT(client.x, 784);
  ASSERT_LT(client.y, 440);
  int x, y;
  view->GetViewStart(&x, &y);
  EXPECT_EQ(wxPoint(x, y), wxPoint(0, 0));
  // 30 pixels from the left and from the top of the client area: the top row's title bars show.
  EXPECT_EQ(Placed(main()).GetPosition(), wxPoint(30, 30));
  EXPECT_TRUE(vela_test::SaveScreenshot(frame, ScreenshotPath("main-view-scrolled")));

  // Both scroll bars show beside the cut-off wall, with the pointer far away:
  // each takes a strip of its own, its trough drawn light along its length.
  RealPointer().MoveTo(frame->GetScreenRect().GetBottomRight() + wxPoint(50, 50));
  RealPointer::Settle(std::chrono::milliseconds(1500));  // longer than an overlay takes to fade
  const wxImage whole = vela_test::GrabWindow(view);
  const wxSize outer = view->GetSize();
  const wxRect vertical(client.x, 0, outer.x - client.x, client.y);
  const wxRect horizontal(0, client.y, client.x, outer.y - client.y);
  for (const wxRect& bar : {vertical, horizontal}) {
    ASSERT_GE(std::min(bar.width, bar.height), 6) << "room of its own beside the wall";
    EXPECT_GT(PixelsIn(whole, bar, 180, 255), bar.width * bar.height / 4) << "a trough, not the view's grey";
  }

  // One notch of the wheel down scrolls a distance one sees, not a few pixels.
  RealPointer pointer;
  pointer.MoveTo(main()->GetScreenRect().GetTopLeft() + wxPoint(100, 100));
  vela_test::TurnWheel(-1);
  RealPointer::Settle();
  EXPECT_GE(30 - Placed(main()).GetTop(), 40);
  // A zoom shows the wall from its top-left again.
  view->ZoomIn();
  RealPointer::Settle();
  EXPECT_EQ(Placed(main()).GetPosition(), wxPoint(30, 30));
}

TEST_F(MainViewOnScreen, CtrlAndTheWheelZoomInSteps) {
  platform::WriteIniInt(SettingsFilePath(), L"ScreenGroup_1", kZoomRatioKey, 33);
  view->LoadViewSettings();
  EXPECT_EQ(view->GetZoom(), 0.33f);
  EXPECT_EQ(main()->Core().Zoom(), 0.33f);
  wxUIActionSimulator keys;
  RealPointer pointer;
  pointer.MoveTo(main()->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
  // Without Ctrl the wheel does not zoom.
  vela_test::TurnWheel(1);
  EXPECT_EQ(view->GetZoom(), 0.33f);
  keys.KeyDown(WXK_CONTROL);
  vela_test::TurnWheel(1);
  keys.KeyUp(WXK_CONTROL);
  RealPointer::Settle();
  const float stepped = 0.33f + 0.05f;
  EXPECT_EQ(view->GetZoom(), stepped);
  EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kZoomRatioKey, -1), 38);
  // Every drawing view takes the new zoom and the views are laid out for it.
  EXPECT_EQ(left()->Core().Zoom(), stepped);
  EXPECT_EQ(main()->GetSize(), wxSize(2 * static_cast<int>(kCellW * stepped), 2 * static_cast<int>(kCellH * stepped)));
  keys.KeyDown(WXK_CONTROL);
  vela_test::TurnWheel(-2);
  keys.KeyUp(WXK_CONTROL);
  RealPointer::Settle();
  EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kZoomRatioKey, -1), 28);
}

TEST_F(MainViewOnScreen, ZoomStopsAtOneAndAtFiveHundredths) {
  for (int ratio : {100, 5}) {
    platform::WriteIniInt(SettingsFilePath(), L"ScreenGroup_1", kZoomRatioKey, ratio);
    view->LoadViewSettings();
    if (ratio == 100) {
      view->ZoomIn();
    } else {
      view->ZoomOut();
    }
    EXPECT_EQ(view->GetZoom(), ratio / 100.0f);
    EXPECT_EQ(platform::ReadIniInt(SettingsFilePath(), L"ScreenGroup_1", kZoomRatioKey, -1), ratio);
  }
}

TEST_F(MainViewOnScreen, NoticesOfDrawingAndOfTheEnd) {
  shell.sentNotices.clear();
  view->Refresh();
  view->Update();
  ASSERT_FALSE(shell.sentNotices.empty());
  EXPECT_EQ(shell.sentNotices.back().code, MFN_GROUP_ACTIVATED);
  shell.sentNotices.clear();
  page->Destroy();
  page = nullptr;
  RealPointer::Settle();
  ASSERT_EQ(shell.sentNotices.size(), 1u);
  EXPECT_EQ(shell.sentNotices[0].code, MFN_MAIN_VIEW_CLOSED);
  EXPECT_EQ(std::get<std::int64_t>(shell.sentNotices[0].payload), 0);
}

TEST_F(MainViewOnScreen, PageRefusesToCloseWhileCaptionsOrPicturesAreEdited) {
  EXPECT_TRUE(page->QueryClose());
  main()->SetCaptionShapes(TheWindowManager().GetCaptionShapes(0));
  EXPECT_FALSE(page->QueryClose());
  main()->SetBackgroundShapes(TheWindowManager().GetBackgroundShapes(0));
  EXPECT_FALSE(page->QueryClose());
  EXPECT_EQ(shell.boxes, (std::vector<FakeShell::Box>(2, {LoadResString(169), MessageIcon::Error, false})));
  main()->SetWindowShapes(TheWindowManager().GetScreenWindowShapes(0, 0));
  EXPECT_TRUE(page->QueryClose());
}

}  // namespace
