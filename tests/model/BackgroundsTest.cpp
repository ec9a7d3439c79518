// Background pictures against the simulated controller (and, in FTP device
// mode, a real FTP server on its address): the tiles and the overview that
// applying renders (decoded by libjpeg-turbo's djpeg), what is sent, and the
// shapes rebuilt after the next log-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "PickedFiles.h"
#include "ReferencePicture.h"
#include "SimScreenGroups.h"
#include "WallOnController.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/PercentEncoding.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace {

struct Rgb {
  int red, green, blue;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{230, 20, 20};
constexpr Rgb kGreen{20, 200, 40};
constexpr Rgb kBlue{30, 40, 220};
constexpr Rgb kYellow{240, 220, 10};

// A tile or overview as libjpeg-turbo's djpeg decodes it.
imagetest::ReferencePicture DecodeWithDjpeg(const std::filesystem::path& file) {
  return imagetest::Reference("djpeg -pnm '" + file.string() + "'");
}

Rgb At(const imagetest::ReferencePicture& picture, long x, long y) {
  return {static_cast<int>(picture.Sample(x, y, 0)), static_cast<int>(picture.Sample(x, y, 1)),
          static_cast<int>(picture.Sample(x, y, 2))};
}

// JPEG keeps flat colours within a few levels.
bool Near(Rgb shown, Rgb expected) {
  return std::abs(shown.red - expected.red) < 24 && std::abs(shown.green - expected.green) < 24 &&
         std::abs(shown.blue - expected.blue) < 24;
}

MATCHER_P(IsColour, expected, "") {
  *result_listener << "is " << arg.red << "," << arg.green << "," << arg.blue;
  return Near(arg, expected);
}

// A JPEG of the width and height, each pixel coloured by its column.
void WritePicture(const std::filesystem::path& file, long width, long height, Rgb (*colourOfColumn)(long, long)) {
  CRasterImage picture(width, height, 24, RASTER_FORMAT_JPG);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) {
      const Rgb c = colourOfColumn(x, width);
      picture.SetPixelColor(x, y,
                            RgbQuad{static_cast<std::uint8_t>(c.blue), static_cast<std::uint8_t>(c.green),
                                    static_cast<std::uint8_t>(c.red), 0});
    }
  }
  picture.SetJpegQuality(100);
  ASSERT_TRUE(picture.Save(file.c_str(), RASTER_FORMAT_JPG));
}

class Backgrounds : public WallOnController {
 protected:
  void SetUp() override {
    WallOnController::SetUp();
    if (HasFatalFailure()) return;
    ForgetPickedFilesForTesting();  // each test a run of its own
    S_SCREEN_PARA para = EmptyPara();
    SetUniformScreen(para, 0, 2, 2);  // 2 x 2 displays of 1920 x 1080
    wm().SetScreenGroup(0, para);
    std::filesystem::create_directories(pictures_.Path() / "my pictures");
    WritePicture(Picture("red.jpg"), 64, 64, [](long, long) { return kRed; });
    // Blue on its left half, green on its right half.
    WritePicture(Picture("halves.jpg"), 200, 16, [](long x, long w) { return x < w / 2 ? kBlue : kGreen; });
    WritePicture(Picture("yellow.jpg"), 32, 32, [](long, long) { return kYellow; });
  }

  std::filesystem::path Picture(const std::string& name) { return pictures_.Path() / "my pictures" / name; }
  std::filesystem::path Local(const std::string& name) { return DataRoot() / "BGPics" / name; }

  // A picture the operator chose, as the shell adds it.
  void AddBackground(const std::string& picture, const std::wstring& name, ShapeRect real) {
    WindowDescription d;
    d.name = name;
    d.pictureFile = platform::Utf8ToWide(Picture(picture).string());
    RememberPickedFile(d.pictureFile);
    d.left = real.left;
    d.top = real.top;
    d.width = real.Width();
    d.height = real.Height();
    ASSERT_TRUE(wm().AddWindow(0, 0, 3, -1, d));
  }

