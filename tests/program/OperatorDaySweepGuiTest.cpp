// Every entry point of the program reached as an operator reaches it, in one
// run of the program: the sweep's table (EntrySweep.h) says, row by row, what
// must hold first and what the entry must then do, at the simulated
// controller (the request and its members), on the screen (a dialog, opened
// then cancelled; a pane; the drawing of the wall) or in the settings file.
// Rows swept by another segment, or with nothing to do here, are left to
// their notes; the shell's tests keep the table whole.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClipboardOwner.h"
#include "DemoWall.h"
#include "EntrySweep.h"
#include "OperatorDay.h"
#include "RtspClipServer.h"
#include "SimCaptions.h"
#include "SimScreenGroups.h"
#include "SimSystem.h"
#include "SimVideo.h"
#include "VideoClips.h"
#include "WxTestSupport.h"

using entry_sweep::Before;
using entry_sweep::Effect;
using entry_sweep::Row;
using vela::test::ControllerSim;
using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace sweep_segment {

constexpr int kBackgroundStart = 32803;
constexpr int kBackgroundCancel = 32936;
constexpr int kCaptionStart = 32807;
constexpr int kCaptionEnd = 32808;

// Where the viewers' menus open: on which page of the outlook bar, in which
// tree (shown in tree mode first where the viewer has a list too), on which item.
struct PopupSite {
  const char* place;
  const char* page;
  int treeMode;  // the tool that shows the tree; 0: always shown
  const char* item;
};
constexpr PopupSite kPopupSites[] = {
    {"Menu: Video source popup menu", "Video input source", 0, "HDMI 1"},
    {"Menu: COMBVI_POPUP", "Video input source", 0, "Stage"},
    {"Menu: IPCAM_POPUP", "Net video source", 0, "Door"},
    {"Menu: MODAL_GROUP", "Group management", 238, "Lobby rounds"},
};

// The item of a page of the outlook bar chosen before its tools: the tools
// that act on the items chosen act on it.
const std::map<std::string, std::string> kChosenBeforeTools = {{"Net video source", "Door"}};

// The item each double click or drag of a viewer's items takes.
struct GestureSite {
  const char* place;
  const char* label;
  const char* item;
};
constexpr GestureSite kGestureSites[] = {
    {"Double click: Video input source", "tree item", "SDI 1"},
    {"Double click: Video input source", "list item", "SDI 2"},
    {"Double click: Net video source", "tree item", "Door"},
    {"Drag: Video input source to the wall", "list item", "VGA 1"},
    {"Drag: Net video source to the wall", "tree item", "Door"},
};
// The tools that show a page's tree and its list, where it has both.
const std::map<std::string, std::pair<int, int>> kTreeAndListTools = {{"Video input source", {32831, 32832}}};

// The input a band dragged out on the empty wall opens a window of, chosen in its page's tree first.
constexpr char kBandPage[] = "Video input source";
constexpr char kBandInput[] = "SDI 2";

// The buttons that open the ribbon's menus, by the label the inventory gives them.
const std::map<std::string, int> kMenuButtons = {{"Power control", 32882}, {"User manage", 32904}, {"Language", 32798}};
// The caption's gallery of scroll speeds, by that label; its pictures are chosen by place.
constexpr char kSpeedGallery[] = "滚动速度";

// GTK's own colour dialog, which the ribbon's colour buttons open.
constexpr char kColourChooser[] = "GtkColorChooserDialog";

// Where the program sends its wake-up: the port of the limited broadcast address.
constexpr int kWakeUpPort = 7;

// The tab of the output pane its log lines go to, and the ribbon's Refresh, whose refusals it logs.
constexpr char kErrorTab[] = "Error";
constexpr int kRefresh = 32783;
// What the clipboard holds before each copy, so that a copy that does nothing cannot pass.
constexpr char kClipboardBefore[] = "not copied by the program";

// The value of the input's properties whose default Undo must show, by its
// label in the grid and its member in the request.
constexpr char kDefaultedLabel[] = "Brightness";
constexpr char kDefaultedMember[] = "Bright";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// "Ribbon: Main function > Window control" -> "Main function".
std::string CategoryOf(const std::string& place) {
  const std::string inside = place.substr(std::string("Ribbon: ").size());
  return inside.substr(0, inside.find(" > "));
}

// The labels of a menu path as GTK shows them: "A > B" -> {"A", "B"}, mnemonics dropped.
std::vector<std::string> MenuPath(const std::string& label) {
  std::vector<std::string> path;
  std::string rest = label;
  for (std::size_t at; (at = rest.find(" > ")) != std::string::npos; rest = rest.substr(at + 3)) {
    path.push_back(rest.substr(0, at));
  }
  path.push_back(rest);
  for (std::string& part : path) std::erase(part, '&');
  return path;
}

// What the sweep adds to the demonstration's controller: a right screen of
// one display beside the left one, a background picture on the wall, and the
// live pictures of the screen group's encoder served by `encoder`.
void StageForTheSweep(ControllerSim& sim, const vela_test::RtspClipServer& encoder) {
  sim.WithState([&encoder](vela::test::SimState& state) {
    Json::Value& settings = state.Part<vela::test::SimScreenGroups>().settings[1];
    constexpr int kRight = 3;
    for (const char* member : {"Enable", "PhyRows", "PhyCols"}) settings[member][kRight] = 1;
    settings["PhyWidth"][kRight] = vela::test::kSimDisplayWidth;
    settings["PhyHeight"][kRight] = vela::test::kSimDisplayHeight;
    // The second output card's second port, as clients name outputs: slot << 8 | port.
    Json::Value map(Json::arrayValue);
    for (int value : {1, 1, (1 << 8) | 5}) map.append(value);
    settings["PortMap"][kRight] = map;
    for (Json::Value& ipEncoder : state.Part<vela::test::SimIpCodecs>().encoders) {
      if (ipEncoder["SrcGroup"].asInt() != 1) continue;
      ipEncoder["IpAddr"] = "127.0.0.1";
      ipEncoder["Port"] = encoder.Port();
      ipEncoder["SessionID"] = encoder.Url().substr(encoder.Url().rfind('/') + 1);
    }
  });
  const std::string picture =
      sim.WithState([](vela::test::SimState& state) { return vela::test::demo::SnapshotJpeg(state, 1, 384); });
  sim.PutFile("\\BGPics\\sweep.jpg", picture);
  sim.PutFile("\\BGPics\\Background_1.ini",
              "[BGPic0]\r\nWindowIdx=1\r\nWindowZIdx=1\r\nVideoName=sweep.jpg\r\n"
              "BgPicFileName=C:\\pictures\\sweep.jpg\r\nRealRect=0 0 1920 1080\r\n");
}

class Sweeper {
 public:
  Sweeper(ProgramDriver& program, ControllerSim& sim, std::filesystem::path settings, vela::test::SimRect wall,
          std::function<void()> logIn)
      : program_(program), sim_(sim), settings_(std::move(settings)), wall_(wall), logIn_(std::move(logIn)) {}

  // Consecutive rows that need the same state share it: it is left only
  // for a row that needs another, and each brings about only what no longer holds.
  void Sweep(const Row& row) {
    SCOPED_TRACE(std::string(row.place) + " | " + row.label);
    if (held_ != row.before && !(held_ == Before::kCaptionSelected && row.before == Before::kCaptionEdit)) {
      const Before held = held_;
      held_ = Before::kNothing;
      ASSERT_NO_FATAL_FAILURE(Leave(held));
    }
    held_ = row.before;
    ASSERT_NO_FATAL_FAILURE(Bring(row.before));
    if (row.effect == Effect::kClipboard) {
      clipboard_.reset();
      clipboard_.emplace(kClipboardBefore);
      ASSERT_TRUE(Eventually([] { return ClipboardText() == kClipboardBefore; })) << "xclip holds the clipboard";
    }
    const std::size_t first = sim_.Requests().size();
    const Control before = Frame();
    Reach(row);
    Check(row, SentWith(row.effect) ? row.members : row.what, first, before);
    if (*row.again) {
      // A switch, reached again, goes back.
      const std::size_t second = sim_.Requests().size();
      const Control reached = Frame();
      Reach(row);
      Check(row, row.again, second, reached);
    }
  }

  // What the last row needed, left.
  void Finish() {
    Leave(held_);
    held_ = Before::kNothing;
  }

 private:
  Control Frame() { return program_.WaitForWindow(kMainTitle, true); }

  // The category's tab clicked; in another language, the tab at its place among the five.
  void ShowCategory(const std::string& english) {
    const Control frame = Frame();
    std::vector<std::string> shown = ShownCategories(frame);
    std::string category = english;
    const std::vector<std::string> five = Split(entry_sweep::kFiveCategories, ',');
    const auto place = std::find(five.begin(), five.end(), english);
    if (shown.size() == five.size() && place != five.end()) {
      category = shown[static_cast<std::size_t>(place - five.begin())];
      std::erase(category, '*');
    }
    if (Contains(shown, "*" + category)) return;
    const wxRect tab = CategoryTab(frame, category);
    ASSERT_FALSE(tab.IsEmpty()) << category << " is shown";
    program_.Click(tab.GetPosition() + wxPoint(20, tab.height / 2));
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      return Contains(ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)), "*" + category);
    })) << category;
  }

  void Press(const std::string& category, int command) {
    ShowCategory(category);
    wxRect button;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      button = RibbonButton(ProgramDriver::TopLevel(dump, kMainTitle, true), command);
      return !button.IsEmpty();
    })) << "the button of "
        << command << " is shown";
    program_.Click(button.GetPosition() + wxPoint(std::min(button.width / 2, 16), std::min(button.height / 2, 16)));
  }

  // Whether the ribbon shows the command as a button (or a check box) of its own.
  bool IsButton(int command) {
    const Control frame = Frame();
    return frame
        .Find([&](const Json::Value& c) {
          for (const Json::Value& button : c["buttons"]) {
            if (button["id"].asInt() == command) return true;
          }
          return false;
        })
        .Found();
  }

  // Another choice than the one shown, in the ribbon's control of that label:
  // its list opened by a click, the next entry taken with the keys.
  void ChooseInControl(const std::string& category, const std::string& label) {
    ShowCategory(category);
    Control control;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      control = RibbonControl(ProgramDriver::TopLevel(dump, kMainTitle, true), label);
      return control.Found() && control.json["enabled"].asBool();
    })) << "the control \""
        << label << "\" is shown and enabled";
    // A colour is chosen in the toolkit's own dialog, which the click opens.
    if (control.json["class"].asString() == "wxColourPickerCtrl") return program_.Click(control.Centre());
    ASSERT_EQ(control.json["class"].asString(), "wxChoice") << label;
    program_.Click(control.Centre());
    program_.Key(WXK_DOWN);
    program_.Key(WXK_RETURN);
  }

  // The picture at that place of the ribbon's gallery clicked.
  void ChooseInGallery(const std::string& category, int place) {
    ShowCategory(category);
    wxRect picture;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      const Control gallery = ProgramDriver::TopLevel(dump, kMainTitle, true).Find([](const Json::Value& c) {
        return c["class"].asString() == "wxRibbonGallery" && c["shown"].asBool() && c["enabled"].asBool();
      });
      picture = gallery.Found() ? Control{gallery.json["items"][place]}.Rect() : wxRect();
      return !picture.IsEmpty();
    })) << "picture "
        << place << " of the gallery in view";
    program_.Click(picture.GetPosition() + picture.GetSize() / 2);
  }

  // The close button on the tab of the view shown.
  static wxRect ViewTabClose(const Control& frame) {
    const Control tabs = frame.Find([](const Json::Value& c) {
      if (c["class"].asString() != "wxAuiTabCtrl" || !c["shown"].asBool()) return false;
      for (const Json::Value& tab : c["tabs"]) {
        if (tab["selected"].asBool() && tab.isMember("close")) return true;
      }
      return false;
    });
    for (const Json::Value& tab : tabs.json["tabs"]) {
      if (tab["selected"].asBool()) return Control{tab["close"]}.Rect();
    }
    return {};
  }

  // What reaches the wake-up port within a few seconds; empty when nothing does.
  std::string HeardWakeUp() {
    pollfd ready{wakeUp_, POLLIN, 0};
    if (poll(&ready, 1, 10000) != 1) return {};
    char datagram[512];
    const ssize_t size = recv(wakeUp_, datagram, sizeof datagram, 0);
    return size > 0 ? std::string(datagram, static_cast<std::size_t>(size)) : std::string();
  }

  // Whether the ribbon comes to show these categories (',' between them), in their order.
  bool ShowsCategories(const std::string& categories, std::chrono::seconds timeout = vela_test::kAnswerWait) {
    return program_.WaitFor(
        [&](const Json::Value& dump) {
          std::vector<std::string> shown = ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true));
          for (std::string& label : shown) std::erase(label, '*');
          return shown == Split(categories, ',');
        },
        timeout);
  }

  // Once the program started again in another language: logged in through
  // its log-in dialog (no password was kept), the ribbon shows these categories.
  void LogInAgainTo(const std::string& categories) {
    const pid_t before = program_.Process()->Pid();
    logIn_();
    EXPECT_TRUE(ShowsCategories(categories, kProgramStartWait)) << categories;
    EXPECT_EQ(program_.Dump()["pid"].asInt(), before) << "the same process";
  }

  // The item of a shown tree, in the tree's view: the tree turned by the wheel until it is.
  Json::Value TreeItemInView(const std::string& label, const std::string& page) {
    Json::Value item;
    for (int notch = 0; notch < 20; ++notch) {
      Control tree;
      EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        tree = ProgramDriver::TopLevel(dump, kMainTitle, true).Find([&](const Json::Value& c) {
          return c["class"].asString() == "wxTreeCtrl" && c["shown"].asBool() && Control{c}.TreeItem(label).isObject();
        });
        return tree.Found();
      })) << label
          << " in a tree of " << page;
      if (!tree.Found()) return {};
      item = tree.TreeItem(label);
      if (tree.Rect().Contains(Control{item}.Rect())) break;
      program_.Wheel(tree.Centre(), Control{item}.Rect().y < tree.Rect().y ? 1 : -1);
    }
    return item;
  }

  // A button of the outlook bar ("Outlook bar"), or a tool above a page's
  // viewer ("Tools: <page>") or above the properties pane ("Tools: Attribute"):
  // the page's button clicked, the item the tools act on chosen, the tool clicked.
  void ReachOnOutlookBar(const Row& row) {
    const std::string place = row.place;
    const bool pageButton = place == "Outlook bar";
    const std::string page = pageButton ? row.label : place.substr(std::string("Tools: ").size());
    // The properties pane's tools stand on the pane itself, which the row's precondition shows.
    if (page != "Attribute") {
      const Control button = Frame().FindClassLabel("wxButton", page);
      ASSERT_TRUE(button.Found()) << "the outlook bar's button " << page;
      program_.Click(button.Centre());
    }
    if (pageButton) return;
    if (const auto chosen = kChosenBeforeTools.find(page); chosen != kChosenBeforeTools.end()) {
      const Json::Value item = TreeItemInView(chosen->second, page);
      ASSERT_TRUE(item.isObject()) << chosen->second;
      program_.Click(Control{item}.Centre());
    }
    ASSERT_NO_FATAL_FAILURE(ClickTool(row.command, "the tool " + std::string(row.label) + " of " + page));
  }

  // The page's button on the outlook bar clicked, then, unless `tool` is 0,
  // the page's tool of that command (the one that shows its tree or its list).
  void OpenPage(const std::string& page, int tool, const std::string& toolName) {
    const Control button = Frame().FindClassLabel("wxButton", page);
    ASSERT_TRUE(button.Found()) << "the outlook bar's button " << page;
    program_.Click(button.Centre());
    if (tool != 0) {
      ASSERT_NO_FATAL_FAILURE(ClickTool(tool, toolName));
    }
  }

  // The tool raising `command` on the main window, clicked once it shows.
  void ClickTool(int command, const std::string& what) {
    wxRect tool;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      tool = ToolButton(ProgramDriver::TopLevel(dump, kMainTitle, true), command);
      return !tool.IsEmpty();
    })) << what;
    program_.Click(tool.GetPosition() + tool.GetSize() / 2);
  }

  // The page's item double-clicked ("Double click: <page>"), or dragged onto
  // the window chosen on the wall ("Drag: <page> to the wall"), shown in the
  // tree or the list as the row's label says.
  void ReachViewerItem(const Row& row) {
    const std::string place = row.place;
    const bool drag = place.rfind("Drag: ", 0) == 0;
    const std::string page = drag ? place.substr(6, place.size() - 6 - std::string(" to the wall").size())
                                  : place.substr(std::string("Double click: ").size());
    const auto site = std::find_if(std::begin(kGestureSites), std::end(kGestureSites), [&](const GestureSite& s) {
      return place == s.place && std::string(row.label) == s.label;
    });
    ASSERT_NE(site, std::end(kGestureSites)) << "the item of " << place << " | " << row.label;
    const bool inList = std::string(row.label) == "list item";
    const auto modes = kTreeAndListTools.find(page);
    const int modeTool = modes == kTreeAndListTools.end() ? 0 : (inList ? modes->second.second : modes->second.first);
    ASSERT_NO_FATAL_FAILURE(
        OpenPage(page, modeTool, std::string("the tool that shows the ") + (inList ? "list" : "tree") + " of " + page));
    Json::Value item;
    if (inList) {
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        item = ProgramDriver::TopLevel(dump, kMainTitle, true)
                   .Find([&](const Json::Value& c) {
                     return c["class"].asString() == "wxListCtrl" && c["shown"].asBool() &&
                            Control{c}.TreeItem(site->item).isObject();
                   })
                   .TreeItem(site->item);
        return item.isObject();
      })) << site->item
          << " in a list of " << page;
    } else {
      item = TreeItemInView(site->item, page);
      ASSERT_TRUE(item.isObject()) << site->item;
    }
    if (drag) return program_.Drag(Control{item}.Centre(), keysAt_);
    program_.DoubleClick(Control{item}.Centre());
  }

  // The viewer's item right-clicked on its page of the outlook bar, the menu's item chosen.
  void ChooseFromViewerMenu(const PopupSite& site, const std::string& label) {
    ASSERT_NO_FATAL_FAILURE(OpenPage(site.page, site.treeMode, std::string("the tree's tool of ") + site.page));
    const Json::Value item = TreeItemInView(site.item, site.page);
    ASSERT_TRUE(item.isObject()) << site.item;
    program_.Click(Control{item}.Centre(), wxMOUSE_BTN_RIGHT);
    std::vector<std::vector<std::string>> shown;
    ASSERT_TRUE(program_.ChooseFromMenu(MenuPath(label), &shown))
        << label << " in the menu of " << site.item << ": " << ::testing::PrintToString(shown);
  }

  // The wall view's own gestures, on the drawing of the main screen.
  void ReachOnWall(const Row& row) {
    const std::string gesture = row.label;
    if (gesture == "Drag from an empty place") {
      ASSERT_NO_FATAL_FAILURE(OpenPage(kBandPage, kTreeAndListTools.at(kBandPage).first,
                                       std::string("the tool that shows the tree of ") + kBandPage));
      const Json::Value item = TreeItemInView(kBandInput, kBandPage);
      ASSERT_TRUE(item.isObject()) << kBandInput;
      program_.Click(Control{item}.Centre());
      const Control drawing = SettledDrawing(program_);
      return program_.Drag(OnDrawing(drawing, wall_.right / 8, wall_.bottom / 8, wall_),
                           OnDrawing(drawing, wall_.right * 3 / 8, wall_.bottom * 3 / 8, wall_));
    }
    if (gesture == "Right drag from a window onto another") {
      // From the window chosen onto the middle of another in view, outside the
      // one chosen: a window showing the same source would be passed over.
      const Control frame = Frame();
      const wxRect view = WallViewRect(frame);
      const Json::Value items = MainDrawing(frame).json["items"];
      const auto origin = std::find_if(
          items.begin(), items.end(), [&](const Json::Value& item) { return item["window"].asInt() == chosenWindow_; });
      ASSERT_TRUE(origin != items.end()) << "the window chosen on the wall";
      for (const Json::Value& item : items) {
        const wxRect shown = Control{item}.Rect().Intersect(view);
        const wxPoint middle = shown.GetPosition() + shown.GetSize() / 2;
        if (item["source"] == (*origin)["source"] || shown.width < 40 || shown.height < 40 ||
            Control{*origin}.Rect().Contains(middle))
          continue;
        return program_.Drag(keysAt_, middle, wxMOUSE_BTN_RIGHT);
      }
      FAIL() << "another window in view, of another source: " << items.toStyledString();
    }
    FAIL() << "the sweep does not make the gesture " << gesture;
  }

  // The part of the main window that shows the drawings of the wall.
  static wxRect WallViewRect(const Control& frame) {
    return frame.Find([](const Json::Value& c) { return c["class"].asString() == "wxScrolledWindow"; }).Rect();
  }

  // The categories shown once an edit began or ended.
  void AwaitCategories(std::size_t count) {
    EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      return ShownCategories(ProgramDriver::TopLevel(dump, kMainTitle, true)).size() == count;
    })) << count
        << " categories";
  }

  // Whether the caption editing shows a caption chosen: its values fill the ribbon, its font among them.
  static bool CaptionChosen(const Control& frame) {
    return ShownCategories(frame).size() == 1 && RibbonControl(frame, "Font").json["selection"].asInt() >= 0;
  }

  // The wall's own caption chosen on the drawing, in the caption editing;
  // what holds of that already is kept.
  void ChooseTheCaption() {
    if (CaptionChosen(Frame())) return;
    if (ShownCategories(Frame()).size() != 1) {
      ZoomOutUntilTheWallFits(program_);
      Press("Subtitle manage", kCaptionStart);
      AwaitCategories(1);
    }
    const Json::Value range = sim_.WithState([](vela::test::SimState& state) {
      for (const Json::Value& caption : state.Part<vela::test::SimCaptions>().stored) {
        if (caption["Name"].asString() == vela::test::demo::kCaptionName) return caption["ScrRange"];
      }
      return Json::Value();
    });
    ASSERT_EQ(range.size(), 4u) << "the wall's caption";
    const Control drawing = SettledDrawing(program_);
    program_.Click(OnDrawing(drawing, (range[0].asInt() + range[2].asInt()) / 2,
                             (range[1].asInt() + range[3].asInt()) / 2, wall_));
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      return CaptionChosen(ProgramDriver::TopLevel(dump, kMainTitle, true));
    })) << "the caption is chosen";
  }

  // The properties pane's grid shown, and what it holds.
  static Control Grid(const Control& frame) {
    return frame.Find(
        [](const Json::Value& c) { return c["class"].asString() == "wxPropertyGrid" && c["shown"].asBool(); });
  }

  static Json::Value GridRow(const Control& frame, const std::string& label) {
    const Control grid = Grid(frame);
    for (const Json::Value& row : grid.json["rows"]) {
      if (row["label"].asString() == label) return row;
    }
    return {};
  }

  // The input HDMI 1's properties in the grid, by its menu's Image attribute unless they show already.
  void ShowInputProperties() {
    if (GridShows(Frame(), "HDMI 1")) return;
    ChooseFromViewerMenu(kPopupSites[0], "Image attribute");
    Check(Row{"", "", 0, entry_sweep::Sweep::kHere, "", Effect::kProperty, "HDMI 1"}, "HDMI 1", 0, Frame());
  }

  // The first group of the grid that shows open, closed by a click on its button in the margin.
  void CloseAGroup() {
    const Control grid = Grid(Frame());
    for (const Json::Value& row : grid.json["rows"]) {
      if (!row["category"].asBool() || !row["expanded"].asBool() || !row.isMember("rect")) continue;
      closedGroup_ = row["label"].asString();
      const wxRect at = Control{row}.Rect();
      program_.Click(wxPoint(at.x + grid.json["margin"].asInt() / 2, at.y + at.height / 2));
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        const Json::Value now = GridRow(ProgramDriver::TopLevel(dump, kMainTitle, true), closedGroup_);
        return now.isObject() && !now["expanded"].asBool();
      })) << "the group "
          << closedGroup_ << " closes";
      return;
    }
    FAIL() << "no open group in the grid: " << ::testing::PrintToString(GridRows(Frame()));
  }

  // The output pane's list of the tab shown.
  static Control ShownOutputList(const Control& frame) {
    return frame.FindId(kOutputPane).Find([](const Json::Value& c) {
      return c["class"].asString() == "wxListBox" && c["shown"].asBool();
    });
  }

  static wxPoint OnFirstLine(const Control& list) { return list.Rect().GetPosition() + wxPoint(40, 8); }

  // Lines on the output pane's "Error" tab, shown, its first line chosen, unless all that holds already.
  void ShowOutputLines() {
    auto chosen = [](const Control& list) {
      return list.Found() && list.json["items"].size() >= 2 && list.json["selection"].asInt() == 0;
    };
    const Control pane = Frame().FindId(kOutputPane);
    ASSERT_TRUE(pane.json["shown"].asBool()) << "the output pane shows";
    const Control tabs = pane.Find([](const Json::Value& c) { return c["class"].asString() == "wxNotebook"; });
    Json::Value errorTab;
    for (const Json::Value& tab : tabs.json["tabs"]) {
      if (tab["text"].asString() == kErrorTab) errorTab = tab;
    }
    ASSERT_TRUE(errorTab.isMember("rect")) << "the tab " << kErrorTab << " shows";
    if (errorTab["selected"].asBool() && chosen(ShownOutputList(Frame()))) return;
    // Two refusals of Refresh, two lines.
    sim_.Script("RefreshModal", {.body = R"({"Status":"Error","Message":"Busy"})"}, 2);
    for (int refusal = 0; refusal < 2; ++refusal) {
      const std::size_t lines = OutputLines(program_.Dump()).size();
      Press("Main function", kRefresh);
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return OutputLines(dump).size() > lines; }))
          << "the refusal of Refresh is logged: " << ::testing::PrintToString(OutputLines(program_.Dump()));
    }
    program_.Click(Control{errorTab}.Centre());
    Control list;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      list = ShownOutputList(ProgramDriver::TopLevel(dump, kMainTitle, true));
      return list.json["items"].size() >= 2;
    })) << "the tab "
        << kErrorTab << " shows its lines";
    program_.Click(OnFirstLine(list));
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      list = ShownOutputList(ProgramDriver::TopLevel(dump, kMainTitle, true));
      return chosen(list);
    })) << "the first line is chosen";
    chosenLine_ = list.json["items"][0].asString();
  }

  // The output pane's list right-clicked on its first line, the item of its
  // menu chosen with the keys, as the ribbon's menus are: GTK's menu, opened
  // over a list of GTK's own, did not take XTest's clicks on its items.
  void ChooseFromOutputMenu(const std::string& label) {
    const Control list = ShownOutputList(Frame());
    ASSERT_TRUE(list.Found()) << "the output pane's list shows";
    program_.Click(OnFirstLine(list), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(program_.WaitFor([](const Json::Value& dump) { return !dump["menus"].empty(); }))
        << "the output pane's menu opens";
    ChooseFromMenu(MenuPlaces(Row{"Menu: Output", label.c_str(), 0, entry_sweep::Sweep::kHere}, 0));
    ASSERT_TRUE(program_.WaitFor([](const Json::Value& dump) { return dump["menus"].empty(); }))
        << label << " chosen, the menu closes";
  }

  void Bring(Before before) {
    if (before == Before::kInputProperties) return ShowInputProperties();
    if (before == Before::kGroupClosed) {
      ASSERT_NO_FATAL_FAILURE(ShowInputProperties());
      return CloseAGroup();
    }
    if (before == Before::kOutputLines) return ShowOutputLines();
    if (before == Before::kOutputHidden) {
      ASSERT_NO_FATAL_FAILURE(ChooseFromOutputMenu("Hide(&H)"));
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        return !ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kOutputPane).json["shown"].asBool();
      })) << "the output pane hides";
      return;
    }
    if (before == Before::kWindowSelected) {
      ZoomOutUntilTheWallFits(program_);
      if (::testing::Test::HasFatalFailure()) return;
      // Two windows at least, opened from the source tree by double clicks where the wall has fewer.
      for (const char* input : {"HDMI 1", "HDMI 2"}) {
        if (MainDrawing(Frame()).json["items"].size() >= 2) break;
        const std::size_t shown = MainDrawing(Frame()).json["items"].size();
        const Json::Value item = Frame().FindId(kSourceTree).TreeItem(input);
        ASSERT_TRUE(item.isObject()) << input << " in the source tree";
        program_.DoubleClick(Control{item}.Centre());
        ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"].size() > shown;
        })) << input
            << " opens a window";
      }
      // The window on top of those in view, chosen by a click inside it (the
      // main window given the keyboard as a window manager would).
      const Control frame = Frame();
      const wxRect view = WallViewRect(frame);
      const Json::Value items = MainDrawing(frame).json["items"];
      std::vector<int> inView;
      for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const wxRect shown = Control{items[i]}.Rect().Intersect(view);
        if (shown.width > 40 && shown.height > 40) inView.push_back(i);
      }
      ASSERT_FALSE(inView.empty()) << "a window of the wall in view";
      const int chosen = inView.back();
      const wxRect shown = Control{items[chosen]}.Rect().Intersect(view);
      const wxPoint inside = shown.GetPosition() + wxPoint(shown.width / 2, shown.height * 3 / 4);
      program_.MoveTo(inside);
      vela_test::FocusTopLevelUnderPointer();
      program_.Click(inside);
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        const Json::Value drawn = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"];
        return static_cast<int>(drawn.size()) > chosen && drawn[chosen]["selected"].asBool();
      })) << "the window is selected";
      keysAt_ = inside;
      chosenWindow_ = items[chosen]["window"].asInt();
      return;
    }
    if (before == Before::kWallEmpty) {
      ZoomOutUntilTheWallFits(program_);
      if (::testing::Test::HasFatalFailure()) return;
      Press("Main function", kClearWall);
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"].empty();
      })) << "the drawing of the wall emptied";
      ASSERT_TRUE(Eventually([&] { return WindowsOnWall(sim_).empty(); })) << "the controller's wall emptied";
      return;
    }
    if (before == Before::kCaptionSelected) return ChooseTheCaption();
    if (before == Before::kViewClosed) {
      wxRect close;
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        close = ViewTabClose(ProgramDriver::TopLevel(dump, kMainTitle, true));
        return !close.IsEmpty();
      })) << "the close button on the view's tab";
      program_.Click(close.GetPosition() + close.GetSize() / 2);
      ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
        return ShownDrawings(ProgramDriver::TopLevel(dump, kMainTitle, true)).empty();
      })) << "the view is closed";
      return;
    }
    if (before == Before::kBroadcastHeard) {
      // The namespace has nothing but its loopback: broadcasts go there once it is the way out.
      ASSERT_EQ(std::system("ip route add default dev lo"), 0);
      wakeUp_ = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in any{};
      any.sin_family = AF_INET;
      any.sin_port = htons(kWakeUpPort);
      any.sin_addr.s_addr = htonl(INADDR_ANY);
      ASSERT_EQ(bind(wakeUp_, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0) << "port " << kWakeUpPort;
      return;
    }
    if (before == Before::kChinese) {
      Press("System", kLanguageMenu);
      ChooseFromMenu(std::vector<int>{0});
      return LogInAgainTo("主功能,背景管理,字幕管理,维护,系统");
    }
    if (before == Before::kConnected) return AwaitCategories(5);
    if (before != Before::kBackgroundEdit && before != Before::kCaptionEdit) return;
    // An edit still on from the row before is kept.
    if (ShownCategories(Frame()).size() == 1) return;
    if (before == Before::kBackgroundEdit) Press("Background manage", kBackgroundStart);
    if (before == Before::kCaptionEdit) Press("Subtitle manage", kCaptionStart);
    AwaitCategories(1);
  }

  void Leave(Before before) {
    if (before == Before::kBroadcastHeard) {
      close(wakeUp_);
      wakeUp_ = -1;
      EXPECT_EQ(std::system("ip route del default dev lo"), 0);
      return;
    }
    if (before == Before::kConnected) {
      Press("System", kConnect);
      return AwaitCategories(5);
    }
    if (before != Before::kBackgroundEdit && before != Before::kCaptionEdit && before != Before::kCaptionSelected)
      return;
    // An entry that ended the edit itself leaves the five categories shown.
    if (ShownCategories(Frame()).size() == 1) {
      Press(before == Before::kBackgroundEdit ? "Background manage" : "Subtitle manage",
            before == Before::kBackgroundEdit ? kBackgroundCancel : kCaptionEnd);
    }
    AwaitCategories(5);
  }

  void Reach(const Row& row) {
    const std::string place = row.place;
    const std::vector<std::string> path = MenuPath(row.label);
    if (place.rfind("Ribbon: ", 0) == 0) {
      if (path.size() == 1 && IsButton(row.command)) return Press(CategoryOf(place), row.command);
      if (path.size() == 1) return ChooseInControl(CategoryOf(place), row.label);
      if (path[0] == kSpeedGallery) return ChooseInGallery(CategoryOf(place), row.command);
      const auto menu = kMenuButtons.find(path[0]);
      ASSERT_NE(menu, kMenuButtons.end()) << "a menu button of the ribbon: " << path[0];
      Press(CategoryOf(place), menu->second);
      return ChooseFromMenu(MenuPlaces(row, 1));
    }
    if (place == "Beside the tabs") {
      // The Theme menu's own button opens its looks; About is the bar's "?".
      if (path.size() == 1) {
        const wxRect about = AboutButton(Frame());
        return program_.Click(about.GetPosition() + about.GetSize() / 2);
      }
      const Control theme = ThemeButton(Frame());
      ASSERT_TRUE(theme.Found()) << "the Theme menu beside the tabs";
      program_.Click(theme.Centre());
      return ChooseFromMenu(MenuPlaces(row, 1));
    }
    for (const PopupSite& site : kPopupSites) {
      if (place == site.place) return ChooseFromViewerMenu(site, row.label);
    }
    if (place == "Keys: wall view") {
      // The keys go to the window under the pointer: the drawing of the wall.
      program_.MoveTo(keysAt_);
      if (std::string(row.label) == "Ctrl+A") return program_.Key('A', wxMOD_CONTROL);
      return program_.Key(std::string(row.label) == "Delete" ? WXK_DELETE : WXK_ESCAPE);
    }
    if (place == "Menu: Output") return ChooseFromOutputMenu(row.label);
    if (place == "Keys: Output") {
      // The keys go to the list under the pointer, given them by a click on the line chosen.
      program_.Click(OnFirstLine(ShownOutputList(Frame())));
      return program_.Key(std::string(row.label).back(), wxMOD_CONTROL);
    }
    if (place == "Outlook bar" || place.rfind("Tools: ", 0) == 0) return ReachOnOutlookBar(row);
    if (place.rfind("Double click: ", 0) == 0 || place.rfind("Drag: ", 0) == 0) return ReachViewerItem(row);
    if (place == "Mouse: wall view") return ReachOnWall(row);
    FAIL() << "the sweep does not reach " << place << " yet";
  }

  // Where each label of `row`'s menu path stands in its menu, from `depth`
  // on: the table lists a menu's items in the menu's order, as the resources do.
  static std::vector<int> MenuPlaces(const Row& row, std::size_t depth) {
    const std::vector<std::string> path = MenuPath(row.label);
    std::vector<int> places;
    for (std::size_t level = depth; level < path.size(); ++level) {
      std::vector<std::string> siblings;
      for (const Row& other : entry_sweep::Rows()) {
        const std::vector<std::string> otherPath = MenuPath(other.label);
        if (std::string(other.place) != row.place || otherPath.size() <= level ||
            !std::equal(path.begin(), path.begin() + static_cast<long>(level), otherPath.begin()))
          continue;
        if (!Contains(siblings, otherPath[level])) siblings.push_back(otherPath[level]);
      }
      places.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), path[level]) - siblings.begin()));
    }
    return places;
  }

  // Chooses from the menu just opened with the keys, which GTK's menu takes
  // whatever the pointer does: down to the item, right into a sub-menu, Return.
  void ChooseFromMenu(const std::vector<int>& places) {
    for (std::size_t level = 0; level < places.size(); ++level) {
      if (level > 0) program_.Key(WXK_RIGHT);
      for (int step = 0; step < places[level] + (level == 0 ? 1 : 0); ++step) program_.Key(WXK_DOWN);
    }
    program_.Key(WXK_RETURN);
  }

  // Whether the effect is a request, which `what` names, with `members`.
  static bool SentWith(Effect effect) { return effect == Effect::kRequest || effect == Effect::kDefaults; }

  // Checks the row's effect, `expected` standing for its `members` (a request) or its `what`.
  void Check(const Row& row, const std::string& expected, std::size_t first, const Control& before) {
    const std::string what = SentWith(row.effect) ? row.what : expected;
    switch (row.effect) {
      case Effect::kNone: FAIL() << "a row swept here checks something"; break;
      case Effect::kRequest: ExpectRequest(first, what, expected); break;
      case Effect::kDialog: ExpectDialogThenCancel(what); break;
      case Effect::kMessage: {
        const std::string said = program_.AnswerMessageBox("VLRemote", WXK_ESCAPE);
        EXPECT_NE(said.find(what), std::string::npos) << "the message box said \"" << said << "\"";
        break;
      }
      case Effect::kCategories: EXPECT_TRUE(ShowsCategories(what)) << what; break;
      case Effect::kZoom: {
        const int width = MainDrawing(before).Rect().width;
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          const int now = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).Rect().width;
          return what == "in" ? now > width : now < width;
        })) << "zoomed "
            << what;
        break;
      }
      case Effect::kProfile:
        EXPECT_TRUE(Eventually([&] { return ReadFile(settings_).find(what) != std::string::npos; }))
            << ReadFile(settings_);
        break;
      case Effect::kSelection:
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return AllOrNone(MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"], "selected",
                           what);
        })) << what
            << " selected";
        break;
      case Effect::kDrawings: {
        const std::size_t drawn = ShownDrawings(before).size();
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          const std::size_t now = ShownDrawings(ProgramDriver::TopLevel(dump, kMainTitle, true)).size();
          return what == "more" ? now > drawn : now < drawn;
        })) << what
            << " drawings than " << drawn;
        break;
      }
      case Effect::kEmptied:
        EXPECT_FALSE(MainDrawing(before).json["items"].empty()) << "shapes on the drawing before";
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"].empty();
        })) << "the drawing emptied";
        break;
      case Effect::kProperty:
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return GridShows(ProgramDriver::TopLevel(dump, kMainTitle, true), what);
        })) << "the properties of "
            << what;
        break;
      case Effect::kPreview:
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          const Control pane = PreviewPane(dump);
          return pane.Found() && pane.json["shown"].asBool() && pane.Label() == what;
        })) << "the preview of "
            << what;
        break;
      case Effect::kRestarted: LogInAgainTo(what); break;
      case Effect::kColour: ChooseColourThenExpect(row, first); break;
      case Effect::kLiveVideo: {
        const wxRect drawing = ShownPartOfMainDrawing(Frame());
        if (what == "moves") {
          ExpectMovingPicture(program_, drawing, "live-picture-moves");
          break;
        }
        // Two pictures of the drawing a moment apart, until they stay alike.
        bool still = false;
        const auto deadline = std::chrono::steady_clock::now() + vela_test::kAnswerWait;
        do {
          wxImage screen;
          program_.Screenshot("live-picture-" + what, &screen);
          const wxImage first = screen.GetSubImage(drawing);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          program_.Screenshot("live-picture-" + what, &screen);
          still = DifferentPixels(first, screen.GetSubImage(drawing)) == 0;
        } while (!still && std::chrono::steady_clock::now() < deadline);
        EXPECT_TRUE(still) << "the drawing " << what;
        break;
      }
      case Effect::kWakeUp: {
        // Six bytes of all ones, then the controller's hardware address sixteen times, then six zeros.
        const Json::Value mac =
            sim_.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimSystem>().macAddress; });
        std::string expected(6, '\xFF');
        for (int repeat = 0; repeat < 16; ++repeat) {
          for (const Json::Value& part : mac) expected += static_cast<char>(part.asInt());
        }
        expected.append(6, '\0');
        EXPECT_EQ(::testing::PrintToString(HeardWakeUp()), ::testing::PrintToString(expected));
        break;
      }
      case Effect::kReordered: {
        const std::vector<std::string> shown = GridRows(before);
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          std::vector<std::string> now = GridRows(ProgramDriver::TopLevel(dump, kMainTitle, true));
          if (now == shown) return false;
          std::vector<std::string> sortedNow = now, sortedShown = shown;
          std::sort(sortedNow.begin(), sortedNow.end());
          std::sort(sortedShown.begin(), sortedShown.end());
          return shown.size() > 1 && sortedNow == sortedShown;
        })) << "the rows in another order than "
            << ::testing::PrintToString(shown);
        break;
      }
      case Effect::kSwapped: {
        // Window by window, the source the drawing showed before, and shows now.
        std::map<int, int> was, is;
        const Json::Value windowsBefore = MainDrawing(before).json["items"];
        for (const Json::Value& item : windowsBefore) was[item["window"].asInt()] = item["source"].asInt();
        std::vector<int> changed;
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          is.clear();
          changed.clear();
          const Json::Value windows = MainDrawing(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["items"];
          for (const Json::Value& item : windows) {
            const int id = item["window"].asInt();
            is[id] = item["source"].asInt();
            if (was.count(id) && was[id] != is[id]) changed.push_back(id);
          }
          return changed.size() == 2;
        })) << "two windows show another source than before: "
            << ::testing::PrintToString(was) << " then " << ::testing::PrintToString(is);
        if (changed.size() != 2) break;
        EXPECT_EQ(is[changed[0]], was[changed[1]]);
        EXPECT_EQ(is[changed[1]], was[changed[0]]);
        for (const int id : changed) {
          EXPECT_TRUE(Eventually([&] { return WindowOnWall(sim_, id).videoId == is[id]; }))
              << "window " << id << " shows source " << is[id] << " at the controller";
        }
        break;
      }
      case Effect::kClipboard: {
        EXPECT_NE(program_.AnswerMessageBox("VLRemote", WXK_RETURN), "") << "a message box says what was copied";
        std::string copied = what == "all" ? "" : chosenLine_ + "\r\n";
        if (what == "all") {
          const Control list = ShownOutputList(before);
          for (const Json::Value& line : list.json["items"]) copied += line.asString() + "\r\n";
        }
        EXPECT_TRUE(Eventually([&] { return ClipboardText() == copied; }))
            << "the clipboard holds " << ::testing::PrintToString(ClipboardText()) << ", not "
            << ::testing::PrintToString(copied);
        clipboard_.reset();
        break;
      }
      case Effect::kCleared:
        EXPECT_FALSE(ShownOutputList(before).json["items"].empty()) << "lines in the list before";
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          const Control list = ShownOutputList(ProgramDriver::TopLevel(dump, kMainTitle, true));
          return list.Found() && list.json["items"].empty();
        })) << "the list emptied";
        break;
      case Effect::kHidden: {
        const int id = std::stoi(what);
        EXPECT_TRUE(before.FindId(id).json["shown"].asBool()) << id << " shows before";
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return !ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(id).json["shown"].asBool();
        })) << id
            << " hides";
        break;
      }
      case Effect::kGroupsOpen:
        EXPECT_FALSE(GridRow(before, closedGroup_)["expanded"].asBool()) << closedGroup_ << " closed before";
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          const Json::Value rows = Grid(ProgramDriver::TopLevel(dump, kMainTitle, true)).json["rows"];
          return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Json::Value& row) {
            return row["children"].asInt() == 0 || row["expanded"].asBool();
          });
        })) << "every group open: "
            << Grid(Frame()).json["rows"].toStyledString();
        break;
      case Effect::kDefaults: {
        const std::string member = std::string(kDefaultedMember) + "=";
        const std::string value = expected.substr(expected.find(member) + member.size());
        const std::string shown = value.substr(0, value.find(';'));
        const std::string shownBefore = GridRow(before, kDefaultedLabel)["value"].asString();
        ASSERT_FALSE(shownBefore.empty()) << kDefaultedLabel << " shows in the grid before";
        ASSERT_NE(shownBefore, shown) << "the default shows already: reaching the entry could not change it";
        ASSERT_NO_FATAL_FAILURE(ExpectRequest(first, what, expected));
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return GridRow(ProgramDriver::TopLevel(dump, kMainTitle, true), kDefaultedLabel)["value"].asString() == shown;
        })) << kDefaultedLabel
            << " shows the default " << shown;
        break;
      }
      case Effect::kChecks:
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return AllOrNone(ModalList(dump).json["items"], "checked", what);
        })) << what
            << " of the modals checked";
        break;
      case Effect::kLogIn: {
        const int logins = CountCommands(sim_, "Login");
        logIn_();
        EXPECT_EQ(CountCommands(sim_, "Login"), logins + 1);
        AwaitCategories(5);
        break;
      }
      case Effect::kPane: {
        const int id = std::stoi(what);
        EXPECT_FALSE(before.FindId(id).json["shown"].asBool()) << "the pane " << id << " is hidden before";
        EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
          return ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(id).json["shown"].asBool();
        })) << "the pane "
            << id << " shows";
        break;
      }
    }
  }

  // Whether several items show, `what` ("all", "none") of them with `flag` set.
  static bool AllOrNone(const Json::Value& items, const char* flag, const std::string& what) {
    int set = 0;
    for (const Json::Value& item : items) set += item[flag].asBool();
    return items.size() > 1 && set == (what == "all" ? static_cast<int>(items.size()) : 0);
  }

  // The rows of the properties pane's grid, as "label=value", in their order.
  static std::vector<std::string> GridRows(const Control& frame) {
    std::vector<std::string> rows;
    const Control grid = Grid(frame);
    for (const Json::Value& row : grid.json["items"]) rows.push_back(row.asString());
    return rows;
  }

  // Whether the grid shown holds an entry holding `text`.
  static bool GridShows(const Control& frame, const std::string& text) {
    const std::vector<std::string> rows = GridRows(frame);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  }

  // The colour the ribbon's button of that label shows ("#RRGGBB"); empty when it is not shown.
  static std::string ButtonColour(const Json::Value& dump, const std::string& label) {
    return RibbonControl(ProgramDriver::TopLevel(dump, kMainTitle, true), label).json["value"].asString();
  }

  // In GTK's colour chooser just opened: the palette's first colour (top left)
  // chosen, then Select; the button shows another colour, and the request carries it.
  void ChooseColourThenExpect(const Row& row, std::size_t first) {
    wxRect swatch, select;
    std::string old;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      old = ButtonColour(dump, row.label);
      swatch = {};
      for (const Json::Value& window : dump["toolkitWindows"]) {
        if (window["class"].asString() != kColourChooser) continue;
        for (const Json::Value& control : window["controls"]) {
          const wxRect at = Control{control}.Rect();
          const bool firstSoFar = swatch.IsEmpty() || at.y < swatch.y || (at.y == swatch.y && at.x < swatch.x);
          if (control["class"].asString() == "GtkColorSwatch" && !at.IsEmpty() && firstSoFar) swatch = at;
        }
      }
      select = ToolkitButton(dump, kColourChooser, "Select");
      return !swatch.IsEmpty() && !select.IsEmpty();
    })) << "GTK's colour chooser opens; shown: "
        << WindowTitles(program_.Dump());
    program_.Click(swatch.GetPosition() + swatch.GetSize() / 2);
    program_.Click(select.GetPosition() + select.GetSize() / 2);
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return DialogShown(dump, kColourChooser).IsEmpty(); }))
        << "the colour chooser closes";
    std::string shown;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      shown = ButtonColour(dump, row.label);
      return !shown.empty() && shown != old;
    })) << "the colour button of "
        << row.label << " shows another colour than " << old;
    ExpectRequest(first, row.what, std::string(row.members) + "=" + shown.substr(shown.find('#') + 1));
  }

  std::vector<std::string> RequestsSince(std::size_t first) {
    std::vector<std::string> commands;
    const std::vector<vela::test::RecordedRequest> requests = sim_.Requests();
    for (std::size_t i = first; i < requests.size(); ++i) commands.push_back(vela::test::CommandOf(requests[i]));
    return commands;
  }

  void ExpectRequest(std::size_t first, const std::string& command, const std::string& members) {
    Json::Value sent;
    const bool came = Eventually([&] {
      const std::vector<vela::test::RecordedRequest> requests = sim_.Requests();
      for (std::size_t i = first; i < requests.size(); ++i) {
        if (vela::test::CommandOf(requests[i]) == command) {
          sent = vela::test::ArgsOf(requests[i]);
          return true;
        }
      }
      return false;
    });
    ASSERT_TRUE(came) << command << " reaches the controller; it had " << ::testing::PrintToString(RequestsSince(first))
                      << "; the keys go to " << program_.Dump()["focus"].toStyledString();
    for (const std::string& member : Split(members, ';')) {
      const std::size_t equals = member.find('=');
      const std::string name = member.substr(0, equals);
      const Json::Value& value = sent[name];
      EXPECT_EQ(
          value.isString() ? value.asString() : value.toStyledString().substr(0, value.toStyledString().size() - 1),
          member.substr(equals + 1))
          << command << "'s " << name;
    }
  }

  static std::string WindowTitles(const Json::Value& dump) {
    // Appended piece by piece: g++ 12 at -O3 takes "literal" + string for a copy it cannot bound.
    std::string titles;
    auto add = [&titles](const char* kind, const Json::Value& text) {
      titles += kind;
      titles += '"';
      titles += text.asString();
      titles += "\" ";
    };
    for (const Json::Value& window : dump["windows"]) {
      if (window["shown"].asBool()) add("", window["label"]);
    }
    for (const Json::Value& modal : dump["modals"]) add("modal ", modal["title"]);
    return titles;
  }

  // A dialog of the program's own by its title, or the toolkit's (the file
  // chooser, which has none) by its class, as the probe saw it open modally,
  // or a window of the toolkit's own that wx does not know of (the colour
  // chooser) by its GTK type; where it lies, empty when it is not shown.
  static wxRect DialogShown(const Json::Value& dump, const std::string& title) {
    const Control window = ProgramDriver::TopLevel(dump, title);
    if (window.Found() && window.json["shown"].asBool()) return window.Rect();
    for (const Json::Value& modal : dump["modals"]) {
      if (modal["title"].asString() == title || modal["class"].asString() == title) return Control{modal}.Rect();
    }
    for (const Json::Value& window : dump["toolkitWindows"]) {
      if (window["class"].asString() == title) return Control{window}.Rect();
    }
    return {};
  }

  // Where the toolkit's own window of that kind shows the button of that label (mnemonics dropped).
  static wxRect ToolkitButton(const Json::Value& dump, const std::string& kind, const std::string& label) {
    for (const Json::Value& window : dump["toolkitWindows"]) {
      if (window["class"].asString() != kind) continue;
      for (const Json::Value& control : window["controls"]) {
        std::string shown = control["label"].asString();
        std::erase(shown, '_');
        if (shown == label) return Control{control}.Rect();
      }
    }
    return {};
  }

  void ExpectDialogThenCancel(const std::string& title) {
    wxRect where;
    ASSERT_TRUE(program_.WaitFor([&](const Json::Value& dump) {
      where = DialogShown(dump, title);
      return !where.IsEmpty();
    })) << "the dialog \""
        << title << "\" opens; shown: " << WindowTitles(program_.Dump());
    const Control cancel = ProgramDriver::TopLevel(program_.Dump(), title).FindId(wxID_CANCEL);
    if (cancel.Found() && cancel.json["shown"].asBool()) {
      program_.Click(cancel.Centre());
    } else {
      // No window manager gives the dialog the keyboard: it follows the pointer.
      program_.MoveTo(where.GetPosition() + where.GetSize() / 2);
      program_.Key(WXK_ESCAPE);
    }
    EXPECT_TRUE(program_.WaitFor([&](const Json::Value& dump) { return DialogShown(dump, title).IsEmpty(); }))
        << "the dialog \"" << title << "\" is cancelled";
  }

  ProgramDriver& program_;
  ControllerSim& sim_;
  std::filesystem::path settings_;
  vela::test::SimRect wall_;
  std::function<void()> logIn_;
  wxPoint keysAt_;        // on the window chosen last
  int chosenWindow_ = 0;  // the window chosen last
  int wakeUp_ = -1;  // the socket that listens for the wake-up
  Before held_ = Before::kNothing;  // what the last row needed, not left yet
  std::optional<vela_test::ClipboardOwner> clipboard_;
  std::string chosenLine_;   // the output pane's line chosen
  std::string closedGroup_;  // the group of the properties pane's grid closed
};

}  // namespace sweep_segment

TEST_F(OperatorDay, EveryEntryPointSwept) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  // The screen group's encoder, as the controller names it: a moving clip served over RTSP.
  const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  vela_test::RtspClipServer encoder;
  ASSERT_TRUE(encoder.Start(clip, "live"));
  sweep_segment::StageForTheSweep(sim, encoder);
  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  sweep_segment::Sweeper sweeper(program, sim, home / "config/Corvina Vela Series/VelaRemote.ini", Wall(),
                                 [&] { LogIn(program); });
  int swept = 0;
  for (const Row& row : entry_sweep::Rows()) {
    if (row.sweep != entry_sweep::Sweep::kHere) continue;
    ++swept;
    road.Step(std::string(row.place) + " | " + row.label, [&] { sweeper.Sweep(row); });
  }
  road.Step("leave what the last row needed", [&] { sweeper.Finish(); });
  std::printf("[ sweep    ] %d entries swept\n", swept);
  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
