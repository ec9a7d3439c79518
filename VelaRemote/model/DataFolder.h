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
#include <utility>

#include "DataFileName.h"

// The data folder itself.
std::filesystem::path DataRoot();

// A folder of the data folder, named by the program alone.
class DataSubfolder {
 public:
  static DataSubfolder Root();             // the data folder itself
  static DataSubfolder Caption();          // "Caption"
  static DataSubfolder Modals();           // "Modals"
  static DataSubfolder ModalGroup(int g);  // "Modals/Group<g + 1>"
  static DataSubfolder Backgrounds();      // "BGPics"
  static DataSubfolder DisplayNumbers();   // "DisplayNO"
  static DataSubfolder VideoNames();       // "VideoName"
  static DataSubfolder Snapshots();        // "Snapshot"
  static DataSubfolder CloudScreens();     // "CloudScreens"

  // The folder's local path, with its final "/".
  std::wstring LocalPath() const;

 private:
  explicit DataSubfolder(std::wstring relative) : relative_(std::move(relative)) {}
  std::wstring relative_;  // below the data folder, each part followed by "/"
};

// The local path of the file `name` in the folder: the one place where a name
// becomes a path, and it takes only a checked name.
std::wstring DataFilePath(const DataSubfolder& folder, const DataFileName& name);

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
std::wstring CaptionFilePath(const DataFileName& name, FileNamePiece extension);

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
