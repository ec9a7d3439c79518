// The operator's day in the panes, the viewers and the user dialog: the
// preview pane names what it was asked for and says when it cannot play it,
// so does the back picture, which leaves the drawing as it was,
// the output pane says why the controller refused a command,
// the source list offers only what works and its inputs drag onto the wall,
// the camera search says what it found, a camera renamed and another deleted
// leave both source trees and the source list showing what the controller
// holds, the user list shows each user's role, the user dialog stays above
// the main window through the messages of Add and Delete, and the ribbon's
// User manage button looks as before once that dialog ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DemoWall.h"
#include "OperatorDay.h"
#include "SimCameras.h"
#include "SimVideo.h"
#include "VideoClips.h"

using vela_test::Control;
using vela_test::ProgramDriver;

namespace operator_day {
namespace {

constexpr int kSourceListView = 1015;
constexpr int kCameraTree = 359;
// Tools of the viewers.
constexpr int kListMode = 32832;
constexpr int kAddComb = 32829;
constexpr int kAddMatrix = 32830;
constexpr int kFindCameras = 358;
// Ribbon commands.
constexpr int kUserMenu = 32904;
// The camera dialog: its name and its "Save" button.
constexpr char kModifyCamera[] = "Modify IPCamera";
constexpr int kCameraName = 341;
constexpr int kCameraSave = 349;
// The user dialog: its list, its name box and buttons; the password dialog its Add opens.
constexpr char kUserManagement[] = "User management";
constexpr int kUserList = 1139;
constexpr int kUserName = 1140;
constexpr int kUserAdd = 1134;
constexpr int kUserDelete = 1135;
constexpr char kModifyPassword[] = "Modify password";
constexpr int kNewPassword = 1115;
constexpr int kConfirmPassword = 1116;

// System > User manage > User manage, through the ribbon's drop-down; the
// dialog, not found when it did not open.
Control OpenUserManagement(ProgramDriver& program) {
  program.Click(CategoryTab(Frame(program), "System").GetPosition() + wxPoint(20, 8));
  wxRect menu;
  const bool shown = program.WaitFor([&](const Json::Value& dump) {
    menu = RibbonButton(ProgramDriver::TopLevel(dump, kMainTitle, true), kUserMenu);
    return !menu.IsEmpty();
  });
  EXPECT_TRUE(shown) << "the User manage button";
  if (!shown) return {};
  program.Click(menu.GetPosition() + wxPoint(menu.width / 2, menu.height / 3));
  EXPECT_TRUE(program.ChooseFromMenu({"User manage"}));
  return program.WaitForWindow(kUserManagement);
}

// The X server stacks the top-level window titled `upper` above the main
// window: with no window manager nothing else puts it back on top.
void ExpectAboveTheMainWindow(const std::string& upper, const std::string& moment) {
  const std::vector<std::string> order = ProgramDriver::StackingOrder();
  std::string told;
  for (const std::string& title : order) told += " [" + title + "]";
  // The main window's title begins with its view's.
  const auto frame = std::find_if(order.begin(), order.end(),
                                  [](const std::string& title) { return title.find(kMainTitle) != std::string::npos; });
  const auto window = std::find(order.begin(), order.end(), upper);
  ASSERT_NE(frame, order.end()) << "the main window is shown " << moment << "; bottom up:" << told;
  ASSERT_NE(window, order.end()) << upper << " is shown " << moment << "; bottom up:" << told;
  EXPECT_GT(window - frame, 0) << upper << " lies under the main window " << moment << "; bottom up:" << told;
}

// The share of the pixels of two pictures of one size that differ markedly
// in a colour channel.
double ChangedShare(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize() || !a.IsOk()) return 1.0;
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  const long pixels = static_cast<long>(a.GetWidth()) * a.GetHeight();
  long changed = 0;
  for (long i = 0; i < pixels; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(p[i * 3 + c] - q[i * 3 + c]) > 24) {
        ++changed;
        break;
      }
    }
  }
  return static_cast<double>(changed) / static_cast<double>(pixels);
}

// The User manage button as it looks with the pointer resting on the output
// pane, away from the ribbon.
wxImage UserButtonAtRest(ProgramDriver& program, const std::string& screenshot) {
  const Control frame = Frame(program);
  const wxRect button = RibbonButton(frame, kUserMenu);
  EXPECT_FALSE(button.IsEmpty()) << "the User manage button";
  program.MoveTo(frame.FindId(kOutputPane).Centre());
  wxImage screen;
  program.Screenshot(screenshot, &screen);
  return button.IsEmpty() ? wxImage() : screen.GetSubImage(button);
}

