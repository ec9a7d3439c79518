/*
 * Puts a simulated controller into a prepared state, as a small lobby wall or a large wall for
 * load measurements, and draws JPEG snapshots of its main screen. Two routes lead into the
 * simulator: commands go through sim.Run and are checked by Require, while video inputs, windows
 * and resets are written straight into the state through WithState. The staging functions build on
 * each other's results: the screen group must stand before window positions can be computed, and
 * windows must be on the wall before SaveModal stores them. Sources are tied together by number,
 * with InputId giving the id that combined videos, active sources and windows share.
 */
#include "DemoWall.h"

#include <jpeglib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "SimCameras.h"
#include "SimCaptions.h"
#include "SimModals.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"
#include "SimWindows.h"

namespace vela::test::demo {
namespace {

// The screen group that both stagings use. SaveModal's file path spells the same number out as
// Group1, so the two have to change together.
constexpr int kGroup = 1;
constexpr int kMainScreen = 0;
constexpr int kLeftScreen = 2;
constexpr int kMode1080p60 = 23;

Json::Value Ints(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int value : values) array.append(value);
  return array;
}

// A reply without a Status counts as refused too, because the missing member reads as an empty
// string.
void Require(const Json::Value& reply, const char* what) {
  if (reply.get("Status", "").asString() == "Ok") return;
  // The demonstration's own state is wrong: nothing sensible can follow.
  std::fprintf(stderr, "demo wall: %s refused: %s\n", what, reply.get("Message", "").asCString());
  std::abort();
}

// The arrays hold one entry for each of four screens, indexed by screen number, so entries 0 and 2
// describe the main and left screens and the others stay disabled with zeros. PhyCols and PhyWidth
// must agree: two columns go with twice the display width.
void SetUpScreenGroup(ControllerSim& sim) {
  Json::Value settings(Json::objectValue);
  settings["Command"] = "SetScrGroupSettings";
  settings["ScreenGroup"] = kGroup;
  settings["Name"] = "Lobby";
  settings["LogCols"] = 2;
  settings["LogRows"] = 2;
  settings["Enable"] = Ints({1, 0, 1, 0});
  settings["PhyRows"] = Ints({2, 0, 1, 0});
  settings["PhyCols"] = Ints({2, 0, 1, 0});
  settings["LRBorders"] = Ints({kLeftRightBorder, 0, 0, 0});
  settings["TBBorders"] = Ints({kTopBottomBorder, 0, 0, 0});
  // 1920 x 1080 at 60 Hz, the size the simulated displays have.
  settings["DisplayMode"] = Ints({kMode1080p60, kMode1080p60, kMode1080p60, kMode1080p60});
  settings["CustomWidths"] = Json::Value();
  settings["CustomHeights"] = Json::Value();
  settings["PhyWidth"] = Ints({2 * kSimDisplayWidth, 0, kSimDisplayWidth, 0});
  settings["PhyHeight"] = Ints({2 * kSimDisplayHeight, 0, kSimDisplayHeight, 0});
  // The displays are fed by outputs of the controller's output list, named as
  // clients name them: card slot << 8 | the port's number less one. The list
  // numbers the first output card's ports 1-4 and the second's 5-8, and the
  // frame has no input cards before them.
  const auto output = [](int slot, int number) { return (slot << 8) | (number - 1); };
  // Each enabled screen's entry is its rows, its columns and then its outputs, and a disabled
  // screen holds null to keep the positions aligned. The left screen's output(1, 5) comes to (1 <<
  // 8) | 4 = 260.
  Json::Value maps(Json::arrayValue);
  maps.append(Ints({2, 2, output(0, 1), output(0, 2), output(0, 3), output(0, 4)}));
  maps.append(Json::Value());
  maps.append(Ints({1, 1, output(1, 5)}));
  maps.append(Json::Value());
  settings["PortMap"] = maps;
  Require(sim.Run(settings), "the screen group");
}

// Screen group 1 as one main screen of cols x rows displays, output ports in reading order.
void SetUpMainScreenOnly(ControllerSim& sim, const char* name, int cols, int rows) {
  Json::Value settings(Json::objectValue);
  settings["Command"] = "SetScrGroupSettings";
  settings["ScreenGroup"] = kGroup;
  settings["Name"] = name;
  settings["LogCols"] = cols;
  settings["LogRows"] = rows;
  settings["Enable"] = Ints({1, 0, 0, 0});
  settings["PhyRows"] = Ints({rows, 0, 0, 0});
  settings["PhyCols"] = Ints({cols, 0, 0, 0});
  settings["LRBorders"] = Ints({0, 0, 0, 0});
  settings["TBBorders"] = Ints({0, 0, 0, 0});
  settings["DisplayMode"] = Ints({kMode1080p60, kMode1080p60, kMode1080p60, kMode1080p60});
  settings["CustomWidths"] = Json::Value();
  settings["CustomHeights"] = Json::Value();
  settings["PhyWidth"] = Ints({cols * kSimDisplayWidth, 0, 0, 0});
  settings["PhyHeight"] = Ints({rows * kSimDisplayHeight, 0, 0, 0});
  // Rows come before columns here, while the function takes columns first. The 8 x 4 wall gives 4,
  // 8 and then the ports 1 to 32.
  Json::Value mainMap = Ints({rows, cols});
  for (int port = 1; port <= cols * rows; ++port) mainMap.append(port);
  Json::Value maps(Json::arrayValue);
  maps.append(mainMap);
  for (int screen = 1; screen < 4; ++screen) maps.append(Json::Value());
  settings["PortMap"] = maps;
  Require(sim.Run(settings), "the screen group");
}

// Builds the settings of one input port. An input with videoMode 0 is stored with 44 instead, and
// what marks it as having no signal is that SetUpVideo leaves it out of the active sources.
// StageLargeWall passes an empty name and overwrites both name members afterwards.
Json::Value Port(const DemoInput& input, const char* type) {
  Json::Value port(Json::objectValue);
  port["Type"] = type;
  port["ManualVideoFormat"] = 0;
  port["UseDecChns"] = 0;
  for (const char* member : {"Bright", "Contrast", "Hue", "Saturation"}) port[member] = 50;
  for (const char* member : {"VGAZoom", "Phase", "LeftClip", "RightClip", "TopClip", "BottomClip"}) port[member] = 0;
  port["VideoMode"] = input.videoMode ? input.videoMode : 44;
  port["Name"] = input.name;
  port["FullName"] = std::string("Lobby ") + input.name;
  return port;
}

// The ports are input ids as InputId makes them, kept in the order given. The Ports array comes
// into being with the first append, so an empty list would leave the member out.
Json::Value CombinedVideo(int id, const char* name, int cols, int rows, std::initializer_list<int> ports) {
  Json::Value cv(Json::objectValue);
  cv["CVId"] = id;
  cv["Name"] = name;
  cv["CVCols"] = cols;
  cv["CVRows"] = rows;
  for (int port : ports) {
    Json::Value member(Json::objectValue);
    member["Port"] = port;
    cv["Ports"].append(member);
  }
  return cv;
}

// These ids cannot meet those of the staged inputs, which all stay below 1024.
constexpr int kCombinedStage = 0x08000001;
constexpr int kCombinedDesks = 0x08000002;

// Starts from a fresh SimVideo and replaces its frames, combined videos and active sources, so
// staging twice does not pile up entries. Inputs are added first, since the combined videos refer
// to them by id.
void SetUpVideo(SimVideo& video) {
  video = SimVideo();
  video.frames = Json::Value(Json::arrayValue);
  video.cvSettings = Json::Value(Json::arrayValue);
  Json::Value active(Json::arrayValue);
  // The card types of the sub-cards: HDMI, VGA beside SDI, and two UHD cards.
  const std::map<int, std::pair<int, int>> cardTypes = {{1, {1, 0}}, {2, {5, 6}}, {3, {9, 0}}, {4, {9, 0}}};
  for (const DemoInput& input : Inputs()) {
    // A card number without an entry in cardTypes makes at() throw, so a new card in Inputs()
    // needs a row there as well.
    const auto [type, type2] = cardTypes.at(input.card);
    // Ports 1 and 2 take the card's first type and higher ports its second. On card 2, port 1
    // gives 5 (VGA) and port 3 gives 6 (SDI).
    const int portType = input.port > 2 ? type2 : type;
    const char* typeName = portType == 1 ? "HDMI" : portType == 5 ? "VGA" : portType == 6 ? "SDI" : "UHD";
    AddSimPort(video, input.frame, input.card, input.sub, input.port, Port(input, typeName));
    // The result is used without a null check, which relies on AddSimPort having just put a port
    // on this sub-card.
    Json::Value* sub = FindSimSubCard(video, input.frame, input.card, input.sub);
    (*sub)["CardType"] = type;
    (*sub)["CardType2"] = type2;
    (*sub)["CardName"] = std::string(typeName) + " card";
    if (input.videoMode) active.append(ActiveSource(typeName, input.name, InputId(input), input.videoMode));
  }
  const std::vector<DemoInput>& inputs = Inputs();
  // The members are picked by position in Inputs(): Stage joins the two HDMI inputs, and Desks
  // below joins both SDI inputs, VGA 1 and UHD 1, passing over index 5, which has no signal.
  video.cvSettings.append(CombinedVideo(kCombinedStage, "Stage", 2, 1, {InputId(inputs[0]), InputId(inputs[1])}));
  video.cvSettings.append(CombinedVideo(
      kCombinedDesks, "Desks", 2, 2, {InputId(inputs[2]), InputId(inputs[3]), InputId(inputs[4]), InputId(inputs[6])}));
  // The default active sources follow the staged inputs. The loop names the member of the
  // temporary directly, which keeps the whole temporary alive until the loop ends.
  for (const Json::Value& other : SimVideo().activeSources) active.append(other);
  video.activeSources = active;
  // The demonstration's controller gives its cards no names: the program names them in its own language.
  for (Json::Value& frame : video.frames) {
    for (Json::Value& card : frame["CardsArray"]) card.removeMember("CardName");
  }
}

// Serves both as a command for sim.Run and, once its Command member is removed, as a plain camera
// record. The second stream's address is the first one's with /sub added.
Json::Value Camera(const std::string& group, const std::string& name, const std::string& url) {
  Json::Value camera(Json::objectValue);
  camera["Command"] = "AddOneIpCam";
  camera["Group"] = group;
  camera["Name"] = name;
  camera["TransferMode"] = 1;
  camera["Url"] = url;
  camera["Width"] = 1920;
  camera["Height"] = 1080;
  camera["AuxUrl"] = url + "/sub";
  camera["AuxWidth"] = 640;
  camera["AuxHeight"] = 360;
  camera["AuthMode"] = 0;
  camera["AuthName"] = "";
  camera["AuthPwd"] = "";
  return camera;
}

// What a window needs to know of its source, whether that is an input, a combined video or a
// camera.
struct Source {
  int id;
  std::string name;
};

// Cameras in two groups; their sources as the controller numbers them.
std::vector<Source> SetUpCameras(ControllerSim& sim) {
  std::vector<Source> sources;
  const std::pair<const char*, const char*> cameras[] = {{"Entrance", "Door"}, {"Car park", "Barrier"}};
  for (const auto& [group, name] : cameras) {
    Json::Value addGroup(Json::objectValue);
    addGroup["Command"] = "AddIpCamGroup";
    addGroup["Group"] = group;
    Require(sim.Run(addGroup), "a camera group");
    Json::Value reply = sim.Run(Camera(group, name, std::string("rtsp://127.0.0.1:8554/") + name));
    Require(reply, "a camera");
    // The controller chooses the id, so it is read from the reply, after Require has ruled out a
    // refusal. StageDemoWall relies on the order: 0 is Door and 1 is Barrier.
    sources.push_back({reply["Id"].asInt(), name});
  }
  // A camera on the network that the controller lists once the operator searches for cameras.
  sim.WithState([](SimState& state) {
    Json::Value lift = Camera("Entrance", "Lift", "rtsp://127.0.0.1:8554/Lift");
    lift.removeMember("Command");
    state.Part<SimCameras>().onNetwork = {lift};
    return 0;
  });
  return sources;
}

// The video size is that of one display whatever the source, so a UHD input also reports it. Ids
// start again at 1 for each layout, as ShowWindows replaces the previous windows.
SimWindow Window(int id, const Source& source, const SimRect& rect) {
  SimWindow window;
  window.id = id;
  window.name = "Window " + std::to_string(id);
  window.videoName = source.name;
  window.videoId = source.id;
  window.videoWidth = kSimDisplayWidth;
  window.videoHeight = kSimDisplayHeight;
  window.rect = rect;
  return window;
}

// Puts these windows on the main and left screens, in place of all others.
void ShowWindows(ControllerSim& sim, std::vector<SimWindow> main, std::vector<SimWindow> left) {
  sim.WithState([&](SimState& state) {
    SimGroupWindows& wall = state.Part<SimWindows>().groups[kGroup];
    // Clearing the whole group also drops windows on screens other than the two filled below.
    wall.clear();
    wall[kMainScreen] = std::move(main);
    wall[kLeftScreen] = std::move(left);
    return 0;
  });
}

// Column and row count from 0. The grid is read from the state on each call, so the screen group
// has to be set up first.
SimRect Cell(ControllerSim& sim, int col, int row) {
  return sim.WithState([&](SimState& state) { return ScreenGridOf(state, kGroup, kMainScreen).Cell(col, row); });
}

// Takes the top left corner from the first rect and the bottom right from the last, without
// sorting them, so the order of the arguments matters. Cells (0, 0) and (1, 0) give the whole top
// row, including whatever lies between the two displays.
SimRect Span(const SimRect& first, const SimRect& last) { return {first.left, first.top, last.right, last.bottom}; }

// The group starts with an empty modal list; SaveModal names it later to put modals in.
void NewModalGroup(ControllerSim& sim, const char* name) {
  Json::Value group(Json::objectValue);
  group["Command"] = "NewModalGroup";
  group["ScreenGroup"] = kGroup;
  group["GroupName"] = name;
  group["PlayMode"] = 0;
  group["StartTime"] = "00:00:00";
  group["EndTime"] = "23:59:59";
  group["PlayTime"] = 10;
  group["PlayDate"] = "";
  group["PlayDays"] = Json::Value(Json::arrayValue);
  group["ModalList"] = Json::Value(Json::arrayValue);
  Require(sim.Run(group), "a modal group");
}

// Saves what the wall shows as a modal, with the snapshot a client would have uploaded.
void SaveModal(ControllerSim& sim, const DemoModal& modal) {
  Json::Value save(Json::objectValue);
  save["Command"] = "SaveModal";
  save["ScreenGroup"] = kGroup;
  save["ModalName"] = modal.name;
  save["GroupName"] = modal.group;
  Require(sim.Run(save), "a modal");
  // The snapshot is drawn from the windows now in the state, so the wall must not change between
  // the save and this line.
  const std::string snapshot = sim.WithState([](SimState& state) { return SnapshotJpeg(state, kGroup, 384); });
  sim.PutFile(std::string("\\Modals\\Group1\\") + modal.name + ".jpg", snapshot);
}

void ShowCaption(ControllerSim& sim) {
  Json::Value caption(Json::objectValue);
  caption["Command"] = "SetOsdText";
  caption["ScrGroup"] = kGroup;
  caption["Name"] = kCaptionName;
  caption["Text"] = "Welcome to the lobby";
  caption["TextColor"] = "FFFF00";
  caption["BgColor"] = "000080";
  caption["Alpha"] = 0;
  caption["FontName"] = "SimSun";
  caption["FontSize"] = 48;
  caption["ScrollDir"] = 0;
  caption["ScrollSpeed"] = 3;
  caption["TextLine"] = 1;
  caption["RowHeight"] = 80;
  caption["TopPostion"] = 0;
  // The caption runs across both top displays but is only 120 units high, so just the left, top
  // and right edges of this span are used.
  const SimRect top = Span(Cell(sim, 0, 0), Cell(sim, 1, 0));
  caption["ScrRange"] = Ints({top.left, top.top, top.right, top.top + 120});
  Require(sim.Run(caption), "the caption");
}

// One frame and no sub-frames: the program edits captions and background
// pictures only on a controller without sub-frames, and the demonstration
// opens every part of it.
void NoSubFrames(ControllerSim& sim) {
  // Reports frames 2 to 4 as absent, which leaves frame 1, the one that holds all the staged
  // inputs.
  Json::Value frames(Json::objectValue);
  frames["Command"] = "SetSubFrameIpAddr";
  frames["SubList"] = Json::Value(Json::arrayValue);
  for (int frame = 2; frame <= 4; ++frame) {
    Json::Value entry(Json::objectValue);
    entry["Frame"] = frame;
    entry["Exist"] = 0;
    frames["SubList"].append(entry);
  }
  Require(sim.Run(frames), "no sub-frames");
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to it stay
// valid. SetUpVideo and StageDemoWall choose inputs by index, so reordering the list changes what
// they show. The number in a name is not the port: HDMI 1 is on port 2.
const std::vector<DemoInput>& Inputs() {
  static const std::vector<DemoInput> inputs = {
      {"HDMI 1", 1, 1, 1, 2, kMode1080p60},
      {"HDMI 2", 1, 1, 1, 1, kMode1080p60},
      {"SDI 1", 1, 2, 1, 3, kMode1080p60},
      {"SDI 2", 1, 2, 1, 4, kMode1080p60},
      {"VGA 1", 1, 2, 1, 1, 12},
      {"VGA 2", 1, 2, 1, 2, 0},
      {"UHD 1", 1, 3, 1, 1, 41},
      {"UHD 2", 1, 4, 1, 1, 41},
  };
  return inputs;
}

// Packs the positions, which count from 1, into bit fields that count from 0. SDI 1 on card 2,
// sub-card 1, port 3 gives (1 << 8) | 2 = 258. The port has five bits and the sub-card three, so a
// port above 32 or a sub-card above 8 would run into the next field.
int InputId(const DemoInput& input) {
  return ((input.frame - 1) << 14) | ((input.card - 1) << 8) | ((input.sub - 1) << 5) | (input.port - 1);
}

// StageDemoWall saves these by index, each after showing its windows, so a new entry needs a
// layout there too.
const std::vector<DemoModal>& Modals() {
  static const std::vector<DemoModal> modals = {
      {"Morning", kRoundsGroup}, {"Evening", kRoundsGroup}, {"Meeting", kDefaultModalGroup}};
  return modals;
}

// The order matters: the screen group comes before any Cell call, the reset of modals and captions
// before new ones are added, and the cameras before the windows that show them.
void StageDemoWall(ControllerSim& sim) {
  NoSubFrames(sim);
  SetUpScreenGroup(sim);
  sim.WithState([](SimState& state) {
    SetUpVideo(state.Part<SimVideo>());
    state.Part<SimModals>() = SimModals();
    state.Part<SimCaptions>() = SimCaptions();
    return 0;
  });
  const std::vector<Source> cameras = SetUpCameras(sim);
  const std::vector<DemoInput>& inputs = Inputs();
  auto input = [&](int index) { return Source{InputId(inputs[index]), inputs[index].name}; };
  const Source stage{kCombinedStage, "Stage"}, desks{kCombinedDesks, "Desks"};

  NewModalGroup(sim, kRoundsGroup);
  ShowWindows(sim,
              {Window(1, input(0), Cell(sim, 0, 0)), Window(2, input(1), Cell(sim, 1, 0)),
               Window(3, input(2), Cell(sim, 0, 1)), Window(4, input(4), Cell(sim, 1, 1))},
              {});
  SaveModal(sim, Modals()[0]);
  // The camera window comes second in the list, so SnapshotJpeg paints it over the input that
  // fills the wall.
  ShowWindows(
      sim, {Window(1, input(6), Span(Cell(sim, 0, 0), Cell(sim, 1, 1))), Window(2, cameras[0], {200, 200, 1400, 900})},
      {});
  SaveModal(sim, Modals()[1]);
  ShowWindows(sim, {Window(1, desks, Span(Cell(sim, 0, 0), Cell(sim, 1, 1)))}, {});
  SaveModal(sim, Modals()[2]);

  // What the wall shows now: none of the modals.
  ShowWindows(sim,
              {Window(1, stage, Span(Cell(sim, 0, 0), Cell(sim, 1, 0))), Window(2, input(3), Cell(sim, 0, 1)),
               Window(3, cameras[1], Cell(sim, 1, 1))},
              {Window(4, input(7), {0, 0, kSimDisplayWidth, kSimDisplayHeight})});
  // Leaves the group without a current modal, since the windows just placed match none of the
  // saved layouts.
  sim.WithState([](SimState& state) {
    state.Part<SimModals>().byScreenGroup[kGroup].current.clear();
    return 0;
  });
  ShowCaption(sim);
}

// Unlike StageDemoWall, this leaves cameras and captions as they were and drops the default active
// sources. A modalCount of zero or less saves no modals but still makes the groups.
void StageLargeWall(ControllerSim& sim, int modalCount) {
  constexpr int kCols = 8, kRows = 4, kCards = 4, kPortsPerCard = 16, kModalGroups = 8, kWindowsPerModal = 4;
  SetUpMainScreenOnly(sim, "Control room", kCols, kRows);
  std::vector<Source> inputs;
  sim.WithState([&](SimState& state) {
    SimVideo& video = state.Part<SimVideo>();
    video = SimVideo();
    video.frames = Json::Value(Json::arrayValue);
    video.cvSettings = Json::Value(Json::arrayValue);
    video.activeSources = Json::Value(Json::arrayValue);
    for (int card = 1; card <= kCards; ++card) {
      for (int port = 1; port <= kPortsPerCard; ++port) {
        const DemoInput input{"", 1, card, 1, port, kMode1080p60};
        // Numbers run on across the cards: port 1 of card 2 is 16 + 1, so HDMI 17.
        const std::string name = "HDMI " + std::to_string((card - 1) * kPortsPerCard + port);
        Json::Value settings = Port(input, "HDMI");
        settings["Name"] = name;
        settings["FullName"] = "Control room " + name;
        AddSimPort(video, 1, card, 1, port, settings);
        Json::Value* sub = FindSimSubCard(video, 1, card, 1);
        (*sub)["CardType"] = 1;
        (*sub)["CardType2"] = 0;
        (*sub)["CardName"] = "HDMI card";
        video.activeSources.append(ActiveSource("HDMI", name, InputId(input), kMode1080p60));
        inputs.push_back({InputId(input), name});
      }
    }
    state.Part<SimModals>() = SimModals();
    return 0;
  });
  // The default group is only named here, not created; the loop adds Shift 1 to Shift 7 to make
  // eight.
  std::vector<std::string> groups = {kDefaultModalGroup};
  for (int g = 1; g < kModalGroups; ++g) {
    groups.push_back("Shift " + std::to_string(g));
    NewModalGroup(sim, groups.back().c_str());
  }
  for (int m = 0; m < modalCount; ++m) {
    std::vector<SimWindow> windows;
    for (int w = 0; w < kWindowsPerModal; ++w) {
      // Steps of 7 among 32 cells keep a modal's four windows on different displays and shift them
      // by one from modal to modal. For m = 30 the cells are 30, 5, 12 and 19, and cell 30 is
      // column 6, row 3.
      const int cell = (m + w * 7) % (kCols * kRows);
      windows.push_back(Window(w + 1, inputs[(m + w) % inputs.size()], Cell(sim, cell % kCols, cell / kCols)));
    }
    ShowWindows(sim, windows, {});
    const std::string name = "Layout " + std::to_string(m + 1);
    // DemoModal holds bare pointers, so both strings must outlive the call, as the local name and
    // the groups vector do.
    SaveModal(sim, {name.c_str(), groups[m % kModalGroups].c_str()});
  }
  sim.WithState([](SimState& state) {
    state.Part<SimModals>().byScreenGroup[kGroup].current.clear();
    return 0;
  });
}

// Returns an empty string when the main screen has no displays or the width is not positive.
std::string SnapshotJpeg(SimState& state, int group, int width) {
  const SimScreenGrid grid = ScreenGridOf(state, group, kMainScreen);
  if (grid.Empty() || width <= 0) return {};
  const SimRect whole = grid.Whole();
  // Keeps the wall's proportions: 384 pixels for a 15360 x 4320 wall give a height of 108. A very
  // flat wall still gets one row.
  const int height = std::max(1, static_cast<int>(static_cast<long long>(width) * whole.Height() / whole.Width()));
  // Fills every byte with 40, a dark grey that remains wherever no window lies.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 40);
  // Scales wall units to pixels, in 64 bits so that the products cannot overflow, and clips to the
  // picture. The right and bottom edges are exclusive, so windows that share an edge neither
  // overlap nor leave a gap.
  auto fill = [&](const SimRect& rect, std::array<unsigned char, 3> colour) {
    const int x0 = static_cast<int>(static_cast<long long>(rect.left) * width / whole.Width());
    const int x1 = static_cast<int>(static_cast<long long>(rect.right) * width / whole.Width());
    const int y0 = static_cast<int>(static_cast<long long>(rect.top) * height / whole.Height());
    const int y1 = static_cast<int>(static_cast<long long>(rect.bottom) * height / whole.Height());
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        std::copy(colour.begin(), colour.end(), &rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
      }
    }
  };
  // Windows are painted in list order, so a later one covers an earlier one.
  for (const SimWindow& window : state.Part<SimWindows>().groups[group][kMainScreen]) {
    // The colour its layout file gives it, 0x00BBGGRR.
    const unsigned colour = WindowColour(window);
    // Red is the lowest byte: 0x00102030 becomes red 0x30, green 0x20, blue 0x10.
    fill(window.rect, {static_cast<unsigned char>(colour & 0xFF), static_cast<unsigned char>((colour >> 8) & 0xFF),
                       static_cast<unsigned char>((colour >> 16) & 0xFF)});
  }

  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the compressor is created. This standard one ends
  // the process on a fatal libjpeg error.
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0, libjpeg allocates the buffer itself and grows it as needed;
  // the caller has to free it.
  jpeg_mem_dest(&jpeg, &bytes, &size);
  jpeg.image_width = static_cast<JDIMENSION>(width);
  jpeg.image_height = static_cast<JDIMENSION>(height);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first, and the quality
  // afterwards so that it is not overwritten.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 90, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(jpeg.next_scanline) * width * 3];
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  // Only after jpeg_finish_compress are the pointer and size final. Destroying the compressor does
  // not release this buffer, hence the copy and then the free.
  std::string jpegBytes(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return jpegBytes;
}

}  // namespace vela::test::demo
