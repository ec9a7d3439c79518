// The caption editor's logic on a data folder of the test's own: the files OK
// writes (byte for byte), the look read back, the checks of OK in their order,
// a folder that cannot take the files, and texts the ANSI code page lacks on
// their way through the editor, the caption files and the rendered caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppState.h"
#include "CWindowManager.h"
#include "CaptionEditLogic.h"
#include "CaptionRender.h"
#include "DataFolder.h"
#include "FakeShell.h"
#include "FakeTextCanvas.h"
#include "GlobalHelpers.h"
#include "TempFolder.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

// Characters as an East Asian font draws them: a full-width one (CJK, Hangul,
// emoji) twice as wide as the others. The faces asked for are kept.
class FullWidthTextCanvas : public FakeTextCanvas {
 public:
  FullWidthTextCanvas(int width, int height, std::vector<std::wstring>& faces)
      : FakeTextCanvas(width, height), faces_(faces) {}
  int CharWidth(wchar_t c) override { return c >= 0x1100 ? 20 : 10; }
  std::optional<TextMetrics> SelectFont(const CanvasFont& font) override {
    faces_.push_back(font.face);
    return FakeTextCanvas::SelectFont(font);
  }

 private:
  std::vector<std::wstring>& faces_;
};

class CaptionEditLogicTest : public ::testing::Test {
 protected:
  CaptionEditLogicTest() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    TheAppState() = AppState{};
    CreateDataFolders();
  }
  void TearDown() override {
    InstallTextCanvasFactory(nullptr);
    platform::SetAnsiCodePage("");
  }

  // A file of the "Caption" folder; the folder itself without a name.
  std::filesystem::path CaptionFile(const std::wstring& name) const {
    return platform::NativePath(DataSubfolder::Caption().LocalPath() + name);
  }

  static CaptionEditFields Look() {
    CaptionEditFields fields;
    fields.name = L" My  News ";
    fields.content = L"Breaking: 水位上涨\r\nSecond line";
    fields.topPosition = 5000;
    fields.speed = 3;
    fields.direction = 1;
    fields.textColor = 0x0000FF;
    fields.backgroundColor = 0x123456;
    fields.fontName = L"文泉驿正黑";
    fields.fontSize = L"64";  // not an item of the size box
    return fields;
  }

  FakeShell shell;

 private:
  TempFolder folder_;
  ScopedEnv data_;
};

TEST_F(CaptionEditLogicTest, NewCaptionWritesItsTextAndEveryKeyOfItsSettings) {
  CaptionEditLogic logic(0, L"");
  logic.Init(L"DejaVu Sans");
  EXPECT_FALSE(logic.IsExistingCaption());
  EXPECT_EQ(logic.fields.fontName, L"DejaVu Sans");
  EXPECT_EQ(logic.fields.textColor, 0xFF00FFu) << "the automatic colour";
  EXPECT_EQ(logic.fields.fontSize, L"20");

  logic.fields = Look();
  ASSERT_TRUE(logic.Apply());
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(logic.GetName(), L"MyNews") << "every blank removed";
  EXPECT_EQ(logic.fields.topPosition, 1080u);

  EXPECT_EQ(TempFolder::Read(CaptionFile(L"MyNews.txt")),
            "\xFF\xFE" + platform::WideToUtf16Le(L"Breaking: 水位上涨\r\nSecond line"));
  // A new settings file is UTF-16 text, as a "Unicode" profile file, with its keys in this order.
  EXPECT_EQ(TempFolder::Read(CaptionFile(L"MyNews.cap")),
            "\xFF\xFE" + platform::WideToUtf16Le(L"[CapProperty]\r\n"
                                                 L"CapName=MyNews\r\n"
                                                 L"TextMode=1\r\n"
                                                 L"LeftScrollPos=2\r\n"
                                                 L"TextColor=255\r\n"
                                                 L"BGColor=1193046\r\n"
                                                 L"FontName=文泉驿正黑\r\n"
                                                 L"FontSize=64\r\n"
                                                 L"TopPostion=1080\r\n"
                                                 L"ScrollSpeed=3\r\n"));
}

TEST_F(CaptionEditLogicTest, ReopeningShowsTheStoredLookWithTheNameFixed) {
  CaptionEditLogic first(0, L"");
  first.fields = Look();
  first.fields.fontName = L"Face Gone From Here";
  ASSERT_TRUE(first.Apply());

  CaptionEditLogic reopened(0, L"MyNews");
  EXPECT_TRUE(reopened.IsExistingCaption());
  reopened.Init(L"DejaVu Sans");
  CaptionEditFields expected = Look();
  expected.name = L"MyNews";
  expected.topPosition = 1080;
  expected.fontName = L"Face Gone From Here";
  const CaptionEditFields& shown = reopened.fields;
  EXPECT_EQ(shown.name, expected.name);
  EXPECT_EQ(shown.content, expected.content);
  EXPECT_EQ(shown.topPosition, expected.topPosition);
  EXPECT_EQ(shown.speed, expected.speed);
  EXPECT_EQ(shown.direction, expected.direction);
  EXPECT_EQ(shown.textColor, expected.textColor);
  EXPECT_EQ(shown.backgroundColor, expected.backgroundColor);
  EXPECT_EQ(shown.fontName, expected.fontName);
  EXPECT_EQ(shown.fontSize, L"64") << "a size the box does not list is shown as stored";
  // The stored face is offered even though this machine lacks it, so OK keeps it.
  EXPECT_EQ(reopened.FaceChoices({L"Sans", L"DejaVu Sans", L"Sans"}),
            (std::vector<std::wstring>{L"DejaVu Sans", L"Face Gone From Here", L"Sans"}));

  // Each direction comes back as it was chosen.
  for (int direction : {0, 2, 1}) {
    reopened.fields.direction = direction;
    ASSERT_TRUE(reopened.Apply());
    CaptionEditLogic again(0, L"MyNews");
    again.Init(L"");
    EXPECT_EQ(again.fields.direction, direction);
  }
}

