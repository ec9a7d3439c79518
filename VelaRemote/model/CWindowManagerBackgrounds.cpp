// Backgrounds: the pictures the user placed on the wall, rendered into one
// JPEG per display of the main screen and an overview of the whole wall,
// listed in the set file, sent to the controller and fetched back after log-in.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "AppState.h"
#include "CFtpTransfer.h"
#include "CWindowManager.h"
#include "ControllerFiles.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "PickedFiles.h"
#include "RasterDraw.h"
#include "RefusedNames.h"
#include "ShapeIniFile.h"
#include "ShellServices.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::uint8_t kJpegQuality = 98;
constexpr long kOverviewWidth = 1920;
constexpr long kOverviewHeight = 1080;
constexpr std::size_t kSetTextChars = 255;
// Rows composed at a time: the pictures are drawn band by band into the
// picture being made, so a large display costs one band of working memory.
constexpr long kBandRows = 64;
constexpr unsigned kUnsafePictureNameText = 571;
constexpr unsigned kNotSentOutsideDataFolderText = 576;

bool FtpMode() { return TheAppState().FTP_TRANSFER_FLAG != 0; }
bool HostIsLocal() { return TheAppState().g_bHostIsLocal != 0; }

// The background files travel under their own names in both modes.
bool UploadBackgroundFile(const DataFileName& name) {
  return UploadControllerFile(BackgroundFilePath(name), L"\\BGPics\\" + name.Text(), L"./BGPics/" + name.Text());
}
bool DownloadBackgroundFile(const DataFileName& name, FetchedFile kind) {
  return DownloadCheckedFile(L"\\BGPics\\" + name.Text(), L"./BGPics/" + name.Text(), BackgroundFilePath(name), kind);
}

// A user's picture in FTP device mode: "BG_<n>.jpg", which each picture
// overwrites, and "BG_<n>_<i>.jpg", which keeps picture i.
DataFileName FtpPictureName(int n) { return DataFileName(L"BG_") + n + L".jpg"; }
DataFileName FtpPictureName(int n, int i) { return DataFileName(L"BG_") + n + L"_" + i + L".jpg"; }

struct PlacedPicture {
  const CRasterImage* picture;
  ImageRect destination;  // in the units of the area composed
};

// A 24-bit picture of the area (left, top, width, height): black, with the
// pictures stretched into their destinations in order and cut at its edges.
// False when no picture of that size can be made.
bool ComposeArea(const std::vector<PlacedPicture>& pictures, long left, long top, long width, long height,
                 CRasterImage& out) {
  if (out.Create(width, height, 24, RASTER_FORMAT_JPG) == nullptr) return false;
  const long bandRows = std::min(kBandRows, height);
  std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * bandRows * 4);
  for (long y = 0; y < height; y += bandRows) {
    const long rows = std::min(bandRows, height - y);
    std::fill(band.begin(), band.end(), 0);
    RasterCanvas canvas{band.data(), width * 4,
                        ImageRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top + y),
                                  static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + y + rows)}};
    for (const PlacedPicture& placed : pictures) {
      RenderRaster(*placed.picture, RasterDrawMode::kStretch, placed.destination, canvas, RasterBlend::kOverCanvas);
    }
    // The picture keeps its rows bottom up, three bytes a pixel.
    for (long row = 0; row < rows; ++row) {
      const std::uint8_t* source = band.data() + static_cast<std::size_t>(row) * width * 4;
      std::uint8_t* target = out.GetBits() + static_cast<std::size_t>(height - 1 - (y + row)) * out.GetEffWidth();
      for (long x = 0; x < width; ++x, source += 4, target += 3) std::copy(source, source + 3, target);
    }
  }
  return true;
}

bool SaveJpeg(CRasterImage& picture, const std::wstring& path) {
  picture.SetJpegQuality(kJpegQuality);
  return picture.Save(path.c_str(), RASTER_FORMAT_JPG);
}

}  // namespace