  // One picture inside the first display, one hanging off the left edge over
  // both rows of the first two columns, one inside the last display.
  void AddThreePictures() {
    AddBackground("red.jpg", L"red one.jpg", {100, 100, 1100, 600});
    AddBackground("halves.jpg", L"halves.jpg", {-500, 1000, 2420, 1200});
    AddBackground("yellow.jpg", L"yellow.jpg", {3000, 1500, 3840, 2160});
  }

  void RemoveLocalBackgrounds() {
    for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "BGPics")) {
      std::filesystem::remove(entry.path());
    }
  }

  // The next log-in as the shell does it: the background files fetched, then the shapes rebuilt.
  void LogInAgainAndLoad() {
    TheAppState().ConnectedFlag = 0;
    Vela_DisConnect();
    LogInAsAdmin(sim);
    wm().ClearBackgroundPictures(0);
    wm().RefreshBackgrounds(0);
    wm().LoadBackgroundSet();
  }

  std::vector<std::wstring> ShapeNames() {
    std::vector<std::wstring> names;
    for (const auto& shape : *wm().GetBackgroundShapes(0)) names.push_back(shape->m_strName);
    return names;
  }

  // The colour a shape's picture shows at the middle of its column x (of its width).
  Rgb PictureColour(int shape, long x) {
    const CRasterImage* picture = wm().GetBackgroundShapes(0)->at(shape)->m_pPicture.get();
    if (!picture) return {-100, -100, -100};
    const RgbQuad c = picture->GetPixelColor(x, picture->GetHeight() / 2);
    return {c.red, c.green, c.blue};
  }

  TempFolder pictures_;
};

}  // namespace

