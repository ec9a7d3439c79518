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

DataSubfolder DataSubfolder::Root() { return DataSubfolder(L""); }
DataSubfolder DataSubfolder::Caption() { return DataSubfolder(L"Caption/"); }
DataSubfolder DataSubfolder::Modals() { return DataSubfolder(L"Modals/"); }
DataSubfolder DataSubfolder::ModalGroup(int g) {
  return DataSubfolder(L"Modals/Group" + std::to_wstring(g + 1) + L"/");
}
DataSubfolder DataSubfolder::Backgrounds() { return DataSubfolder(L"BGPics/"); }
DataSubfolder DataSubfolder::DisplayNumbers() { return DataSubfolder(L"DisplayNO/"); }
DataSubfolder DataSubfolder::VideoNames() { return DataSubfolder(L"VideoName/"); }
DataSubfolder DataSubfolder::Snapshots() { return DataSubfolder(L"Snapshot/"); }
DataSubfolder DataSubfolder::CloudScreens() { return DataSubfolder(L"CloudScreens/"); }

std::wstring DataSubfolder::LocalPath() const { return platform::Utf8ToWide(DataRootName()) + L"/" + relative_; }

std::wstring DataFilePath(const DataSubfolder& folder, const DataFileName& name) {
  return folder.LocalPath() + name.Text();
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
  for (const DataSubfolder& folder :
       {DataSubfolder::Root(), DataSubfolder::Caption(), DataSubfolder::Modals(), DataSubfolder::ModalGroup(0),
        DataSubfolder::Backgrounds(), DataSubfolder::DisplayNumbers(), DataSubfolder::VideoNames()}) {
    MakeFolder(platform::NativePath(folder.LocalPath()));
  }
}

std::filesystem::path SettingsFilePath() {
  return platform::NativePath(DataFilePath(DataSubfolder::Root(), DataFileName(L"ziv.ini")));
}

std::filesystem::path CloudSettingsPath() {
  return platform::NativePath(DataFilePath(DataSubfolder::CloudScreens(), DataFileName(L"cloud.ini")));
}

std::wstring CaptionFilePath(const DataFileName& name, FileNamePiece extension) {
  return DataFilePath(DataSubfolder::Caption(), name + extension);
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
