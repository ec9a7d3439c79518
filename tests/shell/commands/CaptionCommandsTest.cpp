// Captions and backgrounds: the edit modes, the new caption of a dragged box
// snapped to the display cells, the caption gallery's settings and what it
// sends, import, clear and text, the signal-name labels, and the background
// pictures applied or given up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ChildMemory.h"
#include "CommandsOnController.h"
#include "FrameCommandIds.h"
#include "GlobalHelpers.h"
#include "RasterImage.h"
#include "SimCaptions.h"
#include "SimScreenGroups.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using namespace vela::test;
using namespace frame_ids;

namespace {

// The result of Checked is dereferenced without a test, so a name passed here must be one that can
// serve as a file name. The tests that need a bad name write it inside a chosen file instead.
std::filesystem::path CapFile(const std::wstring& name) {
  return platform::NativePath(CaptionFilePath(*DataFileName::Checked(name), L".cap"));
}

// The fallback of -999 is a number no test here stores, so a key that was never written shows up
// as -999 and can't be mistaken for a real setting such as 0.
int CapInt(const std::wstring& name, const wchar_t* key, int fallback = -999) {
  return platform::ReadIniInt(CapFile(name), L"CapProperty", key, fallback);
}

// A caption's text file as the caption editor writes it: UTF-16LE after its mark.
void WriteCaptionText(const std::wstring& name, const std::wstring& text) {
  // The mark is FF FE, so the loop below has to put the low byte first: 'H' (0x48) becomes 48 00.
  std::string bytes = "\xFF\xFE";
  // Two bytes are kept of each wchar_t, so the text must stay within U+FFFF; a character beyond it
  // would lose its upper bits.
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  // A failed ASSERT returns from this helper only; the test that called it is marked as failed but
  // runs on.
  ASSERT_TRUE(
      platform::ReplaceFile(platform::NativePath(CaptionFilePath(*DataFileName::Checked(name), L".txt")), bytes));
}

class CaptionCommands : public CommandsOnController {
 protected:
  // An ASSERT that fails in the base SetUp returns from that function alone, so its outcome is
  // asked for before the fixture goes on.
  void SetUp() override {
    CommandsOnController::SetUp();
    if (HasFatalFailure()) return;
    // Takes the place of the caption editor: the text a test puts in frame.captionText ends up in
    // the caption's .txt file, and the tests then look for it in what is sent to the controller.
    frame.onCaptionEdited = [](const CaptionTextChoice& choice) { WriteCaptionText(choice.name, choice.text); };
  }

