// Layout files: the windows of one screen of a saved layout (a modal) and,
// for the main screen, the names of the caption boxes shown with it.
#include <system_error>

#include "CWindowManager.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "ModalFiles.h"
#include "ShapeIniFile.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"

namespace {

constexpr wchar_t kBasicSection[] = L"BasicSetting";
// Windows of this source kind (the top six bits) show a stream given by URL.
constexpr std::uint32_t kSourceKindMask = 0xFC000000;
constexpr std::uint32_t kUrlSourceKind = 0x28000000;
// The most characters a text keeps, as the buffers it was read into held.
constexpr std::size_t kNameChars = 511;
constexpr std::size_t kUrlChars = 1023;

bool IsUrlSource(int sourceId) { return (static_cast<std::uint32_t>(sourceId) & kSourceKindMask) == kUrlSourceKind; }

// Screens 2 and 3 have files of their own; every other screen uses the main screen's.
int FileScreen(int s) { return s == kLeftScreen || s == kRightScreen ? s : kMainScreen; }

std::filesystem::path LayoutFile(int g, int s, const DataFileName& name) {
  return platform::NativePath(LocalModalFile(g, FileScreen(s), name, L".ziv"));
}

void SetInt(platform::IniDocument& doc, const std::wstring& section, const wchar_t* key, int value) {
  doc.Set(section, key, std::to_wstring(value));
}

// False when the picture path could not be stored: a path with a line break
// is left out rather than let it make lines of its own.
bool WriteWindow(platform::IniDocument& doc, const std::wstring& section, const HStrokeWindow& w) {
  SetInt(doc, section, L"WindowIdx", w.m_nWindowId);
  SetInt(doc, section, L"WindowZIdx", w.m_nZIndex);
  SetInt(doc, section, L"PenColor", static_cast<int>(w.m_crPenColor));
  SetInt(doc, section, L"VideoWidth", w.m_nVideoWidth);
  SetInt(doc, section, L"VideoHeight", w.m_nVideoHeight);
  SetInt(doc, section, L"VideoNo", w.m_nSourceId);
  doc.Set(section, L"VideoName", PercentEncodedText(w.m_strName));
  const bool pictureStored = doc.Set(section, L"BgPicFileName", w.m_strPicture);
  doc.Set(section, L"URL", PercentEncodedText(w.m_strUrl));
  if (IsUrlSource(w.m_nSourceId)) SetInt(doc, section, L"TransferMode", w.m_nTransferMode);
  doc.Set(section, L"RealRect", RealRectText(w.m_rcReal));
  SetInt(doc, section, L"Alpha", w.m_nAlpha);
  return pictureStored;
}

}  // namespace

void CWindowManager::SaveLayoutFile(int g, int s, const std::wstring& name, const std::wstring& text) {
  (void)text;  // kept with the layout in memory only
  const std::optional<DataFileName> file = CheckedModalName(name);
  if (!file) return;
  // UTF-8 without a byte-order mark: readers of the profile functions would
  // take the mark for part of the first line and miss "[BasicSetting]".
  platform::IniDocument doc;
  doc.SetEncoding(platform::IniEncoding::Utf8, platform::IniDocument::ByteOrderMark::kOmitted);
  SetInt(doc, kBasicSection, L"PhyScreenRows", GetPhyScreenRows(g, s));
  SetInt(doc, kBasicSection, L"PhyScreenCols", GetPhyScreenCols(g, s));
  SetInt(doc, kBasicSection, L"VideoMode", GetScreenVideoMode(g, s));
  SetInt(doc, kBasicSection, L"ScrGroup", g);
  if (const ShapeList* windows = GetScreenWindowShapes(g, s)) {
    for (std::size_t i = 0; i < windows->size(); ++i) {
      const HStrokeWindow& window = *(*windows)[i];
      if (!WriteWindow(doc, L"Window" + std::to_wstring(i), window)) PostUnstorablePictureLine(window.m_strPicture);
    }
  }
  if (const ShapeList* captions = s == kMainScreen ? GetCaptionShapes(g) : nullptr) {
    for (std::size_t i = 0; i < captions->size(); ++i) {
      doc.Set(L"Caption" + std::to_wstring(i), L"TextName", PercentEncodedText((*captions)[i]->m_strName));
    }
  }
  // Only the data folder's first group folder is made at start-up.
  std::error_code ignored;
  std::filesystem::create_directories(platform::NativePath(LocalModalFolder(g)), ignored);
  // A new file in place of the old one: no section of an earlier save survives.
  doc.Save(LayoutFile(g, s, *file));
}