TEST_F(Backgrounds, ApplyingRendersEachDisplayAndTheOverviewAndSendsThem) {
  AddThreePictures();
  wm().ApplyBackground(0);

  // Row-major tiles of one display each; a picture off the wall is drawn at
  // its rectangle and cut at the edge: its middle (x 960) stays where it was.
  const imagetest::ReferencePicture tiles[] = {
      DecodeWithDjpeg(Local("Background_1_0.jpg")), DecodeWithDjpeg(Local("Background_1_1.jpg")),
      DecodeWithDjpeg(Local("Background_1_2.jpg")), DecodeWithDjpeg(Local("Background_1_3.jpg"))};
  for (const imagetest::ReferencePicture& tile : tiles) {
    ASSERT_EQ(tile.width, 1920);
    ASSERT_EQ(tile.height, 1080);
  }
  EXPECT_THAT(At(tiles[0], 600, 350), IsColour(kRed));
  EXPECT_THAT(At(tiles[0], 50, 50), IsColour(kBlack));
  EXPECT_THAT(At(tiles[0], 900, 1040), IsColour(kBlue));
  EXPECT_THAT(At(tiles[0], 1020, 1040), IsColour(kGreen));
  EXPECT_THAT(At(tiles[2], 900, 60), IsColour(kBlue));
  EXPECT_THAT(At(tiles[2], 1020, 60), IsColour(kGreen));
  EXPECT_THAT(At(tiles[2], 1000, 200), IsColour(kBlack));
  EXPECT_THAT(At(tiles[1], 300, 1040), IsColour(kGreen));
  EXPECT_THAT(At(tiles[1], 600, 1040), IsColour(kBlack));
  EXPECT_THAT(At(tiles[3], 1500, 800), IsColour(kYellow));
  EXPECT_THAT(At(tiles[3], 1000, 800), IsColour(kBlack));

  // The overview shows the wall at half size, the hanging picture uncut.
  const imagetest::ReferencePicture overview = DecodeWithDjpeg(Local("Background_1.jpg"));
  ASSERT_EQ(overview.width, 1920);
  ASSERT_EQ(overview.height, 1080);
  EXPECT_THAT(At(overview, 300, 175), IsColour(kRed));
  EXPECT_THAT(At(overview, 450, 550), IsColour(kBlue));
  EXPECT_THAT(At(overview, 510, 550), IsColour(kGreen));
  EXPECT_THAT(At(overview, 1700, 900), IsColour(kYellow));

  // Reloaded for the drawing.
  ASSERT_NE(wm().GetCellBackgroundImage(0, 3), nullptr);
  EXPECT_EQ(wm().GetCellBackgroundImage(0, 3)->GetWidth(), 1920);
  EXPECT_TRUE(wm().GetBackgroundImage(0)->IsValid());

  const std::string picture = "POST \\BGPics\\";
  EXPECT_THAT(
      FileRequests(),
      ElementsAre(picture + "Background_1_0.jpg", picture + "Background_1_1.jpg", picture + "Background_1_2.jpg",
                  picture + "Background_1_3.jpg", picture + "Background_1.jpg", picture + "red%20one.jpg",
                  picture + "halves.jpg", picture + "yellow.jpg", picture + "Background_1.ini"));
  EXPECT_EQ(sim.File("\\BGPics\\red one.jpg"), TempFolder::Read(Picture("red.jpg")));
  ASSERT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);
  EXPECT_EQ(ArgsOf(sim.RequestsFor("LoadBGImage")[0])["ScreenGroup"].asInt(), 1);
  const std::string set = TempFolder::Read(Local("Background_1.ini"));
  EXPECT_THAT(set, HasSubstr("[BGPic0]\r\nWindowIdx=1\r\nWindowZIdx=1\r\nPenColor="));
  EXPECT_THAT(set, HasSubstr("VideoNo=-1\r\nVideoWidth=0\r\nVideoHeight=0\r\nVideoName=red one.jpg\r\nBgPicFileName=" +
                             Picture("red.jpg").string() + "\r\nRealRect=100 100 1100 600\r\n[BGPic1]"));
  EXPECT_THAT(set, Not(HasSubstr("Alpha")));
  EXPECT_EQ(shell_.waitCursorsShown, 1);
  EXPECT_TRUE(shell_.messages.empty());
}

TEST_F(Backgrounds, APictureTheControllerRefusesIsLoggedByItsLocalPath) {
  AddThreePictures();
  sim.Script("\\BGPics\\yellow.jpg", ScriptedReply{.status = 500});
  shell_.notices.clear();
  wm().ApplyBackground(0);
  ASSERT_EQ(shell_.notices.size(), 1u);
  EXPECT_EQ(shell_.notices[0].code, MFN_LOG_ERROR);
  const auto* line = std::get_if<std::wstring>(&shell_.notices[0].payload);
  ASSERT_TRUE(line);
  // Refused without a word: the line says so.
  EXPECT_TRUE(
      line->ends_with(platform::Utf8ToWide(Picture("yellow.jpg").string()) + L"上传失败！" + LoadResString(624)))
      << platform::WideToUtf8(*line);
}

