// The label pictures drawn with the system's fonts under Xvfb, for a
// controller in FTP device mode (a real FTP server on the simulator's
// address): the input names of the simulator's tree as 1-bit pictures that
// netpbm reads, white exactly where the text stands, Chinese included; and a
// display number as djpeg reads it. Pictures are kept in the build folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <set>
#include <string>

#include "CWindowManager.h"
#include "CardsOnController.h"
#include "ReferencePicture.h"
#include "SimCaptions.h"
#include "WxTestSupport.h"
#include "WxTextCanvas.h"

using namespace vela::test;

namespace {

constexpr int kWidth = CCardManager::kVideoNameWidth;
constexpr int kHeight = CCardManager::kVideoNameHeight;

int Brightness(const RasterBitmapPixels& page, int x, int y) {
  const std::uint8_t* p = page.rgb + (static_cast<std::size_t>(y) * page.width + x) * 3;
  return (p[0] + p[1] + p[2]) / 3;
}

void SaveAsPng(const imagetest::ReferencePicture& picture, const std::string& name) {
  wxImage image(static_cast<int>(picture.width), static_cast<int>(picture.height));
  for (long y = 0; y < picture.height; ++y) {
    for (long x = 0; x < picture.width; ++x) {
      const int channels = picture.depth >= 3 ? 3 : 1;
      unsigned rgb[3];
      for (int c = 0; c < 3; ++c) rgb[c] = picture.Sample(x, y, channels == 3 ? c : 0) * 255 / picture.maxval;
      image.SetRGB(static_cast<int>(x), static_cast<int>(y), rgb[0], rgb[1], rgb[2]);
    }
  }
  image.SaveFile(VELA_TEST_BINARY_DIR "/" + name, wxBITMAP_TYPE_PNG);
}

class LabelPictureDrawing : public CardsOverFtp {
 protected:
  void SetUp() override {
    CardsOverFtp::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    InstallWxTextCanvas();
  }
};

TEST_F(LabelPictureDrawing, InputNamesAreOneBitPicturesOfTheirText) {
  sim.WithState([](SimState& state) {
    (*FindSimPort(state.Part<SimVideo>(), 1, 1, 1, 1))["FullName"] = "大厅摄像机 HDMI";
    state.Part<SimCaptions>().fontName = "WenQuanYi Zen Hei";
    state.Part<SimCaptions>().fontSize = 240;
    return 0;
  });
  cards.ReloadVideoTree();
  cards.LoadCaptionParam();
  cards.RefreshVideoNameImages();

  // Frame 1: the four inputs of the HDMI card's first sub-card (the fourth is
  // not listed and has no name), and the one input of the UHD-type card.
  const std::set<std::string> expected = {"VideoName_F1_C1_S1_P1.bmp", "VideoName_F1_C1_S1_P2.bmp",
                                          "VideoName_F1_C1_S1_P3.bmp", "VideoName_F1_C1_S1_P4.bmp",
                                          "VideoName_F1_C2_S1_P1.bmp"};
  std::set<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "VideoName")) {
    made.insert(entry.path().filename().string());
  }
  ASSERT_EQ(made, expected);

  const std::pair<const char*, std::wstring> names[] = {{"VideoName_F1_C1_S1_P1.bmp", L"大厅摄像机 HDMI"},
                                                        {"VideoName_F1_C1_S1_P2.bmp", L"F1-VGA 1"},
                                                        {"VideoName_F1_C1_S1_P4.bmp", L""},
                                                        {"VideoName_F1_C2_S1_P1.bmp", L"F1-IP decoder 1"}};
  for (const auto& [file, name] : names) {
    SCOPED_TRACE(file);
    const std::filesystem::path local = DataRoot() / "VideoName" / file;
    EXPECT_TRUE(ftp.ReadFile(std::filesystem::path("VideoName") / file) == TempFolder::Read(local));
    const imagetest::ReferencePicture picture = imagetest::Reference("bmptopnm -quiet '" + local.string() + "'");
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    ASSERT_EQ(picture.maxval, 1u) << "black and white";
    SaveAsPng(picture, std::string(file) + ".png");

    // The same text on a page of the same font: white where it is bright, black where it is dark.
    WxTextCanvas page(kWidth, kHeight);
    page.SelectFont({L"WenQuanYi Zen Hei", 240});
    page.SetTextColour(0xFFFFFF);
    page.SetTextBackground(std::nullopt);
    page.DrawLine(name, {0, 0, kWidth, kHeight}, false);
    const RasterBitmapPixels drawn = page.Pixels();
    int white = 0, wrong = 0, inkRight = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool isWhite = picture.Sample(x, y, 0) == 1;
        const int level = Brightness(drawn, x, y);
        white += isWhite;
        if (isWhite) inkRight = std::max(inkRight, x);
        if ((isWhite && level < 96) || (!isWhite && level > 160)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(white > 0, !name.empty());
    if (name.starts_with(L"大厅")) {
      // The five Chinese characters stand before the Latin part.
      int chinese = 0;
      for (wchar_t c : std::wstring(L"大厅摄像机")) chinese += page.CharWidth(c);
      int inkInChinese = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < chinese; ++x) inkInChinese += picture.Sample(x, y, 0) == 1;
      }
      EXPECT_GT(chinese, 5 * 20);
      EXPECT_GT(inkInChinese, 5 * 40) << "every character drawn";
      EXPECT_GT(inkRight, chinese);
    }
  }
}

TEST_F(LabelPictureDrawing, DisplayNumberIsGreyTextOnItsBoxInTheMiddle) {
  TheCardManager().ReloadVideoTree();
  TheCardManager().LoadVoList();
  CWindowManager wm;
  wm.MakeDisplayNumberImages();
  // The simulator's output cards 1 and 2 number their ports 1-4 and 5-8.
  const std::filesystem::path file = DataRoot() / "DisplayNO" / "DisplayNO_F1_O2_P6.jpg";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(ftp.ReadFile("DisplayNO/DisplayNO_F1_O1_P6.jpg") == TempFolder::Read(file));
  const imagetest::ReferencePicture picture = imagetest::Reference("djpeg -pnm '" + file.string() + "'");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 120);
  SaveAsPng(picture, "DisplayNO_F1_O2_P6.png");

  // Black at the corners; in the middle the text's white box with grey strokes on it.
  auto level = [&](long x, long y) { return picture.Sample(x, y, 0); };
  for (auto [x, y] : {std::pair{2L, 2L}, std::pair{637L, 2L}, std::pair{2L, 117L}, std::pair{637L, 117L}}) {
    EXPECT_LT(level(x, y), 16u) << x << "," << y;
  }
  int whiteBox = 0, grey = 0;
  for (long y = 40; y < 80; ++y) {
    for (long x = 200; x < 440; ++x) {
      const unsigned v = level(x, y);
      whiteBox += v > 235;
      grey += v > 100 && v < 156;
    }
  }
  EXPECT_GT(whiteBox, 1000);
  EXPECT_GT(grey, 300);
}

}  // namespace
