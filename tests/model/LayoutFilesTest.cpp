// Layout files of saved layouts: what SaveLayout writes and LoadLayout reads
// back, the files of the controller and of older clients, and what is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "RasterImage.h"
#include "TempFolder.h"
#include "WallFixture.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// What a layout file keeps of a window shape, to compare at once.
struct WindowFields {
  // Plain copies of the values, so a list taken before ClearWindows can still be compared after
  // the shapes are gone.
  int id, zIndex;
  std::uint32_t colour;
  int videoWidth, videoHeight, sourceId;
  std::wstring name, picture, url;
  int transferMode, contentMode;
  ShapeRect real;
  int alpha;
  std::vector<ShapePoint> points;
  // Compares member by member, so a field added to the struct is compared at once; FieldsOf and
  // PrintTo have to be extended by hand.
  bool operator==(const WindowFields&) const = default;
};

// The values are matched to the members by position. Many neighbours are of type int, so two
// swapped ones would still compile and spoil the comparison unnoticed.
WindowFields FieldsOf(const HStrokeWindow& w) {
  return {w.m_nWindowId,    w.m_nZIndex, w.m_crPenColor, w.m_nVideoWidth, w.m_nVideoHeight,
          w.m_nSourceId,    w.m_strName, w.m_strPicture, w.m_strUrl,      w.m_nTransferMode,
          w.m_nContentMode, w.m_rcReal,  w.m_nAlpha,     w.m_points};
}

// GoogleTest finds this through the namespace of WindowFields, so it must stay beside the type. Of
// the points it prints just the count: two windows that differ in a point's coordinates look alike
// in the message.
void PrintTo(const WindowFields& f, std::ostream* out) {
  *out << "id " << f.id << " z " << f.zIndex << " colour " << f.colour << " video " << f.videoWidth << "x"
       << f.videoHeight << " source " << f.sourceId << " name " << testing::PrintToString(f.name) << " picture "
       << testing::PrintToString(f.picture) << " url " << testing::PrintToString(f.url) << " transfer "
       << f.transferMode << " content " << f.contentMode << " real " << f.real.left << "," << f.real.top << ","
       << f.real.right << "," << f.real.bottom << " alpha " << f.alpha << " points " << f.points.size();
}

class LayoutFiles : public WallTest {
 protected:
  // Screen 0 gets 2 x 2 displays and the side screens stay disabled, so unless a test sets the
  // group anew, saving writes the main screen's file alone.
  void SetUp() override {
    WallTest::SetUp();
    CreateDataFolders();
    S_SCREEN_PARA para = EmptyPara();
    SetUniformScreen(para, 0, 2, 2);
    wm().SetScreenGroup(0, para);
  }
  // The code page belongs to the whole process, and two tests switch it; setting it here keeps a
  // test from handing its page to the next.
  void TearDown() override { platform::SetAnsiCodePage(""); }

  // Screen group 0 has the folder Group1: folders count from 1, the indexes and the ScrGroup key
  // from 0.
  std::filesystem::path LayoutPath(const std::string& file) { return DataRoot() / "Modals" / "Group1" / file; }

  // A window shape on screen s as the drawing leaves one.
  HStrokeWindow& AddShape(int s, int id, const std::wstring& name, int sourceId, ShapeRect real) {
    WindowDescription d;
    d.name = name;
    d.sourceId = sourceId;
    d.left = real.left;
    d.top = real.top;
    // A description takes a corner and a size, not four edges: {100, 50, 500, 350} becomes 400 x
    // 300 at (100, 50).
    d.width = real.Width();
    d.height = real.Height();
    d.videoWidth = 1280;
    d.videoHeight = 720;
    // An ASSERT cannot stand in a function that returns a value. If adding fails, the next line
    // would give the last shape of an earlier call, or have none to give.
    EXPECT_TRUE(wm().AddWindow(0, s, 0, id, d));
    return *wm().GetScreenWindowShapes(0, s)->back();
  }