TEST_F(Backgrounds, TheNextLogInBringsThePicturesBackFromTheController) {
  AddThreePictures();
  for (const auto& shape : *wm().GetBackgroundShapes(0)) shape->m_nAlpha = 128;
  wm().ApplyBackground(0);
  RemoveLocalBackgrounds();
  sim.ClearRequests();

  LogInAgainAndLoad();
  const std::string picturePath = Picture("halves.jpg").string();
  EXPECT_THAT(FileRequests(), IsSupersetOf({"GET \\BGPics\\Background_1.ini", "GET \\BGPics\\Background_1.jpg",
                                            "GET \\BGPics\\Background_1_3.jpg"}));
  EXPECT_THAT(FileRequests(), Contains("GET DownloadBG" + platform::PercentEncode(picturePath, [](unsigned char c) {
                                         return c > 0x20 && c < 0x7F;
                                       })));
  EXPECT_THAT(ShapeNames(), ElementsAre(L"red one.jpg", L"halves.jpg", L"yellow.jpg"));
  const auto& shapes = *wm().GetBackgroundShapes(0);
  EXPECT_EQ(shapes[1]->m_rcReal, (ShapeRect{-500, 1000, 2420, 1200}));
  EXPECT_EQ(shapes[1]->m_points, (std::vector<ShapePoint>{{-500, 1000}, {2420, 1200}}));
  EXPECT_EQ(shapes[1]->m_strPicture, platform::Utf8ToWide(Local("halves.jpg").string()));
  for (const auto& shape : shapes) {
    EXPECT_EQ(shape->m_nAlpha, 255) << "the set file keeps no alpha";
    EXPECT_EQ(shape->m_nContentMode, HStrokeWindow::kContentPicture);
  }
  EXPECT_THAT(PictureColour(0, 10), IsColour(kRed));
  EXPECT_THAT(PictureColour(1, 10), IsColour(kBlue));
  EXPECT_THAT(PictureColour(2, 10), IsColour(kYellow));
  EXPECT_EQ(wm().Group().captionNumber, 1);
  ASSERT_NE(wm().GetCellBackgroundImage(0, 0), nullptr) << "the tiles came back too";
}

TEST_F(Backgrounds, CustomSizesGiveEachDisplayItsOwnTile) {
  wm().SetScreenGroup(0, CustomPara({1000, 1500}, {800}));
  AddBackground("halves.jpg", L"halves.jpg", {500, 100, 2300, 700});  // its middle at x 1400
  wm().ApplyBackground(0);
  const imagetest::ReferencePicture first = DecodeWithDjpeg(Local("Background_1_0.jpg"));
  const imagetest::ReferencePicture second = DecodeWithDjpeg(Local("Background_1_1.jpg"));
  EXPECT_EQ(std::tuple(first.width, first.height, second.width, second.height), std::tuple(1000, 800, 1500, 800));
  EXPECT_THAT(At(first, 900, 400), IsColour(kBlue));
  EXPECT_THAT(At(second, 100, 400), IsColour(kBlue));   // x 1100
  EXPECT_THAT(At(second, 600, 400), IsColour(kGreen));  // x 1600
  EXPECT_THAT(At(second, 1400, 400), IsColour(kBlack));
  EXPECT_FALSE(std::filesystem::exists(Local("Background_1_2.jpg")));
}

TEST_F(Backgrounds, AWallWithoutSizeGetsNoPictures) {
  wm().SetScreenGroup(0, EmptyPara());
  AddBackground("red.jpg", L"red.jpg", {0, 0, 100, 100});
  wm().ApplyBackground(0);
  EXPECT_FALSE(std::filesystem::exists(Local("Background_1.jpg")));
  EXPECT_FALSE(std::filesystem::exists(Local("Background_1_0.jpg")));
  EXPECT_TRUE(std::filesystem::exists(Local("Background_1.ini"))) << "the pictures themselves are kept";
  EXPECT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);
}

TEST_F(Backgrounds, WithoutAConnectionOnlyTheLocalPicturesAreMade) {
  AddThreePictures();
  TheAppState().ConnectedFlag = 0;
  wm().ApplyBackground(0);
  EXPECT_EQ(shell_.messages, std::vector<std::wstring>{LoadResString(503)}) << "told once";
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(std::filesystem::exists(Local("Background_1_3.jpg")));
  EXPECT_FALSE(std::filesystem::exists(Local("Background_1.ini")));
  wm().DownloadBackgrounds(0);
  EXPECT_FALSE(wm().UploadBackgroundPictures(0, 2, 2));
  EXPECT_EQ(shell_.messages.size(), 3u);
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(Backgrounds, AControllerOnThisPcSharesTheFilesInPlace) {
  AddThreePictures();
  TheAppState().g_bHostIsLocal = 1;
  wm().ApplyBackground(0);
  EXPECT_THAT(FileRequests(), IsEmpty());
  EXPECT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);
  wm().LoadBackgroundSet();
  EXPECT_THAT(FileRequests(), IsEmpty());
  EXPECT_EQ(wm().GetBackgroundShapes(0)->at(2)->m_strPicture, platform::Utf8ToWide(Picture("yellow.jpg").string()));
  EXPECT_THAT(PictureColour(2, 5), IsColour(kYellow));
}

