// Stand-ins for the parts that attach to the main frame, for its tests:
// screen-group views with their three drawing views (as the frame and the
// wall commands reach them), the three viewers, the preview and properties
// panes, and the wall commands. Each records what it was asked.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FrameCommandHost.h"
#include "FrameLinks.h"
#include "ShellServices.h"

struct FakeDrawView : DrawViewLink, CommandDrawView {
  FakeDrawView(int group, int kind) : group(group), kind(kind) {}
  int ScreenGroup() const override { return group; }
  int ViewKind() const override { return kind; }
  void ShowWindowShapes() override { ++windowShapesShown; }
  void ShowCaptionShapes() override {}
  void ShowBackgroundShapes() override {}
  // No cell and no window selected: the commands that need one do nothing.
  bool GetSelectedCellRect(ShapeRect&) const override { return false; }
  int GetSelectedScreenIndex() const override { return -1; }
  void SelectNextCell() override {}
  bool GetSelectedWindow(ShapeRect&, int&, int&) const override { return false; }
  void SetSelectedWindow(const ShapeRect&, int, const std::wstring&) override {}
  bool IsBackgroundEdit() const override { return backgroundEdit; }
  bool IsCaptionEdit() const override { return captionEdit; }
  bool MatrixMode() const override { return matrixMode; }
  void SetMatrixMode(bool on) override { matrixMode = on; }
  bool IsLiveVideoOn() const override { return liveVideo; }
  void TogglePreview() override { liveVideo = !liveVideo; }
  void ClearSelection() override { ++selectionsCleared; }
  int GetSelectedSourceId() const override { return selectedSource; }
  int GetSelectedWindowId() const override { return selectedWindow; }
  void SetPendingSource(SOURCE_ID id, const std::wstring& name) override {
    pendingSource = static_cast<int>(id);
    pendingName = name;
  }
  void Redraw() override { ++redraws; }
  void ShowWaitForController(bool on) override { waitShown = on; }
  // A picture of the view's width to height of 16:9, 384 pixels wide, as the real view writes it.
  bool DrawSnapshot(const std::wstring& path) override {
    snapshots.push_back(path);
    wxImage picture(384, 216);
    picture.SetRGB(wxRect(0, 0, 384, 216), 20, 40, 200);
    return picture.SaveFile(wxString(path), wxBITMAP_TYPE_JPEG);
  }

  int group;
  int kind;
  int windowShapesShown = 0;
  bool backgroundEdit = false;
  bool captionEdit = false;
  bool matrixMode = true;
  bool liveVideo = false;
  int selectionsCleared = 0;
  int selectedSource = -1;
  int selectedWindow = -1;
  int pendingSource = -1;
  std::wstring pendingName;
  int redraws = 0;
  bool waitShown = false;
  std::vector<std::wstring> snapshots;
};

// A screen group's view as a notebook page; it tells the frame when it goes, as the real view does.
class FakeGroupView : public wxPanel, public GroupViewLink, public CommandMainView {
 public:
  FakeGroupView(wxWindow* parent, int g) : wxPanel(parent), group_(g) { SetBackgroundColour(wxColour(30, 30, 30)); }
  ~FakeGroupView() override { Shell().SendMainFrameNotify({MFN_MAIN_VIEW_CLOSED, std::int64_t{group_}}); }