  // The box gets a name and nothing else; its rectangle and text are read from the caption's own
  // files when a layout is loaded.
  void AddCaptionBox(const std::wstring& name) {
    auto shape = std::make_unique<HStrokeWindow>();
    shape->m_strName = name;
    wm().GetCaptionShapes(0)->push_back(std::move(shape));
  }

  // The caption's ".cap" with its rectangle and its text, as the caption editor leaves them.
  void WriteCaptionFiles(const std::wstring& name, ShapeRect rect, const std::wstring& text) {
    // The checked name is dereferenced at once, so callers must pass one that can be a file name.
    const std::filesystem::path cap = platform::NativePath(CaptionFilePath(*DataFileName::Checked(name), L".cap"));
    platform::WriteIniInt(cap, L"CapProperty", L"Left", rect.left);
    platform::WriteIniInt(cap, L"CapProperty", L"Top", rect.top);
    platform::WriteIniInt(cap, L"CapProperty", L"Right", rect.right);
    platform::WriteIniInt(cap, L"CapProperty", L"Bottom", rect.bottom);
    // The stream is a temporary, so the file is closed and complete at the end of the statement.
    // FF FE marks the text as UTF-16 little-endian.
    std::ofstream(platform::NativePath(CaptionFilePath(*DataFileName::Checked(name), L".txt")), std::ios::binary)
        << "\xFF\xFE" << platform::WideToUtf16Le(text);
  }

  // Lists the windows in the screen's own order, which the tests compare along with the values.
  std::vector<WindowFields> WindowsOf(int s) {
    std::vector<WindowFields> fields;
    for (const auto& shape : *wm().GetScreenWindowShapes(0, s)) fields.push_back(FieldsOf(*shape));
    return fields;
  }

  std::vector<std::wstring> CaptionNames() {
    std::vector<std::wstring> names;
    for (const auto& shape : *wm().GetCaptionShapes(0)) names.push_back(shape->m_strName);
    return names;
  }
};

}  // namespace