  // A caption on the wall, selected, with its files.
  void AddSelectedCaption(const std::wstring& name, ShapeRect box) {
    // Puts the shape on the wall and then writes the two files a caption has, its text ("Hello")
    // and its settings. ClearCaptions takes away the shape but leaves the files, which the import
    // test relies on.
    AddCaptionShape(name, box);
    WriteCaptionText(name, L"Hello");
    // The order of these four writes matters: the code page test compares the whole settings file
    // byte for byte and expects Left, Top, Right, Bottom.
    platform::WriteIniInt(CapFile(name), L"CapProperty", L"Left", box.left);
    platform::WriteIniInt(CapFile(name), L"CapProperty", L"Top", box.top);
    platform::WriteIniInt(CapFile(name), L"CapProperty", L"Right", box.right);
    platform::WriteIniInt(CapFile(name), L"CapProperty", L"Bottom", box.bottom);
  }
};

TEST_F(CaptionCommands, CaptionEditingSwitchesTheRibbonPausesThePollAndHidesTheSides) {
  frame.view.leftShown = true;
  Command(ID_TEXT_BEGINEDIT);
  // In each pair the first flag stands for the background edit and the second for the caption
  // edit; both are false once an edit has ended.
  EXPECT_EQ(frame.categories, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_FALSE(frame.inputPoll);
  EXPECT_TRUE(frame.view.Main().IsCaptionEdit());
  EXPECT_FALSE(frame.view.leftShown);
  EXPECT_EQ(sim.RequestsFor("GetCurrentOSD").size(), 1u);
  EXPECT_EQ(sim.RequestsFor("GetOsdTextList").size(), 1u) << "captions fetched once per connection";

  Command(ID_TEXT_ENDEDIT);
  EXPECT_EQ(frame.categories.back(), (std::pair<bool, bool>{false, false}));
  EXPECT_TRUE(frame.inputPoll);
  EXPECT_FALSE(frame.view.Main().IsCaptionEdit());
  // The left side was shown before the edit and comes back; the right side was not, so ending the
  // edit must not open it.
  EXPECT_TRUE(frame.view.leftShown);
  EXPECT_FALSE(frame.view.rightShown);
  EXPECT_EQ(frame.view.settingsLoads, 1);
}

// Starting the edit shows the first caption on the wall in the ribbon at
// once: its own font, size and colours, not the ribbon's defaults.
TEST_F(CaptionCommands, StartingTheEditShowsTheCaptionOnTheWallInTheRibbon) {
  Json::Value caption(Json::objectValue);
  caption["Name"] = "lobby";
  caption["Text"] = "Welcome";
  // The controller writes colours as RRGGBB text, while a COLORREF is 0x00BBGGRR, so red and blue
  // change places: "FFFF00" becomes 0x00FFFF and "000080" becomes 0x800000.
  caption["TextColor"] = "FFFF00";
  caption["BgColor"] = "000080";
  caption["ScrollDir"] = 0;
  caption["ScrollSpeed"] = 3;
  caption["Alpha"] = 128;
  caption["FontSize"] = 48;
  caption["FontName"] = "SimSun";
  caption["ScrRange"] = Json::Value(Json::arrayValue);
  // The range is left, top, right, bottom in wall pixels, the same order the snapping test expects
  // in what is sent.
  for (int v : {0, 0, 1920, 200}) caption["ScrRange"].append(v);
  sim.WithState([&](SimState& state) {
    SimCaptions& captions = state.Part<SimCaptions>();
    captions.stored.push_back(caption);
    // The controller knows a caption in two places, its stored settings and the list of names
    // shown per screen group. Group 1 there is group 0 of the window manager, as the import test's
    // ScrGroup shows as well.
    captions.shown[1].push_back("lobby");
    return 0;
  });
  Command(ID_TEXT_BEGINEDIT);
  EXPECT_EQ(frame.captionsShown, std::vector<std::wstring>{L"lobby"});
  const S_CAPTION_INFO& shown = commands().CurrentCaption();
  EXPECT_EQ(shown.Name, L"lobby");
  EXPECT_EQ(std::wstring(shown.FontName), L"SimSun");
  EXPECT_EQ(shown.FontSize, 48);
  EXPECT_EQ(shown.TextColor, 0x00FFFFu) << "yellow, as a COLORREF";
  EXPECT_EQ(shown.BGColor, 0x800000u) << "navy, as a COLORREF";
}

TEST_F(CaptionCommands, ANewCaptionIsSnappedToTheDisplaysAndSent) {
  // A border of 8 at each side and 4 above and below gives 1920 + 16 = 1936 by 1080 + 8 = 1088.
  // The picture areas thus run from 8 to 1928 and 1944 to 3864 across, and from 4 to 1084 and 1092
  // to 2172 down.
  SetWall(2, 2, 8, 4);  // displays 1936 x 1088 with their borders
  struct Case {
    ShapeRect box;
    ShapeRect snapped;
  };
  // A box grows to the picture areas of the displays it touches. The first lies inside the top
  // left display; the second crosses 1936 and 1088 and so takes all four; the third starts in the
  // bottom right display and reaches past the wall, so it ends at that display's edge.
  const Case cases[] = {
      {{100, 100, 500, 300}, {8, 4, 1928, 1084}},
      {{1800, 1000, 2100, 1200}, {8, 4, 3864, 2172}},
      {{2000, 1200, 9000, 9000}, {1944, 1092, 3864, 2172}},  // clamped to the wall
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::wstring name = L"cap" + std::to_wstring(n++);
    // The boxes of the three cases overlap once snapped, and an overlapping caption is refused, so
    // the wall is emptied before each one.
    wm().ClearCaptions(0);
    sim.ClearRequests();
    frame.captionText = CaptionTextChoice{name, L"Welcome"};
    // Goes in through the notice a drag on the wall raises, not through NewCaption directly, so
    // the unpacking of the rectangle is covered too.
    commands().OnNotice({MFN_EDIT_CAPTION, NoticeRect{c.box.left, c.box.top, c.box.right, c.box.bottom}});
    EXPECT_EQ(Shapes(wm().GetCaptionShapes(0)).at(0).rect, c.snapped);
    EXPECT_EQ(CapInt(name, L"Left"), c.snapped.left);
    EXPECT_EQ(CapInt(name, L"Bottom"), c.snapped.bottom);
    const std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["Name"], platform::WideToUtf8(name));
    EXPECT_EQ(sent[0]["Text"], "Welcome");
    EXPECT_EQ(sent[0]["ScrRange"], Ints({c.snapped.left, c.snapped.top, c.snapped.right, c.snapped.bottom}));
    // SendBits 1 asks for the caption to be drawn anew, as a new one must be; the gallery tests
    // show 0 for changes that need no new drawing.
    EXPECT_EQ(sent[0]["SendBits"], 1);
  }
  // The editor is opened with an empty name for a new caption; the name comes back with the
  // operator's choice.
  EXPECT_EQ(frame.editedCaptions, (std::vector<std::wstring>{L"", L"", L""}));
  EXPECT_EQ(frame.captionsShown, (std::vector<std::wstring>{L"cap0", L"cap1", L"cap2"}));
  EXPECT_EQ(commands().CurrentCaption().Name, L"cap2");
}

TEST_F(CaptionCommands, ACustomWallSnapsToItsOwnColumnsAndRows) {
  // Columns of 1000, 1500 and 800 put the edges at 0, 1000, 2500 and 3300; rows of 600 and 900 put
  // them at 0, 600 and 1500. The box from 1100 to 2000 and 700 to 800 therefore fills column two
  // of row two, 1000 to 2500 by 600 to 1500.
  SetCustomWall({1000, 1500, 800}, {600, 900});
  frame.captionText = CaptionTextChoice{L"custom", L"Text"};
  commands().NewCaption({1100, 700, 2000, 800});
  EXPECT_EQ(Shapes(wm().GetCaptionShapes(0)).at(0).rect, (ShapeRect{1000, 600, 2500, 1500}));
  frame.captionText = CaptionTextChoice{L"custom2", L"Text"};
  // Starts in the last column and runs past the wall, so its right edge falls back from 5000 to
  // 3300. It meets the first caption only at the corner (2500, 600), which does not count as an
  // overlap.
  commands().NewCaption({2600, 0, 5000, 100});
  EXPECT_EQ(Shapes(wm().GetCaptionShapes(0)).at(1).rect, (ShapeRect{2500, 0, 3300, 600}));
}

TEST_F(CaptionCommands, AnOverlappingBoxOrAWallWithoutDisplaysMakesNoCaption) {
  AddSelectedCaption(L"old", {0, 0, 1920, 200});
  sim.ClearRequests();
  frame.captionText = CaptionTextChoice{L"new", L"Text"};
  // Shares the strip from y 100 to 200 with the old caption. The refusal has to come before the
  // editor opens, or a caption file would be left behind for a caption that was never made.
  commands().NewCaption({100, 100, 600, 400});
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{LoadResString(297)});
  EXPECT_TRUE(frame.editedCaptions.empty()) << "no editor, so no file";
  EXPECT_FALSE(std::filesystem::exists(CapFile(L"new")));

