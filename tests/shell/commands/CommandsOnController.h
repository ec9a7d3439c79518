// The frame's wall commands on a simulated controller, as after a log-in: a
// window manager, card manager and camera manager of the test's own on a wall
// the test describes, a fresh data folder, and a frame of plain records that
// answers the commands' dialogs from the test's script and records what the
// commands asked of the frame and its views.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppState.h"
#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "ControllerSession.h"
#include "DataFolder.h"
#include "FrameCommands.h"
#include "SimScreenGroups.h"
#include "SimVideo.h"
#include "TempFolder.h"
#include "platform/FileIo.h"

// A drawing view as a record: what the commands read of it, and what they did to it.
class FakeDrawView : public CommandDrawView {
 public:
  FakeDrawView(int group, int kind) : group_(group), kind_(kind) {}

  // The group and kind are fixed at construction; the rest of the state is public, so a test sets
  // it before a command runs and reads it afterwards.
  int ScreenGroup() const override { return group_; }
  int ViewKind() const override { return kind_; }
  // Both edit queries derive from the single mode, so background edit and caption edit can never
  // be reported at the same time.
  bool IsBackgroundEdit() const override { return mode == Mode::kBackgrounds; }
  bool IsCaptionEdit() const override { return mode == Mode::kCaptions; }
  bool GetSelectedCellRect(ShapeRect& out) const override {
    // With no cell selected the answer is false and out keeps whatever the caller had in it.
    if (!selectedCell) return false;
    out = *selectedCell;
    return true;
  }
  int GetSelectedScreenIndex() const override { return selectedDisplay; }
  void SelectNextCell() override { ++nextCellSteps; }
  bool GetSelectedWindow(ShapeRect& rect, int& source, int& windowId) const override {
    if (!selectedWindow) return false;
    rect = selectedWindow->rect;
    source = selectedWindow->source;
    windowId = selectedWindow->windowId;
    return true;
  }
  // Needs selectedWindow to have been set by the test first. The windowId stays as it was, so a
  // test can check that a change of source or place kept the same window.
  void SetSelectedWindow(const ShapeRect& rect, int source, const std::wstring& name) override {
    selectedWindow->rect = rect;
    selectedWindow->source = source;
    selectedWindow->name = name;
  }
  void SetMatrixMode(bool on) override { matrixMode = on; }
  void ShowWindowShapes() override { mode = Mode::kWindows; }
  void ShowCaptionShapes() override { mode = Mode::kCaptions; }
  void ShowBackgroundShapes() override { mode = Mode::kBackgrounds; }
  void Redraw() override { ++redraws; }
  // A picture file named after the view, as the real view writes its JPEG.
  bool DrawSnapshot(const std::wstring& path) override {
    // The path is recorded before the write, so a snapshot that could not be written still counts
    // as asked for.
    snapshots.push_back(path);
    return platform::ReplaceFile(platform::NativePath(path).string(), SnapshotBytes());
  }
  // The text differs by group and view kind, so a test can tell from a file's bytes which view
  // drew it: the left view of group 0 gives "snapshot of group 0 screen 2".
  std::string SnapshotBytes() const {
    return "snapshot of group " + std::to_string(group_) + " screen " + std::to_string(kind_);
  }

  enum class Mode { kWindows, kCaptions, kBackgrounds };
  struct Window {
    // Both identifiers start at -1, so one the test did not fill in is not mistaken for a real
    // one.
    ShapeRect rect;
    int source = -1;
    int windowId = -1;
    std::wstring name;
  };
  Mode mode = Mode::kWindows;
  std::optional<ShapeRect> selectedCell;
  int selectedDisplay = 0;
  std::optional<Window> selectedWindow;
  bool matrixMode = false;
  int nextCellSteps = 0;
  int redraws = 0;
  std::vector<std::wstring> snapshots;

 private:
  int group_;
  int kind_;
};

// Owns its three drawing views as plain members, so pointers handed out by DrawView stay valid as
// long as this object does.
class FakeMainView : public CommandMainView {
 public:
  // The second argument is the view kind, and it must agree with the cases of DrawView: 0 main, 2
  // left, 3 right.
  explicit FakeMainView(int group) : group_(group), main_(group, 0), left_(group, 2), right_(group, 3) {}

