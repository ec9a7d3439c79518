// Whole-file replacement: the target changes at once or not at all, and no
// temporary file stays behind.
#include "platform/FileIo.h"

#include <gtest/gtest.h>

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

}  // namespace
