// The caption files of the data folder against the simulated controller (and,
// in FTP device mode, a real FTP server on its address): fetching them once a
// connection, reading them into caption records, rendering and storing the
// caption bitmap, and sending a caption to the wall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "CaptionRender.h"
#include "ControllerSession.h"
#include "ControllerSim.h"
#include "DataFolder.h"
#include "FakeTextCanvas.h"
#include "FtpTestServer.h"
#include "GlobalHelpers.h"
#include "SimCaptions.h"
#include "WallOnController.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Puts the little-endian byte order mark FF FE before the text; ReadCaptionText takes a file that
// starts with it as UTF-16.
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16Le(text); }

// What a caption record holds of its files, to compare at once.
struct CaptionFields {
  // Left, top, right, bottom, in that order.
  std::vector<int> rect;
  std::uint32_t textColor, bgColor;
  int textMode, leftScrollPos, scrollSpeed, alpha, fontSize, topPostion, textLines, rowHeight;
  std::wstring fontName;
  // Compares member by member. Name, Bits and BitsLength are not among the members, so a test that
  // cares about them checks them separately.
  bool operator==(const CaptionFields&) const = default;
};

// Fills the struct by position, so the order here must follow the declaration of CaptionFields.
// Most members are plain int, and two swapped ones would still compile.
CaptionFields FieldsOf(const S_CAPTION_INFO& c) {
  return {{c.Left, c.Top, c.Right, c.Bottom},
          c.TextColor,
          c.BGColor,
          c.TextMode,
          c.LeftScrollPos,
          c.ScrollSpeed,
          c.BGAlpha,
          c.FontSize,
          c.TopPostion,
          c.TextLines,
          c.RowHeight,
          c.FontName};
}

// GoogleTest finds this overload by its argument type and uses it when a comparison fails; without
// it the struct would show as raw bytes.
void PrintTo(const CaptionFields& f, std::ostream* out) {
  *out << "rect " << testing::PrintToString(f.rect) << " colours " << f.textColor << "/" << f.bgColor << " mode "
       << f.textMode << "/" << f.leftScrollPos << " speed " << f.scrollSpeed << " alpha " << f.alpha << " font "
       << testing::PrintToString(f.fontName) << " " << f.fontSize << " top " << f.topPostion << " lines " << f.textLines
       << " x " << f.rowHeight;
}

// A caption as "SetOsdText" stores it on the controller.
Json::Value ControllerCaption(const std::string& name, const std::string& text) {
  Json::Value caption(Json::objectValue);
  caption["Name"] = name;
  caption["Text"] = text;
  // Colours travel as RRGGBB text, while the record keeps red in the lowest byte: "FF0000" is read
  // back as 0x0000FF and "112233" as 0x332211.
  caption["TextColor"] = "FF0000";
  caption["BgColor"] = "112233";
  caption["ScrollDir"] = 2;
  // The controller's speeds are one higher than the record's, so this 4 is read back as
  // ScrollSpeed 3.
  caption["ScrollSpeed"] = 4;
  caption["Alpha"] = 200;
  caption["FontSize"] = 48;
  caption["TopPostion"] = 7;
  caption["FontName"] = "黑体";
  caption["TextLine"] = 3;
  caption["RowHeight"] = 52;
  caption["ScrRange"] = Json::Value(Json::arrayValue);
  // Left, top, right, bottom, all different so that a swapped side shows in the comparison.
  for (int v : {10, 20, 970, 120}) caption["ScrRange"].append(v);
  return caption;
}

// Common ground of the caption tests: a connected simulator, a cleared sync mark, a canvas of
// known measures and helpers that place captions on the controller or in the local Caption folder.
class CaptionFiles : public WallOnController {
 protected:
  void SetUp() override {
    WallOnController::SetUp();
    // A failed ASSERT in the base only leaves the base's SetUp, so the failure has to be looked
    // for here before going on.
    if (HasFatalFailure()) return;
    // The application state is reached through a global accessor; a mark left at 1 would make
    // SyncCaptions fetch nothing.
    TheAppState().CAPTION_SYNC_FLAG = 0;
    InstallTextCanvasFactory([](int w, int h) { return std::make_unique<FakeTextCanvas>(w, h); });
  }
  void TearDown() override {
    // The factory is installed globally and would otherwise stay in force for tests outside this
    // fixture.
    InstallTextCanvasFactory(nullptr);
    WallOnController::TearDown();
  }