  int ScreenGroup() const override { return group_; }
  CommandDrawView* DrawView(int kind) override {
    switch (kind) {
      case 0: return &main_;
      case 2: return &left_;
      case 3: return &right_;
      // Kind 1 and other unknown kinds have no view, so callers get null.
      default: return nullptr;
    }
  }
  bool LeftScreenShown() const override { return leftShown; }
  bool RightScreenShown() const override { return rightShown; }
  void SetLeftScreenShown(bool show) override { leftShown = show; }
  void SetRightScreenShown(bool show) override { rightShown = show; }
  // Zoom is a net count of steps: two steps in and one out leave 1.
  void ZoomIn() override { zoom += 1; }
  void ZoomOut() override { zoom -= 1; }
  void LoadViewSettings() override { ++settingsLoads; }
  void SetTitle(const std::wstring& text) override { title = text; }
  void Relayout() override { ++relayouts; }

  FakeDrawView& Main() { return main_; }

  bool leftShown = false;
  bool rightShown = false;
  int zoom = 0;
  int settingsLoads = 0;
  int relayouts = 0;
  // Empty until SetTitle is first called, which keeps "never set" apart from "set to an empty
  // text".
  std::optional<std::wstring> title;

 private:
  int group_;
  FakeDrawView main_;
  FakeDrawView left_;
  FakeDrawView right_;
};

// The frame: one main view of group 0 (active with its main drawing view
// unless the test says otherwise), dialogs answered from the script.
class FakeFrame : public FrameCommandHost {
 public:
  // Null once mainViewOpen is false, which lets a test run commands with no view open.
  CommandMainView* ActiveMainView() override { return mainViewOpen ? &view : nullptr; }
  CommandDrawView* ActiveDrawView() override {
    if (!mainViewOpen) return nullptr;
    // A test points activeDraw at another view, such as the left one, to make it the active one;
    // null falls back to the main drawing view.
    return activeDraw ? activeDraw : &view.Main();
  }
  CommandMainView* ViewInSlot(int g) override { return g == 0 && mainViewOpen ? &view : nullptr; }
  // Only recorded: opening does not set mainViewOpen again, so after a close the test must do that
  // itself if it wants the view back.
  void OpenGroupView(int g) override { opened.push_back(g); }
  // From here on the frame reports no view, but the view object lives on, so what it recorded can
  // still be checked.
  void CloseGroupView(int g) override {
    closed.push_back(g);
    mainViewOpen = false;
  }
  void SetLayoutChanged(int g) override { layoutChanged.push_back(g); }
  void SetActiveScreenGroup(int g) override { activeGroup = g; }
  void StartInputPoll() override { inputPoll = true; }
  void StopInputPoll() override { inputPoll = false; }
  void UpdateRibbonCategories(bool backgroundEdit, bool captionEdit) override {
    categories.push_back({backgroundEdit, captionEdit});
  }
  void ReloadModals(int g) override { modalsReloaded.push_back(g); }
  void RefreshModalViewer(int g) override { viewerRefreshed.push_back(g); }
  void EndSession() override {
    ++sessionEnds;
    // Runs after the count is raised, so the callback already sees this end of session in
    // sessionEnds.
    if (onEndSession) onEndSession();
  }
  int QuickWindowRows() override { return quickRows; }
  int QuickWindowColumns() override { return quickColumns; }
  CaptionGalleryValues GalleryValues() override { return gallery; }
  void ShowCaptionInRibbon(const S_CAPTION_INFO& caption) override { captionsShown.push_back(caption.Name); }
  std::wstring SignalNameFont() override { return signalFont; }
  std::uint32_t SignalNameColour() override { return signalColour; }
  OutlookPage ActiveOutlookPage() override { return outlookPage; }
  int SelectedSource() override { return selectedSource; }
  int SelectedCamera() override { return selectedCamera; }

  // As with the other dialogs below, the call is recorded first and then the scripted answer is
  // returned; a script left unset gives an empty optional.
  std::optional<std::vector<SOURCE_ID>> ChooseSources(bool single) override {
    sourceDialogs.push_back(single);
    return chosenSources;
  }
  std::optional<ModalSaveChoice> AskModalToSave(int) override {
    ++saveDialogs;
    return modalToSave;
  }
  std::optional<CaptionTextChoice> EditCaptionText(const std::wstring& name) override {
    editedCaptions.push_back(name);
    // Called only when an answer is scripted, and before it is returned, so a test can change
    // state at the moment the dialog would have closed.
    if (captionText && onCaptionEdited) onCaptionEdited(*captionText);
    return captionText;
  }
  std::optional<std::wstring> ChooseFileToOpen(const std::wstring& extension, const std::wstring& filter,
                                               const std::wstring& folder) override {
    fileDialogs.push_back({extension, filter, folder});
    return fileToOpen;
  }
  std::optional<bool> RunScreenSettings() override {
    ++screenSettingsDialogs;
    // Unlike the caption callback, this one runs even when no answer is scripted.
    if (onScreenSettings) onScreenSettings();
    return screenSettingsChanged;
  }
  std::optional<PasswordChoice> AskNewPassword(const std::wstring& user) override {
    passwordDialogs.push_back(user);
    return password;
  }