void CWindowManager::ApplyBackground(int g) {
  if (g != 0) return;
  const int rows = GetPhyScreenRows(g, kMainScreen);
  const int cols = GetPhyScreenCols(g, kMainScreen);
  const bool custom = IsCustomMode(g);
  // One display with its borders, or each column and row of its own size in custom mode.
  const long long displayWidth = GetScreenWidth(g, kMainScreen, true);
  const long long displayHeight = GetScreenHeight(g, kMainScreen, true);
  const bool enabled = IsScreenEnabled(g, kMainScreen) != 0;
  const long long wallWidth = !enabled ? 0 : custom ? SumColWidths(g, cols) : cols * displayWidth;
  const long long wallHeight = !enabled ? 0 : custom ? SumRowHeights(g, rows) : rows * displayHeight;

  // A wall without size has no displays to draw for.
  if (wallWidth > 0 && wallHeight > 0) {
    std::vector<PlacedPicture> atRealPlace;
    std::vector<PlacedPicture> inOverview;
    const double sx = static_cast<double>(kOverviewWidth) / static_cast<double>(wallWidth);
    const double sy = static_cast<double>(kOverviewHeight) / static_cast<double>(wallHeight);
    for (const auto& shape : group_.backgroundShapes) {
      if (!shape->m_pPicture) continue;
      const ShapeRect& r = shape->m_rcReal;
      ImageRect destination;
      if (RasterDestination(r.left, r.top, static_cast<long>(r.right) - r.left, static_cast<long>(r.bottom) - r.top,
                            &destination)) {
        atRealPlace.push_back({shape->m_pPicture.get(), destination});
      }
      if (RasterDestination(static_cast<long>(r.left * sx), static_cast<long>(r.top * sy),
                            static_cast<long>((static_cast<double>(r.right) - r.left) * sx),
                            static_cast<long>((static_cast<double>(r.bottom) - r.top) * sy), &destination)) {
        inOverview.push_back({shape->m_pPicture.get(), destination});
      }
    }
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        const long long left = custom ? GetColOffset(g, col) : col * displayWidth;
        const long long top = custom ? GetRowOffset(g, row) : row * displayHeight;
        const long long width = custom ? GetCustomColWidth(g, col) : displayWidth;
        const long long height = custom ? GetCustomRowHeight(g, row) : displayHeight;
        CRasterImage tile;
        if (ComposeArea(atRealPlace, static_cast<long>(left), static_cast<long>(top), static_cast<long>(width),
                        static_cast<long>(height), tile)) {
          SaveJpeg(tile, BackgroundPicturePath(g, row * cols + col));
        }
      }
    }
    CRasterImage overview;
    if (ComposeArea(inOverview, 0, 0, kOverviewWidth, kOverviewHeight, overview)) {
      SaveJpeg(overview, BackgroundFilePath(BackgroundOverviewName(g)));
    }
  }
  LoadBackgroundPictures(g);
  // Without a connection the message below says so once.
  if (!HostIsLocal() && TheAppState().ConnectedFlag) UploadBackgroundPictures(g, cols, rows);
  if (!RequireConnection()) return;
  SaveBackgroundSet(g);
  // The library keeps a refusal as its last error; nothing more is told here.
  Vela_LoadBGImage(g + 1);
}

