// The shapes the window manager keeps for the wall, emptied and rebuilt:
// windows, captions and background pictures as the controller reports them,
// and the background pictures of the displays from the data folder.
#include <memory>

#include "AppState.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "LibraryRecords.h"
#include "ShapeGeometry.h"
#include "ShellServices.h"
#include "WallPicture.h"

// --- shapes -------------------------------------------------------------------------------

void CWindowManager::ClearWindows(int g, int s) {
  if (g != 0 || s >= kScreenCount) return;
  if (s < 0) {
    for (ShapeList& list : group_.windowShapes) list.clear();
  } else {
    group_.windowShapes[s].clear();
  }
  group_.layoutName.clear();
}

void CWindowManager::ClearCaptions(int g) {
  if (g == 0) group_.captionShapes.clear();
}

void CWindowManager::ClearBackgroundPictures(int g) {
  if (g == 0) group_.backgroundShapes.clear();
}

void CWindowManager::ReleaseAll() {
  for (int s = 0; s < kScreenCount; ++s) {
    if (!group_.outputMap[s].empty()) {
      group_.outputMap[s].clear();
      ClearWindows(0, s);
    }
  }
  group_.captionShapes.clear();
  group_.backgroundShapes.clear();
  group_.cellPictures.clear();
  group_.groupPicture.Destroy();
  for (OutputMap& map : editedOutputMaps_) map.clear();
}

// --- refresh from the controller ---------------------------------------------------------

void CWindowManager::LoadScreenControl(int g) {
  if (!RequireConnection()) return;
  if (g != 0 || !group_.enable[kMainScreen] || !TheAppState().userRole.ScreenGroup[0]) return;
  // The library leaves the record cleared when the query fails; its fields are applied as they are.
  S_SCR_CONTROL state{};
  Vela_GetScrControl(g + 1, &state);
  group_.stopOsd = state.StopOSD;
  if (group_.matrixMode != state.MatrixMode) group_.matrixMode = state.MatrixMode;
  if (group_.showBackground != state.ShowBgPic) {
    group_.showBackground = state.ShowBgPic;
    group_.backgroundChanged = 1;
  }
  if (group_.showDate != state.ShowDate) group_.showDate = state.ShowDate;
}

void CWindowManager::LoadWindowList(int g) {
  if (!RequireConnection()) return;
  S_WINDOW_INFO* lists[3] = {nullptr, nullptr, nullptr};
  int counts[3] = {0, 0, 0};
  // After a failure the lists are empty and the screens are rebuilt empty.
  Vela_GetWindowList(g + 1, &lists[0], &counts[0], &lists[1], &counts[1], &lists[2], &counts[2]);
  constexpr int kScreens[3] = {kMainScreen, kLeftScreen, kRightScreen};
  for (int i = 0; i < 3; ++i) {
    RebuildScreenWindows(g, kScreens[i], TakeList(lists[i], counts[i]));
    Vela_FreeWindowList(lists[i]);
  }
}

void CWindowManager::LoadCurrentOsd(int g) {
  if (!RequireConnection()) return;
  S_OSD_TEXT* list = nullptr;
  int count = 0;
  Vela_GetCurrentOSD(g + 1, &list, &count);
  std::vector<S_OSD_TEXT> captions = TakeList(list, count);
  Vela_FreeOsdTextList(list);
  RebuildCaptions(g, captions);
}

namespace {

void SetPlace(WindowDescription& d, const int* ltrb) {
  d.left = ltrb[0];
  d.top = ltrb[1];
  d.width = ClampCoordinate(ltrb[2]) - ClampCoordinate(ltrb[0]);
  d.height = ClampCoordinate(ltrb[3]) - ClampCoordinate(ltrb[1]);
}

}  // namespace

void CWindowManager::RebuildScreenWindows(int g, int s, const std::vector<S_WINDOW_INFO>& windows) {
  if (!ValidScreen(g, s)) return;
  group_.windowShapes[s].clear();
  for (const S_WINDOW_INFO& info : windows) {
    WindowDescription d;
    d.name = FieldText(info.WindowName, sizeof info.WindowName);
    d.sourceId = info.VideoId;
    d.url = FieldText(info.Url, sizeof info.Url);
    SetPlace(d, info.WindowRect);
    d.alpha = 255;
    d.videoWidth = 1280;
    d.videoHeight = 720;
    d.transferMode = 1;
    // A window of the list is a window, never a caption or a background picture, whose names become file names.
    AddWindow(g, s, info.IsLocal == 1 ? 1 : 0, info.WindowId, d);
  }
}

void CWindowManager::RebuildCaptions(int g, const std::vector<S_OSD_TEXT>& captions) {
  if (g != 0) return;
  group_.captionShapes.clear();
  wallCaptions_.clear();
  for (const S_OSD_TEXT& caption : captions) {
    // A caption's name leads to its files, and a ribbon button writes them: one
    // whose name cannot be a file name is left out of the drawing altogether.
    if (!CheckedCaptionName(FieldText(caption.Name, sizeof caption.Name))) continue;
    wallCaptions_.push_back(caption);
    WindowDescription d;
    d.name = FieldText(caption.Name, sizeof caption.Name);
    d.pictureFile = FieldText(caption.Text, sizeof caption.Text);
    d.sourceId = 0;
    SetPlace(d, caption.ScrRange);
    d.alpha = 256;
    d.videoWidth = 1280;
    d.videoHeight = 720;
    d.transferMode = 1;
    AddWindow(g, kMainScreen, 2, -1, d);
  }
}

namespace {

constexpr unsigned long kJpegFormat = 2;

}  // namespace

DataFileName BackgroundOverviewName(int g) { return DataFileName(L"Background_") + (g + 1) + L".jpg"; }

DataFileName BackgroundTileName(int g, int n) { return DataFileName(L"Background_") + (g + 1) + L"_" + n + L".jpg"; }

DataFileName BackgroundSetName(int g) { return DataFileName(L"Background_") + (g + 1) + L".ini"; }

std::wstring BackgroundFilePath(const DataFileName& name) { return DataFilePath(DataSubfolder::Backgrounds(), name); }

std::wstring BackgroundPicturePath(int g, int n) { return BackgroundFilePath(BackgroundTileName(g, n)); }

std::wstring BackgroundSetPath(int g) { return BackgroundFilePath(BackgroundSetName(g)); }

void CWindowManager::LoadBackgroundPictures(int g) {
  if (g != 0) return;
  group_.cellPictures.clear();
  group_.groupPicture.Destroy();
  const int rows = group_.phyRows[kMainScreen];
  const int cols = group_.phyCols[kMainScreen];
  const int width = GetScreenWidth(g, kMainScreen, true);
  const int height = GetScreenHeight(g, kMainScreen, true);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      auto picture = std::make_unique<CRasterImage>();
      if (!LoadWallPicture(*picture, BackgroundPicturePath(g, r * cols + c), kJpegFormat)) {
        group_.cellPictures.push_back(nullptr);
        continue;
      }
      if (width > 0 && height > 0 && (picture->GetWidth() != width || picture->GetHeight() != height)) {
        picture->Resample(width, height, 0);
      }
      group_.cellPictures.push_back(std::move(picture));
    }
  }
  LoadWallPicture(group_.groupPicture, BackgroundFilePath(BackgroundOverviewName(g)), kJpegFormat);
}