TEST_F(LayoutFiles, TextsOfEveryKindComeBackAsTheyWereUnderEitherCodePage) {
  const wchar_t* const names[] = {L"a+b", L"50%", L"a b", L"中文", L"x=1&y?2#z;[s]"};
  const std::wstring url = L"rtsp://cam/stream?a=1&b=%20&c=中";
  for (const char* page : {"UTF-8", "CP936"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(platform::SetAnsiCodePage(page));
    // The second round would otherwise start with the windows and captions loaded in the first.
    wm().ClearWindows(0, -1);
    wm().ClearCaptions(0);
    int id = 0;
    for (const wchar_t* name : names) {
      ++id;
      // The numbers follow from the id, so windows mixed up on loading would show: id 2 has source
      // 0x102, left edge 200, right edge 600 and alpha 202.
      HStrokeWindow& shape = AddShape(0, id, name, 0x00000100 + id, {id * 100, 50, id * 100 + 400, 350});
      shape.m_strPicture = L"/pictures/" + std::wstring(name) + L".jpg";
      // 415 characters, well past the 260 of the classic Windows path limit.
      if (id == 5) shape.m_strPicture = L"/" + std::wstring(400, L'd') + L"/long path.jpg";  // read whole
      shape.m_nAlpha = 200 + id;
    }
    // The one window with a stream source, and so the one whose URL and transfer mode are expected
    // back. Its corner is negative, to see that the sign survives.
    HStrokeWindow& stream = AddShape(0, 9, L"stream 流", 0x28000005, {-100, -50, 700, 400});
    stream.m_strUrl = url;
    stream.m_nTransferMode = 3;
    for (const wchar_t* name : names) {
      AddCaptionBox(name);
      WriteCaptionFiles(name, {10, 20, 300, 80}, std::wstring(L"text of ") + name);
    }
    // Taken before saving, as the shapes are cleared before the layout is read back.
    const std::vector<WindowFields> saved = WindowsOf(0);

    wm().SaveLayout(0, L"m 1", L"");
    EXPECT_EQ(wm().Group().layoutName, L"m 1");
    const std::string bytes = TempFolder::Read(LayoutPath("m 1.ziv"));
    // Names are percent-encoded as UTF-8 under both code pages: a plus becomes %2B, and the two
    // Chinese characters become three bytes each.
    EXPECT_THAT(bytes, HasSubstr("VideoName=a%2Bb\r\n"));
    EXPECT_THAT(bytes, HasSubstr("VideoName=%E4%B8%AD%E6%96%87\r\n"));
    EXPECT_THAT(bytes, HasSubstr("TextName=50%25\r\n"));
    // The percent sign is encoded too: the URL's own %20 is written as %2520, so decoding once
    // gives %20 back and not a blank.
    EXPECT_THAT(bytes, HasSubstr("URL=rtsp%3A%2F%2Fcam%2Fstream%3Fa%3D1%26b%3D%2520%26c%3D%E4%B8%AD\r\n"));
    EXPECT_THAT(bytes, HasSubstr("BgPicFileName=/pictures/中文.jpg\r\n")) << "paths are written as they are";
    // No byte-order mark: the first line is the section a profile reader looks for.
    EXPECT_TRUE(
        bytes.starts_with("[BasicSetting]\r\nPhyScreenRows=2\r\nPhyScreenCols=2\r\nVideoMode=22\r\n"
                          "ScrGroup=0\r\n"))
        << testing::PrintToString(bytes.substr(0, 20));
    // First and last place are the same when the key occurs once, but also when it is absent; the
    // check of TransferMode=3 below rules the latter out.
    EXPECT_EQ(bytes.find("TransferMode"), bytes.rfind("TransferMode")) << "only the stream window has one";
    // The three numbers are independent: the section counts from 0 by position, WindowIdx is the
    // window's id, and the z-index of this sixth window is 6.
    EXPECT_THAT(bytes, HasSubstr("[Window5]\r\nWindowIdx=9\r\nWindowZIdx=6\r\n"));
    EXPECT_THAT(bytes, HasSubstr("TransferMode=3\r\nRealRect=-100 -50 700 400\r\nAlpha=255\r\n"));
    EXPECT_FALSE(std::filesystem::exists(LayoutPath("m 1_left.ziv")));

    wm().ClearWindows(0, 0);
    wm().ClearCaptions(0);
    ASSERT_TRUE(wm().LoadLayout(0, L"m 1"));
    // The content mode has no key in the file. Loading derives it: 0 for the ordinary windows and
    // the URL mode for the stream, which was added last.
    std::vector<WindowFields> expected = saved;
    for (WindowFields& window : expected) window.contentMode = 0;
    expected.back().contentMode = HStrokeWindow::kContentUrl;
    EXPECT_EQ(WindowsOf(0), expected);
    EXPECT_THAT(CaptionNames(), ElementsAre(L"a+b", L"50%", L"a b", L"中文", L"x=1&y?2#z;[s]"));
    // The fourth box, whose text and rectangle can have come from its .txt and .cap files alone.
    // The tracker must match the rectangle, and a caption's alpha is 256 where a window's default
    // is 255.
    const HStrokeWindow& caption = *wm().GetCaptionShapes(0)->at(3);
    EXPECT_EQ(caption.m_strPicture, L"text of 中文");
    EXPECT_EQ(caption.m_rcReal, (ShapeRect{10, 20, 300, 80}));
    EXPECT_EQ(caption.m_tracker.m_rect, caption.m_rcReal);
    EXPECT_EQ(caption.m_nAlpha, 256);
    EXPECT_EQ(caption.m_nContentMode, HStrokeWindow::kContentPictureName);
    EXPECT_EQ(caption.m_bSelected, 1);
  }
}

TEST_F(LayoutFiles, CaptionBoxesAreNumberedFromTheBackgroundSetsStart) {
  AddCaptionBox(L"news");
  AddCaptionBox(L"weather");
  WriteCaptionFiles(L"news", {0, 0, 100, 40}, L"n");
  WriteCaptionFiles(L"weather", {0, 50, 100, 90}, L"w");
  wm().SaveLayout(0, L"m", L"");
  wm().LoadBackgroundSet();  // no set file: no pictures, the numbering starts at 1
  ASSERT_TRUE(wm().LoadLayout(0, L"m"));
  // The first load numbers the boxes 1 and 2; the second replaces them with boxes numbered 3 and
  // 4.
  ASSERT_TRUE(wm().LoadLayout(0, L"m"));
  std::vector<int> numbers;
  for (const auto& shape : *wm().GetCaptionShapes(0)) numbers.push_back(shape->m_nZIndex);
  EXPECT_THAT(numbers, ElementsAre(3, 4)) << "the numbering goes on from load to load";
}

TEST_F(LayoutFiles, SideScreensHaveFilesOfTheirOwnWhileEnabled) {
  S_SCREEN_PARA para = EmptyPara();
  SetUniformScreen(para, 0, 2, 2);
  // Screen 2 is the left one. Its last argument comes back as VideoMode=16 in the file, where the
  // main screen's file has 22.
  SetUniformScreen(para, 2, 1, 1, 16);
  wm().SetScreenGroup(0, para);
  AddShape(0, 1, L"main", 1, {0, 0, 100, 100});
  AddShape(2, 2, L"left", 2, {0, 0, 100, 100});
  // The right screen gets a window although it is disabled, so its missing file is due to that and
  // not to an empty screen.
  AddShape(3, 3, L"right", 3, {0, 0, 100, 100});
  AddCaptionBox(L"news");
  wm().SaveLayout(0, L"m", L"second text");
  EXPECT_EQ(wm().Group().layoutText, L"second text");
  EXPECT_TRUE(std::filesystem::exists(LayoutPath("m.ziv")));
  const std::string left = TempFolder::Read(LayoutPath("m_left.ziv"));
  EXPECT_THAT(left, HasSubstr("PhyScreenRows=1\r\nPhyScreenCols=1\r\nVideoMode=16\r\n"));
  EXPECT_THAT(left, HasSubstr("VideoName=left"));
  EXPECT_THAT(left, Not(HasSubstr("Caption"))) << "captions stand on the main screen only";
  EXPECT_FALSE(std::filesystem::exists(LayoutPath("m_right.ziv"))) << "the right screen is not enabled";

  // Clears all screens, so the main and left windows found later can have come from the files
  // alone. The window then put on screen 3 would vanish if that screen were loaded.
  wm().ClearWindows(0, -1);
  AddShape(3, 7, L"kept", 7, {0, 0, 10, 10});
  ASSERT_TRUE(wm().LoadLayout(0, L"m"));
  EXPECT_EQ(WindowsOf(0).at(0).name, L"main");
  EXPECT_EQ(WindowsOf(2).at(0).name, L"left");
  EXPECT_EQ(WindowsOf(3).at(0).name, L"kept") << "a screen not enabled is not read";
}

TEST_F(LayoutFiles, FilesOfOtherWritersReadWithTheirDefaults) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::wstring> names;  // of the windows read, in order
    std::wstring firstUrl;
  };
  // Plain ASCII and UTF-8 files are percent-decoded with plus as a blank, so a+b%25 reads "a b%".
  // Files in the ANSI code page or UTF-16 are taken literally, so a+b and x%3F stay. In the third
  // case [window7] is skipped for its small letter, while [WindowX] and the bare [Window] count,
  // the latter under the default name.
  const Case cases[] = {
      {"plain ASCII is percent-decoded, as the controller writes",
       "[BasicSetting]\r\nScrGroup=0\r\n[Window0]\r\nVideoName=a+b%25\r\nURL=x%3Fy+z\r\n",
       {L"a b%"},
       L"x?y z"},
      {"a file of CP936 bytes is read as written",
       "[Window0]\r\nVideoName=a+b \xD6\xD0\r\nURL=x%3F\r\n",
       {L"a+b 中"},
       L"x%3F"},
      {"sections are told by the start of their names, with regard to case",
       "[window7]\r\nVideoName=lower\r\n[WindowX]\r\nVideoName=x\r\n[Other]\r\nVideoName=o\r\n[Window]\r\n",
       {L"x", L"No Name"},
       L""},
      {"keys are found without regard to case", "[Window0]\r\nvideoname=small\r\n", {L"small"}, L""},
      {"a UTF-8 file with its byte-order mark is percent-decoded",
       "\xEF\xBB\xBF[Window0]\r\nVideoName=a+%E4%B8%AD\r\nURL=\xE4\xB8\xAD\r\n",
       {L"a 中"},
       L"中"},
      {"a UTF-16 file is read as written",
       std::string("\xFF\xFE", 2) + platform::WideToUtf16Le(L"[Window0]\r\nVideoName=a+b\r\n"),
       {L"a+b"},
       L""},
  };
  // Needed for the second case: D6 D0 is one Chinese character in CP936.
  platform::SetAnsiCodePage("CP936");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.Write("Modals/Group1/f.ziv", c.file);
    // Loading replaces the screen's windows, so the list below holds this case's windows alone.
    ASSERT_TRUE(wm().LoadLayoutFile(0, 0, L"f"));
    std::vector<std::wstring> names;
    for (const WindowFields& window : WindowsOf(0)) names.push_back(window.name);
    EXPECT_EQ(names, c.names);
    if (!c.names.empty()) {
      EXPECT_EQ(WindowsOf(0)[0].url, c.firstUrl);
    }
  }

  // Every key missing: the defaults, a random colour of bytes 64-255.
  wm().SetRandomSource([n = 0]() mutable { return ++n; });
  // The random source gives 1, 2, 3 and each colour byte is 64 more: 65, 66, 67, or 0x414243. The
  // second window names its colour, and its source 671088645 is 0x28000005, a stream.
  folder_.Write("Modals/Group1/f.ziv",
                "[Window0]\r\n[Window1]\r\nPenColor=255\r\nVideoNo=671088645\r\n"
                "TransferMode=4\r\nRealRect=1 2\r\n");
  ASSERT_TRUE(wm().LoadLayoutFile(0, 0, L"f"));
  const std::vector<WindowFields> windows = WindowsOf(0);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0],
            (WindowFields{
                1, 1, 0x414243, 800, 600, 0, L"No Name", L"", L"", 0, 0, {0, 0, 800, 600}, 255, {{0, 0}, {800, 600}}}));
  EXPECT_EQ(windows[1].colour, 255u);
  EXPECT_EQ(windows[1].transferMode, 4) << "a stream window (0x28000005) takes its transfer mode";
  EXPECT_EQ(windows[1].contentMode, HStrokeWindow::kContentUrl);
  // Two of the four numbers are given; the ones left out read as 0.
  EXPECT_EQ(windows[1].real, (ShapeRect{1, 2, 0, 0}));

  // Coordinates beyond the limit are cut to it on either side, up to the largest 32-bit integer;
  // the 0 inside the range stays.
  folder_.Write("Modals/Group1/f.ziv",
                "[Window0]\r\nVideoNo=5\r\nTransferMode=4\r\n"
                "RealRect=-99999999 0 99999999 2147483647\r\n");
  ASSERT_TRUE(wm().LoadLayoutFile(0, 0, L"f"));
  EXPECT_EQ(WindowsOf(0)[0].transferMode, 0) << "other sources ignore a transfer mode";
  EXPECT_EQ(WindowsOf(0)[0].real, (ShapeRect{-kCoordinateLimit, 0, kCoordinateLimit, kCoordinateLimit}));
}