bool CWindowManager::UploadBackgroundPictures(int g, int cols, int rows) {
  if (!RequireConnection()) return false;
  const int n = g + 1;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) UploadBackgroundFile(BackgroundTileName(g, row * cols + col));
  }
  UploadBackgroundFile(BackgroundOverviewName(g));
  const ShapeList* shapes = GetBackgroundShapes(g);
  for (std::size_t i = 0; shapes && i < shapes->size(); ++i) {
    const HStrokeWindow& shape = *(*shapes)[i];
    if (shape.m_strPicture.empty()) continue;
    if (!MayGoToController(shape.m_strPicture)) {
      PostErrorLogLine(LoadResString(kNotSentOutsideDataFolderText) + shape.m_strPicture);
      continue;
    }
    if (FtpMode()) {
      TheFtpTransfer().UploadFiles(shape.m_strPicture, L"./BGPics/" + FtpPictureName(n).Text());
      TheFtpTransfer().UploadFiles(shape.m_strPicture, L"./BGPics/" + FtpPictureName(n, static_cast<int>(i)).Text());
    } else {
      UploadOverHttp(shape.m_strPicture, L"\\BGPics\\" + shape.m_strName);
    }
  }
  return true;
}

void CWindowManager::SaveBackgroundSet(int g) {
  if (g != 0) return;
  WaitCursor wait;
  platform::IniDocument doc;
  for (std::size_t i = 0; i < group_.backgroundShapes.size(); ++i) {
    const HStrokeWindow& shape = *group_.backgroundShapes[i];
    const std::wstring section = L"BGPic" + std::to_wstring(i);
    doc.Set(section, L"WindowIdx", std::to_wstring(shape.m_nWindowId));
    doc.Set(section, L"WindowZIdx", std::to_wstring(shape.m_nZIndex));
    doc.Set(section, L"PenColor", std::to_wstring(static_cast<int>(shape.m_crPenColor)));
    doc.Set(section, L"VideoNo", std::to_wstring(shape.m_nSourceId));
    doc.Set(section, L"VideoWidth", std::to_wstring(shape.m_nVideoWidth));
    doc.Set(section, L"VideoHeight", std::to_wstring(shape.m_nVideoHeight));
    const bool nameStored = doc.Set(section, L"VideoName", shape.m_strName);
    const bool pathStored = doc.Set(section, L"BgPicFileName", shape.m_strPicture);
    doc.Set(section, L"RealRect", RealRectText(shape.m_rcReal));
    // The set file is text of the ANSI code page, as its readers take it: a name or path
    // with a line break is left out, one the page cannot carry holds "?". Either is said.
    if (!nameStored || !pathStored || !platform::AnsiHolds(shape.m_strName) ||
        !platform::AnsiHolds(shape.m_strPicture)) {
      PostUnstorablePictureLine(shape.m_strPicture);
    }
  }
  // A new file in place of the old one; with no pictures an empty one, so
  // that the controller too learns that none are left.
  doc.Save(platform::NativePath(BackgroundSetPath(g)));
  MarkBackgroundChanged(g);
  if (!RequireConnection() || HostIsLocal()) return;
  UploadBackgroundFile(BackgroundSetName(g));
}

void CWindowManager::DownloadBackgrounds(int g) {
  if (!RequireConnection()) return;
  DownloadBackgroundFile(BackgroundSetName(g), FetchedFile::kBackgroundSet);
  DownloadBackgroundFile(BackgroundOverviewName(g), FetchedFile::kPicture);
  const int tiles = GetPhyScreenRows(g, kMainScreen) * GetPhyScreenCols(g, kMainScreen);
  for (int k = 0; k < tiles; ++k) DownloadBackgroundFile(BackgroundTileName(g, k), FetchedFile::kPicture);
}