TEST_F(Backgrounds, SetFilesOfOtherWritersAndUnsafeNames) {
  // Every section whatever its name, in file order; names that would lead
  // out of the picture folder fetch nothing.
  std::string set = "[Zeta]\r\nVideoName=../../ziv.ini\r\nBgPicFileName=/x.jpg\r\nRealRect=1 2 3 4\r\nAlpha=9\r\n";
  for (int i = 0; i < 120; ++i) set += "[BGPic" + std::to_string(i) + "]\r\nVideoName=p" + std::to_string(i) + "\r\n";
  std::ofstream(Local("Background_1.ini"), std::ios::binary) << set;
  ASSERT_TRUE(wm().LoadBackgroundSet());
  ASSERT_EQ(ShapeNames().size(), 121u) << "long set files are read whole";
  EXPECT_EQ(ShapeNames()[0], L"../../ziv.ini");
  const auto& first = *wm().GetBackgroundShapes(0)->at(0);
  EXPECT_EQ(first.m_strPicture, L"");
  EXPECT_EQ(first.m_nAlpha, 9);
  EXPECT_EQ(first.m_rcReal, (ShapeRect{1, 2, 3, 4}));
  ASSERT_FALSE(LogLines().empty());
  EXPECT_THAT(LogLines()[0], HasSubstr(LoadResString(571) + L"../../ziv.ini"));
  EXPECT_THAT(FileRequests(), Not(Contains(HasSubstr("ziv"))));
  EXPECT_THAT(FileRequests(), Contains("GET DownloadBG")) << "a picture without a path is still asked for";

  const auto& last = *wm().GetBackgroundShapes(0)->back();
  EXPECT_EQ(std::tie(last.m_nWindowId, last.m_nZIndex, last.m_crPenColor, last.m_nSourceId, last.m_nVideoWidth,
                     last.m_nVideoHeight, last.m_nAlpha),
            std::make_tuple(1, 1, 0u, 0, 800, 600, 255));
  EXPECT_EQ(last.m_rcReal, (ShapeRect{0, 0, 800, 600}));
}