  // Puts the caption straight into the simulator's state instead of sending a command, so the
  // tests' request lists hold just what the code under test sends.
  void StoreOnController(const Json::Value& caption) {
    sim.WithState([&](SimState& state) {
      state.Part<SimCaptions>().stored.push_back(caption);
      return 0;
    });
  }

  std::filesystem::path CaptionFile(const std::string& name) { return DataRoot() / "Caption" / name; }
  void WriteCaptionFile(const std::string& name, std::string_view bytes) {
    // Binary mode keeps "\r\n" and zero bytes as given, and the explicit size carries the zero
    // bytes of UTF-16. The temporary stream closes at the end of the statement, so the file is
    // complete before the next read.
    std::ofstream(CaptionFile(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

}  // namespace

TEST_F(CaptionFiles, SyncFetchesTextAndPropertiesOfEveryCaptionOncePerConnection) {
  StoreOnController(ControllerCaption("news", "Hello 中文"));
  StoreOnController(ControllerCaption("weather", "Rain"));
  wm().SyncCaptions();
  // Over HTTP each caption costs two requests, text before properties, in the order of the
  // controller's list. The rendered ".dat" is not asked for.
  EXPECT_THAT(FileRequests(), ElementsAre("GET \\Caption\\news.txt", "GET \\Caption\\news.cap",
                                          "GET \\Caption\\weather.txt", "GET \\Caption\\weather.cap"));
  EXPECT_EQ(TheAppState().CAPTION_SYNC_FLAG, 1);
  EXPECT_EQ(TempFolder::Read(CaptionFile("news.txt")), Utf16File(L"Hello 中文"));
  EXPECT_FALSE(std::filesystem::exists(CaptionFile("news.dat")));
  EXPECT_EQ(wm().ReadCaptionText(L"news"), L"Hello 中文");

  // What the controller stores comes back as the caption record.
  S_CAPTION_INFO info;
  wm().LoadCaption(0, L"news", &info, 0);
  EXPECT_EQ(info.Name, L"news");
  // ScrollDir 2 splits into TextMode 1 and LeftScrollPos 2, ScrollSpeed 4 becomes 3, and the
  // colours have their bytes turned round. The other values arrive unchanged.
  EXPECT_EQ(FieldsOf(info),
            (CaptionFields{{10, 20, 970, 120}, 0x0000FF, 0x332211, 1, 2, 3, 200, 48, 7, 3, 52, L"黑体"}));

  // Forgets the first round, so that an empty list below speaks for the second call alone.
  sim.ClearRequests();
  wm().SyncCaptions();
  EXPECT_TRUE(sim.Requests().empty()) << "nothing more until the disconnect clears the mark";
  TheAppState().CAPTION_SYNC_FLAG = 0;
  wm().SyncCaptions();
  // Two captions with two files each, fetched again in full although the files are already here.
  EXPECT_EQ(FileRequests().size(), 4u);
}

TEST_F(CaptionFiles, SyncAsksAgainWhenTheListDidNotCome) {
  StoreOnController(ControllerCaption("news", "x"));
  // The scripted failure answers one request; the second SyncCaptions below gets the simulator's
  // normal list.
  sim.Script("GetOsdTextList", ScriptedReply{500});
  wm().SyncCaptions();
  // The mark is set only after the list has come. Were it set on a failure, the captions would
  // stay unfetched for the rest of the connection.
  EXPECT_EQ(TheAppState().CAPTION_SYNC_FLAG, 0);
  EXPECT_TRUE(FileRequests().empty());
  wm().SyncCaptions();
  EXPECT_EQ(TheAppState().CAPTION_SYNC_FLAG, 1);
  EXPECT_EQ(FileRequests().size(), 2u);
}

TEST_F(CaptionFiles, SyncSkipsNamesThatCannotBeFileNames) {
  // Four names contain a separator or are a step to the parent folder, and each must be skipped
  // with one log line. "fine" comes last to show that a skipped name does not end the loop.
  for (const char* name : {"../../escaped", "sub/name", "back\\slash", "..", "fine"}) {
    StoreOnController(ControllerCaption(name, "x"));
  }
  wm().SyncCaptions();
  EXPECT_THAT(FileRequests(), ElementsAre("GET \\Caption\\fine.txt", "GET \\Caption\\fine.cap"));
  ASSERT_FALSE(LoadResString(560).empty());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with(L"../../escaped")) << platform::WideToUtf8(lines[0]);
  EXPECT_TRUE(lines[2].ends_with(L"back\\slash"));
  std::vector<std::string> made;
  // Looks at what really lies in the data folder, since the request list alone would not show a
  // file created under a refused name.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataRoot())) {
    if (entry.is_regular_file()) made.push_back(std::filesystem::relative(entry.path(), DataRoot()).string());
  }
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"Caption/fine.cap", "Caption/fine.txt"}));
}