// "Image preview" of an input from the source tree's menu.
void PreviewFromTheTree(ProgramDriver& program, const std::string& name) {
  const Json::Value item = Frame(program).FindId(kVideoViewer).FindId(kSourceTree).TreeItem(name);
  ASSERT_FALSE(item.isNull()) << "the source tree lists " << name;
  // Its menu: "Image attribute", "Image preview".
  program.Click(Control{item}.Centre(), wxMOUSE_BTN_RIGHT);
  // The menu open, no tip of the input over its items.
  program.Screenshot("source-tree-menu");
  program.Key(WXK_DOWN);
  program.Key(WXK_DOWN);
  program.Key(WXK_RETURN);
}

// The address the controller's IP encoder of screen group 1 streams the wall's picture at.
std::string WallPictureAddress(vela::test::ControllerSim& sim) {
  return sim.WithState([](vela::test::SimState& state) {
    for (const Json::Value& encoder : state.Part<vela::test::SimIpCodecs>().encoders) {
      if (encoder["Type"].asInt() == 1 && encoder["SrcGroup"].asInt() == 1) {
        return "rtsp://" + encoder["IpAddr"].asString() + ":" + std::to_string(encoder["Port"].asInt()) + "/" +
               encoder["SessionID"].asString();
      }
    }
    return std::string();
  });
}

// The active sources of these types, in the controller's order.
std::vector<std::string> ActiveOfTypes(const Json::Value& active, const std::vector<std::string>& types) {
  std::vector<std::string> names;
  for (const Json::Value& source : active) {
    if (Contains(types, source["Type"].asString())) names.push_back(source["Name"].asString());
  }
  return names;
}

// Where the viewers and the controller's sources part: one line per viewer
// that does not show exactly what the controller holds.
//  - The camera tree: each camera group with its cameras, in the controller's
//    order (its ungrouped group named in English), then "Remote desktop" with
//    the desktop, window, picture and media sources.
//  - The source tree: the frame, then the combined videos.
//  - The source list: besides the inputs, the combined videos, the cameras
//    group by group, and the desktop, window, picture and media sources type
//    by type.
std::vector<std::string> ViewersAgainstController(const Json::Value& dump, vela::test::ControllerSim& sim) {
  const Control frame = ProgramDriver::TopLevel(dump, kMainTitle, true);
  std::vector<std::string> cameraTree, combined, cameras, list;
  const Json::Value active = sim.WithState([&](vela::test::SimState& state) {
    const vela::test::SimCameras& held = state.Part<vela::test::SimCameras>();
    for (const std::string& group : held.groups) {
      cameraTree.push_back(group == vela::test::kDefaultCameraGroup ? "No group" : group);
      for (const Json::Value& camera : held.cameras) {
        if (camera["Group"].asString() != group) continue;
        cameraTree.push_back(camera["Name"].asString());
        cameras.push_back(camera["Name"].asString());
      }
    }
    for (const Json::Value& cv : state.Part<vela::test::SimVideo>().cvSettings)
      combined.push_back(cv["Name"].asString());
    return state.Part<vela::test::SimVideo>().activeSources;
  });
  const std::vector<std::string> remote = ActiveOfTypes(active, {"Desktop", "Window", "Picture", "MediaFile", "Media"});
  if (!remote.empty()) {
    cameraTree.push_back("Remote desktop");
    cameraTree.insert(cameraTree.end(), remote.begin(), remote.end());
  }
  list = combined;
  list.insert(list.end(), cameras.begin(), cameras.end());
  for (const char* type : {"Desktop", "Window", "Picture", "MediaFile", "Media"}) {
    const std::vector<std::string> ofType = ActiveOfTypes(active, {type});
    list.insert(list.end(), ofType.begin(), ofType.end());
  }

  std::vector<std::string> differences;
  const std::vector<std::string> shownCameras = frame.FindId(kCameraTree).Items();
  if (shownCameras != cameraTree) {
    differences.push_back("camera tree " + ::testing::PrintToString(shownCameras) + ", the controller's " +
                          ::testing::PrintToString(cameraTree));
  }
  // The roots of the source tree: the frame, then the combined videos.
  std::vector<std::string> roots;
  const Control sourceTree = frame.FindId(kVideoViewer).FindId(kSourceTree);
  for (const Json::Value& item : sourceTree.json["items"]) {
    if (item["depth"].asInt() == 1) roots.push_back(item["text"].asString());
  }
  std::vector<std::string> expectedRoots = {"Frame [1]"};
  expectedRoots.insert(expectedRoots.end(), combined.begin(), combined.end());
  if (roots != expectedRoots) {
    differences.push_back("source tree's roots " + ::testing::PrintToString(roots) + ", the controller's frame and " +
                          ::testing::PrintToString(combined));
  }
  std::vector<std::string> shownList;
  for (const std::string& item : frame.FindId(kVideoViewer).FindId(kSourceListView).Items()) {
    const bool input = std::any_of(vela::test::demo::Inputs().begin(), vela::test::demo::Inputs().end(),
                                   [&](const vela::test::demo::DemoInput& demo) { return item == demo.name; });
    if (!input) shownList.push_back(item);
  }
  if (shownList != list) {
    differences.push_back("source list besides the inputs " + ::testing::PrintToString(shownList) +
                          ", the controller's " + ::testing::PrintToString(list));
  }
  return differences;
}