TEST_F(CaptionEditLogicTest, RollingUpLeavesTheOtherKeysOfTheSectionAsTheyWere) {
  const std::filesystem::path cap = CaptionFile(L"Ticker.cap");
  for (const auto& [key, value] : {std::pair{L"Left", L"40"}, {L"BGAlpha", L"200"}, {L"LeftScrollPos", L"2"}}) {
    ASSERT_TRUE(platform::WriteIniString(cap, L"CapProperty", key, value));
  }
  CaptionEditLogic logic(0, L"Ticker");
  logic.Init(L"");
  logic.fields.content = L"text";
  logic.fields.direction = 2;
  ASSERT_TRUE(logic.Apply());
  EXPECT_EQ(platform::ReadIniString(cap, L"CapProperty", L"TextMode", L""), L"3");
  EXPECT_EQ(platform::ReadIniString(cap, L"CapProperty", L"LeftScrollPos", L""), L"2");
  EXPECT_EQ(platform::ReadIniString(cap, L"CapProperty", L"Left", L""), L"40");
  EXPECT_EQ(platform::ReadIniString(cap, L"CapProperty", L"BGAlpha", L""), L"200");
}

TEST_F(CaptionEditLogicTest, OkChecksInOrderAndWritesNothingItRefuses) {
  struct Case {
    const char* what;
    std::wstring name;
    std::wstring content;
    unsigned message;  // 0: accepted
  };
  const Case cases[] = {
      {"empty content", L"News", L"", 226},
      {"empty content comes before a bad name", L"a/b", L"", 226},
      {"a name of blanks is empty", L"   ", L"text", 227},
      {"a character file names may not hold", L"a*b", L"text", 227},
      {"a name of full stops, which leads out of the caption folder", L"..", L"text", 227},
      {"a name over 511 bytes", std::wstring(512, L'n'), L"text", 505},
      {"a Chinese name over 511 bytes", std::wstring(256, L'字'), L"text", 505},
      // The controller takes 511 bytes, but a file name here holds 255 bytes with its ".txt".
      {"a name no file name can hold", std::wstring(400, L'n'), L"text", 581},
      {"the longest name of a file", std::wstring(251, L'n'), L"text", 0},
      {"a name is measured without its blanks", std::wstring(251, L'n') + std::wstring(300, L' '), L"text", 0},
      {"content over 10239 bytes", L"Long", std::wstring(10240, L'c'), 506},
      {"the longest content", L"Long", std::wstring(10239, L'c'), 0},
      {"a long name comes before long content", std::wstring(600, L'n'), std::wstring(20000, L'c'), 505},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.messages.clear();
    CaptionEditLogic logic(0, L"");
    logic.Init(L"Sans");
    logic.fields.name = c.name;
    logic.fields.content = c.content;
    EXPECT_EQ(logic.Apply(), c.message == 0);
    if (c.message == 0) {
      EXPECT_TRUE(shell.messages.empty());
      EXPECT_TRUE(std::filesystem::exists(CaptionFile(logic.GetName() + L".txt")));
      EXPECT_TRUE(std::filesystem::exists(CaptionFile(logic.GetName() + L".cap")));
      for (const auto& entry : std::filesystem::directory_iterator(CaptionFile(L""))) std::filesystem::remove(entry);
    } else {
      ASSERT_EQ(shell.messages.size(), 1u);
      EXPECT_TRUE(shell.messages[0].starts_with(LoadResString(c.message))) << platform::WideToUtf8(shell.messages[0]);
      EXPECT_TRUE(std::filesystem::is_empty(CaptionFile(L"")));
    }
  }
}

TEST_F(CaptionEditLogicTest, FolderThatTakesNoFileIsReportedAndTheEditorStays) {
  const std::filesystem::path folder = DataRoot() / "Caption";
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(platform::ReplaceFile(folder, "a plain file"));

  CaptionEditLogic logic(0, L"");
  logic.Init(L"Sans");
  logic.fields = Look();
  EXPECT_FALSE(logic.Apply());
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Error);
  EXPECT_EQ(shell.boxes[0].text, LoadResString(581) + CaptionFilePath(DataFileName(L"MyNews"), L".txt"));
  EXPECT_EQ(TempFolder::Read(folder), "a plain file");
}