TEST_F(LayoutFiles, AMissingFileEmptiesTheScreenAndAnotherGroupsFileIsRefused) {
  AddShape(0, 1, L"w", 1, {0, 0, 100, 100});
  AddCaptionBox(L"news");
  // With or without the UTF-8 byte-order mark that earlier clients wrote.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    // The file names group 1 while group 0 is loading. The refusal must come before anything is
    // cleared, so the window and the caption of the drawing stay.
    folder_.Write("Modals/Group1/other.ziv", mark + "[BasicSetting]\r\nScrGroup=1\r\n[Window0]\r\nVideoName=x\r\n");
    EXPECT_FALSE(wm().LoadLayout(0, L"other")) << mark.size();
    EXPECT_EQ(WindowsOf(0).size(), 1u);
    EXPECT_EQ(CaptionNames().size(), 1u);
  }

  // A missing file counts as an empty layout, not as a failure: the call returns true and nothing
  // of the former drawing is left.
  EXPECT_TRUE(wm().LoadLayout(0, L"never saved"));
  EXPECT_THAT(WindowsOf(0), IsEmpty());
  EXPECT_THAT(CaptionNames(), IsEmpty());
}

TEST_F(LayoutFiles, EverySectionOfALongFileIsRead) {
  std::string file = "[BasicSetting]\r\nScrGroup=0\r\n";
  // The section names alone come to nearly 14,000 characters, so a list of names cut at a small
  // buffer would show as missing windows.
  for (int i = 0; i < 1500; ++i) file += "[Window" + std::to_string(i) + "]\r\nWindowIdx=" + std::to_string(i) + "\r\n";
  folder_.Write("Modals/Group1/long.ziv", file);
  ASSERT_TRUE(wm().LoadLayoutFile(0, 0, L"long"));
  ASSERT_EQ(WindowsOf(0).size(), 1500u);
  EXPECT_EQ(WindowsOf(0).back().id, 1499);
}

