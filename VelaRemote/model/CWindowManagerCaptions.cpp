// The caption files of the data folder: fetching them from the controller,
// reading them into caption records, rendering the caption bitmap, and
// showing a caption on the wall.
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "AppState.h"
#include "CFtpTransfer.h"
#include "CWindowManager.h"
#include "CaptionRender.h"
#include "ControllerFiles.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "RefusedNames.h"
#include "ShellServices.h"
#include "StringCodec.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

constexpr wchar_t kSection[] = L"CapProperty";
constexpr std::size_t kFontNameChars = 128;  // 127 characters and the terminator
constexpr unsigned kCaptionTooLongText = 561;

std::filesystem::path CaptionFile(const DataFileName& name, FileNamePiece extension) {
  return platform::NativePath(CaptionFilePath(name, extension));
}

bool FtpMode() { return TheAppState().FTP_TRANSFER_FLAG != 0; }

int ReadKey(const std::filesystem::path& file, const wchar_t* key, int defaultValue) {
  return platform::ReadIniInt(file, kSection, key, defaultValue);
}

// Reads the rendered caption whole into the buffer; false when it is missing
// or larger than the buffer (such a file is no caption of ours).
bool ReadRenderedCaption(const DataFileName& name, S_CAPTION_INFO& info) {
  std::string bytes;
  if (platform::ReadFileBytes(CaptionFile(name, L".dat"), bytes) != 0 || bytes.size() > kCaptionBufferSize) {
    return false;
  }
  std::memcpy(info.Bits, bytes.data(), bytes.size());
  info.BitsLength = static_cast<int>(bytes.size());
  return true;
}

// "RRGGBB" of the controller as a colour 0x00BBGGRR; black for a text that is no colour.
std::uint32_t ParseColorHex(const char* text, std::size_t size) {
  const std::string hex(text, strnlen(text, size));
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return 0;
  const unsigned long rgb = std::stoul(hex, nullptr, 16);
  return static_cast<std::uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

}  // namespace

void CaptionFromOsdText(const S_OSD_TEXT& osd, S_CAPTION_INFO& info) {
  info.Left = osd.ScrRange[0];
  info.Top = osd.ScrRange[1];
  info.Right = osd.ScrRange[2];
  info.Bottom = osd.ScrRange[3];
  info.TextColor = ParseColorHex(osd.TextColor, sizeof osd.TextColor);
  info.BGColor = ParseColorHex(osd.BgColor, sizeof osd.BgColor);
  info.BGAlpha = osd.Alpha;
  info.FontSize = osd.FontSize;
  info.TopPostion = osd.TopPostion;
  info.ScrollSpeed = std::max(osd.ScrollSpeed - 1, 0);
  info.FontName = FieldText(osd.FontName, sizeof osd.FontName);
  info.TextMode = osd.ScrollDir == 3 ? 3 : 1;
  info.LeftScrollPos = osd.ScrollDir == 3 ? 0 : osd.ScrollDir;
  info.TextLines = osd.TextLine;
  info.RowHeight = osd.RowHeight;
}

std::optional<DataFileName> CheckedCaptionName(std::wstring_view name) {
  constexpr unsigned kUnsafeCaptionNameText = 560;
  return CheckedFileName(name, kUnsafeCaptionNameText);
}

bool IsValidCaptionName(std::wstring_view name) {
  return IsValidFileName(name) && platform::AnsiHolds(name) && DataFileName::Checked(name);
}

bool WriteCaptionSettings(const DataFileName& name, const std::vector<std::pair<std::wstring, std::wstring>>& keys) {
  const std::filesystem::path cap = CaptionFile(name, L".cap");
  platform::IniDocument::LoadResult loaded;
  platform::IniDocument settings = platform::IniDocument::Load(cap, &loaded);
  if (loaded == platform::IniDocument::LoadResult::Unreadable) return false;
  if (loaded == platform::IniDocument::LoadResult::Missing) {
    settings.SetEncoding(platform::IniEncoding::Utf16Le);
  } else if (settings.Encoding() == platform::IniEncoding::Ansi &&
             std::any_of(keys.begin(), keys.end(), [](const auto& key) { return !platform::AnsiHolds(key.second); })) {
    settings =
        platform::IniDocument::Parse("\xFF\xFE" + platform::WideToUtf16Le(platform::AnsiToWide(settings.Serialize())));
  }
  for (const auto& [key, value] : keys) {
    if (!settings.Set(kSection, key, value)) return false;
  }
  return settings.Save(cap);
}

const S_OSD_TEXT* CWindowManager::FindWallCaption(const std::wstring& name) const {
  for (const S_OSD_TEXT& caption : wallCaptions_) {
    if (FieldText(caption.Name, sizeof caption.Name) == name) return &caption;
  }
  return nullptr;
}