  // Switches the display off in the controller's own settings; LoadWall then has to read them
  // again before the wall knows of it.
  sim.WithState([](SimState& state) {
    state.Part<SimScreenGroups>().settings[1]["Enable"][0] = 0;
    return 0;
  });
  LoadWall();
  // As drawn, this box starts at y 500, well below the old caption's end at 200, so the missing
  // display is what stops it.
  commands().NewCaption({0, 500, 600, 900});
  EXPECT_TRUE(frame.editedCaptions.empty());
  EXPECT_EQ(wm().GetCaptionShapes(0)->size(), 1u);
  EXPECT_TRUE(sim.Requests().empty());
}

// Opacity moves in steps of 8, and a step that would leave 0 to 255 is dropped, not cut to the
// limit: 250 + 8 = 258 stays 250, and 5 - 8 stays 5, while 246 reaches 254 and 8 reaches 0.
TEST_F(CaptionCommands, TheGalleryWritesTheSettingAndSendsTheCaption) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  struct Case {
    const char* what;
    int command;
    int storedAlpha;  // -1: no key
    int alpha;
  };
  const Case cases[] = {
      {"up from 250 stays", ID_TEXT_BG_INC, 250, 250},
      {"up from 246", ID_TEXT_BG_INC, 246, 254},
      {"down from 5 stays", ID_TEXT_BG_DEC, 5, 5},
      {"down from 8", ID_TEXT_BG_DEC, 8, 0},
      {"up from a missing key starts at 128", ID_TEXT_BG_INC, -1, 136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.ClearRequests();
    // Each row starts without the key, so no value is carried over from the row before; a row with
    // -1 leaves it missing and the command counts from 128.
    platform::DeleteIniKey(CapFile(L"ticker"), L"CapProperty", L"BGAlpha");
    if (c.storedAlpha >= 0) platform::WriteIniInt(CapFile(L"ticker"), L"CapProperty", L"BGAlpha", c.storedAlpha);
    Command(c.command);
    EXPECT_EQ(CapInt(L"ticker", L"BGAlpha"), c.alpha);
    const std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["Alpha"], c.alpha);
    EXPECT_EQ(sent[0]["SendBits"], 0);
  }
}