// Waits until the viewers show the controller's sources, and says where they part when they do not.
void ExpectViewersShowTheControllersSources(ProgramDriver& program, vela::test::ControllerSim& sim) {
  std::vector<std::string> differences;
  program.WaitFor([&](const Json::Value& dump) {
    differences = ViewersAgainstController(dump, sim);
    return differences.empty();
  });
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

// Right-clicks the camera `name` in the camera tree and chooses `label` from its menu.
void CameraMenu(ProgramDriver& program, const std::string& name, const std::string& label) {
  const Json::Value item = Frame(program).FindId(kCameraTree).TreeItem(name);
  ASSERT_TRUE(item.isObject()) << name << " is in the camera tree";
  program.Click(Control{item}.Centre(), wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(program.ChooseFromMenu({label})) << label;
}

}  // namespace

TEST_F(OperatorDay, PanesViewersAndUsers) {
  VELA_OPERATOR_DAY_IN_OWN_NAMESPACE();
  // "HDMI 1" previews from a clip; the stream the controller names for "HDMI 2" cannot be opened.
  const std::string clip = vela_test::SharedMovingMosaicClip(VELA_TEST_CLIP_DIR, 1280, 720, 4);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  sim.WithState([&](vela::test::SimState& state) {
    auto& previews = state.Part<vela::test::SimVideo>().previews;
    previews[InputId("HDMI 1")] = {"file://" + clip, 1};
    previews[InputId("HDMI 2")] = {std::string("rtsp://") + kAddress + ":9/none", 1};
    return 0;
  });

  const std::unique_ptr<ProgramDriver> driver = StartProgram();
  ProgramDriver& program = *driver;
  vela_test::Road road(program);
  road.Step("log in", [&] { LogIn(program); });

  road.Step("the preview pane names each source asked for and says when one cannot be played", [&] {
    PreviewFromTheTree(program, "HDMI 1");
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return PreviewPane(dump).Label() == "HDMI 1"; }))
        << "named after the input";
    PreviewFromTheTree(program, "HDMI 2");
    // Nothing listens where the controller streams it: the line says so.
    const std::string failure = "The preview could not be played: HDMI 2: Connection refused";
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return PreviewPane(dump).Label() == "HDMI 2" && AnyEndsWith(OutputLines(dump), failure);
    })) << "the title follows, and the output pane says it failed: "
        << ::testing::PrintToString(OutputLines(program.Dump()));
    program.Screenshot("road-02-preview-failed");
  });

  road.Step("Back picture of a stream that cannot play leaves the drawing as it was and says why", [&] {
    // The screen group's encoder streams from an address where nothing answers.
    const std::string address = WallPictureAddress(sim);
    ASSERT_FALSE(address.empty());
    wxImage screen;
    program.Screenshot("road-03-before-back-picture", &screen);
    const wxRect shown = ShownPartOfMainDrawing(Frame(program));
    const wxImage before = screen.GetSubImage(shown);
    PressInCategory(program, "Main function", kBackPicture);
    const std::string failure = "The back picture could not be played: " + address + ": Connection refused";
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(ErrorLines(dump), failure); }))
        << "the Error tab says why: " << ::testing::PrintToString(ErrorLines(program.Dump()));
    screen = ExpectDrawingShowsWall(program, sim, Wall(), "road-03-back-picture-failed");
    EXPECT_EQ(DifferentPixels(before, screen.GetSubImage(shown)), 0) << "the drawing as it was";
  });

  road.Step("a Clear the controller refuses keeps the wall's windows and says why in the output pane", [&] {
    const std::size_t windows = WindowsOnWall(sim).size();
    sim.Script("CloseWindow", {.body = R"({"Status":"Error","Message":"Busy"})"});
    program.Click(RibbonButton(Frame(program), kClearWall).GetPosition() + wxPoint(12, 8));
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) { return AnyEndsWith(OutputLines(dump), "] Busy"); }))
        << ::testing::PrintToString(OutputLines(program.Dump()));
    EXPECT_EQ(WindowsOnWall(sim).size(), windows);
    program.Screenshot("road-04-clear-refused");
  });

  road.Step("the source list offers no dead buttons, and its inputs drag onto the wall", [&] {
    Control viewer = Frame(program).FindId(kVideoViewer);
    EXPECT_TRUE(ToolButton(viewer, kAddComb).IsEmpty()) << "\"Add comb\" has nothing to do";
    EXPECT_TRUE(ToolButton(viewer, kAddMatrix).IsEmpty()) << "\"Add matrix\" has nothing to do";
    const wxRect list = ToolButton(viewer, kListMode);
    ASSERT_FALSE(list.IsEmpty());
    program.Click(list.GetPosition() + list.GetSize() / 2);
    Control sources;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      sources = ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kVideoViewer).FindId(kSourceListView);
      return sources.json["shown"].asBool() && !sources.Items().empty();
    })) << "the list shown";
    // Window 2 shows another input than the one dragged.
    const std::string dragged = WindowOnWall(sim, 2).videoName == "SDI 1" ? "SDI 2" : "SDI 1";
    Json::Value item;
    for (const Json::Value& entry : sources.json["items"]) {
      if (entry["text"].asString() == dragged) item = entry;
    }
    ASSERT_TRUE(item.isObject()) << dragged << " is listed: " << ::testing::PrintToString(sources.Items());
    const Control drawing = MainDrawing(Frame(program));
    const vela::test::SimRect rect = WindowOnWall(sim, 2).rect;
    const int changes = CountCommands(sim, "ChangeVideo");
    program.Drag(Control{item}.Rect().GetPosition() + wxPoint(8, 6),
                 OnDrawing(drawing, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, Wall()));
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "ChangeVideo") > changes; })) << "the drop reached the wall";
    EXPECT_EQ(WindowOnWall(sim, 2).videoId, InputId(dragged));
    program.Screenshot("road-05-dropped-from-list");
  });

  road.Step("the camera search says what it found and lists it", [&] {
    // The outlook bar's "Net video source" page.
    const Control page = Frame(program).FindClassLabel("wxButton", "Net video source");
    ASSERT_TRUE(page.Found());
    program.Click(page.Centre());
    wxRect find;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      find = ToolButton(ProgramDriver::TopLevel(dump, kMainTitle, true), kFindCameras);
      return !find.IsEmpty();
    })) << "the camera page shown";
    program.Click(find.GetPosition() + find.GetSize() / 2);
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "The camera search is done: 1 new cameras listed.");
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return Contains(ProgramDriver::TopLevel(dump, kMainTitle, true).FindId(kCameraTree).Items(), "Lift");
    })) << "the camera found is listed";
    ExpectViewersShowTheControllersSources(program, sim);
  });

  road.Step("a camera renamed and another deleted: both trees and the list show the controller's sources", [&] {
    const int removals = CountCommands(sim, "RemoveIpCam");
    CameraMenu(program, "Door", "Edit");
    Control dialog = program.WaitForWindow(kModifyCamera);
    ASSERT_TRUE(dialog.Found());
    EXPECT_EQ(dialog.FindId(kCameraName).Value(), "Door");
    program.Click(dialog.FindId(kCameraName).Centre());
    program.Key('A', wxMOD_CONTROL);
    program.Type("Front door");
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kModifyCamera).FindId(kCameraName).Value() == "Front door";
    }));
    program.Click(dialog.FindId(kCameraSave).Centre());
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "RemoveIpCam") == removals + 1; }))
        << "the camera of the old name removed";
    program.Click(dialog.FindId(wxID_OK).Centre());
    ASSERT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) { return !ProgramDriver::TopLevel(dump, kModifyCamera).Found(); }));
    ExpectViewersShowTheControllersSources(program, sim);
    program.Screenshot("road-07-camera-renamed");

    CameraMenu(program, "Barrier", "Delete");
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "Sure delete camera [Barrier]？");
    ASSERT_TRUE(Eventually([&] { return CountCommands(sim, "RemoveIpCam") == removals + 2; }));
    ExpectViewersShowTheControllersSources(program, sim);
    EXPECT_FALSE(Contains(Frame(program).FindId(kCameraTree).Items(), "Barrier"));
    program.Screenshot("road-07-camera-deleted");
  });

  road.Step("the user list shows each user's role", [&] {
    Control dialog = OpenUserManagement(program);
    ASSERT_TRUE(dialog.Found());
    const Json::Value rows = dialog.FindId(kUserList).json["items"];
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]["columns"][0].asString(), "admin");
    EXPECT_EQ(rows[0]["columns"][1].asString(), "Administrator") << "the role the controller holds";
    program.Screenshot("road-08-users");
    program.Click(dialog.FindId(wxID_CANCEL).Centre());
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) { return !ProgramDriver::TopLevel(dump, kUserManagement).Found(); }));
  });

  road.Step("a user added and deleted: User management stays above the main window after each message", [&] {
    Control dialog = OpenUserManagement(program);
    ASSERT_TRUE(dialog.Found());
    program.Click(dialog.FindId(kUserName).Centre());
    program.Type("night");
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kUserManagement).FindId(kUserName).Value() == "night";
    }));
    program.Click(dialog.FindId(kUserAdd).Centre());
    const Control password = program.WaitForWindow(kModifyPassword);
    ASSERT_TRUE(password.Found());
    for (const int field : {kNewPassword, kConfirmPassword}) {
      program.Click(password.FindId(field).Centre());
      program.Type("Night12");
    }
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kModifyPassword).FindId(kConfirmPassword).Value().size() == 7;
    }));
    program.Click(password.FindId(wxID_OK).Centre());
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "Add user success!");
    ExpectAboveTheMainWindow(kUserManagement, "after the message of Add");
    program.Screenshot("road-09-user-added");

    Json::Value row;
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      row = ProgramDriver::TopLevel(dump, kUserManagement).FindId(kUserList).TreeItem("night");
      return !row.isNull();
    })) << "the user added is listed";
    program.Click(Control{row}.Centre());
    ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kUserManagement).FindId(kUserList).TreeItem("night")["selected"].asBool();
    }));
    program.Click(dialog.FindId(kUserDelete).Centre());
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "Sure delete current user?");
    ExpectAboveTheMainWindow(kUserManagement, "after the question of Delete");
    EXPECT_EQ(program.AnswerMessageBox("VLRemote"), "Delete user success!");
    ExpectAboveTheMainWindow(kUserManagement, "after the message of Delete");
    program.Screenshot("road-09-user-deleted");
    EXPECT_TRUE(program.WaitFor([&](const Json::Value& dump) {
      return ProgramDriver::TopLevel(dump, kUserManagement).FindId(kUserList).TreeItem("night").isNull();
    })) << "the user deleted is no longer listed";
    program.Click(dialog.FindId(wxID_CANCEL).Centre());
    EXPECT_TRUE(program.WaitFor(
        [&](const Json::Value& dump) { return !ProgramDriver::TopLevel(dump, kUserManagement).Found(); }));
  });

  road.Step("User manage's button looks as before once its dialog ends by Close or by Escape", [&] {
    const wxImage atRest = UserButtonAtRest(program, "road-10-user-button-at-rest");
    ASSERT_TRUE(atRest.IsOk());
    for (const bool byEscape : {false, true}) {
      const std::string how = byEscape ? "escape" : "close";
      const Control dialog = OpenUserManagement(program);
      ASSERT_TRUE(dialog.Found());
      if (byEscape) {
        // The keys go to the window under the pointer.
        program.MoveTo(dialog.FindId(kUserList).Centre());
        program.Key(WXK_ESCAPE);
      } else {
        program.Click(dialog.FindId(wxID_CANCEL).Centre());
      }
      ASSERT_TRUE(program.WaitFor([&](const Json::Value& dump) {
        return !ProgramDriver::TopLevel(dump, kUserManagement).Found();
      })) << how;
      const wxImage after = UserButtonAtRest(program, "road-10-user-button-after-" + how);
      EXPECT_LT(ChangedShare(atRest, after), 0.02) << "the button still lit after " << how;
    }
  });

  road.Step("close the program", [&] { CloseCleanly(program); });
}

}  // namespace operator_day