TEST_F(CaptionFiles, NotConnectedAsksToLogInAndSendsNothing) {
  TheAppState().ConnectedFlag = 0;
  S_CAPTION_INFO info;
  info.Name = L"news";
  wm().SyncCaptions();
  wm().SendCaption(0, &info, 1);
  // One message for each of the two calls: both the fetch and the send check the connection first.
  EXPECT_EQ(shell_.messages, std::vector<std::wstring>(2, LoadResString(503)));
  EXPECT_TRUE(sim.Requests().empty());
  // The mark stays 0, so the first sync after logging in still fetches.
  EXPECT_EQ(TheAppState().CAPTION_SYNC_FLAG, 0);
}

TEST_F(CaptionFiles, SendCaptionPutsTheRecordOnTheWire) {
  // The record has no text of its own; SendCaption reads it from this file by the caption's name.
  WriteCaptionFile("news.txt", Utf16File(L"Breaking 新闻"));
  struct Case {
    const char* what;
    int textMode, leftScrollPos;
    int scrollDir;
  };
  // In mode 1 the scroll position itself goes out as ScrollDir, 2 or 0. In mode 3 the direction is
  // 3, and the LeftScrollPos of 2 has no say.
  const Case cases[] = {
      {"Roll up", 3, 2, 3},
      {"Left scroll on bottom", 1, 2, 2},
      {"Left scroll on top", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S_CAPTION_INFO info;
    info.Name = L"news";
    info.TextMode = c.textMode;
    info.LeftScrollPos = c.leftScrollPos;
    info.ScrollSpeed = 2;  // "Slow"
    info.TextColor = 0x0000FF;
    info.BGColor = 0x332211;
    info.BGAlpha = 90;
    info.FontSize = 36;
    info.FontName = L"宋体";
    info.TopPostion = 5;
    info.TextLines = 4;
    info.RowHeight = 40;
    info.Left = 100;
    info.Top = 0;
    info.Right = 1900;
    info.Bottom = 200;
    // Requests pile up from case to case; without this the second case would find two "SetOsdText"
    // commands.
    sim.ClearRequests();
    wm().SendCaption(0, &info, 1);
    const auto sent = sim.RequestsFor("SetOsdText");
    // Must stop the test on failure, as sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    const Json::Value body = ArgsOf(sent[0]);
    // The first argument of SendCaption counts screen groups from 0, the wire from 1.
    EXPECT_EQ(body["ScrGroup"], 1);
    EXPECT_EQ(body["Name"], "news");
    EXPECT_EQ(body["Text"], "Breaking 新闻");
    EXPECT_EQ(body["ScrollDir"], c.scrollDir);
    // The record's speed 2 plus one, the reverse of what LoadCaption does.
    EXPECT_EQ(body["ScrollSpeed"], 3);
    EXPECT_EQ(body["TextColor"], "FF0000");
    EXPECT_EQ(body["BgColor"], "112233");
    EXPECT_EQ(body["Alpha"], 90);
    EXPECT_EQ(body["FontSize"], 36);
    EXPECT_EQ(body["FontName"], "宋体");
    EXPECT_EQ(body["TopPostion"], 5);
    EXPECT_EQ(body["TextLine"], 4);
    EXPECT_EQ(body["RowHeight"], 40);
    // The third argument of SendCaption, passed on as it is.
    EXPECT_EQ(body["SendBits"], 1);
    Json::Value range(Json::arrayValue);
    for (int v : {100, 0, 1900, 200}) range.append(v);
    EXPECT_EQ(body["ScrRange"], range);
    EXPECT_TRUE(FileRequests().empty()) << "no bitmap travels over HTTP";
  }
  EXPECT_TRUE(shell_.notices.empty());
}

TEST_F(CaptionFiles, CaptionTooLongForTheControllersRecordIsNotSent) {
  struct Case {
    const char* what;
    std::wstring name;
    std::wstring text;
  };
  // The limits are 511 for the name and 10239 for the text, and the text counts in UTF-8 bytes:
  // 3414 Chinese characters are far below 10240 as characters, but take 3 bytes each, 10242 in
  // all.
  const Case cases[] = {
      {"name", std::wstring(512, L'n'), L"x"},
      {"text", L"long", std::wstring(10240, L't')},
      {"Chinese text", L"long", std::wstring(3414, L'中')},  // 10242 bytes in UTF-8
  };
  ASSERT_FALSE(LoadResString(561).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name of 512 letters is longer than common file systems allow, so that case gets no text
    // file; the name alone must stop it.
    if (c.name.size() < 100) WriteCaptionFile(platform::WideToUtf8(c.name) + ".txt", Utf16File(c.text));
    S_CAPTION_INFO info;
    info.Name = c.name;
    // Leaves just this case's notice for the count of log lines below.
    shell_.notices.clear();
    wm().SendCaption(0, &info, 0);
    EXPECT_TRUE(sim.RequestsFor("SetOsdText").empty());
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(LogLines()[0].ends_with(LoadResString(561) + c.name));
  }
  // The longest that fits goes.
  WriteCaptionFile("long.txt", Utf16File(std::wstring(10239, L't')));
  S_CAPTION_INFO info;
  info.Name = L"long";
  wm().SendCaption(0, &info, 0);
  // The count covers the whole test, so it also shows that none of the refused captions went out.
  EXPECT_EQ(sim.RequestsFor("SetOsdText").size(), 1u);
}

TEST_F(CaptionFiles, LoadCaptionTakesTheKeyTablesDefaults) {
  S_CAPTION_INFO info;  // the holder's own starting values differ from the file's defaults
  // Neither 9 is a default. Both must be gone after loading, which shows that LoadCaption
  // overwrites the record even when the caption has no file.
  info.TextLines = 9;
  info.BitsLength = 9;
  wm().LoadCaption(0, L"absent", &info, 0);
  // In order: a rectangle of 100 x 100, red text on black, mode 0, scroll position 1, speed 0, and
  // so on as in FieldsOf; the font size is 120.
  EXPECT_EQ(FieldsOf(info), (CaptionFields{{0, 0, 100, 100}, 255, 0, 1, 0, 2, 128, 120, 0, 0, 0, L"宋体"}));
  EXPECT_EQ(info.Name, L"absent");
  EXPECT_EQ(info.BitsLength, 0);

  // A font name is read up to 127 characters.
  platform::WriteIniString(CaptionFile("long.cap"), L"CapProperty", L"FontName", std::wstring(200, L'f'));
  wm().LoadCaption(0, L"long", &info, 0);
  EXPECT_EQ(info.FontName, std::wstring(127, L'f'));
}

TEST_F(CaptionFiles, WithoutItsFileACaptionIsAsTheControllerShowsIt) {
  // What the controller shows: the caption's record as the program sends it.
  S_CAPTION_INFO sent;
  sent.Name = L"welcome";
  sent.Left = 24;
  sent.Top = 16;
  sent.Right = 3816;
  sent.Bottom = 136;
  sent.TextColor = 0x00FFFF;  // yellow
  sent.BGColor = 0x800000;
  sent.BGAlpha = 40;
  sent.FontName = L"SimSun";
  sent.FontSize = 48;
  sent.ScrollSpeed = 2;
  sent.TextMode = 1;
  sent.LeftScrollPos = 2;
  sent.TextLines = 1;
  sent.RowHeight = 80;
  WriteCaptionFile("welcome.txt", Utf16File(L"Welcome"));
  S_OSD_TEXT osd;
  // Turns the record into the controller's form, with the text taken from welcome.txt, so that
  // file has to be written before this call.
  ASSERT_TRUE(wm().MakeOsdText(sent, 0, osd));
  Json::Value command(Json::objectValue);
  command["Command"] = "SetOsdText";
  command["ScrGroup"] = 1;
  // Only the first element names its type; the compiler deduces the list's element type from it,
  // and the bare braces after it convert to that type.
  for (const auto& [member, value] : {std::pair<const char*, Json::Value>{"Name", "welcome"},
                                      {"Text", "Welcome"},
                                      {"TextColor", osd.TextColor},
                                      {"BgColor", osd.BgColor},
                                      {"Alpha", osd.Alpha},
                                      {"FontName", "SimSun"},
                                      {"FontSize", osd.FontSize},
                                      {"ScrollDir", osd.ScrollDir},
                                      {"ScrollSpeed", osd.ScrollSpeed},
                                      {"TextLine", osd.TextLine},
                                      {"RowHeight", osd.RowHeight},
                                      {"TopPostion", osd.TopPostion}}) {
    command[member] = value;
  }
  // The member does not exist yet; the first append turns the new null value into an array.
  for (int edge : osd.ScrRange) command["ScrRange"].append(edge);
  ASSERT_EQ(sim.Run(command)["Status"].asString(), "Ok");
  // Removes the caption's one local file. No ".cap" was written, so what LoadCaption returns below
  // can come only from the controller.
  std::filesystem::remove(CaptionFile("welcome.txt"));
  // Fetches what the wall shows now. It has to come before LoadCaption, which falls back on that
  // list when the caption has no settings file.
  wm().LoadCurrentOsd(0);

  S_CAPTION_INFO loaded;
  wm().LoadCaption(0, L"welcome", &loaded, 0);
  // The wall's list does not tell the line count and row height; the renderer works them out again.
  S_CAPTION_INFO shown = sent;
  shown.TextLines = 0;
  shown.RowHeight = 0;
  EXPECT_EQ(FieldsOf(loaded), FieldsOf(shown)) << "no file here: the controller's record";
  EXPECT_EQ(loaded.Name, L"welcome");

  // A file of its own wins; a caption neither here nor on the wall takes the defaults.
  platform::WriteIniString(CaptionFile("welcome.cap"), L"CapProperty", L"FontSize", L"72");
  wm().LoadCaption(0, L"welcome", &loaded, 0);
  EXPECT_EQ(loaded.FontSize, 72);
  // The file is not merged with the wall's record: it holds FontSize alone, and the font name
  // falls to the default instead of the wall's "SimSun".
  EXPECT_EQ(loaded.FontName, L"宋体");
  wm().LoadCaption(0, L"absent", &loaded, 0);
  // The record still held 72 from the load before, so 120 shows that the defaults replaced it.
  EXPECT_EQ(loaded.FontSize, 120);
}

TEST_F(CaptionFiles, CaptionTextFiles) {
  struct Case {
    const char* what;
    int ftp;
    std::string bytes;  // absent file when "-"
    std::wstring text;
  };
  // The byte order mark decides before the mode does: a marked file is UTF-16 even in FTP mode.
  // Without the mark, FTP mode decodes percent signs and reads "+" as a space. Files too short for
  // a character give an empty text, and half a UTF-16 unit at the end is dropped.
  const Case cases[] = {
      {"UTF-16 from the editor", 0, Utf16File(L"a中\tb"), L"a中\tb"},
      {"UTF-16 in FTP mode too", 1, Utf16File(L"a中"), L"a中"},
      {"percent-encoded UTF-8 from an FTP controller", 1, "%E4%B8%AD+a", L"中 a"},
      {"no file", 0, "-", L""},
      {"no file in FTP mode", 1, "-", L""},
      {"one byte", 0, "\xFF", L""},
      {"the mark alone", 0, "\xFF\xFE", L""},
      {"an odd last byte", 0, Utf16File(L"ab") + "c", L"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheAppState().FTP_TRANSFER_FLAG = c.ftp;
    // Clears the file of the case before, so that the "-" cases really find none. Removing a file
    // that is not there is no error.
    std::filesystem::remove(CaptionFile("t.txt"));
    if (c.bytes != "-") WriteCaptionFile("t.txt", c.bytes);
    EXPECT_EQ(wm().ReadCaptionText(L"t"), c.text);
  }
  // An FTP controller's caption keeps its font name encoded as its text.
  TheAppState().FTP_TRANSFER_FLAG = 1;
  WriteCaptionFile("t.txt", "plain");
  platform::WriteIniString(CaptionFile("t.cap"), L"CapProperty", L"FontName", L"%E9%BB%91%E4%BD%93");
  S_CAPTION_INFO info;
  wm().LoadCaption(0, L"t", &info, 0);
  EXPECT_EQ(info.FontName, L"黑体");
}

TEST_F(CaptionFiles, RenderedCaptionIsStoredAndReadBackUnchanged) {
  // Captions are rendered only in FTP mode; otherwise LoadCaption would leave BitsLength at 0.
  TheAppState().FTP_TRANSFER_FLAG = 1;
  std::vector<std::uint8_t> buffer(kCaptionBufferSize, 0xAB);
  WriteCaptionFile("news.txt", Utf16File(L"ab\r\ncd"));
  // The width of 100 is cut to 96, a multiple of 6. At four bits a pixel that makes rows of 48
  // bytes.
  platform::WriteIniInt(CaptionFile("news.cap"), L"CapProperty", L"Right", 100);
  platform::WriteIniInt(CaptionFile("news.cap"), L"CapProperty", L"Bottom", 10);
  S_CAPTION_INFO info;
  // The record only points at the buffer, which belongs to the test and has to be
  // kCaptionBufferSize bytes long, as LoadCaption is given no size.
  info.Bits = buffer.data();

  // No ".dat" yet: rendered from the text, stored, keys written.
  wm().LoadCaption(0, L"news", &info, 0);
  // The 1000 bytes are the header, giving 2920 in all. The rectangle would ask for 1.25 x 96 x 10
  // = 1200, and the larger length counts.
  const int length = 1000 + 2 * 20 * 48;  // two lines of 20 rows of 48 bytes
  EXPECT_EQ(info.BitsLength, length);
  EXPECT_EQ(info.TextLines, 2);
  EXPECT_EQ(info.RowHeight, 20);
  const std::string stored = TempFolder::Read(CaptionFile("news.dat"));
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(length));
  EXPECT_EQ(std::memcmp(stored.data(), buffer.data(), length), 0);
  EXPECT_EQ(platform::ReadIniInt(CaptionFile("news.cap"), L"CapProperty", L"TextLines", 0), 2);
  EXPECT_EQ(platform::ReadIniInt(CaptionFile("news.cap"), L"CapProperty", L"RowHeight", 0), 20);
  // The wait cursor appears once per rendering here, so its count tells below whether a load
  // rendered or only read.
  EXPECT_EQ(shell_.waitCursorsShown, 1);

  // Read back as it is, without rendering: a file of other bytes comes back byte for byte.
  std::string other(3000, '\x5A');
  other[0] = 1;
  WriteCaptionFile("news.dat", other);
  // Wipes the rendered bytes, so that a match below can come only from the file.
  std::fill(buffer.begin(), buffer.end(), 0);
  wm().LoadCaption(0, L"news", &info, 0);
  EXPECT_EQ(info.BitsLength, 3000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 3000), other);
  EXPECT_EQ(shell_.waitCursorsShown, 1);

  // Rendered anew when asked, and when the file is more than the buffer holds.
  wm().LoadCaption(0, L"news", &info, 1);
  EXPECT_EQ(info.BitsLength, length);
  // One byte more than the buffer holds: the file must not be read into it, and the rendering that
  // follows replaces it with one of 2920 bytes.
  WriteCaptionFile("news.dat", std::string(kCaptionBufferSize + 1, '\0'));
  wm().LoadCaption(0, L"news", &info, 0);
  EXPECT_EQ(info.BitsLength, length);
  EXPECT_EQ(TempFolder::Read(CaptionFile("news.dat")).size(), static_cast<std::size_t>(length));

  // A text of the caller renders into the buffer only.
  const std::wstring text = L"abcdef";
  std::filesystem::remove(CaptionFile("news.dat"));
  // Six characters of 10 pixels fit the width of 96, hence one line. With a text passed in, the
  // caption's own text file is left aside and no ".dat" is stored.
  wm().SaveCaption(0, 0, &info, &text);
  EXPECT_EQ(info.TextLines, 1);
  EXPECT_FALSE(std::filesystem::exists(CaptionFile("news.dat")));

  // The settings file it makes for a caption without one is UTF-16 text, as every new one.
  std::filesystem::remove(CaptionFile("news.cap"));
  // With a null text the caption's own file is read again, hence the two lines. Only the two
  // results of rendering are written as keys, not the rest of the record.
  wm().SaveCaption(0, 0, &info, nullptr);
  EXPECT_EQ(TempFolder::Read(CaptionFile("news.cap")),
            "\xFF\xFE" + platform::WideToUtf16Le(L"[CapProperty]\r\nTextLines=2\r\nRowHeight=20\r\n"));
}