bool CWindowManager::LoadLayoutFile(int g, int s, const std::wstring& name) {
  const std::optional<DataFileName> layout = CheckedModalName(name);
  if (!layout) return false;
  const ShapeIniFile file(LayoutFile(g, s, *layout), ShapeIniFile::Texts::kPercentEncodedWhenUtf8);
  // The displays and video mode the layout was saved on are not applied.
  if (file.Int(kBasicSection, L"ScrGroup", 0) != g) return false;
  if (ValidScreen(g, s)) ClearWindows(g, s);
  if (s == kMainScreen) ClearCaptions(g);
  ShapeList* windows = GetScreenWindowShapes(g, s);
  ShapeList* captions = GetCaptionShapes(g);
  for (const std::wstring& section : file.SectionNames()) {
    if (section.starts_with(L"Window")) {
      auto shape = std::make_unique<HStrokeWindow>();
      shape->m_nPenStyle = 0;
      shape->m_nPenWidth = 1;
      shape->m_crPenColor = 0;
      shape->m_nKind = kShapeWindow;
      shape->m_nWindowId = file.Int(section, L"WindowIdx", 1);
      shape->m_nZIndex = file.Int(section, L"WindowZIdx", 1);
      shape->m_nVideoWidth = file.Int(section, L"VideoWidth", 800);
      shape->m_nVideoHeight = file.Int(section, L"VideoHeight", 600);
      shape->m_crPenColor =
          static_cast<std::uint32_t>(file.Int(section, L"PenColor", static_cast<int>(RandomWindowColour())));
      shape->m_nSourceId = file.Int(section, L"VideoNo", 0);
      shape->m_strUrl = file.DecodedText(section, L"URL", L"", kUrlChars);
      if (IsUrlSource(shape->m_nSourceId)) {
        shape->m_nTransferMode = file.Int(section, L"TransferMode", 1);
        shape->m_nContentMode = HStrokeWindow::kContentUrl;
      }
      shape->m_strName = file.DecodedText(section, L"VideoName", L"No Name", kNameChars);
      // A path of this PC, never encoded, read whole: a cut path names another
      // file. A picture that does not load leaves none. The layout may come
      // from the controller: a picture outside the data folder (where the
      // sources' snapshots lie) is not opened, and the path is kept as written.
      shape->m_strPicture = file.Text(section, L"BgPicFileName", L"", std::wstring::npos);
      if (LiesInDataFolder(shape->m_strPicture)) shape->LoadPicture(shape->m_strPicture);
      PlaceShape(*shape, file.Rect(section, L"RealRect"));
      shape->m_nAlpha = file.Int(section, L"Alpha", 255);
      if (windows) windows->push_back(std::move(shape));
    } else if (section.starts_with(L"Caption") && captions) {
      const std::wstring caption = file.DecodedText(section, L"TextName", L"", kNameChars);
      if (caption.empty()) continue;
      // The name leads to the caption's files.
      if (!CheckedCaptionName(caption)) continue;
      S_CAPTION_INFO info;
      LoadCaption(g, caption, &info, 0);
      auto shape = std::make_unique<HStrokeWindow>();
      shape->m_nPenStyle = 0;
      shape->m_nPenWidth = 1;
      shape->m_nKind = kShapeWindow;
      shape->m_crPenColor = RandomWindowColour();
      shape->m_nAlpha = 256;
      shape->m_nZIndex = group_.captionNumber++;
      shape->m_strName = caption;
      shape->m_nSourceId = 0;
      shape->m_strPicture = ReadCaptionText(caption);
      shape->m_nContentMode = HStrokeWindow::kContentPictureName;
      shape->m_bSelected = 1;
      const ShapeRect place{ClampCoordinate(info.Left), ClampCoordinate(info.Top), ClampCoordinate(info.Right),
                            ClampCoordinate(info.Bottom)};
      PlaceShape(*shape, place);
      shape->m_tracker.m_rect = place;
      captions->push_back(std::move(shape));
    }
  }
  return true;
}

void CWindowManager::SaveLayout(int g, const std::wstring& name, const std::wstring& text) {
  if (g == 0) {
    if (!text.empty()) group_.layoutText = text;
    group_.layoutName = name;
  }
  SaveLayoutFile(g, kMainScreen, name, group_.layoutText);
  if (g != 0) return;
  for (int s : {kLeftScreen, kRightScreen}) {
    if (IsScreenEnabled(g, s)) SaveLayoutFile(g, s, name, group_.layoutText);
  }
}

bool CWindowManager::LoadLayout(int g, const std::wstring& name) {
  bool accepted = LoadLayoutFile(g, kMainScreen, name);
  if (g != 0) return accepted;
  for (int s : {kLeftScreen, kRightScreen}) {
    if (IsScreenEnabled(g, s)) accepted = LoadLayoutFile(g, s, name) && accepted;
  }
  return accepted;
}
