/*
 * Checks where the settings file lives, how values are stored in it and who may read it. A store
 * builds its path from the environment or takes one directly; SetRegistryBase then names the
 * section that the plain getters, writers and RemoveValue work on, so it is called before them.
 * Unlike the plain ini writers, which keep a file's mode, a store makes its file private whenever
 * it changes it. The tests read mode, inode and raw bytes from disk instead of relying on the
 * store's own answers.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/TextCodec.h"

using namespace platform;

namespace {

// Gives 0 when stat fails, so a missing file cannot pass for one with mode 0600 or 0700.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(SettingsStore, LivesUnderTheUsersConfigFolder) {
  TempFolder folder;
  {
    // The inner block ends this setting before the loop below gives the same variable other
    // values.
    ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
    SettingsStore store(L"Corvina Vela Series", L"VelaRemote");
    EXPECT_EQ(store.File(), folder / "Corvina Vela Series" / "VelaRemote.ini");
  }
  ScopedEnv home("HOME", folder.Path().c_str());
  // Unset, empty and relative values are all passed over in favour of .config under HOME. The cast
  // is needed because a bare nullptr has a type of its own, and the list could not be deduced as
  // one of const char*.
  for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    ScopedEnv unset("XDG_CONFIG_HOME", config);
    SettingsStore store(L"Corvina Vela Series", L"VelaRemote");
    EXPECT_EQ(store.File(), folder / ".config" / "Corvina Vela Series" / "VelaRemote.ini");
  }
}

TEST(SettingsStore, ValuesGoUnderTheRegistryBaseAndComeBack) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  SettingsStore store(L"Corvina Vela Series", L"VelaRemote");
  store.SetRegistryBase(L"Settings");
  EXPECT_EQ(store.GetInt(L"Language", 0), 0);
  EXPECT_EQ(store.GetInt(L"ApplicationLook", 210), 210);
  EXPECT_EQ(store.GetString(L"HostIp", L""), L"");
  EXPECT_FALSE(std::filesystem::exists(store.File())) << "reading creates nothing";

  ASSERT_TRUE(store.WriteInt(L"Language", 1));
  ASSERT_TRUE(store.WriteString(L"HostIp", L"192.168.1.10"));
  ASSERT_TRUE(store.WriteString(L"LoginName", L"管理员"));
  // The Profile calls name their section themselves and bypass the registry base. That is why
  // File1 is later found under its own section but reads as the default 0 under "Settings".
  ASSERT_TRUE(store.WriteProfileInt(L"Recent File List", L"File1", 7));

  // A second store on the same names, opened while the first still exists, shows that the values
  // reached the file at each write and were not held back until destruction.
  SettingsStore again(L"Corvina Vela Series", L"VelaRemote");
  again.SetRegistryBase(L"Settings");
  EXPECT_EQ(again.GetInt(L"language", 0), 1);
  EXPECT_EQ(again.GetString(L"HostIp", L""), L"192.168.1.10");
  EXPECT_EQ(again.GetProfileInt(L"Recent File List", L"File1", 0), 7);
  EXPECT_EQ(again.GetProfileInt(L"Settings", L"File1", 0), 0);

  // Stored as UTF-8, so a name survives a change of the ANSI code page.
  ASSERT_TRUE(SetAnsiCodePage("CP1252"));
  EXPECT_EQ(again.GetString(L"LoginName", L""), L"管理员");
  SetAnsiCodePage("");
}

TEST(SettingsStore, FileAndFolderAreTheUsersAlone) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  SettingsStore store(L"Corvina Vela Series", L"VelaRemote");
  store.SetRegistryBase(L"Settings");
  ASSERT_TRUE(store.WriteString(L"Password", L"secret"));
  EXPECT_EQ(ModeOf(store.File()), 0600u);
  // The first write also creates this folder, and with access for its owner only.
  EXPECT_EQ(ModeOf(store.File().parent_path()), 0700u);

  // A file left readable by others is made private at the next write.
  ::chmod(store.File().c_str(), 0644);
  ASSERT_TRUE(store.WriteInt(L"AutoLogin", 1));
  EXPECT_EQ(ModeOf(store.File()), 0600u);
  EXPECT_EQ(store.GetString(L"Password", L""), L"secret");
}

// A forgotten password must leave the file, not stay beside "RememberPassword=0".
TEST(SettingsStore, ARemovedValueLeavesTheFileAndEverythingElseStays) {
  TempFolder folder;
  const std::filesystem::path file = folder / "VelaRemote.ini";
  const std::string before =
      "; kept as written\r\n[Settings]\r\nHostIp=10.0.0.5\r\nPassword=secret\r\nLoginName=admin\r\n"
      "[Other]\r\nPassword=not this one\r\n";
  folder.Write("VelaRemote.ini", before);
  ::chmod(file.c_str(), 0644);
  // Taken before the change, to be compared with the inode afterwards: a rename puts a new file in
  // place, while rewriting would keep the number.
  const ino_t replaced = InodeOf(file);
  SettingsStore store(file);
  store.SetRegistryBase(L"Settings");

  // The lower case name must still match "Password", and only within [Settings]; the key of the
  // same name under [Other] has to survive.
  ASSERT_TRUE(store.RemoveValue(L"password"));
  EXPECT_EQ(TempFolder::Read(file),
            "; kept as written\r\n[Settings]\r\nHostIp=10.0.0.5\r\nLoginName=admin\r\n"
            "[Other]\r\nPassword=not this one\r\n");
  EXPECT_EQ(store.GetString(L"Password", L"none"), L"none");
  EXPECT_EQ(ModeOf(file), 0600u) << "made private at the change";
  EXPECT_NE(InodeOf(file), replaced) << "replaced by a rename, never rewritten in place";
  // Counts the folder's entries: the settings file alone should remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1)
      << "no temporary file left";

  // Gone already, or never written: nothing changes and nothing is made.
  const std::string after = TempFolder::Read(file);
  // Removing what is not there counts as success, so a caller need not check for the value first.
  EXPECT_TRUE(store.RemoveValue(L"Password"));
  EXPECT_EQ(TempFolder::Read(file), after);
  SettingsStore absent(folder / "sub" / "absent.ini");
  absent.SetRegistryBase(L"Settings");
  EXPECT_TRUE(absent.RemoveValue(L"Password"));
  // Even the parent folder must not appear, although a write would create it.
  EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
}

}  // namespace