TEST_F(CaptionFiles, EveryRectangleGivesAFileOfTheLengthItsSidesAsk) {
  TheAppState().FTP_TRANSFER_FLAG = 1;
  std::vector<std::uint8_t> buffer(kCaptionBufferSize, 0xAB);
  WriteCaptionFile("news.txt", Utf16File(L"ab"));
  struct Case {
    const char* what;
    int left, top, right, bottom;
    std::size_t length;  // max(rows, trunc(1.25 W H)) with W = (right - left) cut to a multiple of 6
    int lines;
  };
  // The sides keep their signs. With both reversed, -96 x -10 is a positive area and 1.25 x 960 =
  // 1200; with one reversed the product is negative and the 1000 bytes of the header remain. For
  // the widest, 20 rows of 19998 bytes plus the header stay below the 999900 of the area.
  const Case cases[] = {
      {"as drawn", 0, 0, 100, 10, 1000 + 20 * 48, 1},
      {"right to left and bottom up: W = -96, H = -10", 100, 10, 0, 0, 1200, 0},
      {"right to left only", 100, 0, 0, 10, 1000, 0},
      {"wider than one page of the drawing layer: W = 39 996", 0, 0, 40000, 20, 999900, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [key, value] :
         {std::pair{L"Left", c.left}, {L"Top", c.top}, {L"Right", c.right}, {L"Bottom", c.bottom}}) {
      // The settings file is kept from case to case, so all four sides are written each time.
      platform::WriteIniInt(CaptionFile("news.cap"), L"CapProperty", key, value);
    }
    S_CAPTION_INFO info;
    info.Bits = buffer.data();
    // The last argument asks for a new rendering; with 0 the ".dat" of the case before would
    // simply be read back.
    wm().LoadCaption(0, L"news", &info, 1);
    const std::string stored = TempFolder::Read(CaptionFile("news.dat"));
    EXPECT_EQ(stored.size(), c.length);
    EXPECT_EQ(info.TextLines, c.lines);
    ASSERT_GE(stored.size(), 2u);
    // The count is a 16-bit number with the low byte first, so the first byte is enough for such
    // small counts.
    EXPECT_EQ(stored[0], c.lines) << "the header's line count";
    // Packed pixels are only 0x00, 0x08, 0x80 or 0x88, so an 0xAB among them would be a leftover
    // of the buffer's first filling.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\xAB'), 0) << "every byte written";
  }
}