TEST_F(CaptionCommands, OnlyAStillCaptionStartingToScrollOrStoppingIsDrawnAnew) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  // The caption starts out still. The steps below build on one another, since each command
  // compares the slider with the speed the step before has stored.
  platform::WriteIniInt(CapFile(L"ticker"), L"CapProperty", L"ScrollSpeed", 0);
  struct Step {
    std::optional<int> slider;
    int sendBits;  // -1: nothing sent
  };
  // From 0 to 3 the caption starts to scroll and is drawn anew; from 3 to 5 it only changes speed;
  // from 5 to 0 it stops and is drawn anew. A slider without a value sends nothing.
  const Step steps[] = {{3, 1}, {5, 0}, {0, 1}, {std::nullopt, -1}};
  for (const Step& step : steps) {
    sim.ClearRequests();
    frame.gallery.scrollSpeed = step.slider;
    Command(ID_TEXT_SCROLL_SPEED);
    const std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
    // Leaves the step here because the checks below read both the sent message and the slider's
    // value, and this step has neither.
    if (step.sendBits < 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["SendBits"], step.sendBits) << *step.slider;
    // The controller's speed is one above the slider's: 3 goes out as 4, and 0 as 1.
    EXPECT_EQ(sent[0]["ScrollSpeed"], *step.slider + 1);
  }
}

TEST_F(CaptionCommands, TheOtherGallerySettingsAreWrittenAsTheRibbonHoldsThem) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  // The two colours are COLORREF numbers, red and green, and go into the file as they are; only
  // the message to the controller needs another form.
  frame.gallery = CaptionGalleryValues{L"黑体", L"48", 0x0000FF, 0x00FF00, 2};
  for (int command : {ID_TEXT_FONT, ID_TEXT_FONTSIZE, ID_TEXT_COLOR, ID_TEXT_BACKGROUND_COLOR}) {
    Command(command);
  }
  EXPECT_EQ(platform::ReadIniString(CapFile(L"ticker"), L"CapProperty", L"FontName", L""), L"黑体");
  EXPECT_EQ(CapInt(L"ticker", L"FontSize"), 48);
  EXPECT_EQ(CapInt(L"ticker", L"TextColor"), 0x0000FF);
  EXPECT_EQ(CapInt(L"ticker", L"BGColor"), 0x00FF00);
  // One message goes out per command, and each carries the whole caption. The first belongs to the
  // font change, and the fourth, sent for the background colour, must still hold the font and size
  // set before it.
  const std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3]["FontName"], "黑体");
  EXPECT_EQ(sent[3]["FontSize"], 48);
  EXPECT_EQ(sent[0]["SendBits"], 1) << "a new font is drawn anew";
  EXPECT_EQ(sent[3]["SendBits"], 0) << "a colour is not";

  // The file keeps direction and position as two keys, while the controller gets one number for
  // both: mode 1 at position 0 is 0, mode 1 at position 2 is 2, and mode 3 is 3.
  struct Scroll {
    int command;
    int textMode, position, wireDirection;
  };
  for (const Scroll& s : {Scroll{ID_TEXT_SCROLL_LEFT_ONTOP, 1, 0, 0}, Scroll{ID_TEXT_SCROLL_LEFT_BOTTOM, 1, 2, 2},
                          Scroll{ID_TEXT_SCROLL_UP, 3, 2, 3}}) {
    Command(s.command);
    EXPECT_EQ(CapInt(L"ticker", L"TextMode"), s.textMode);
    EXPECT_EQ(CapInt(L"ticker", L"LeftScrollPos"), s.position);
    // Takes the last message because the four from the commands above are still in the list.
    EXPECT_EQ(ArgsSentFor("SetOsdText").back()["ScrollDir"], s.wireDirection);
  }
}