TEST_F(LayoutFiles, NamesThatCannotBeFileNamesNeverBecomePaths) {
  AddShape(0, 1, L"w", 1, {0, 0, 100, 100});
  // A climb out of the folder, a Windows separator, the parent folder itself and no name at all.
  // The backslash is refused although Linux would allow it in a file name.
  for (const wchar_t* name : {L"../escaped", L"sub\\name", L"..", L""}) {
    wm().SaveLayout(0, name, L"");
    EXPECT_FALSE(wm().LoadLayout(0, name));
  }
  // A refused load leaves the drawing as it was.
  EXPECT_EQ(WindowsOf(0).size(), 1u);
  ASSERT_EQ(LogLines().size(), 4u) << "each name said once, saved and loaded";
  EXPECT_THAT(LogLines()[0], HasSubstr(LoadResString(570) + L"../escaped"));
  std::vector<std::string> made;
  // Walks the whole data folder, since "../escaped" would land in Modals, one level above the
  // group's folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataRoot())) {
    if (entry.is_regular_file()) made.push_back(entry.path().filename().string());
  }
  EXPECT_THAT(made, IsEmpty());

  // A caption box whose name would lead out of the caption folder is left out.
  folder_.Write("Modals/Group1/m.ziv", "[Caption0]\r\nTextName=..%2F..%2Fziv\r\n[Caption1]\r\nTextName=fine\r\n");
  // %2F turns into a slash on decoding, so the name has to be judged after it is decoded; the log
  // shows it in that form.
  ASSERT_TRUE(wm().LoadLayout(0, L"m"));
  EXPECT_THAT(CaptionNames(), ElementsAre(L"fine"));
  EXPECT_THAT(LogLines().back(), HasSubstr(LoadResString(560) + L"../../ziv"));
}