TEST_F(CaptionFiles, WithoutFtpModeOrACanvasNothingIsRendered) {
  std::vector<std::uint8_t> buffer(kCaptionBufferSize, 0xAB);
  WriteCaptionFile("news.txt", Utf16File(L"ab"));
  S_CAPTION_INFO info;
  info.Bits = buffer.data();
  // The mode is still HTTP here, and even an explicit request to render gives nothing.
  wm().LoadCaption(0, L"news", &info, 1);
  EXPECT_EQ(info.BitsLength, 0);
  wm().SaveCaption(0, 0, &info, nullptr);
  EXPECT_FALSE(std::filesystem::exists(CaptionFile("news.dat")));

  TheAppState().FTP_TRANSFER_FLAG = 1;
  // Now the mode would allow rendering, but there is no canvas to draw on. SaveCaption must then
  // leave both the folder and the buffer as they are.
  InstallTextCanvasFactory(nullptr);
  wm().SaveCaption(0, 0, &info, nullptr);
  EXPECT_FALSE(std::filesystem::exists(CaptionFile("news.dat")));
  EXPECT_EQ(buffer[0], 0xAB);
}

// The same fixture with the controller in FTP device mode and a real FTP server on the simulator's
// address.
class CaptionFilesOverFtp : public CaptionFiles {
 protected:
  void SetUp() override {
    // Has to be set before the base's SetUp, which connects and derives the transfer mode from it.
    deviceMode_ = 2;
    CaptionFiles::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(TheAppState().FTP_TRANSFER_FLAG, 1) << "device mode 2 moves files by FTP";
    // Comes after the base's SetUp because it needs the address of the running simulator.
    VELA_START_FTP_SERVER_OR_RERUN(ftp, sim.Address());
    // A placeholder, so that the server has a Caption folder before anything is uploaded.
    ftp.PutFile("Caption/.keep", "");
  }
  FtpTestServer ftp;
};