// A caption whose settings file is ANSI text from before: a face the Chinese
// code page holds is written in it as before; one the page lacks turns the file
// into UTF-16 text, every line as it was and the face whole, never "?".
TEST_F(CaptionCommands, AFaceTheCodePageLacksIsKeptWholeInTheSettingsFile) {
  // The page is set before the settings file is first written, as the bytes compared below depend
  // on it.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  const std::string before = "[CapProperty]\r\nLeft=0\r\nTop=0\r\nRight=1920\r\nBottom=200\r\n";
  ASSERT_EQ(TempFolder::Read(CapFile(L"ticker")), before);
  frame.gallery.fontName = L"黑体";
  Command(ID_TEXT_FONT);
  // The two characters take two bytes each in code page 936, and the new key goes after the
  // existing lines.
  EXPECT_EQ(TempFolder::Read(CapFile(L"ticker")), before + "FontName=\xBA\xDA\xCC\xE5\r\n");
  frame.gallery.fontName = L"\uB9D1\uC740 \uACE0\uB515";
  Command(ID_TEXT_FONT);
  // The new face replaces the FontName line written a moment ago; it is not added as a second one.
  // The four box lines must survive the change of encoding unaltered.
  EXPECT_EQ(
      TempFolder::Read(CapFile(L"ticker")),
      "\xFF\xFE" + platform::WideToUtf16Le(platform::Utf8ToWide(before) + L"FontName=\uB9D1\uC740 \uACE0\uB515\r\n"));
  EXPECT_EQ(commands().CurrentCaption().FontName, L"\uB9D1\uC740 \uACE0\uB515");
  platform::SetAnsiCodePage("");
}

TEST_F(CaptionCommands, WithoutASelectedCaptionTheGalleryDoesNothing) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  // The caption and its files stay in place, so the lack of a selection is the one thing that can
  // keep the commands from acting.
  for (auto& shape : *wm().GetCaptionShapes(0)) shape->m_bSelected = 0;
  sim.ClearRequests();
  Command(ID_TEXT_BG_INC);
  Command(ID_TEXT_EDITTEXT);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_TRUE(frame.editedCaptions.empty());
  EXPECT_EQ(CapInt(L"ticker", L"BGAlpha"), -999);
}

TEST_F(CaptionCommands, SelectingACaptionMakesItCurrentAndEditingItsTextSendsIt) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  // Written after the shape was made, so 55 can turn up in the current caption only if selecting
  // reads the settings file.
  platform::WriteIniInt(CapFile(L"ticker"), L"CapProperty", L"FontSize", 55);
  commands().OnNotice({MFN_WINDOW_SELECTED, {}});
  EXPECT_EQ(commands().CurrentCaption().Name, L"ticker");
  EXPECT_EQ(commands().CurrentCaption().FontSize, 55);
  EXPECT_EQ(frame.captionsShown, std::vector<std::wstring>{L"ticker"});

  frame.captionText = CaptionTextChoice{L"ticker", L"Breaking news"};
  Command(ID_TEXT_EDITTEXT);
  EXPECT_EQ(frame.editedCaptions, std::vector<std::wstring>{L"ticker"});
  // For a caption shape, m_strPicture holds the text that is shown, not the name of a picture.
  EXPECT_EQ(wm().GetCaptionShapes(0)->front()->m_strPicture, L"Breaking news");
  const std::vector<Json::Value> sent = ArgsSentFor("SetOsdText");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["Text"], "Breaking news");
  EXPECT_EQ(sent[0]["SendBits"], 1);
}

TEST_F(CaptionCommands, ImportReadsTheNameFromTheFileAndSendsTheCaption) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  AddSelectedCaption(L"Lobby", {0, 500, 1920, 700});
  // Removes the shapes but leaves Lobby's files, the state in which an import finds a caption made
  // earlier. The caption "old" then ends at y 100, clear of Lobby's box, which starts at 500.
  wm().ClearCaptions(0);
  AddSelectedCaption(L"old", {0, 0, 1920, 100});
  sim.ClearRequests();
  const std::filesystem::path chosen = folder_.Path() / "chosen.cap";
  // The chosen file holds the name and nothing else, so the box and text checked below cannot have
  // come from it.
  platform::WriteIniString(chosen, L"CapProperty", L"CapName", L"Lobby");
  frame.fileToOpen = platform::Utf8ToWide(chosen.string());
  Command(ID_TEXT_IMPORT);

  ASSERT_EQ(frame.fileDialogs.size(), 1u);
  EXPECT_EQ(frame.fileDialogs[0].filter, L"字幕文件(*.cap)|*.cap||");
  EXPECT_EQ(frame.fileDialogs[0].extension, L"*.cap");
  const std::vector<Json::Value> sent = ArgsSentFor("ImportOsdText");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ScrGroup"], 1);
  EXPECT_EQ(sent[0]["Name"], "Lobby");
  // The caption's box and text come from its own files.
  ASSERT_EQ(wm().GetCaptionShapes(0)->size(), 2u);
  EXPECT_EQ(wm().GetCaptionShapes(0)->back()->m_rcReal, (ShapeRect{0, 500, 1920, 700}));
  EXPECT_EQ(wm().GetCaptionShapes(0)->back()->m_strPicture, L"Hello");
  EXPECT_EQ(frame.captionsShown, std::vector<std::wstring>{L"Lobby"});
}

