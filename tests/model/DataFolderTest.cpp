/*
 * Checks where the data folder lies, which folders start-up makes, and how settings travel to and
 * from the INI files. Each test either points VELA_DATA_DIR at a temporary folder or unsets it to
 * reach the default place, which comes from XDG_DATA_HOME or else HOME. The paths follow the
 * environment at the time of the call, so the variables must be set before a path is asked for.
 * The later tests write single keys and read them back through the settings readers, covering
 * defaults, text in place of numbers and the rounding of the zoom.
 */
#include "DataFolder.h"

#include <gtest/gtest.h>

#include <map>

#include "TempFolder.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

// Every entry below the folder with its kind and modification time.
std::map<std::string, std::pair<bool, std::filesystem::file_time_type>> EntriesBelow(
    const std::filesystem::path& root) {
  // A map sorts by name, so the names come in a fixed order whatever the file system returns, and
  // two listings can be compared with ==.
  std::map<std::string, std::pair<bool, std::filesystem::file_time_type>> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // The modification time lets a comparison notice an entry that was rewritten or replaced, even
    // when its name stayed the same.
    entries[std::filesystem::relative(entry.path(), root).string()] = {entry.is_directory(), entry.last_write_time()};
  }
  return entries;
}

// The folders and files under the names the system gives them ("\\Aviary-Series\\Caption\\大门.cap").
TEST(DataFolder, PathsLeadIntoTheDataFolder) {
  TempFolder folder;
  const std::string root = (folder / "data").string();
  ScopedEnv data("VELA_DATA_DIR", root.c_str());
  struct Case {
    std::wstring path;
    std::string expected;
  };
  // Folder paths end in a slash and file paths do not. Modal groups count from 0 in code and from
  // 1 on disk, so ModalGroup(0) is Group1.
  const Case cases[] = {
      {DataSubfolder::Root().LocalPath(), root + "/"},
      {DataSubfolder::Modals().LocalPath(), root + "/Modals/"},
      {DataSubfolder::ModalGroup(0).LocalPath(), root + "/Modals/Group1/"},
      {DataSubfolder::ModalGroup(1).LocalPath(), root + "/Modals/Group2/"},
      {DataSubfolder::Backgrounds().LocalPath(), root + "/BGPics/"},
      {DataSubfolder::DisplayNumbers().LocalPath(), root + "/DisplayNO/"},
      {DataSubfolder::VideoNames().LocalPath(), root + "/VideoName/"},
      {DataSubfolder::Snapshots().LocalPath(), root + "/Snapshot/"},
      {DataSubfolder::CloudScreens().LocalPath(), root + "/CloudScreens/"},
      {DataFilePath(DataSubfolder::Root(), DataFileName(L"ziv.ini")), root + "/ziv.ini"},
      {CaptionFilePath(*DataFileName::Checked(L"大门"), L".cap"), root + "/Caption/\xE5\xA4\xA7\xE9\x97\xA8.cap"},
      {platform::Utf8ToWide(SettingsFilePath().string()), root + "/ziv.ini"},
      {platform::Utf8ToWide(CloudSettingsPath().string()), root + "/CloudScreens/cloud.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::WideToUtf8(c.path), c.expected);
}

TEST(DataFolder, DefaultPlaceFollowsTheXdgDataFolder) {
  // VELA_DATA_DIR has to be out of the way, or it would decide the place before the XDG folder is
  // looked at.
  ScopedEnv unset("VELA_DATA_DIR", nullptr);
  {
    ScopedEnv data("XDG_DATA_HOME", "/srv/share");
    EXPECT_EQ(DataRoot(), "/srv/share/Aviary-Series");
  }
  // An XDG folder that is not absolute is passed over, and the place falls back to .local/share
  // below HOME.
  ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
  ScopedEnv home("HOME", "/home/operator");
  EXPECT_EQ(DataRoot(), "/home/operator/.local/share/Aviary-Series");
}

// The data folder's name is joined as text; it must read as the paths joined.
TEST(DataFolder, DefaultPlaceIsJoinedAsPathsJoin) {
  ScopedEnv unset("VELA_DATA_DIR", nullptr);
  const char* xdgs[] = {nullptr, "", "/srv/share", "/srv/share/", "/", "//srv//", "relative/share"};
  const char* homes[] = {nullptr, "", "/home/operator", "/home/operator/", "/", "home"};
  for (const char* xdg : xdgs) {
    for (const char* homeValue : homes) {
      ScopedEnv data("XDG_DATA_HOME", xdg);
      ScopedEnv home("HOME", homeValue);
      // XDG_DATA_HOME counts only when it starts with a slash; otherwise HOME is the base, with
      // "/" standing in when it is unset or empty. With "relative/share" and an empty HOME the
      // result is "/.local/share/Aviary-Series". A relative HOME such as "home" is used as it
      // stands.
      const std::filesystem::path base =
          xdg && xdg[0] == '/' ? std::filesystem::path(xdg)
                               : std::filesystem::path(homeValue && *homeValue ? homeValue : "/") / ".local" / "share";
      EXPECT_EQ(DataRoot().string(), (base / "Aviary-Series").string())
          << "XDG_DATA_HOME " << (xdg ? xdg : "unset") << ", HOME " << (homeValue ? homeValue : "unset");
    }
  }
}

TEST(DataFolder, StartUpMakesTheFoldersOnceAndNothingElse) {
  TempFolder folder;
  // Neither "fresh" nor the folder below it exists yet, so start-up has to make the parents too.
  const auto root = folder / "fresh" / "Aviary-Series";
  ScopedEnv data("VELA_DATA_DIR", root.c_str());
  CreateDataFolders();
  auto first = EntriesBelow(root);
  std::vector<std::string> names;
  for (const auto& [name, entry] : first) {
    EXPECT_TRUE(entry.first) << name << " is no folder";
    names.push_back(name);
  }
  const std::vector<std::string> expected = {"BGPics", "Caption", "DisplayNO", "Modals", "Modals/Group1", "VideoName"};
  EXPECT_EQ(names, expected) << "no CloudScreens folder and no ziv.ini until a setting is written";

  // A file someone left there survives a second start, and nothing changes on disk.
  folder.Write("fresh/Aviary-Series/Modals/Group1/m1.ziv", "[Screen]\n");
  // Listed again because writing m1.ziv added an entry and changed the time of Group1; the listing
  // from before would no longer match.
  first = EntriesBelow(root);
  CreateDataFolders();
  EXPECT_EQ(EntriesBelow(root), first);
}

TEST(DataFolder, CleanMachineReadsTheDefaults) {
  TempFolder folder;
  ScopedEnv data("VELA_DATA_DIR", folder.Path().c_str());
  // No settings file has been written, so each value read here is the reader's default.
  ScreenGroupFileSettings settings = ReadScreenGroupSettings(0);
  for (int i = 0; i < kCustomSizeCount; ++i) {
    EXPECT_EQ(settings.customWidths[i], 1920);
    EXPECT_EQ(settings.customHeights[i], 1080);
  }
  EXPECT_EQ(settings.showDate, 0);
  EXPECT_EQ(settings.showBackground, 1);
  EXPECT_DOUBLE_EQ(ReadZoomRatio(SettingsFilePath(), ScreenGroupSection(0)), 0.2);
}

TEST(DataFolder, SettingsFileWrittenKeyByKeyReadsBack) {
  TempFolder folder;
  ScopedEnv data("VELA_DATA_DIR", folder.Path().c_str());
  const auto file = SettingsFilePath();
  const std::wstring section = ScreenGroupSection(0);
  // The group index counts from 0 and the section name from 1.
  EXPECT_EQ(section, L"ScreenGroup_1");
  // As the views and an operator's earlier versions wrote it: "%d" values, key by key.
  ASSERT_TRUE(platform::WriteIniInt(file, section, L"ShowLeftScreen", 1));
  ASSERT_TRUE(WriteZoomRatio(file, section, 0.5));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(platform::WriteIniInt(file, section, L"CustomWidth_0_" + std::to_wstring(i), 1280 + i));
  }
  ASSERT_TRUE(platform::WriteIniInt(file, section, L"CustomHeight_0_19", 720));
  ASSERT_TRUE(platform::WriteIniString(file, section, L"CustomHeight_0_18", L"tall"));
  // The key is spelled this way in the file. The reader looks it up under the same spelling:
  // showBackground is 1 by default and reads 0 further down, so correcting the spelling on one
  // side only would lose the setting.
  ASSERT_TRUE(platform::WriteIniInt(file, section, L"ShowBackgroud", 0));
  ASSERT_TRUE(platform::WriteIniInt(file, std::wstring(kTreeSettingsSection), std::wstring(kTreeModeKey), 2));
  // Compares the whole file: keys stay in the order they were written, lines end in CR LF, a new
  // section goes to the end, and the zoom of 0.5 is stored as the whole percentage 50.
  EXPECT_EQ(TempFolder::Read(file),
            "[ScreenGroup_1]\r\nShowLeftScreen=1\r\nZoomRatio=50\r\nCustomWidth_0_0=1280\r\nCustomWidth_0_1=1281\r\n"
            "CustomWidth_0_2=1282\r\nCustomHeight_0_19=720\r\nCustomHeight_0_18=tall\r\nShowBackgroud=0\r\n"
            "[VI Settings]\r\nTreeMode=2\r\n");

  ScreenGroupFileSettings settings = ReadScreenGroupSettings(0);
  EXPECT_EQ(settings.customWidths[0], 1280);
  EXPECT_EQ(settings.customWidths[2], 1282);
  // Only widths 0 to 2 were written. A missing key gives the default, unlike a key holding text,
  // which gives 0.
  EXPECT_EQ(settings.customWidths[3], 1920);
  EXPECT_EQ(settings.customHeights[19], 720);
  EXPECT_EQ(settings.customHeights[18], 0) << "text where a number belongs reads as 0";
  EXPECT_EQ(settings.showBackground, 0);
  // Section and key names are matched without regard to case.
  EXPECT_DOUBLE_EQ(ReadZoomRatio(file, L"screengroup_1"), 0.5);
  EXPECT_EQ(platform::ReadIniInt(file, L"vi settings", L"treemode", 0), 2);
  EXPECT_EQ(ReadScreenGroupSettings(1).customWidths[0], 1920) << "the second group has no section";

  // The view writes its zoom back; every other key stays as it was.
  ASSERT_TRUE(WriteZoomRatio(file, section, 0.35));
  EXPECT_EQ(platform::ReadIniInt(file, section, L"ShowLeftScreen", 0), 1);
  EXPECT_EQ(platform::ReadIniString(file, section, L"CustomHeight_0_18", L""), L"tall");
  EXPECT_DOUBLE_EQ(ReadZoomRatio(file, section), 0.35);
}

TEST(DataFolder, ZoomSurvivesBeingWrittenAndReadBack) {
  TempFolder folder;
  ScopedEnv data("VELA_DATA_DIR", folder.Path().c_str());
  // cloud.ini lies in this folder, which start-up does not make.
  std::filesystem::create_directory(folder / "CloudScreens");
  const auto file = CloudSettingsPath();
  const std::wstring section = CloudScreenSection(1, 2, 3);
  EXPECT_EQ(section, L"Cloud_1_2_3");
  struct Case {
    double zoom;
    int percent;
  };
  // In floating point 0.29 * 100 comes out just below 29, and 0.57 * 100 just below 57, so plain
  // truncation would store 28 and 56. Rounding to the nearest would be wrong as well: 0.125 must
  // give 12 and 0.999 must give 99.
  for (const Case& c : {Case{0.29, 29}, Case{0.57, 57}, Case{1.0, 100}, Case{0.125, 12}, Case{0.999, 99}}) {
    ASSERT_TRUE(WriteZoomRatio(file, section, c.zoom));
    EXPECT_EQ(platform::ReadIniInt(file, section, kZoomRatioKey, 0), c.percent) << c.zoom;
    // What is read back writes back unchanged.
    ASSERT_TRUE(WriteZoomRatio(file, section, ReadZoomRatio(file, section)));
    EXPECT_EQ(platform::ReadIniInt(file, section, kZoomRatioKey, 0), c.percent) << c.zoom;
  }
}

}  // namespace