  struct FileDialog {
    std::wstring extension, filter, folder;
  };

  FakeMainView view{0};
  bool mainViewOpen = true;
  // Not owned; the view it points to must outlive its use by the commands.
  CommandDrawView* activeDraw = nullptr;

  // Script.
  std::optional<std::vector<SOURCE_ID>> chosenSources;
  std::optional<ModalSaveChoice> modalToSave;
  std::optional<CaptionTextChoice> captionText;
  std::function<void(const CaptionTextChoice&)> onCaptionEdited;
  std::optional<std::wstring> fileToOpen;
  std::optional<bool> screenSettingsChanged;
  std::function<void()> onScreenSettings;
  std::function<void()> onEndSession;
  std::optional<PasswordChoice> password;
  int quickRows = 1, quickColumns = 1;
  CaptionGalleryValues gallery;
  std::wstring signalFont;
  std::uint32_t signalColour = 0;
  OutlookPage outlookPage = OutlookPage::kVideoSources;
  int selectedSource = -1;
  int selectedCamera = -1;

  // Record.
  std::vector<int> opened, closed, layoutChanged, modalsReloaded, viewerRefreshed;
  int activeGroup = -1;
  // Starts as true so that a StopInputPoll leaves a visible trace.
  bool inputPoll = true;
  // Each pair holds the background edit flag first, then the caption edit flag, in the order of
  // the calls.
  std::vector<std::pair<bool, bool>> categories;
  int sessionEnds = 0;
  std::vector<std::wstring> captionsShown;
  std::vector<bool> sourceDialogs;
  int saveDialogs = 0;
  std::vector<std::wstring> editedCaptions;
  std::vector<FileDialog> fileDialogs;
  int screenSettingsDialogs = 0;
  std::vector<std::wstring> passwordDialogs;
};

// The sources the simulated controller reports as active: 0x10000001 "Desk 1"
// to 0x10000004 "Desk 4", each 1280 x 720.
inline SOURCE_ID DeskSource(int n) { return static_cast<SOURCE_ID>(0x10000000 + n); }