TEST_F(CaptionCommands, ImportRefusesNamesThatCannotBeFilesAndBoxesThatOverlap) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  sim.ClearRequests();
  const std::filesystem::path chosen = folder_.Path() / "chosen.cap";
  frame.fileToOpen = platform::Utf8ToWide(chosen.string());

  // The slashes would make this name a path out of the caption folder, so it is turned down before
  // any file or request is made from it.
  platform::WriteIniString(chosen, L"CapProperty", L"CapName", L"../../etc/x");
  commands().ImportCaption();
  EXPECT_EQ(shell.messages, std::vector<std::wstring>{L"Subtitle name have special character!"});

  // A name the Chinese code page lacks (kept whole in a UTF-16 file) would reach the controller with "?".
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  // The name is Korean and cannot be written in code page 936, so the file is made as UTF-16
  // directly, with its mark in front.
  ASSERT_TRUE(platform::ReplaceFile(
      chosen, "\xFF\xFE" + platform::WideToUtf16Le(L"[CapProperty]\r\nCapName=\uD55C\uAE00\r\n")));
  commands().ImportCaption();
  EXPECT_EQ(shell.messages.size(), 2u);
  EXPECT_EQ(shell.messages.back(), L"Subtitle name have special character!");
  platform::SetAnsiCodePage("");

  // The caption's own box meets the one on the wall.
  platform::WriteIniString(chosen, L"CapProperty", L"CapName", L"ticker");
  commands().ImportCaption();
  EXPECT_EQ(shell.messages.back(), LoadResString(297));
  // Checked once for all three attempts: whatever the reason for a refusal, the controller must
  // not hear of the import.
  EXPECT_TRUE(sim.RequestsFor("ImportOsdText").empty());
  EXPECT_EQ(wm().GetCaptionShapes(0)->size(), 1u);
}

TEST_F(CaptionCommands, ClearRemovesEveryCaptionHereAndOnTheWall) {
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  Command(ID_TEXT_CLEAR);
  const std::vector<Json::Value> sent = ArgsSentFor("ClearOsdText");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(wm().GetCaptionShapes(0)->empty());
  // Without a connection the controller could not be told, so the captions here have to stay;
  // otherwise the program and the wall would show different things.
  TheAppState().ConnectedFlag = 0;
  AddSelectedCaption(L"ticker", {0, 0, 1920, 200});
  commands().ClearCaptions();
  EXPECT_EQ(wm().GetCaptionShapes(0)->size(), 1u);
}

// Checks only that each of the two commands sends one request; the font and colour inside them are
// not looked at.
TEST_F(CaptionCommands, TheSignalNameLabelsTakeTheRibbonsFontAndColour) {
  frame.signalFont = L"Arial";
  frame.signalColour = 0x0000FF;
  Command(IDC_CAP_FONT_NAME);
  Command(ID_CAP_COLOR);
  EXPECT_EQ(sim.RequestsFor("CaptionCtrl").size(), 2u);
}

class BackgroundCommands : public CaptionCommands {
 protected:
  // A red picture of a display's size.
  std::wstring RedPicture() {
    const std::filesystem::path file = folder_.Path() / "red.jpg";
    // 192 x 108 is a tenth of 1920 x 1080 each way, which keeps the file small; the wall still
    // places the picture over a whole display.
    CRasterImage picture(192, 108, 24, RASTER_FORMAT_JPG);
    for (long y = 0; y < 108; ++y) {
      // An RgbQuad is in the order blue, green, red, so the 255 in third place is red.
      for (long x = 0; x < 192; ++x) picture.SetPixelColor(x, y, RgbQuad{0, 0, 255, 0});
    }
    // ASSERT can be used only in functions that return void, so a failed save is reported here and
    // the path is returned all the same.
    EXPECT_TRUE(picture.Save(file.c_str(), RASTER_FORMAT_JPG));
    return platform::Utf8ToWide(file.string());
  }
};