void CWindowManager::SyncCaptions() {
  if (!RequireConnection()) return;
  AppState& app = TheAppState();
  if (app.CAPTION_SYNC_FLAG) return;
  S_OSD_TEXT* list = nullptr;
  int count = 0;
  const bool listed = Vela_GetOsdTextList(&list, &count) == 1;
  for (int i = 0; list != nullptr && i < count; ++i) {
    const S_OSD_TEXT& caption = list[i];
    const std::optional<DataFileName> name = CheckedCaptionName(
        platform::AnsiToWide(std::string_view(caption.Name, strnlen(caption.Name, sizeof caption.Name))));
    if (!name) continue;
    for (FileNamePiece extension : {FileNamePiece(L".txt"), FileNamePiece(L".cap"), FileNamePiece(L".dat")}) {
      // Over HTTP the controller renders captions itself: no ".dat" comes.
      if (!FtpMode() && extension.Text() == L".dat") continue;
      const std::wstring file = (*name + extension).Text();
      DownloadControllerFile(L"\\Caption\\" + file, L"./Caption/" + file, CaptionFilePath(*name, extension),
                             FetchedFile::kCaption);
    }
  }
  Vela_FreeOsdTextList(list);
  // A list that never came is asked for again at the next call.
  if (listed) app.CAPTION_SYNC_FLAG = 1;
}

void CWindowManager::LoadCaption(int g, const std::wstring& name, S_CAPTION_INFO* info, int reRender) {
  if (g != 0 || info == nullptr) return;
  const std::optional<DataFileName> file = CheckedCaptionName(name);
  if (!file) {
    // Nothing is read under such a name, nor rendered for it.
    info->Name = name;
    info->BitsLength = 0;
    return;
  }
  const std::filesystem::path cap = CaptionFile(*file, L".cap");
  // Without a settings file here the caption is as the controller last showed it. A name too long
  // for a file name (a layout file may hold one) has no settings file: no exception for it.
  std::error_code unreadable;
  const S_OSD_TEXT* onWall = std::filesystem::exists(cap, unreadable) ? nullptr : FindWallCaption(name);
  if (onWall) {
    CaptionFromOsdText(*onWall, *info);
  } else {
    info->Left = ReadKey(cap, L"Left", 0);
    info->Top = ReadKey(cap, L"Top", 0);
    info->Right = ReadKey(cap, L"Right", 100);
    info->Bottom = ReadKey(cap, L"Bottom", 100);
    info->BGColor = static_cast<std::uint32_t>(ReadKey(cap, L"BGColor", 0));
    info->TextColor = static_cast<std::uint32_t>(ReadKey(cap, L"TextColor", 255));
    info->BGAlpha = ReadKey(cap, L"BGAlpha", 128);
    info->FontSize = ReadKey(cap, L"FontSize", 120);
    info->TopPostion = ReadKey(cap, L"TopPostion", 0);
    info->ScrollSpeed = ReadKey(cap, L"ScrollSpeed", 2);
    // A caption from an FTP controller keeps its font name percent-encoded, as its text. Only
    // a name the file holds is decoded, into wide text: the default face and a name written
    // here in the code page stay as they are, and no character is lost to the code page.
    const std::optional<std::wstring> face = platform::IniDocument::Load(cap).Find(kSection, L"FontName");
    info->FontName = face ? face->substr(0, kFontNameChars - 1) : L"宋体";
    if (face && FtpMode() && IsUtf8File(CaptionFile(*file, L".txt"))) {
      info->FontName = CStringCodec().UrlDecodeToWide(platform::WideToUtf8(info->FontName));
    }
    info->TextMode = ReadKey(cap, L"TextMode", 1);
    info->TextLines = ReadKey(cap, L"TextLines", 0);
    info->RowHeight = ReadKey(cap, L"RowHeight", 0);
    info->LeftScrollPos = ReadKey(cap, L"LeftScrollPos", 0);
  }
  info->Name = name;
  info->BitsLength = 0;
  if (info->Bits == nullptr || !FtpMode()) return;
  if (!reRender && ReadRenderedCaption(*file, *info)) return;
  SaveCaption(g, 0, info, nullptr);
}