// A shape as the tests compare it: identifier, source and rectangle.
struct ShapeSeen {
  int id;
  int source;
  ShapeRect rect;
  bool operator==(const ShapeSeen&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages
// instead of dumping raw bytes.
inline void PrintTo(const ShapeSeen& s, std::ostream* os) {
  *os << "{id " << s.id << ", source " << s.source << ", " << s.rect.left << "," << s.rect.top << "," << s.rect.right
      << "," << s.rect.bottom << "}";
}

class CommandsOnController : public ModelOnController {
 protected:
  // Relies on folder_ being declared before data_: members are built in that order, so the path
  // exists when the variable is set.
  CommandsOnController() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    ModelOnController::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here before going on.
    if (HasFatalFailure()) return;
    // SetUp runs after the constructors of derived fixtures, so a data folder chosen there, as
    // ControllerNames does, is already in force.
    CreateDataFolders();
    windows_ = std::make_unique<CWindowManager>();
    // A counter in place of chance: the values are 1, 2, 3 and so on, the same in every run.
    windows_->SetRandomSource([n = 0]() mutable { return ++n; });
    sim.WithState([](vela::test::SimState& state) {
      Json::Value& active = state.Part<vela::test::SimVideo>().activeSources;
      active = Json::Value(Json::arrayValue);
      for (int n = 1; n <= 4; ++n) {
        active.append(vela::test::ActiveSource("Desktop", "Desk " + std::to_string(n), 0x10000000 + n, 44));
      }
      return 0;
    });
    bool inputs, others;
    // Comes after the sources are put into the simulated controller, since it reads them from
    // there. The two results are not used.
    cards_.LoadActiveVideo(inputs, others);
    SetWall(4, 2);
    commands_ = std::make_unique<FrameCommands>(frame, WallModel{*windows_, cards_, cameras_});
    // Once per table: adding the same commands to table_ again throws std::logic_error.
    commands_->AddTo(table_);
    // Drops the requests made by the set-up, so a test counts only those its own commands cause.
    sim.ClearRequests();
  }
  void TearDown() override {
    // The commands go first, while the frame and the managers they were given still exist.
    commands_.reset();
    ModelOnController::TearDown();
    // The state is shared by the whole process; without this reset, flags a test sets, such as
    // FTP_TRANSFER_FLAG, would carry over into the next test.
    TheAppState() = AppState{};
  }

  // The main screen as `cols` x `rows` displays of 1920 x 1080 with the
  // borders given, loaded by the window manager from the controller.
  void SetWall(int cols, int rows, int lrBorder = 0, int tbBorder = 0) {
    sim.WithState([&](vela::test::SimState& state) {
      // The controller counts screen groups from 1 and the program from 0, so entry 1 here is
      // group 0 of the window manager.
      Json::Value& settings = state.Part<vela::test::SimScreenGroups>().settings[1];
      settings["PhyCols"][0] = cols;
      settings["PhyRows"][0] = rows;
      settings["LogCols"] = cols;
      settings["LogRows"] = rows;
      settings["DisplayMode"][0] = 22;
      settings["LRBorders"][0] = lrBorder;
      settings["TBBorders"][0] = tbBorder;
      return 0;
    });
    LoadWall();
  }
  // The main screen in custom mode with these column widths and row heights.
  void SetCustomWall(const std::vector<int>& widths, const std::vector<int>& heights) {
    sim.WithState([&](vela::test::SimState& state) {
      Json::Value& settings = state.Part<vela::test::SimScreenGroups>().settings[1];
      // The counts follow from the lists: widths {1920, 1280} and heights {1080} make 2 columns
      // and 1 row. LogCols, LogRows and the borders keep the values of the last SetWall.
      settings["PhyCols"][0] = static_cast<int>(widths.size());
      settings["PhyRows"][0] = static_cast<int>(heights.size());
      settings["DisplayMode"][0] = vela::test::kCustomDisplayMode;
      // Fresh arrays, so that a second call replaces the earlier sizes instead of adding to them.
      settings["CustomWidths"] = Json::Value(Json::arrayValue);
      settings["CustomHeights"] = Json::Value(Json::arrayValue);
      for (int w : widths) settings["CustomWidths"].append(w);
      for (int h : heights) settings["CustomHeights"].append(h);
      return 0;
    });
    LoadWall();
  }
  void LoadWall() {
    S_SCREEN_PARA para;
    ASSERT_EQ(Vela_GetScreenPara(1, &para), 1);
    ASSERT_TRUE(windows_->SetScreenGroup(0, para));
    // Loading the wall sends requests of its own, which a test changing the wall midway should not
    // count; earlier ones are dropped too.
    sim.ClearRequests();
  }

  CWindowManager& wm() { return *windows_; }

  // A caption shape of group 0 in the box, selected as a new shape is.
  void AddCaptionShape(const std::wstring& name, ShapeRect box) {
    WindowDescription d;
    d.name = name;
    d.left = box.left;
    d.top = box.top;
    // The description wants a size, not edges: a box from left 100 to right 500 has width 400.
    d.width = box.Width();
    d.height = box.Height();
    ASSERT_TRUE(wm().AddWindow(0, 0, 2, -1, d));
  }
  FrameCommands& commands() { return *commands_; }
  // A command as the frame's table runs it; false for one the commands do not carry out.
  bool Command(int id) { return table_.Run(id); }

  // The shapes of a list, and the window shapes of screen s of group 0.
  std::vector<ShapeSeen> Shapes(ShapeList* list) {
    // Copies the values in list order, so the result stays unchanged for a before-and-after
    // comparison when the shapes later move.
    std::vector<ShapeSeen> seen;
    for (const auto& shape : *list) seen.push_back({shape->m_nWindowId, shape->m_nSourceId, shape->m_rcReal});
    return seen;
  }
  std::vector<ShapeSeen> WindowShapes(int s = 0) { return Shapes(wm().GetScreenWindowShapes(0, s)); }
  // The lines posted to the output pane's "Error" tab, without their times.
  std::vector<std::wstring> LogLines() const { return shell.ErrorLines(); }

  TempFolder folder_;
  ScopedEnv data_;
  FakeFrame frame;
  CCardManager cards_;
  CIpCamManager cameras_;
  // Held by pointer so that SetUp can create it once the data folders exist.
  std::unique_ptr<CWindowManager> windows_;
  std::unique_ptr<FrameCommands> commands_;
  CommandTable table_;
};

// Builds a JSON array in the order given, so Ints({0, 0, 1920, 200}) becomes [0, 0, 1920, 200].
inline Json::Value Ints(std::initializer_list<int> values) {
  Json::Value array(Json::arrayValue);
  for (int v : values) array.append(v);
  return array;
}