TEST_F(CaptionFilesOverFtp, SyncFetchesAllThreeFilesFromTheFtpService) {
  StoreOnController(ControllerCaption("news", "x"));
  StoreOnController(ControllerCaption("中文", "x"));
  const std::string encoded = "%E4%B8%AD%E6%96%87";
  for (const std::string& name : {std::string("news"), encoded}) {
    // Each file's content is its own name, so a file saved under the wrong name would show.
    for (const char* extension : {".txt", ".cap", ".dat"}) ftp.PutFile("Caption/" + name + extension, name + extension);
  }
  wm().SyncCaptions();
  const std::vector<std::string> retrieved = {"RETR ./Caption/news.txt",
                                              "RETR ./Caption/news.cap",
                                              "RETR ./Caption/news.dat",
                                              "RETR ./Caption/" + encoded + ".txt",
                                              "RETR ./Caption/" + encoded + ".cap",
                                              "RETR ./Caption/" + encoded + ".dat"};
  std::vector<std::string> commands;
  for (const std::string& command : ftp.Commands()) {
    // The log also holds the other commands of the session; only the downloads and their order
    // matter here.
    if (command.starts_with("RETR")) commands.push_back(command);
  }
  EXPECT_EQ(commands, retrieved);
  EXPECT_TRUE(FileRequests().empty()) << "nothing over HTTP";
  // The server knows the file by its percent-encoded name, while the local copy carries the
  // caption's real name.
  EXPECT_EQ(TempFolder::Read(CaptionFile("中文.dat")), encoded + ".dat");
  EXPECT_EQ(TempFolder::Read(CaptionFile("news.cap")), "news.cap");
  EXPECT_EQ(TheAppState().CAPTION_SYNC_FLAG, 1);
}

