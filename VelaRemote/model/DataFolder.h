// The client's local data folder and its settings file "ziv.ini".
//
// Paths are formed as on the system's first platform, "c:" followed by a
// relative path such as "\Aviary-Series\Caption\". Here the folder
// "\Aviary-Series" is $VELA_DATA_DIR, by default $XDG_DATA_HOME/Aviary-Series
// (~/.local/share/Aviary-Series), with the same subfolders and file names, and
// every backslash becomes a slash.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The data folder itself.
std::filesystem::path DataRoot();

// The local path of a relative path under "\Aviary-Series". A relative path
// outside it is kept inside the data folder all the same.
std::wstring GetDataPath(std::wstring_view relativePath);

// Whether a name from the controller (a modal, caption or background picture)
// may become a file name in a folder of the data folder: not empty, and
// neither a separator ("/" or "\") nor ".." in it, so that it never leads
// out of that folder.
bool IsSafeDataFileName(std::wstring_view name);

// Whether a local path names a file inside the data folder once links and
// ".." are resolved: a path from a file the controller sent is read or sent
// back only then.
bool LiesInDataFolder(std::wstring_view path);

// Creates, when missing, the data folder and its folders "Caption", "Modals",
// "Modals/Group1", "BGPics", "DisplayNO" and "VideoName". A folder that cannot
// be made is not reported: later reads give defaults and writes fail on their own.
void CreateDataFolders();

// --- "ziv.ini" -----------------------------------------------------------------

std::filesystem::path SettingsFilePath();
// The cloud-screen zoom settings, "CloudScreens/cloud.ini" (not made at start-up).
std::filesystem::path CloudSettingsPath();

// The local path of one file of caption `name` in the "Caption" folder:
// N".cap", N".txt" or N".dat" by `extension`.
std::wstring CaptionFilePath(std::wstring_view name, std::wstring_view extension);

// "ScreenGroup_%d" of the screen-group index + 1.
std::wstring ScreenGroupSection(int groupIndex);
// "Cloud_%d_%d_%d" of a cloud screen's three 1-based indexes.
std::wstring CloudScreenSection(int first, int second, int third);

inline constexpr std::wstring_view kTreeSettingsSection = L"VI Settings";
inline constexpr std::wstring_view kTreeModeKey = L"TreeMode";
inline constexpr std::wstring_view kShowLeftScreenKey = L"ShowLeftScreen";
inline constexpr std::wstring_view kShowRightScreenKey = L"ShowRightScreen";
inline constexpr std::wstring_view kZoomRatioKey = L"ZoomRatio";
inline constexpr int kCustomSizeCount = 20;

// What the window manager reads of its screen group at construction.
struct ScreenGroupFileSettings {
  std::array<int, kCustomSizeCount> customWidths{};   // "CustomWidth_0_%d", default 1920
  std::array<int, kCustomSizeCount> customHeights{};  // "CustomHeight_0_%d", default 1080
  int showDate = 0;                                   // "DispDate"
  int showBackground = 1;                             // "ShowBackgroud", spelled so in the file
};

ScreenGroupFileSettings ReadScreenGroupSettings(int groupIndex);

// A drawing's zoom, kept in percent: "ZoomRatio" (default 20) divided by 100.
double ReadZoomRatio(const std::filesystem::path& file, std::wstring_view section);
// Written as the zoom times 100 with the fraction dropped.
bool WriteZoomRatio(const std::filesystem::path& file, std::wstring_view section, double zoom);
