// The operator's captions and background pictures: a caption in Chinese made
// in the caption editor on the wall drawing and given a larger font from the
// ribbon, then a picture of the operator's own placed behind the windows and
// applied. Each is checked at the controller (the caption as it is sent and
// stored, the composed background pictures uploaded) and on the drawing; a
// picture the controller refuses is named in the output pane, and so is a
// picture far larger than its file, refused from its header.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ClipboardOwner.h"
#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimCaptions.h"
#include "SimScreenGroups.h"
#include "WxTestSupport.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using vela::test::SimRect;
using vela_test::Control;
using vela_test::PixelAt;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

// Ribbon commands and the caption editor's controls.
constexpr int kBackgroundEndEdit = 32804;
constexpr int kBackgroundAddPicture = 32805;
constexpr int kCaptionNameField = 197;
constexpr int kCaptionTextField = 198;

constexpr char kCaptionTitle[] = "Edit subtitle content";
constexpr char kCaption[] = "Greeting";
// 欢迎光临: "welcome", as a lobby greets its visitors.
constexpr char kChineseText[] = "\xE6\xAC\xA2\xE8\xBF\x8E\xE5\x85\x89\xE4\xB8\xB4";

// The two halves of the operator's picture.
const wxColour kPictureLeft(240, 120, 20);
const wxColour kPictureRight(30, 70, 220);

bool Near(const wxColour& a, const wxColour& b, int tolerance = 40) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// A picture the operator keeps: orange on its left half, blue on its right.
void MakePicture(const std::filesystem::path& path) {
  wxImage picture(320, 180);
  picture.SetRGB(wxRect(0, 0, 160, 180), kPictureLeft.Red(), kPictureLeft.Green(), kPictureLeft.Blue());
  picture.SetRGB(wxRect(160, 0, 160, 180), kPictureRight.Red(), kPictureRight.Green(), kPictureRight.Blue());
  ASSERT_TRUE(picture.SaveFile(path.string(), wxBITMAP_TYPE_JPEG));
}

wxImage DecodeJpeg(const std::string& bytes) {
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage image;
  image.LoadFile(stream, wxBITMAP_TYPE_JPEG);
  return image;
}

Json::Value StoredCaption(vela::test::ControllerSim& sim, const std::string& name) {
  return sim.WithState([&](vela::test::SimState& state) {
    for (const Json::Value& caption : state.Part<vela::test::SimCaptions>().stored) {
      if (caption["Name"].asString() == name) return caption;
    }
    return Json::Value();
  });
}

// Waits until the main drawing, where the screen shows it now, shows what
// `shows` looks for; the last look is kept as the screenshot `name`.
bool DrawingShows(ProgramDriver& program, const std::string& name,
                  const std::function<bool(const wxImage& screen, const Control& drawing)>& shows) {
  return program.WaitFor([&](const Json::Value& dump) {
    const Control drawing = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true));
    if (!drawing.Found()) return false;
    wxImage screen;
    program.Screenshot(name, &screen);
    return shows(screen, drawing);
  });
}

// "Add picture" of the ribbon, and `picture` chosen in the file chooser that
// opens, its path typed into the chooser's location field (Ctrl+L).
void AddPicture(ProgramDriver& program, const std::filesystem::path& picture, const std::string& screenshot) {
  PressInCategory(program, "Background manage", kBackgroundAddPicture);
  Control chooser;
  const auto chooserOpen = [&chooser](const Json::Value& dump) {
    chooser = {};
    for (const Json::Value& modal : dump["modals"]) {
      if (modal["class"].asString() == "wxFileDialog") chooser = Control{modal};
    }
    return chooser.Found() && !chooser.Rect().IsEmpty();
  };
  ASSERT_TRUE(program.WaitFor(chooserOpen)) << "the picture is chosen in a file chooser";
  // The field completes a path by itself while it is typed; on a loaded
  // machine a completion can swallow the keys that follow, and the chooser
  // then stays open: the path is typed again over what the field holds.
  program.MoveTo(chooser.Centre());
  for (int attempt = 0; attempt < 3; ++attempt) {
    program.Key('L', wxMOD_CONTROL);
    program.Key('A', wxMOD_CONTROL);
    program.Type(picture.string());
    program.Screenshot(screenshot);
    program.Key(WXK_RETURN);
    if (program.WaitFor([&](const Json::Value& dump) { return !chooserOpen(dump); })) break;
  }
}