TEST_F(CaptionFilesOverFtp, RenderedCaptionReachesTheControllerBeforeTheCaption) {
  std::vector<std::uint8_t> buffer(kCaptionBufferSize);
  WriteCaptionFile("news.txt", Utf16File(L"Hello"));
  // With the default bottom of 100 this gives 1.25 x 600 x 100 = 75000 bytes, a bitmap well beyond
  // the bare header.
  platform::WriteIniInt(CaptionFile("news.cap"), L"CapProperty", L"Right", 600);
  S_CAPTION_INFO info;
  info.Bits = buffer.data();
  wm().LoadCaption(0, L"news", &info, 0);
  ASSERT_GT(info.BitsLength, 1000);

  // The controller looks for the bitmap when the caption arrives.
  bool bitmapThere = false;
  int sendBits = -1;
  // Replaces the simulator's handler with one that looks on the FTP server at the moment the
  // command arrives. Checking after SendCaption returned would not tell whether the bitmap came
  // first.
  sim.Register("SetOsdText", [&](const SimCommand& command, SimState&) {
    bitmapThere = ftp.HasFile("Caption/news.dat");
    sendBits = command.args["SendBits"].asInt();
    return ControllerSim::Ok();
  });
  wm().SendCaption(0, &info, 1);
  EXPECT_TRUE(bitmapThere);
  EXPECT_EQ(sendBits, 1);
  EXPECT_THAT(ftp.Commands(), Contains("STOR ./Caption/news.dat"));
  // A plain == inside EXPECT_TRUE keeps a failure from printing the whole bitmap twice.
  EXPECT_TRUE(ftp.ReadFile("Caption/news.dat") == TempFolder::Read(CaptionFile("news.dat")));

  // Without send-bits only the caption goes.
  std::filesystem::remove(ftp.Root() / "Caption/news.dat");
  // The first send's STOR would otherwise still be in the log and fail the last check.
  ftp.ClearLog();
  wm().SendCaption(0, &info, 0);
  EXPECT_FALSE(bitmapThere);
  // Also shows that the handler ran a second time, so the false above is a fresh answer.
  EXPECT_EQ(sendBits, 0);
  EXPECT_THAT(ftp.Commands(), Not(Contains("STOR ./Caption/news.dat")));
}