// The set file names the file each picture came from, on the PC that applied
// it. Coming from the controller, it may name any file of the operator's: the
// files it names outside the data folder are neither read nor sent, after the
// log-in, when an edit is cancelled, or on the next apply.
TEST_F(Backgrounds, FilesASetNamesOutsideTheDataFolderNeverReachTheController) {
  const std::filesystem::path key = pictures_.Path() / "private" / "id_rsa";
  const std::filesystem::path photo = pictures_.Path() / "private" / "holiday.jpg";
  std::filesystem::create_directories(key.parent_path());
  std::ofstream(key, std::ios::binary) << "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n";
  WritePicture(photo, 64, 64, [](long, long) { return kRed; });
  sim.PutFile("\\BGPics\\Background_1.ini", "[BGPic0]\r\nVideoName=id_rsa\r\nBgPicFileName=" + key.string() +
                                                "\r\nRealRect=0 0 1920 1080\r\n[BGPic1]\r\nVideoName=holiday.jpg\r\n"
                                                "BgPicFileName=" +
                                                photo.string() + "\r\nRealRect=1920 0 3840 1080\r\n");
  LogInAgainAndLoad();
  ASSERT_THAT(ShapeNames(), ElementsAre(L"id_rsa", L"holiday.jpg"));

  // The operator begins a background edit and cancels it; then applies.
  wm().LoadBackgroundSet(false);
  for (const auto& shape : *wm().GetBackgroundShapes(0)) {
    EXPECT_EQ(shape->m_pPicture, nullptr) << platform::WideToUtf8(shape->m_strPicture);
    EXPECT_TRUE(LiesInDataFolder(shape->m_strPicture)) << platform::WideToUtf8(shape->m_strPicture);
  }
  sim.ClearRequests();
  wm().ApplyBackground(0);
  EXPECT_THAT(At(DecodeWithDjpeg(Local("Background_1_1.jpg")), 960, 540), IsColour(kBlack)) << "the photo unread";
  const std::string secret = TempFolder::Read(key);
  const std::string photoBytes = TempFolder::Read(photo);
  for (const vela::test::RecordedRequest& request : sim.Requests()) {
    EXPECT_EQ(request.body.find("secret"), std::string::npos) << request.target;
    EXPECT_EQ(request.body.find(photoBytes), std::string::npos) << request.target;
  }
  const std::string picture = "POST \\BGPics\\";
  EXPECT_THAT(FileRequests(), ElementsAre(picture + "Background_1_0.jpg", picture + "Background_1_1.jpg",
                                          picture + "Background_1_2.jpg", picture + "Background_1_3.jpg",
                                          picture + "Background_1.jpg", picture + "Background_1.ini"));
  EXPECT_FALSE(sim.File("\\BGPics\\id_rsa").has_value());
  EXPECT_FALSE(sim.File("\\BGPics\\holiday.jpg").has_value());

  // However a picture's path came to lie outside the data folder, the file
  // goes only when the operator chose it here; the output pane says so.
  wm().GetBackgroundShapes(0)->at(0)->m_strPicture = platform::Utf8ToWide(key.string());
  sim.ClearRequests();
  shell_.notices.clear();
  EXPECT_TRUE(wm().UploadBackgroundPictures(0, 2, 2));
  EXPECT_THAT(FileRequests(), Not(Contains(HasSubstr("id_rsa"))));
  EXPECT_THAT(LogLines(), Contains(HasSubstr(LoadResString(576) + platform::Utf8ToWide(key.string()))));
  RememberPickedFile(platform::Utf8ToWide(key.string()));
  EXPECT_TRUE(wm().UploadBackgroundPictures(0, 2, 2));
  EXPECT_EQ(sim.File("\\BGPics\\id_rsa"), secret);
}

// A picture the operator chose and applied is not in the picture folder until
// the next log-in fetches it: a cancelled edit brings it back from where it
// was chosen, in this run only.
TEST_F(Backgrounds, ACancelledEditTakesAPictureFromWhereItWasChosenInThisRunOnly) {
  AddThreePictures();
  wm().ApplyBackground(0);
  ASSERT_FALSE(std::filesystem::exists(Local("red one.jpg")));
  wm().LoadBackgroundSet(false);
  EXPECT_EQ(wm().GetBackgroundShapes(0)->at(0)->m_strPicture, platform::Utf8ToWide(Picture("red.jpg").string()));
  EXPECT_THAT(PictureColour(0, 10), IsColour(kRed));

  ForgetPickedFilesForTesting();  // the next run reads the same set
  wm().LoadBackgroundSet(false);
  EXPECT_EQ(wm().GetBackgroundShapes(0)->at(0)->m_strPicture, platform::Utf8ToWide(Local("red one.jpg").string()));
  EXPECT_EQ(wm().GetBackgroundShapes(0)->at(0)->m_pPicture, nullptr);
}

