// Whole-file replacement: the target changes at once or not at all, and no
// temporary file stays behind.
#include "platform/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(ReplaceFile, NamesAsLongAsTheFileSystemAllowsAreReplacedWithoutLitter) {
  TempFolder folder;
  const std::string longest(255, 'n');
  for (const std::string& name : {std::string("short.txt"), longest}) {
    SCOPED_TRACE(name.size());
    const std::filesystem::path file = folder / name;
    ASSERT_TRUE(platform::ReplaceFile(file, "first"));
    ASSERT_TRUE(platform::ReplaceFile(file, "second"));
    EXPECT_EQ(TempFolder::Read(file), "second");
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{name});
    std::filesystem::remove(file);
  }
}

TEST(ReplaceFile, UncommittedOrImpossibleReplacementsLeaveTheTargetAlone) {
  TempFolder folder;
  const std::filesystem::path file = folder.Write("kept.txt", "old");
  {
    platform::ReplacementFile replacement(file);
    ASSERT_TRUE(replacement.IsOpen());
    EXPECT_TRUE(replacement.Write("new"));
  }
  EXPECT_EQ(TempFolder::Read(file), "old");
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"kept.txt"});

  std::filesystem::create_directory(folder / "folder");
  EXPECT_FALSE(platform::ReplaceFile(folder / "folder", "bytes")) << "a folder is no file to replace";
  EXPECT_FALSE(platform::ReplaceFile(folder / "missing" / "file", "bytes"));
  EXPECT_FALSE(platform::ReplaceFile(folder / std::string(256, 'n'), "bytes"));
  EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
}

// A download of what the local copy already holds leaves that copy as it is
// (the same file, never renamed over); any other bytes, a longer or shorter
// file, or another mode asked for replace it as Commit does.
TEST(ReplaceFile, CommitUnlessSameKeepsOnlyATargetWithTheVeryBytesAndMode) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<unsigned> mode;
    bool kept;
  };
  const std::string old = std::string(200000, 'x') + "end";
  const std::vector<Case> cases = {
      {"same bytes", old, std::nullopt, true},
      {"same bytes and mode", old, 0640u, true},
      {"another mode", old, 0600u, false},
      {"last byte differs", std::string(200000, 'x') + "enD", std::nullopt, false},
      {"first byte differs", "y" + old.substr(1), std::nullopt, false},
      {"longer", old + "!", std::nullopt, false},
      {"shorter", old.substr(0, old.size() - 1), std::nullopt, false},
      {"empty", "", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::filesystem::path file = folder.Write("copy.bin", old);
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    {
      platform::ReplacementFile replacement(file, c.mode);
      ASSERT_TRUE(replacement.IsOpen());
      // In pieces, as a download arrives.
      for (std::size_t at = 0; at < c.bytes.size(); at += 65000)
        ASSERT_TRUE(replacement.Write(c.bytes.substr(at, 65000)));
      EXPECT_TRUE(replacement.CommitUnlessSame());
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(TempFolder::Read(file), c.bytes);
    EXPECT_EQ(after.st_ino == before.st_ino, c.kept);
    EXPECT_EQ(after.st_mode & 07777, c.mode.value_or(0640));
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"copy.bin"});
  }

  TempFolder folder;
  platform::ReplacementFile fresh(folder / "new.bin");
  ASSERT_TRUE(fresh.Write("first copy"));
  EXPECT_TRUE(fresh.CommitUnlessSame());
  EXPECT_EQ(TempFolder::Read(folder / "new.bin"), "first copy");
}

}  // namespace