// The program's resident memory from now on: its peak since the mark, over
// what it held at the mark, in kB (-1 when the process cannot be read).
class MemoryMark {
 public:
  explicit MemoryMark(pid_t pid) : status_("/proc/" + std::to_string(pid) + "/status") {
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";  // the peak starts over
    atMark_ = Field("VmRSS:");
  }
  long PeakGrowthKb() const {
    const long peak = Field("VmHWM:");
    return peak < 0 || atMark_ < 0 ? -1 : peak - atMark_;
  }

 private:
  long Field(const std::string& name) const {
    std::ifstream in(status_);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    }
    return -1;
  }
  std::string status_;
  long atMark_;
};

Control RibbonCombo(const Control& frame) {
  return frame.Find([](const Json::Value& c) {
    return c["class"].asString() == "wxComboBox" && c["shown"].asBool() && Contains(Control{c}.Items(), "72");
  });
}

}  // namespace

TEST_F(OperatorDay, CaptionsAndBackground) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] {
    LogIn(program);
    // Zoomed out a notch, so that the whole wall fits in the view and nothing scrolls.
    const Control larger = MainDrawing(program.WaitForWindow(kMainTitle, true));
    program.Wheel(larger.Centre(), -1, wxMOD_CONTROL);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width < larger.Rect().width;
    }));
  });

  const SimRect wall = Wall();
  // The bottom right display, where the camera's window is.
  const SimRect display = {wall.right / 2, wall.bottom / 2, wall.right, wall.bottom};

  road.Step("a caption in Chinese made in the caption editor", [&] {
    const int reads = CountCommands(sim, "GetCurrentOSD");
    PressInCategory(program, "Subtitle manage", kCaptionBeginEdit);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
             std::vector<std::string>{"*Subtitle manage"};
    })) << "caption editing shows the caption category alone";
    EXPECT_GT(CountCommands(sim, "GetCurrentOSD"), reads) << "the captions on the wall are read";

    // The wall's own caption: the ribbon shows its values as soon as the
    // editing starts, and still once it is chosen on the drawing (no file of
    // it on this PC), its font listed among this machine's fonts.
    std::string size;
    std::vector<std::string> fonts, colours;
    std::string font;
    auto ribbonShowsTheWallsCaption = [&] {
      return program.WaitFor([&](const Json::Value& dump) {
        const Control frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
        size = RibbonCombo(frame).Value();
        const Control choice =
            frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxChoice" && c["shown"].asBool(); });
        fonts = choice.Items();
        const int selected = choice.json["selection"].asInt();
        font = selected >= 0 && selected < static_cast<int>(fonts.size()) ? fonts[selected] : "";
        colours.clear();
        frame.Find([&](const Json::Value& c) {
          if (c["class"].asString() == "wxColourPickerCtrl" && c["shown"].asBool()) {
            colours.push_back(c["value"].asString());
          }
          return false;
        });
        return size == "48" && font == "SimSun" && colours == std::vector<std::string>{"#FFFF00", "#000080"};
      });
    };
    EXPECT_TRUE(ribbonShowsTheWallsCaption())
        << "from the start: size " << size << ", font " << font << ", colours " << ::testing::PrintToString(colours);
    program.Screenshot("road-02-caption-edit-started");
    const Control drawing = SettledDrawing(program);
    const Json::Value welcome = StoredCaption(sim, vela::test::demo::kCaptionName)["ScrRange"];
    ASSERT_EQ(welcome.size(), 4u);
    program.Click(OnDrawing(drawing, (welcome[0].asInt() + welcome[2].asInt()) / 2,
                            (welcome[1].asInt() + welcome[3].asInt()) / 2, wall));
    EXPECT_TRUE(ribbonShowsTheWallsCaption())
        << "chosen: size " << size << ", font " << font << ", colours " << ::testing::PrintToString(colours);
    EXPECT_GT(fonts.size(), 10u) << "the machine's fonts: " << ::testing::PrintToString(fonts);
    program.Screenshot("road-02-wall-caption-chosen");

    // A box dragged out over the bottom right display.
    program.Drag(OnDrawing(drawing, display.left + 200, display.top + 200, wall),
                 OnDrawing(drawing, display.right - 200, display.bottom - 200, wall));
    Control editor = program.WaitForWindow(kCaptionTitle);
    ASSERT_TRUE(editor.Found()) << "the box opens the caption editor";
    program.Click(editor.FindId(kCaptionNameField).Centre());
    program.Type(kCaption);
    // Chinese cannot be typed without an input method: it comes from the
    // clipboard, where another program of the desktop put it.
    vela_test::ClipboardOwner clipboard(kChineseText);
    ASSERT_TRUE(clipboard.Started());
    ASSERT_TRUE(Eventually([] { return ClipboardText() == kChineseText; })) << "xclip holds the clipboard";
    program.Click(editor.FindId(kCaptionTextField).Centre());
    program.Key('v', wxMOD_CONTROL);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kCaptionTitle).FindId(kCaptionTextField).Value() == kChineseText;
    })) << "the text pasted";
    editor = program.WaitForWindow(kCaptionTitle);
    EXPECT_EQ(editor.FindId(kCaptionNameField).Value(), kCaption);
    program.Screenshot("road-02-caption-editor");

    const int sends = CountCommands(sim, "SetOsdText");
    program.Click(editor.FindId(wxID_OK).Centre());
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "SetOsdText") == sends + 1; }));
    const Json::Value sent = vela::test::ArgsOf(sim.RequestsFor("SetOsdText").back());
    EXPECT_EQ(sent["Name"].asString(), kCaption);
    EXPECT_EQ(sent["Text"].asString(), kChineseText) << "UTF-8 on the wire";
    EXPECT_EQ(sent["ScrGroup"].asInt(), 1);
    // The box fills the display it was dragged in, inside its borders.
    const Json::Value& range = sent["ScrRange"];
    EXPECT_EQ(range[0].asInt(), display.left + vela::test::demo::kLeftRightBorder);
    EXPECT_EQ(range[1].asInt(), display.top + vela::test::demo::kTopBottomBorder);
    EXPECT_EQ(range[2].asInt(), display.right - vela::test::demo::kLeftRightBorder);
    EXPECT_EQ(range[3].asInt(), display.bottom - vela::test::demo::kTopBottomBorder);
    EXPECT_EQ(StoredCaption(sim, kCaption)["Text"].asString(), kChineseText);
    EXPECT_TRUE(sim.WithState([](vela::test::SimState& state) {
      return Contains(state.Part<vela::test::SimCaptions>().shown[1], kCaption);
    })) << "shown on screen group 1";
    // The caption's own text file: UTF-16LE after its byte-order mark.
    EXPECT_EQ(ReadFile(DataFolder() / "Caption" / (std::string(kCaption) + ".txt")),
              "\xFF\xFE" + platform::WideToUtf16Le(platform::Utf8ToWide(kChineseText)));

    // On the drawing the caption is a box of one colour of its own over the display, where the wall was black.
    EXPECT_TRUE(DrawingShows(program, "road-02-caption", [&](const wxImage& screen, const Control& shown) {
      const wxColour box = PixelAt(screen, OnDrawing(shown, display.right - 300, display.bottom - 200, wall));
      return box != *wxBLACK &&
             PixelAt(screen, OnDrawing(shown, display.left + 300, display.bottom - 200, wall)) == box &&
             PixelAt(screen, OnDrawing(shown, display.right - 300, (display.top + display.bottom) / 2, wall)) == box;
    })) << "the caption's box";
  });

  road.Step("the caption's font made larger from the ribbon", [&] {
    // The new caption is the one chosen: the ribbon shows it and changes it.
    const Control frame = program.WaitForWindow(kMainTitle, true);
    const int sends = CountCommands(sim, "SetOsdText");
    const Control size = RibbonCombo(frame);
    ASSERT_TRUE(size.Found());
    program.DoubleClick(size.Rect().GetPosition() + wxPoint(20, size.Rect().height / 2));
    program.Key('a', wxMOD_CONTROL);
    program.Type("48");
    program.Key(WXK_RETURN);
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "SetOsdText") == sends + 1; }));
    const Json::Value sent = vela::test::ArgsOf(sim.RequestsFor("SetOsdText").back());
    EXPECT_EQ(sent["Name"].asString(), kCaption);
    EXPECT_EQ(sent["FontSize"].asInt(), 48);
    EXPECT_EQ(sent["Text"].asString(), kChineseText);
    EXPECT_EQ(StoredCaption(sim, kCaption)["FontSize"].asInt(), 48);
    EXPECT_EQ(platform::ReadIniInt(DataFolder() / "Caption" / (std::string(kCaption) + ".cap"), L"CapProperty",
                                   L"FontSize", -1),
              48);
    program.Screenshot("road-03-caption-font");

    PressInCategory(program, "Subtitle manage", kCaptionEndEdit);
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    })) << "back to the wall's windows";
  });

  road.Step("the camera's window closed, a picture placed on its display and applied", [&] {
    const std::filesystem::path picture = home / "lobby.jpg";
    MakePicture(picture);
    Control drawing = SettledDrawing(program);
    // The window of the bottom right display, chosen, then closed with the button at the right of its title bar.
    program.Click(OnDrawing(drawing, (display.left + display.right) / 2, (display.top + display.bottom) / 2, wall));
    const SimRect camera = WindowOnWall(sim, 3).rect;
    ASSERT_EQ(camera, display);
    program.Click(OnDrawing(drawing, camera.right, camera.top, wall) + wxPoint(-16, 11));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "CloseWindow") == 1; }));
    EXPECT_EQ(WindowsOnWall(sim).size(), 2u);

    PressInCategory(program, "Background manage", kBackgroundBeginEdit);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
             std::vector<std::string>{"*Background manage"};
    }));
    AddPicture(program, picture, "road-04-file-chooser");

    // The picture comes at the wall's origin, one display large; it is dragged onto the bottom right display.
    ASSERT_TRUE(DrawingShows(program, "road-04-picture-added", [&](const wxImage& screen, const Control& shown) {
      drawing = shown;
      return Near(PixelAt(screen, OnDrawing(shown, wall.right / 8, wall.bottom * 3 / 16, wall)), kPictureLeft);
    })) << "the picture drawn where it came";
    program.Drag(OnDrawing(drawing, wall.right / 4, wall.bottom / 4, wall),
                 OnDrawing(drawing, wall.right * 3 / 4, wall.bottom * 3 / 4, wall));
    const auto onFreedDisplay = [&](const wxImage& screen, const Control& shown) {
      return Near(PixelAt(screen, OnDrawing(shown, wall.right * 5 / 8, wall.bottom * 13 / 16, wall)), kPictureLeft) &&
             Near(PixelAt(screen, OnDrawing(shown, wall.right * 7 / 8, wall.bottom * 13 / 16, wall)), kPictureRight);
    };
    EXPECT_TRUE(DrawingShows(program, "road-04-picture-placed", onFreedDisplay)) << "the picture moved";

    // The top right display's picture does not reach the controller; the output pane says which.
    sim.Script("\\BGPics\\Background_1_1.jpg", {.status = 500});
    const int loads = CountCommands(sim, "LoadBGImage");
    PressInCategory(program, "Background manage", kBackgroundEndEdit);
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "LoadBGImage") == loads + 1; }));
    EXPECT_EQ(vela::test::ArgsOf(sim.RequestsFor("LoadBGImage").back())["ScreenGroup"].asInt(), 1);
    // "<file> upload failed!": the program words its failed transfers so in either language, then why.
    const std::string refused = (DataFolder() / "BGPics" / "Background_1_1.jpg").string() +
                                "上传失败！The controller refused it without giving a reason.";
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), refused); }))
        << ::testing::PrintToString(OutputLines(program.Dump()));

    // Each display's picture, composed and uploaded: the bottom right one holds the operator's picture.
    const std::optional<std::string> tile = sim.File("\\BGPics\\Background_1_3.jpg");
    ASSERT_TRUE(tile.has_value());
    const wxImage composed = DecodeJpeg(*tile);
    ASSERT_TRUE(composed.IsOk());
    EXPECT_TRUE(Near(PixelAt(composed, {composed.GetWidth() / 4, composed.GetHeight() / 2}), kPictureLeft));
    EXPECT_TRUE(Near(PixelAt(composed, {composed.GetWidth() * 3 / 4, composed.GetHeight() / 2}), kPictureRight));
    const std::optional<std::string> first = sim.File("\\BGPics\\Background_1_0.jpg");
    ASSERT_TRUE(first.has_value());
    const wxImage empty = DecodeJpeg(*first);
    ASSERT_TRUE(empty.IsOk());
    EXPECT_TRUE(Near(PixelAt(empty, {empty.GetWidth() / 2, empty.GetHeight() / 2}), *wxBLACK))
        << "nothing placed there";
    // The wall's overview: the picture in its bottom right quarter.
    const std::optional<std::string> overviewBytes = sim.File("\\BGPics\\Background_1.jpg");
    ASSERT_TRUE(overviewBytes.has_value());
    const wxImage overview = DecodeJpeg(*overviewBytes);
    ASSERT_TRUE(overview.IsOk());
    EXPECT_TRUE(Near(PixelAt(overview, {overview.GetWidth() * 5 / 8, overview.GetHeight() * 13 / 16}), kPictureLeft));
    EXPECT_TRUE(Near(PixelAt(overview, {overview.GetWidth() / 4, overview.GetHeight() / 4}), *wxBLACK));
    EXPECT_TRUE(sim.File("\\BGPics\\lobby.jpg").has_value()) << "the picture itself, under its name";
    const std::optional<std::string> set = sim.File("\\BGPics\\Background_1.ini");
    ASSERT_TRUE(set.has_value());
    EXPECT_NE(set->find("lobby.jpg"), std::string::npos) << *set;

    // Back on the wall's windows (the view moves as the panes come back), the
    // picture shows on the display left free.
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    }));
    EXPECT_TRUE(DrawingShows(program, "road-04-background", onFreedDisplay)) << "the picture drawn behind the windows";
  });

  // A PNG of 783 KB holds 16384 x 16384 pixels: made whole with its alpha
  // plane, a gigabyte, and seconds of the window's time. It is refused from
  // its header when chosen, the output pane says why, and nothing of it is
  // drawn or composed; applying goes on without it.
  road.Step("a picture far larger than its file refused from its header", [&] {
    const std::filesystem::path huge = home / "huge.png";
    std::filesystem::copy_file(VELA_TEST_SOURCE_DIR "/../fuzz/corpus/image_png/huge-picture-small-file.png", huge);
    ASSERT_LT(std::filesystem::file_size(huge), 1u << 20);
    PressInCategory(program, "Background manage", kBackgroundBeginEdit);
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)) ==
             std::vector<std::string>{"*Background manage"};
    }));
    const MemoryMark memory(program.Process()->Pid());
    AddPicture(program, huge, "road-05-file-chooser");
    const std::string refused = "was not taken: " + huge.string();
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), refused); }))
        << ::testing::PrintToString(OutputLines(program.Dump()));
    const int loads = CountCommands(sim, "LoadBGImage");
    PressInCategory(program, "Background manage", kBackgroundEndEdit);
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "LoadBGImage") == loads + 1; }));
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == 5;
    }));
    const long growthKb = memory.PeakGrowthKb();
    ASSERT_GE(growthKb, 0);
    EXPECT_LT(growthKb, 100 * 1024) << "the program's peak memory grew by " << growthKb / 1024 << " MB";
    std::printf("peak memory of the program from the choice to the end of the apply: +%ld MB\n", growthKb / 1024);
    // The output pane's "Error" tab, clicked, shows the line.
    const Control tabs =
        ProgramDriver::TopLevel(program.Dump(), kMainTitle, true).FindId(kOutputPane).Find([](const Json::Value& c) {
          return c["class"].asString() == "wxNotebook";
        });
    for (const Json::Value& tab : tabs.json["tabs"]) {
      if (tab["text"].asString() == "Error") program.Click(Control{tab}.Centre());
    }
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      const Control list =
          ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).Find([](const Json::Value& c) {
            return c["class"].asString() == "wxListBox" && c["shown"].asBool();
          });
      return AnyEndsWith(list.Items(), refused);
    })) << "the Error tab shows the line";
    program.Screenshot("road-05-huge-picture-refused");
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