// The set file is ANSI text line by line: a picture path with a line break is
// left out rather than let it make sections of its own, and one the code page
// cannot carry is written as it always was; both are logged. Every other
// picture's lines are as before.
TEST_F(Backgrounds, APictureTheSetFileCannotHoldIsLoggedAndMakesNoSection) {
  for (const char* page : {"UTF-8", "CP936"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(platform::SetAnsiCodePage(page));
    wm().ClearBackgroundPictures(0);
    shell_.notices.clear();
    AddBackground("red.jpg", L"red.jpg", {0, 0, 100, 100});
    wm().GetBackgroundShapes(0)->back()->m_strPicture = L"/my pictures/a\n[BGPic9]\nVideoName=evil.jpg";
    AddBackground("yellow.jpg", L"\U0001F600.jpg", {100, 0, 200, 100});
    AddBackground("halves.jpg", L"halves.jpg", {200, 0, 300, 100});
    wm().SaveBackgroundSet(0);
    const std::string set = TempFolder::Read(Local("Background_1.ini"));
    EXPECT_EQ(platform::ReadIniSectionNames(Local("Background_1.ini")),
              (std::vector<std::wstring>{L"BGPic0", L"BGPic1", L"BGPic2"}));
    EXPECT_THAT(set, Not(HasSubstr("evil")));
    EXPECT_THAT(set, HasSubstr("VideoHeight=0\r\nVideoName=red.jpg\r\nRealRect=0 0 100 100\r\n[BGPic1]\r\n"));
    EXPECT_THAT(set, HasSubstr("VideoName=halves.jpg\r\nBgPicFileName=" + Picture("halves.jpg").string() + "\r\n"));
    const bool emojiLost = std::string(page) == "CP936";
    EXPECT_EQ(set.find("VideoName=?.jpg") != std::string::npos, emojiLost);
    std::vector<std::wstring> expected = {LoadResString(577) + L"/my pictures/a\u21B5[BGPic9]\u21B5VideoName=evil.jpg"};
    if (emojiLost) expected.push_back(LoadResString(577) + platform::Utf8ToWide(Picture("yellow.jpg").string()));
    ASSERT_EQ(LogLines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_THAT(LogLines()[i], HasSubstr(expected[i]));
  }
  platform::SetAnsiCodePage("");
}

class BackgroundsOverFtp : public Backgrounds {
 protected:
  void SetUp() override {
    deviceMode_ = 2;
    Backgrounds::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(TheAppState().FTP_TRANSFER_FLAG, 1);
    VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
    ftp.PutFile("BGPics/.keep", "");
  }
  FtpTestServer ftp;
};

// A name longer than a file name may be (255 bytes here) names no picture:
// loading the set, with or without fetching, keeps the shape and goes on.
TEST_F(Backgrounds, ANameTooLongForAFileNameLoadsWithoutItsPicture) {
  std::string tooLong;
  for (int i = 0; i < 100; ++i) tooLong += "\xF0\x9F\x98\x80";  // 400 bytes of U+1F600
  std::ofstream(Local("Background_1.ini"), std::ios::binary)
      << "[BGPic0]\r\nVideoName=" << tooLong << "\r\nBgPicFileName=/gone.jpg\r\n[BGPic1]\r\nVideoName=next\r\n";
  for (const bool fetch : {true, false}) {
    SCOPED_TRACE(fetch ? "fetching" : "from the data folder");
    ASSERT_TRUE(wm().LoadBackgroundSet(fetch));
    ASSERT_EQ(ShapeNames().size(), 2u);
    EXPECT_EQ(ShapeNames()[0], platform::Utf8ToWide(tooLong));
    EXPECT_EQ(wm().GetBackgroundShapes(0)->at(0)->m_pPicture, nullptr);
  }
}

TEST_F(BackgroundsOverFtp, EveryPictureComesBackUnderItsOwnName) {
  AddThreePictures();
  wm().ApplyBackground(0);
  std::vector<std::string> stored;
  for (const std::string& line : ftp.Commands()) {
    if (line.starts_with("STOR")) stored.push_back(line.substr(5));
  }
  EXPECT_THAT(stored,
              ElementsAre("./BGPics/Background_1_0.jpg", "./BGPics/Background_1_1.jpg", "./BGPics/Background_1_2.jpg",
                          "./BGPics/Background_1_3.jpg", "./BGPics/Background_1.jpg", "./BGPics/BG_1.jpg",
                          "./BGPics/BG_1_0.jpg", "./BGPics/BG_1.jpg", "./BGPics/BG_1_1.jpg", "./BGPics/BG_1.jpg",
                          "./BGPics/BG_1_2.jpg", "./BGPics/Background_1.ini"));
  EXPECT_THAT(FileRequests(), IsEmpty());
  EXPECT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);

  RemoveLocalBackgrounds();
  LogInAgainAndLoad();
  EXPECT_THAT(ShapeNames(), ElementsAre(L"red one.jpg", L"halves.jpg", L"yellow.jpg"));
  EXPECT_THAT(PictureColour(0, 10), IsColour(kRed));
  EXPECT_THAT(PictureColour(1, 10), IsColour(kBlue));
  EXPECT_THAT(PictureColour(2, 10), IsColour(kYellow));
  EXPECT_NE(wm().GetCellBackgroundImage(0, 2), nullptr);

  // A picture that another client sent has no name of its own there: it
  // takes the one name all pictures share (the last sent), and finding that
  // out costs no failed download and no error line.
  std::filesystem::remove(ftp.Root() / "BGPics" / "BG_1_1.jpg");
  ftp.ClearLog();
  shell_.notices.clear();
  LogInAgainAndLoad();
  EXPECT_THAT(PictureColour(1, 10), IsColour(kYellow));
  EXPECT_THAT(PictureColour(0, 10), IsColour(kRed));
  std::vector<std::string> fetched;
  for (const std::string& line : ftp.Commands()) {
    if (line.starts_with("RETR") || line.starts_with("NLST")) fetched.push_back(line);
  }
  EXPECT_THAT(fetched,
              ElementsAre("RETR ./BGPics/Background_1.ini", "RETR ./BGPics/Background_1.jpg",
                          "RETR ./BGPics/Background_1_0.jpg", "RETR ./BGPics/Background_1_1.jpg",
                          "RETR ./BGPics/Background_1_2.jpg", "RETR ./BGPics/Background_1_3.jpg", "NLST ./BGPics",
                          "RETR ./BGPics/BG_1_0.jpg", "RETR ./BGPics/BG_1.jpg", "RETR ./BGPics/BG_1_2.jpg"));
  EXPECT_THAT(LogLines(), IsEmpty());

  // A service that lists no folder: each picture's own name is still tried
  // first, and the one that is not there costs a failed download.
  ftp.Stop();
  ASSERT_EQ(ftp.Start(sim.Address(), 21, 0, FtpTestServer::Listing::kRefused), FtpTestServer::StartResult::kStarted);
  ftp.ClearLog();
  RemoveLocalBackgrounds();
  LogInAgainAndLoad();
  EXPECT_THAT(PictureColour(0, 10), IsColour(kRed));
  EXPECT_THAT(PictureColour(1, 10), IsColour(kYellow));
  EXPECT_THAT(PictureColour(2, 10), IsColour(kYellow));
  fetched.clear();
  for (const std::string& line : ftp.Commands()) {
    if (line.starts_with("NLST") || line.starts_with("SIZE ./BGPics/BG") || line.starts_with("RETR ./BGPics/BG")) {
      fetched.push_back(line);
    }
  }
  EXPECT_THAT(fetched, ElementsAre("NLST ./BGPics", "SIZE ./BGPics/BG_1_0.jpg", "RETR ./BGPics/BG_1_0.jpg",
                                   "SIZE ./BGPics/BG_1_1.jpg", "SIZE ./BGPics/BG_1.jpg", "RETR ./BGPics/BG_1.jpg",
                                   "SIZE ./BGPics/BG_1_2.jpg", "RETR ./BGPics/BG_1_2.jpg"));
}