// Under a Chinese code page as under UTF-8, a caption's face and text reach
// the renderer whole: the default face is not decoded, a face written here in
// the code page stays itself, a controller's percent-encoded UTF-8 text is
// drawn with every character (six characters, three of them full-width: 96
// pixels in a caption 100 wide, where "A?B ??" would be 66). A name the page
// lacks is refused (it goes to the controller in that page); a face it lacks
// is kept in the caption's UTF-16 settings file.
TEST_F(CaptionEditLogicTest, TextsTheCodePageLacksAreRefusedOrKeptWhole) {
  struct Case {
    const char* what;
    std::wstring name;
    // Made by the editor with this face and text, or written as the files came (face empty).
    std::wstring editorFace, editorText;
    std::string capBytes, txtBytes;
    bool refusedUnderCp936;
    std::wstring face, text;
    int lineWidth;  // the first line's in the rendered caption, 0 for none
  };
  const Case cases[] = {
      {"a settings file without a face, an empty text", L"plain", L"", L"", "[CapProperty]\r\nLeft=0\r\n", "", false,
       L"宋体", L"", 0},
      {"a face written here in the code page, an empty text", L"local", L"", L"", "-", "", false, L"宋体", L"", 0},
      {"a caption of an FTP controller", L"fetched", L"", L"", "[CapProperty]\r\nFontName=%E9%BB%91%E4%BD%93\r\n",
       "A%F0%9F%98%80B+%ED%95%9C%EA%B8%80", false, L"黑体", L"A\U0001F600B \uD55C\uAE00", 96},
      {"the editor's name and face of the page", L"新闻", L"宋体", L"中文 ab", "", "", false, L"宋体", L"中文 ab", 72},
      {"the editor's face outside the page", L"Korean", L"\uB9D1\uC740 \uACE0\uB515", L"ab", "", "", false,
       L"\uB9D1\uC740 \uACE0\uB515", L"ab", 24},
      {"the editor's name outside the page", L"emoji\U0001F600name", L"宋体", L"ab", "", "", true, L"宋体", L"ab", 24},
  };
  std::vector<std::wstring> faces;
  InstallTextCanvasFactory([&faces](int w, int h) { return std::make_unique<FullWidthTextCanvas>(w, h, faces); });
  std::vector<std::uint8_t> bits(kCaptionBufferSize);
  for (const char* page : {"UTF-8", "CP936"}) {
    ASSERT_TRUE(platform::SetAnsiCodePage(page));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page) + ": " + c.what);
      for (const auto& entry : std::filesystem::directory_iterator(CaptionFile(L""))) std::filesystem::remove(entry);
      shell.messages.clear();
      TheAppState().FTP_TRANSFER_FLAG = 0;
      if (!c.editorFace.empty()) {
        CaptionEditLogic logic(0, L"");
        logic.Init(L"Sans");
        logic.fields.name = c.name;
        logic.fields.content = c.editorText;
        logic.fields.fontName = c.editorFace;
        const bool refused = c.refusedUnderCp936 && std::string(page) == "CP936";
        ASSERT_EQ(logic.Apply(), !refused);
        if (refused) {
          EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(227)});
          EXPECT_TRUE(std::filesystem::is_empty(CaptionFile(L"")));
          continue;
        }
        EXPECT_TRUE(shell.messages.empty());
        const std::string cap = TempFolder::Read(CaptionFile(c.name + L".cap"));
        EXPECT_TRUE(cap.starts_with("\xFF\xFE")) << "a new settings file is UTF-16 text";
        EXPECT_EQ(platform::ReadIniString(CaptionFile(c.name + L".cap"), L"CapProperty", L"CapName", L""), c.name);
      } else if (c.capBytes == "-") {
        ASSERT_TRUE(platform::WriteIniString(CaptionFile(c.name + L".cap"), L"CapProperty", L"FontName", c.face));
        ASSERT_FALSE(TempFolder::Read(CaptionFile(c.name + L".cap")).starts_with("\xFF\xFE"));
      } else {
        ASSERT_TRUE(platform::ReplaceFile(CaptionFile(c.name + L".cap"), c.capBytes));
      }
      if (c.editorFace.empty()) {
        ASSERT_TRUE(platform::ReplaceFile(CaptionFile(c.name + L".txt"), c.txtBytes));
      }

      // Read and rendered as a controller in FTP device mode has it.
      TheAppState().FTP_TRANSFER_FLAG = 1;
      S_CAPTION_INFO info;
      info.Bits = bits.data();
      faces.clear();
      TheWindowManager().LoadCaption(0, c.name, &info, 1);
      EXPECT_EQ(info.FontName, c.face);
      EXPECT_EQ(faces, std::vector<std::wstring>{c.face}) << "the face the renderer asked for";
      EXPECT_EQ(TheWindowManager().ReadCaptionText(c.name), c.text);
      const int lines = bits[0] | (bits[1] << 8);
      EXPECT_EQ(lines, c.lineWidth ? 1 : 0);
      if (c.lineWidth) {
        EXPECT_EQ(bits[2] | (bits[3] << 8), c.lineWidth);
      }
    }
  }
}

}  // namespace