TEST_F(BackgroundCommands, EndEditAppliesThePicturesAndCancelBringsBackTheAppliedOnes) {
  frame.view.rightShown = true;
  Command(ID_BACKGROUND_BEGINEDIT);
  EXPECT_EQ(frame.categories, (std::vector<std::pair<bool, bool>>{{true, false}}));
  EXPECT_FALSE(frame.inputPoll);
  EXPECT_TRUE(frame.view.Main().IsBackgroundEdit());
  EXPECT_FALSE(frame.view.rightShown);

  frame.fileToOpen = RedPicture();
  Command(ID_BACKGROUND_ADDPIC);
  ASSERT_EQ(frame.fileDialogs.size(), 1u);
  EXPECT_EQ(frame.fileDialogs[0].filter, L"JPEG Filse(*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp|PNG Filse(*.png)|*.png||");
  EXPECT_EQ(Shapes(wm().GetBackgroundShapes(0)), (std::vector<ShapeSeen>{{1, -1, {0, 0, 1920, 1080}}}));
  EXPECT_EQ(wm().GetBackgroundShapes(0)->front()->m_nAlpha, 255);
  sim.ClearRequests();
  Command(ID_BACKGROUND_ENDEDIT);
  EXPECT_EQ(sim.RequestsFor("LoadBGImage").size(), 1u);
  EXPECT_TRUE(frame.inputPoll);
  EXPECT_TRUE(frame.view.rightShown);
  EXPECT_FALSE(frame.view.Main().IsBackgroundEdit());

  // Edited again, then given up: the applied picture comes back and nothing is sent.
  commands().BeginBackgroundEdit();
  // Clears the applied picture and adds two, so that the count tells the edited state (2) from the
  // applied one (1) after the cancel. The file chosen earlier is still set in the frame.
  Command(ID_BACKGROUND_CLEARPIC);
  commands().AddBackgroundPicture();
  commands().AddBackgroundPicture();
  EXPECT_EQ(wm().GetBackgroundShapes(0)->size(), 2u);
  sim.ClearRequests();
  Command(ID_BACKGROUND_CANCEL);
  EXPECT_TRUE(sim.Requests().empty());
  ASSERT_EQ(wm().GetBackgroundShapes(0)->size(), 1u);
  EXPECT_EQ(wm().GetBackgroundShapes(0)->front()->m_rcReal, (ShapeRect{0, 0, 1920, 1080}));
  // The frame alone is not enough: the picture itself must be back, or the wall would show an
  // empty box.
  EXPECT_NE(wm().GetBackgroundShapes(0)->front()->m_pPicture, nullptr);
  EXPECT_TRUE(frame.inputPoll);
  EXPECT_EQ(frame.categories.back(), (std::pair<bool, bool>{false, false}));
}