bool CWindowManager::LoadBackgroundSet(bool fetchPictures) {
  constexpr int g = 0;
  constexpr int n = g + 1;
  ClearBackgroundPictures(g);
  const ShapeIniFile file(platform::NativePath(BackgroundSetPath(g)), ShapeIniFile::Texts::kAsWritten);
  group_.captionNumber = 1;
  MarkBackgroundChanged(g);
  // In FTP device mode each picture of a set this client sent lies under a
  // name of its own as well; a set sent by other clients has only the one
  // shared name. The listing tells which, without a failed download per picture;
  // a service that lists nothing leaves each picture's own name to be tried.
  const bool fetchOverFtp = fetchPictures && FtpMode() && !HostIsLocal() && !file.SectionNames().empty();
  std::vector<std::wstring> storedPictures;
  const bool listed = fetchOverFtp && TheFtpTransfer().ListFolder(L"./BGPics/", storedPictures);
  const auto mayBeStored = [&](const DataFileName& name) {
    return !listed || std::find(storedPictures.begin(), storedPictures.end(), name.Text()) != storedPictures.end();
  };
  int index = 0;
  for (const std::wstring& section : file.SectionNames()) {
    const int i = index++;
    auto shape = std::make_unique<HStrokeWindow>();
    shape->m_nPenStyle = 0;
    shape->m_nPenWidth = 1;
    shape->m_nKind = kShapeWindow;
    shape->m_nWindowId = file.Int(section, L"WindowIdx", 1);
    shape->m_nZIndex = file.Int(section, L"WindowZIdx", 1);
    shape->m_crPenColor = static_cast<std::uint32_t>(file.Int(section, L"PenColor", 0));
    shape->m_nSourceId = file.Int(section, L"VideoNo", 0);
    shape->m_nVideoWidth = file.Int(section, L"VideoWidth", 800);
    shape->m_nVideoHeight = file.Int(section, L"VideoHeight", 600);
    shape->m_strName = file.Text(section, L"VideoName", L"No Name", kSetTextChars);
    // A path of the PC that applied the background, read whole: a cut path names another file.
    const std::wstring storedPicture = file.Text(section, L"BgPicFileName", L"", std::wstring::npos);
    // A name too long for a file name (the set may hold one) names no file here: no exception for it.
    std::error_code unreadable;
    if (HostIsLocal()) {
      shape->m_strPicture = storedPicture;
    } else if (FtpMode()) {
      const DataFileName ownName = FtpPictureName(n, i);
      shape->m_strPicture = BackgroundFilePath(ownName);
      const bool own = fetchPictures
                           ? mayBeStored(ownName) && DownloadCheckedFile({}, L"./BGPics/" + ownName.Text(),
                                                                         shape->m_strPicture, FetchedFile::kPicture)
                           : std::filesystem::exists(platform::NativePath(shape->m_strPicture), unreadable);
      if (!own) {
        const DataFileName sharedName = FtpPictureName(n);
        shape->m_strPicture = BackgroundFilePath(sharedName);
        if (fetchPictures) {
          DownloadCheckedFile({}, L"./BGPics/" + sharedName.Text(), shape->m_strPicture, FetchedFile::kPicture);
        }
      }
    } else if (const std::optional<DataFileName> name = CheckedFileName(shape->m_strName, kUnsafePictureNameText)) {
      shape->m_strPicture = BackgroundFilePath(*name);
      if (fetchPictures) {
        DownloadCheckedFile(L"DownloadBG" + storedPicture, {}, shape->m_strPicture, FetchedFile::kPicture);
      } else if (!std::filesystem::exists(platform::NativePath(shape->m_strPicture), unreadable) &&
                 WasPickedThisRun(storedPicture)) {
        // A picture the operator applied in this run was never fetched: it is
        // still where it was picked. Any other path of the set is the
        // controller's word and names no file to read here.
        shape->m_strPicture = storedPicture;
      }
    }
    shape->LoadPicture(shape->m_strPicture);
    PlaceShape(*shape, file.Rect(section, L"RealRect"));
    shape->m_nAlpha = file.Int(section, L"Alpha", 255);
    shape->m_nContentMode = HStrokeWindow::kContentPicture;
    group_.backgroundShapes.push_back(std::move(shape));
  }
  LoadBackgroundPictures(g);
  return true;
}

void CWindowManager::RefreshBackgrounds(int g) {
  if (g == 0 && IsScreenEnabled(g, kMainScreen) && TheAppState().userRole.ScreenGroup[0]) DownloadBackgrounds(g);
}