std::wstring CWindowManager::ReadCaptionText(const std::wstring& name) const {
  const std::optional<DataFileName> file = CheckedCaptionName(name);
  std::string bytes;
  if (!file || platform::ReadFileBytes(CaptionFile(*file, L".txt"), bytes) != 0) return {};
  // Percent-encoded UTF-8 from an FTP controller: decoded into wide text, which the renderer
  // draws whole; only the record sent to the controller takes it in the code page.
  if (FtpMode() && IsUtf8Buffer(bytes.data(), bytes.size())) return CStringCodec().UrlDecodeToWide(bytes);
  // UTF-16LE after its byte-order mark; a file too short for the mark holds no text.
  if (bytes.size() < 2) return {};
  return platform::Utf16LeToWide(std::string_view(bytes).substr(2));
}

void CWindowManager::SaveCaption(int g, int spare, S_CAPTION_INFO* info, const std::wstring* text) {
  if (!FtpMode() || g != 0 || info == nullptr || info->Bits == nullptr) return;
  WaitCursor wait;
  const std::wstring content = text ? *text : ReadCaptionText(info->Name);
  const int width = CaptionWidth(info->Left, info->Right);
  std::unique_ptr<TextCanvas> canvas = MakeTextCanvas(std::clamp(width, 6, kCaptionMaxWidth), kCaptionPageHeight);
  if (!canvas) return;
  const CanvasFont font{info->FontName, FontTenths(info->FontSize * 10.0)};
  // Signed like the width: a rectangle given bottom up pads the file all the same.
  const long long height = std::clamp<long long>(static_cast<long long>(info->Bottom) - info->Top, INT_MIN, INT_MAX);
  const std::optional<CaptionRendering> rendering =
      RenderCaption(*canvas, font, content, width, static_cast<int>(height), info->Bits);
  if (!rendering) return;
  info->BitsLength = rendering->bitsLength;
  info->TextLines = rendering->textLines;
  info->RowHeight = rendering->rowHeight;
  const std::optional<DataFileName> file = CheckedCaptionName(info->Name);
  if (text || !file) return;
  // Rendered again from the caption's text whenever it is lost: no wait for the disk.
  platform::ReplaceFile(CaptionFile(*file, L".dat"),
                        std::string_view(reinterpret_cast<const char*>(info->Bits), info->BitsLength), std::nullopt,
                        platform::Durability::kCopy);
  WriteCaptionSettings(
      *file, {{L"TextLines", std::to_wstring(info->TextLines)}, {L"RowHeight", std::to_wstring(info->RowHeight)}});
}

bool CWindowManager::MakeOsdText(const S_CAPTION_INFO& info, int sendBits, S_OSD_TEXT& osd) const {
  std::memset(&osd, 0, sizeof osd);
  const std::wstring text = ReadCaptionText(info.Name);
  const bool fits = WideToMultiByte(info.Name, osd.Name, sizeof osd.Name, CP_ACP) &&
                    WideToMultiByte(text, osd.Text, sizeof osd.Text, CP_ACP) &&
                    WideToMultiByte(info.FontName, osd.FontName, sizeof osd.FontName, CP_ACP);
  if (!fits) return false;
  WideToMultiByte(FormatColorHex(info.TextColor), osd.TextColor, sizeof osd.TextColor, CP_ACP);
  WideToMultiByte(FormatColorHex(info.BGColor), osd.BgColor, sizeof osd.BgColor, CP_ACP);
  osd.ScrollDir = info.TextMode == 3 ? 3 : info.LeftScrollPos;
  osd.ScrollSpeed = info.ScrollSpeed + 1;
  osd.Alpha = info.BGAlpha;
  osd.TopPostion = info.TopPostion;
  osd.FontSize = info.FontSize;
  osd.TextLine = info.TextLines;
  osd.RowHeight = info.RowHeight;
  osd.ScrRange[0] = info.Left;
  osd.ScrRange[1] = info.Top;
  osd.ScrRange[2] = info.Right;
  osd.ScrRange[3] = info.Bottom;
  osd.SendBits = sendBits;
  return true;
}

void CWindowManager::SendCaption(int g, const S_CAPTION_INFO* info, int sendBits) {
  if (!RequireConnection() || g != 0 || info == nullptr) return;
  // A caption whose name cannot be a file name has no files here: nothing of it is sent.
  const std::optional<DataFileName> file = CheckedCaptionName(info->Name);
  if (!file) return;
  S_OSD_TEXT osd;
  if (!MakeOsdText(*info, sendBits, osd)) {
    // Cut, the caption would replace another of that shorter name, or show a part of its text.
    PostLogLine(LoadResString(kCaptionTooLongText) + info->Name);
    return;
  }
  if (FtpMode() && sendBits) {
    TheFtpTransfer().UploadFiles(CaptionFilePath(*file, L".dat"), L"./Caption/" + (*file + L".dat").Text());
  }
  // The library keeps a refusal as its last error; nothing more is told here.
  Vela_SetOsdText(g + 1, osd);
}
