#include "DataFolder.h"

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::wstring_view kRootFolder = L"\\Aviary-Series";

// `folder` and `name` joined as std::filesystem::path's "/" joins them (a
// relative name, one separator between), without building paths: every local
// path of a log-in's hundreds of files begins with the data folder.
std::string Joined(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder.append(name);
}

// The data folder's name as the file system takes it.
std::string DataRootName() {
  if (const char* dir = std::getenv("VELA_DATA_DIR"); dir && *dir) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return Joined(data, "Aviary-Series");
  const char* home = std::getenv("HOME");
  return Joined(Joined(Joined(home && *home ? home : "/", ".local"), "share"), "Aviary-Series");
}

// Creates one folder; an existing one is left as it is.
void MakeFolder(const std::filesystem::path& folder) { ::mkdir(folder.c_str(), 0777); }

std::wstring Format(const wchar_t* format, int a, int b = 0, int c = 0) {
  wchar_t text[64];
  std::swprintf(text, std::size(text), format, a, b, c);
  return text;
}

}  // namespace

std::filesystem::path DataRoot() { return DataRootName(); }

std::wstring GetDataPath(std::wstring_view relativePath) {
  std::wstring_view rest = relativePath;
  if (rest.substr(0, kRootFolder.size()) == kRootFolder &&
      (rest.size() == kRootFolder.size() || rest[kRootFolder.size()] == L'\\')) {
    rest.remove_prefix(kRootFolder.size());
  }
  std::wstring path = platform::Utf8ToWide(DataRootName());
  if (!rest.empty() && rest.front() != L'\\') path += L'/';
  for (wchar_t c : rest) path += c == L'\\' ? L'/' : c;
  return path;
}

bool IsSafeDataFileName(std::wstring_view name) {
  return !name.empty() && name.find_first_of(L"/\\") == std::wstring_view::npos &&
         name.find(L"..") == std::wstring_view::npos;
}

bool LiesInDataFolder(std::wstring_view path) {
  if (path.empty()) return false;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(platform::NativePath(path), error);
  if (error) return false;
  std::filesystem::path root = std::filesystem::weakly_canonical(DataRoot(), error);
  if (error) return false;
  if (root.filename().empty()) root = root.parent_path();  // a folder named with its final "/"
  const auto [inRoot, inFile] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // Below the folder, not the folder itself; a root path ends in an empty part, which leads nowhere.
  return inRoot == root.end() && inFile != file.end() && !inFile->empty();
}

void CreateDataFolders() {
  // The parents of the data folder may be missing on a fresh account.
  std::error_code ignored;
  std::filesystem::create_directories(DataRoot(), ignored);
  const std::wstring modals = GetDataPath(L"\\Aviary-Series\\Modals\\");
  const std::wstring folders[] = {
      GetDataPath(L"\\Aviary-Series\\"),
      GetDataPath(L"\\Aviary-Series\\Caption\\"),
      modals,
      modals + L"Group1/",
      GetDataPath(L"\\Aviary-Series\\BGPics\\"),
      GetDataPath(L"\\Aviary-Series\\DisplayNO\\"),
      GetDataPath(L"\\Aviary-Series\\VideoName\\"),
  };
  for (const std::wstring& folder : folders) MakeFolder(platform::NativePath(folder));
}

std::filesystem::path SettingsFilePath() { return platform::NativePath(GetDataPath(L"\\Aviary-Series\\ziv.ini")); }

std::filesystem::path CloudSettingsPath() {
  return platform::NativePath(GetDataPath(L"\\Aviary-Series\\CloudScreens\\cloud.ini"));
}

std::wstring CaptionFilePath(std::wstring_view name, std::wstring_view extension) {
  std::wstring relative = L"\\Aviary-Series\\Caption\\";
  relative.append(name);
  relative.append(extension);
  return GetDataPath(relative);
}

std::wstring ScreenGroupSection(int groupIndex) { return Format(L"ScreenGroup_%d", groupIndex + 1); }

std::wstring CloudScreenSection(int first, int second, int third) {
  return Format(L"Cloud_%d_%d_%d", first, second, third);
}

ScreenGroupFileSettings ReadScreenGroupSettings(int groupIndex) {
  // One read of the file for all 42 values; the values are those key-by-key reads would give.
  const platform::IniDocument doc = platform::IniDocument::Load(SettingsFilePath());
  const std::wstring section = ScreenGroupSection(groupIndex);
  auto read = [&](const std::wstring& key, int defaultValue) {
    auto value = doc.Find(section, key);
    return value && !value->empty() ? platform::ParseIniInt(*value) : defaultValue;
  };
  ScreenGroupFileSettings settings;
  for (int i = 0; i < kCustomSizeCount; ++i) {
    settings.customWidths[i] = read(Format(L"CustomWidth_%d_%d", 0, i), 1920);
    settings.customHeights[i] = read(Format(L"CustomHeight_%d_%d", 0, i), 1080);
  }
  settings.showDate = read(L"DispDate", 0);
  settings.showBackground = read(L"ShowBackgroud", 1);
  return settings;
}

double ReadZoomRatio(const std::filesystem::path& file, std::wstring_view section) {
  return platform::ReadIniInt(file, section, kZoomRatioKey, 20) / 100.0;
}

bool WriteZoomRatio(const std::filesystem::path& file, std::wstring_view section, double zoom) {
  // A zoom read back from the file must write back the same percent: 0.29 x 100
  // is 28.999... in binary, so a hair is added before the fraction is dropped.
  const double percent = zoom * 100.0 + 1e-6;
  const int value = std::isfinite(percent) && std::fabs(percent) < 2147483647.0 ? static_cast<int>(percent) : 0;
  return platform::WriteIniInt(file, section, kZoomRatioKey, value);
}