  int ScreenGroup() const override { return group_; }
  void SetScreenGroup(int g) override {
    group_ = g;
    ++screenGroupsSet;
  }
  FakeDrawView* DrawView(int kind) override {
    if (kind == 0) return &main;
    if (kind == 2) return &left;
    if (kind == 3) return &right;
    return nullptr;
  }
  DrawViewLink* CurrentDrawView() override { return current; }
  void ShowLeftScreen(int off) override {
    if (!leftFixed) leftShown = off ? false : !leftShown;
  }
  void ShowRightScreen(int off) override { rightShown = off ? false : !rightShown; }
  bool LeftScreenShown() const override { return leftShown; }
  bool RightScreenShown() const override { return rightShown; }
  void Relayout() override { ++layouts; }
  void SetLeftScreenShown(bool show) override { leftShown = show; }
  void SetRightScreenShown(bool show) override { rightShown = show; }
  void ZoomIn() override {}
  void ZoomOut() override {}
  void LoadViewSettings() override {}
  // The page's text in the notebook, as the real page sets it.
  void SetTitle(const std::wstring& title) override {
    auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent());
    const int index = notebook ? notebook->GetPageIndex(this) : wxNOT_FOUND;
    if (index != wxNOT_FOUND) notebook->SetPageText(index, wxString(title));
  }

  FakeDrawView main{0, 0};
  FakeDrawView left{0, 2};
  FakeDrawView right{0, 3};
  DrawViewLink* current = &main;
  bool leftShown = false;
  bool leftFixed = false;  // the left side neither shows nor hides
  bool rightShown = false;
  int screenGroupsSet = 0;
  int layouts = 0;

 private:
  int group_;
};

struct FakeSourceViewer : SourceViewerLink {
  void Refill(bool withCombinedVideos, bool withList) override { refills.push_back({withCombinedVideos, withList}); }
  void FillList() override { ++listFills; }
  int GetSelectedSource(int) const override { return selected; }
  wxBitmap CreateDragImage(SOURCE_ID) override { return wxBitmap(); }
  std::vector<std::pair<bool, bool>> refills;
  int listFills = 0;
  int selected = -1;
};

struct FakeModalViewer : ModalViewerLink {
  void Refresh(int g) override { refreshed.push_back(g); }
  void StopAllRounds() override { ++roundsStopped; }
  void HoldRound(bool hold) override { roundHeld = hold; }
  std::vector<int> refreshed;
  int roundsStopped = 0;
  bool roundHeld = false;
};

struct FakeCameraViewer : CameraViewerLink {
  void FillTree() override { ++treeFills; }
  void FillRemoteDesktop() override { ++desktopFills; }
  int GetSelectedCameraId() const override { return -1; }
  int treeFills = 0;
  int desktopFills = 0;
};

// Every call as text: "input 5", "stream 469762052", "stop", "release".
struct FakePreviewPane : PreviewPaneLink {
  void PreviewInput(SOURCE_ID id) override { calls.push_back("input " + std::to_string(id)); }
  void PreviewStream(SOURCE_ID id) override { calls.push_back("stream " + std::to_string(id)); }
  void Stop() override { calls.push_back("stop"); }
  void ReleasePlayer() override { calls.push_back("release"); }
  std::vector<std::string> calls;
};

// Every page shown as text: "screen 0 2 5", "window 0 3 7", "camera 9", "source 12".
struct FakePropertiesPane : PropertiesPaneLink {
  void ShowScreenProperties(int g, int screen, int cell) override {
    pages.push_back("screen " + std::to_string(g) + " " + std::to_string(screen) + " " + std::to_string(cell));
  }
  void ShowWindowProperties(int g, int screen, int window) override {
    pages.push_back("window " + std::to_string(g) + " " + std::to_string(screen) + " " + std::to_string(window));
  }
  void ShowIpCamProperties(SOURCE_ID id) override { pages.push_back("camera " + std::to_string(id)); }
  void ShowVideoSourceProperties(SOURCE_ID id) override { pages.push_back("source " + std::to_string(id)); }
  std::vector<std::string> pages;
};

// The wall commands as the frame hands them what is not a command: the
// notices with their payloads and the viewers' double clicks, recorded.
struct FakeWallCommands : WallCommandsLink {
  void OnNotice(const MainFrameNotice& notice) override { notices.push_back(notice); }
  void NewWindowForSource(SOURCE_ID id) override { sourcesOpened.push_back(id); }
  void NewWindowForCamera(const IP_CAM_PARA& camera) override { camerasOpened.push_back(camera.Id); }
  void AddState(FrameStateRecord&) const override {}
  void AutoSaveLayout(int g) override { autoSaved.push_back(g); }
  std::vector<MainFrameNotice> notices;
  std::vector<SOURCE_ID> sourcesOpened;
  std::vector<int> camerasOpened;
  std::vector<int> autoSaved;
};