// A layout may come from the controller: the picture a window names is opened
// only in the data folder, where this client keeps the sources' snapshots.
TEST_F(LayoutFiles, AWindowsPictureIsOpenedOnlyInTheDataFolder) {
  TempFolder outside;
  std::filesystem::create_directories(DataRoot() / "Snapshot");
  // A real picture goes to both places, so a refusal below is due to where the file lies and not
  // to its content.
  CRasterImage picture(8, 8, 24);
  for (const std::filesystem::path& file : {DataRoot() / "Snapshot" / "Video5.jpg", outside / "mine.jpg"}) {
    ASSERT_TRUE(picture.Save(file.string().c_str(), RASTER_FORMAT_JPG)) << file;
  }
  // The link's own path lies in the data folder but its target does not, so comparing path texts
  // would let it pass.
  std::filesystem::create_symlink(outside / "mine.jpg", DataRoot() / "Snapshot" / "link.jpg");
  struct Case {
    std::filesystem::path file;
    bool opened;
  };
  // The last path also begins with the data folder, but its two ".." climb from Snapshot to the
  // folder above it. It has to be resolved before it is judged.
  const Case cases[] = {
      {DataRoot() / "Snapshot" / "Video5.jpg", true},
      {outside / "mine.jpg", false},
      {DataRoot() / "Snapshot" / "link.jpg", false},
      {DataRoot() / "Snapshot" / ".." / ".." / outside.Path().filename() / "mine.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    folder_.Write("Modals/Group1/p.ziv", "[Window0]\r\nBgPicFileName=" + c.file.string() + "\r\n");
    ASSERT_TRUE(wm().LoadLayoutFile(0, 0, L"p"));
    const HStrokeWindow& window = *wm().GetScreenWindowShapes(0, 0)->at(0);
    // A refused picture does not refuse the layout: the window is there, without a loaded image.
    EXPECT_EQ(window.m_pPicture != nullptr, c.opened);
    EXPECT_EQ(window.m_strPicture, platform::Utf8ToWide(c.file.string())) << "kept as written";
  }
}

// A picture path with a line break would make lines of its own in the file
// (here a whole window section): it is left out, and the log says so.
TEST_F(LayoutFiles, APicturePathWithALineBreakIsLeftOutAndLogged) {
  const std::wstring injected = L"/pictures/a.jpg\r\n[Window7]\r\nWindowIdx=666";
  AddShape(0, 1, L"first", 1, {0, 0, 100, 100}).m_strPicture = injected;
  AddShape(0, 2, L"second", 2, {100, 0, 200, 100}).m_strPicture = L"/pictures/b.jpg";
  wm().SaveLayout(0, L"m", L"");
  const std::string bytes = TempFolder::Read(LayoutPath("m.ziv"));
  // Asks the profile reader itself, so a section smuggled in by the path would be listed, however
  // it was written.
  EXPECT_EQ(platform::ReadIniSectionNames(LayoutPath("m.ziv")),
            (std::vector<std::wstring>{L"BasicSetting", L"Window0", L"Window1"}));
  EXPECT_THAT(bytes, Not(HasSubstr("666")));
  // The rest of the first window is still written; it is just its picture line that is dropped.
  EXPECT_THAT(bytes, HasSubstr("[Window0]\r\nWindowIdx=1\r\nWindowZIdx=1\r\n"));
  EXPECT_THAT(bytes, HasSubstr("VideoName=first\r\nURL=\r\nRealRect=0 0 100 100\r\n"));
  EXPECT_THAT(bytes, HasSubstr("BgPicFileName=/pictures/b.jpg\r\n"));
  ASSERT_EQ(LogLines().size(), 1u);
  // The carriage return and the line feed are each shown as an arrow, two per break, so the path
  // stays on one line of the log too.
  EXPECT_THAT(LogLines()[0],
              HasSubstr(LoadResString(577) + L"/pictures/a.jpg\u21B5\u21B5[Window7]\u21B5\u21B5WindowIdx=666"));

  ASSERT_TRUE(wm().LoadLayout(0, L"m"));
  ASSERT_EQ(WindowsOf(0).size(), 2u);
  // The dropped path reads back as empty, and the second window's path is untouched by it.
  EXPECT_EQ(WindowsOf(0)[0].picture, L"");
  EXPECT_EQ(WindowsOf(0)[1].picture, L"/pictures/b.jpg");
}