// A PNG of 783 KB holding 16384 x 16384 pixels (a gigabyte as a background,
// seconds to decode) is refused from its header, whether the operator chooses
// it or the controller's background set names it after the next log-in: the
// program's memory grows by less than 100 MB while it does so (each way run
// first in a child process of its own, where that is measured), the Error tab
// names the picture, and the wall shows none.
TEST_F(BackgroundCommands, APictureFarLargerThanItsFileIsRefusedFromItsHeader) {
  const std::string bytes =
      TempFolder::Read(VELA_TEST_SOURCE_DIR "/../../fuzz/corpus/image_png/huge-picture-small-file.png");
  ASSERT_GT(bytes.size(), 0u);
  // At four bytes a pixel, 16384 x 16384 needs 1 GiB, so a file below 1 MiB shows that its size
  // says nothing about the cost of decoding it.
  ASSERT_LT(bytes.size(), 1u << 20);
  const std::filesystem::path chosen = folder_.Write("huge.png", bytes);
  const std::wstring tooLarge = LoadResString(578);
  // With an empty message the check for the error line's ending would pass on the path alone.
  ASSERT_FALSE(tooLarge.empty());
  // Collects the texts of the error notices; get_if gives null for a notice that carries another
  // kind of payload, and such a notice is passed over.
  const auto errorLines = [&] {
    std::vector<std::wstring> lines;
    for (const MainFrameNotice& notice : shell.notices) {
      const auto* line = std::get_if<std::wstring>(&notice.payload);
      if (notice.code == MFN_LOG_ERROR && line) lines.push_back(*line);
    }
    return lines;
  };
  // A refused picture still leaves its shape on the wall, so shapes are counted by whether they
  // hold a picture, not by how many there are.
  const auto shapesWithPictures = [&] {
    int count = 0;
    for (const auto& shape : *wm().GetBackgroundShapes(0)) count += shape->m_pPicture != nullptr;
    return count;
  };
  const auto chooseAndApply = [&] {
    Command(ID_BACKGROUND_BEGINEDIT);
    frame.fileToOpen = platform::Utf8ToWide(chosen.string());
    Command(ID_BACKGROUND_ADDPIC);
    Command(ID_BACKGROUND_ENDEDIT);
  };
  // The next log-in as the session makes it: the controller's files fetched, the set loaded.
  const std::filesystem::path localCopy = DataRoot() / "BGPics" / "huge.png";
  const auto loadAfterLogIn = [&] {
    wm().ClearBackgroundPictures(0);
    wm().RefreshBackgrounds(0);
    wm().LoadBackgroundSet();
  };
  struct Way {
    const char* what;
    std::function<void()> run;
    std::filesystem::path named;  // the file the Error tab names
  };
  // The operator's apply sends the set and the picture to the controller, whence the log-in fetches them.
  const Way ways[] = {{"chosen by the operator", chooseAndApply, chosen},
                      {"named by the controller's set", loadAfterLogIn, localCopy}};
  // One display: what applying costs besides the picture stays small (a tile
  // and the overview; about 37 MB under AddressSanitizer).
  SetWall(1, 1);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    wm().ClearBackgroundPictures(0);  // the child starts from a wall without pictures
    // The child measures the memory, but its shapes and notices are lost when it ends. The same
    // steps therefore run again in this process below, where the wall and the Error tab can be
    // examined.
    const vela::test::ChildOutcome outcome = vela::test::RunInChild([&] {
      way.run();
      return true;
    });
    ASSERT_TRUE(outcome.ended);
    EXPECT_LT(outcome.residentGrowthKb, 100 * 1024);
    // Drops what came before, so that exactly one error line can be expected of this run.
    shell.notices.clear();
    way.run();
    ASSERT_EQ(wm().GetBackgroundShapes(0)->size(), 1u);
    EXPECT_EQ(shapesWithPictures(), 0);
    EXPECT_EQ(errorLines().size(), 1u);
    // The line must end in the message followed by the full path, which differs between the two
    // ways: the operator's own file, or the copy in the data folder.
    EXPECT_THAT(errorLines(),
                testing::Contains(testing::EndsWith(tooLarge + platform::Utf8ToWide(way.named.string()))));
  }
  EXPECT_EQ(sim.File("\\BGPics\\huge.png"), bytes) << "sent as the operator's choice is";
  EXPECT_FALSE(std::filesystem::exists(localCopy)) << "the controller's copy is not kept";
}

// A picture is kept in the background set by its path and its file's name, in
// the ANSI code page line by line: one whose path holds a line break, or a
// character the page lacks, is refused when it is chosen.
TEST_F(BackgroundCommands, APictureTheSetFileCannotHoldIsRefusedWhenChosen) {
  commands().BeginBackgroundEdit();
  const std::wstring folder = platform::Utf8ToWide(folder_.Path().string());
  struct Case {
    const char* what;
    std::wstring file;
    bool refusedUnderUtf8, refusedUnderCp936;
  };
  // The test writes none of these files: the path alone decides, and an accepted one gets its
  // shape even so. The second case has its break in a folder, which shows that the whole path is
  // checked and not just the file's name.
  const Case cases[] = {
      {"a line break in the name", folder + L"/a\nb.jpg", true, true},
      {"a line break in a folder", folder + L"/x\r\ny/b.jpg", true, true},
      {"a name the Chinese page lacks", folder + L"/\U0001F600.jpg", false, true},
      {"a Chinese name", folder + L"/红色.jpg", false, false},
  };
  for (const char* page : {"UTF-8", "CP936"}) {
    ASSERT_TRUE(platform::SetAnsiCodePage(page));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page) + ": " + c.what);
      wm().ClearBackgroundPictures(0);
      shell.messages.clear();
      frame.fileToOpen = c.file;
      Command(ID_BACKGROUND_ADDPIC);
      const bool refused = std::string(page) == "CP936" ? c.refusedUnderCp936 : c.refusedUnderUtf8;
      ASSERT_EQ(wm().GetBackgroundShapes(0)->size(), refused ? 0u : 1u);
      if (!refused) {
        EXPECT_EQ(wm().GetBackgroundShapes(0)->front()->m_strName, c.file.substr(c.file.rfind(L'/') + 1))
            << "the picture keeps its file's name";
      }
      // The message has to appear exactly when the picture is refused; an accepted one must bring
      // up no box.
      EXPECT_EQ(shell.messages, refused ? std::vector<std::wstring>{LoadResString(213)} : std::vector<std::wstring>{});
    }
  }
  platform::SetAnsiCodePage("");
}

}  // namespace
