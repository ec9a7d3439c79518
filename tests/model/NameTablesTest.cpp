#include "NameTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameTables, CardTypeNames) {
  for (int code : {0, 24, 25, 26, 27, 28, 29}) EXPECT_EQ(GetCardTypeName(code), L"") << code;
  for (int code : {8, 10, 13, 14, 15, 23}) EXPECT_EQ(GetCardTypeName(code), L"No Card") << code;
  struct Case {
    int code;
    const wchar_t* name;
  };
  for (const Case& c : {Case{1, L"HDMI"}, Case{2, L"DVI"}, Case{3, L"BNC"}, Case{4, L"BNC"}, Case{5, L"VGA"},
                        Case{6, L"SDI"}, Case{7, L"IPDec"}, Case{9, L"UHD"}, Case{11, L"DVI"}, Case{12, L"IPEnc"},
                        Case{16, L"5I3O"}, Case{17, L"4I4O"}, Case{18, L"2I6O"}, Case{19, L"IPEnc"}, Case{20, L"UHD"},
                        Case{21, L"4KDec"}, Case{22, L"SDI"}}) {
    EXPECT_EQ(GetCardTypeName(c.code), c.name) << c.code;
  }
  // Codes come from the controller: anything outside the table has no name.
  EXPECT_EQ(GetCardTypeName(30), L"");
  EXPECT_EQ(GetCardTypeName(-1), L"");
}

TEST(NameTables, ModelNames) {
  EXPECT_EQ(GetModelName(0), L"Ibis");
  EXPECT_EQ(GetModelName(7), L"Osprey");
  EXPECT_EQ(GetModelName(13), L"Kite-D");
  EXPECT_EQ(GetModelName(14), L"") << "the About box then shows no model name";
  EXPECT_EQ(GetModelName(-1), L"");
  EXPECT_EQ(PROGRAM_NAME, L"VLRemote");
}

TEST(NameTables, EveryStandardModeMatchesItsName) {
  // "W*H_R": progressive; "W*H_RI": interlaced, so half the frame rate and half the lines per field.
  for (int mode = 0; mode < kVideoModeChoices; ++mode) {
    const VideoModeRow& row = VideoModeTable[mode];
    EXPECT_EQ(row.index, mode);
    const std::wstring name(row.name);
    if (name == L"PAL" || name == L"NTSC") continue;
    int width = 0, height = 0, rate = 0;
    wchar_t interlaced = 0;
    ASSERT_GE(std::swscanf(name.c_str(), L"%d*%d_%d%lc", &width, &height, &rate, &interlaced), 3) << mode;
    const int fields = interlaced == L'I' ? 2 : 1;
    EXPECT_EQ(row.width, width) << mode;
    EXPECT_EQ(row.height, height / fields) << mode;
    EXPECT_EQ(row.refresh, rate / fields) << mode;
    if (mode == 41) continue;  // the 4K row's timing is the controller's own, whatever it counts
    EXPECT_GT(row.horizontalTotal, row.width) << mode;
    // The default VGA horizontal offset lies inside the line's blanking.
    EXPECT_LT(row.timing2[2], row.horizontalTotal - row.width) << mode;
  }
}

TEST(NameTables, SpecialModes) {
  struct Case {
    int mode;
    const wchar_t* name;
    int refresh, width, height, total;
  };
  const Case cases[] = {
      {7, L"PAL", 25, 720, 288, 0},           {26, L"NTSC", 30, 720, 240, 0},
      {0, L"800*600_56", 56, 800, 600, 1024}, {23, L"1920*1080_60", 60, 1920, 1080, 2570},
      {24, L"1920*1080_50I", 25, 1920, 540, 2640},
      // The custom mode reads 1280 x 720 from the table; screens in it are sized elsewhere.
      {42, L"自定义分辨率", 60, 1280, 720, 1980},
      {43, L"----", 0, 1280, 720, 0},         {44, L"----", 0, 1280, 720, 0},
      {45, L"", 0, 0, 0, 0},                  {-1, L"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoModeName(c.mode), c.name) << c.mode;
    EXPECT_EQ(VideoModeRefresh(c.mode), c.refresh) << c.mode;
    EXPECT_EQ(VideoModeWidth(c.mode), c.width) << c.mode;
    EXPECT_EQ(VideoModeHeight(c.mode), c.height) << c.mode;
    EXPECT_EQ(VideoModeHorizontalTotal(c.mode), c.total) << c.mode;
  }
  // The timing values of the rows given in full are handed on exactly.
  const VideoModeRow& hd = VideoModeTable[20];
  EXPECT_EQ(std::vector<int>(std::begin(hd.timing1), std::end(hd.timing1)),
            (std::vector<int>{1244160, 12026880, 943718, 2, 14155941}));
  EXPECT_EQ(std::vector<int>(std::begin(hd.timing2), std::end(hd.timing2)), (std::vector<int>{23, 27, 300, 5}));
  const VideoModeRow& none = VideoModeTable[kVideoModeNone];
  EXPECT_EQ(std::vector<int>(std::begin(none.timing2), std::end(none.timing2)), (std::vector<int>{31, 300, 5, 0}));
}

}  // namespace
