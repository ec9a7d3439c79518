// Whole-file reads and replacement: a read gives every byte of any size of
// file, the target changes at once or not at all, and no temporary file
// stays behind.
#include "platform/FileIo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"

// Every flush this program asks for, noted while a test listens: the name of
// the file or folder flushed, and what `watched` held at that moment.
struct Flush {
  std::string name;
  std::string watchedHeld;
};
std::vector<Flush>* g_flushes = nullptr;
std::string g_watched;

extern "C" int fsync(int fd) {
  if (g_flushes != nullptr) {
    char name[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof(name));
    std::ifstream watched(g_watched, std::ios::binary);
    g_flushes->push_back({std::string(name, static_cast<std::size_t>(std::max<ssize_t>(length, 0))),
                          std::string(std::istreambuf_iterator<char>(watched), {})});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The name in /dev/shm of the scratch folder that `path` names through the descriptor held.
std::filesystem::path NameInMemory(const std::string& path) {
  char name[4096];
  const ssize_t length = ::readlink(path.c_str(), name, sizeof(name));
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

bool HasMemoryFileSystem() {
  struct statfs kind {};
  return ::statfs("/dev/shm", &kind) == 0 && kind.f_type == TMPFS_MAGIC;
}

// The folder read from a name without building a path: as parent_path reads
// it, over random names of separators (doubled, leading, trailing), dots and
// letters.
TEST(FolderOf, ReadsTheFolderAsAPathWould) {
  std::mt19937 random(20261214);
  const std::string alphabet = "//.ab";
  for (int i = 0; i < 20000; ++i) {
    std::string name(random() % 9, ' ');
    for (char& c : name) c = alphabet[random() % alphabet.size()];
    EXPECT_EQ(platform::FolderOf(name), std::filesystem::path(name).parent_path().string()) << '"' << name << '"';
  }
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

// The operator's own saves reach the disk before they take the old file's
// place: the new file is flushed while the old one still stands, and the
// folder once the new one stands there. Copies of files kept elsewhere are not.
TEST(ReplaceFile, OwnSavesAreFlushedBeforeTheyReplaceTheOldFile) {
  TempFolder folder;
  const std::filesystem::path file = folder.Write("ziv.ini", "old");
  std::vector<Flush> flushes;
  g_watched = file.string();
  g_flushes = &flushes;
  const bool saved = platform::ReplaceFile(file, "new");
  const bool copied = platform::ReplaceFile(folder / "fetched.ziv", "copy", std::nullopt, platform::Durability::kCopy);
  g_flushes = nullptr;
  ASSERT_TRUE(saved);
  ASSERT_TRUE(copied);
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(std::filesystem::path(flushes[0].name).parent_path(), folder.Path());
  EXPECT_TRUE(std::filesystem::path(flushes[0].name).filename().string().starts_with(".tmp.")) << flushes[0].name;
  EXPECT_EQ(flushes[0].watchedHeld, "old") << "flushed before it replaced the file";
  EXPECT_EQ(flushes[1].name, folder.Path().string());
  EXPECT_EQ(flushes[1].watchedHeld, "new") << "the folder flushed once the new file stands in it";
  EXPECT_EQ(TempFolder::Read(folder / "fetched.ziv"), "copy");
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
  using Opening = platform::ReplacementFile::Opening;
  for (const Opening opening : {Opening::kNow, Opening::kAtFirstWrite})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(opening == Opening::kNow ? "made at once" : "made at the first write");
      TempFolder folder;
      const std::filesystem::path file = folder.Write("copy.bin", old);
      std::filesystem::permissions(file, std::filesystem::perms(0640));
      struct stat before {};
      ASSERT_EQ(::stat(file.c_str(), &before), 0);
      {
        platform::ReplacementFile replacement(file, c.mode, opening);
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

// A file made at its first write makes nothing before it: one never written
// leaves no trace, one committed empty is made then, and one that cannot be
// made then fails its write and its commit without litter.
TEST(ReplaceFile, AFileMadeAtItsFirstWriteMakesNothingBefore) {
  using Opening = platform::ReplacementFile::Opening;
  TempFolder folder;
  {
    platform::ReplacementFile unwritten(folder / "refused.bin", std::nullopt, Opening::kAtFirstWrite);
    EXPECT_TRUE(unwritten.IsOpen());
    EXPECT_TRUE(FilesIn(folder.Path()).empty()) << "nothing made before the first write";
  }
  EXPECT_TRUE(FilesIn(folder.Path()).empty());

  platform::ReplacementFile empty(folder / "empty.bin", std::nullopt, Opening::kAtFirstWrite);
  EXPECT_TRUE(empty.Commit());
  EXPECT_EQ(TempFolder::Read(folder / "empty.bin"), "");

  std::filesystem::create_directory(folder / "folder");
  EXPECT_FALSE(platform::ReplacementFile(folder / "folder", std::nullopt, Opening::kAtFirstWrite).IsOpen());
  EXPECT_FALSE(platform::ReplacementFile(folder / "missing" / "f", std::nullopt, Opening::kAtFirstWrite).IsOpen());

  std::filesystem::create_directory(folder / "gone");
  platform::ReplacementFile orphan(folder / "gone" / "f", std::nullopt, Opening::kAtFirstWrite);
  ASSERT_TRUE(orphan.IsOpen());
  std::filesystem::remove(folder / "gone");
  EXPECT_FALSE(orphan.Write("bytes"));
  EXPECT_FALSE(orphan.Commit());
  EXPECT_EQ(FilesIn(folder.Path()).size(), 2u) << "empty.bin and folder";
}

// Whole files come back byte for byte whatever their size (around the one
// read a regular file takes and the 64 KiB steps of the rest), and so do files
// the system makes up as they are read, whose size says nothing.
TEST(ReadFileBytes, GivesEveryByteOfFilesOfAnySize) {
  TempFolder folder;
  std::mt19937 random(42);
  std::vector<std::size_t> sizes = {0, 1, 2, 4095, 4096, 4097, 65535, 65536, 65537, 131072, 1000003};
  for (int i = 0; i < 40; ++i) sizes.push_back(std::uniform_int_distribution<std::size_t>(0, 300000)(random));
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const std::filesystem::path file = folder.Write("file.bin", bytes);
    std::string read = "left from before";
    ASSERT_EQ(platform::ReadFileBytes(file, read), 0);
    EXPECT_TRUE(read == bytes) << "read " << read.size() << " bytes";
  }

  std::string status;
  ASSERT_EQ(platform::ReadFileBytes("/proc/self/status", status), 0);
  EXPECT_NE(status.find("\nPid:"), std::string::npos) << status;

  std::string none = "left from before";
  EXPECT_EQ(platform::ReadFileBytes(folder / "missing", none), ENOENT);
  EXPECT_EQ(none, "");
  EXPECT_EQ(platform::ReadFileBytes(folder.Path(), none), EISDIR);
}

// Only a regular file with these very bytes holds them: checked against a
// plain comparison of the whole file over random pairs of near-equal contents.
TEST(FileHolds, OnlyAFileWithTheVeryBytes) {
  TempFolder folder;
  std::mt19937 random(7);
  const auto randomBytes = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 4);  // few values, so that changes often match
    return bytes;
  };
  for (int i = 0; i < 300; ++i) {
    const std::string held = randomBytes(std::uniform_int_distribution<std::size_t>(0, i < 200 ? 8 : 140000)(random));
    std::string asked = held;
    switch (random() % 5) {
      case 0: break;
      case 1: asked += randomBytes(1 + random() % 3); break;
      case 2: asked.resize(asked.size() - std::min<std::size_t>(asked.size(), 1 + random() % 3)); break;
      case 3:
        if (!asked.empty()) asked[random() % asked.size()] ^= static_cast<char>(1 + random() % 3);
        break;
      case 4: asked = randomBytes(held.size()); break;
    }
    const std::filesystem::path file = folder.Write("held.bin", held);
    EXPECT_EQ(platform::FileHolds(file, asked), asked == held) << held.size() << " against " << asked.size();
  }
  EXPECT_FALSE(platform::FileHolds(folder / "missing", ""));
  std::filesystem::create_directory(folder / "folder");
  EXPECT_FALSE(platform::FileHolds(folder / "folder", "")) << "a folder holds no bytes";
}

// A file read twice untouched gives one version; rewritten in place or
// replaced by another file with the same bytes, another.
TEST(FileHolds, GivesTheVersionOfTheFileThatHoldsTheBytes) {
  TempFolder folder;
  const std::filesystem::path file = folder.Write("held.bin", "abc");
  platform::FileVersion first, again, untouched;
  ASSERT_TRUE(platform::FileHolds(file, "abc", &first));
  ASSERT_TRUE(platform::FileHolds(file, "abc", &again));
  EXPECT_EQ(first, again);
  EXPECT_EQ(first.size, 3u);
  EXPECT_FALSE(platform::FileHolds(file, "abd", &untouched));
  EXPECT_EQ(untouched, platform::FileVersion{}) << "no version where the bytes differ";

  platform::FileVersion rewritten, replaced;
  ::timespec pause{0, 20'000'000};  // past the file clock's tick
  ::nanosleep(&pause, nullptr);
  folder.Write("held.bin", "abc");
  ASSERT_TRUE(platform::FileHolds(file, "abc", &rewritten));
  EXPECT_NE(rewritten, first) << "rewritten in place";
  ASSERT_TRUE(platform::ReplaceFile(file, "abc"));
  ASSERT_TRUE(platform::FileHolds(file, "abc", &replaced));
  EXPECT_NE(replaced.inode, rewritten.inode) << "another file";
}

// The scratch folder is in memory, the process's own and the same on each
// call; what is left in it goes with the process, and a child made by fork
// has a folder of its own and leaves its parent's alone.
TEST(MemoryScratchFolder, APrivateFolderInMemoryThatGoesWithTheProcess) {
  if (!HasMemoryFileSystem()) GTEST_SKIP() << "no memory file system";
  const std::string folder = platform::MemoryScratchFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(platform::MemoryScratchFolder(), folder);
  const std::filesystem::path name = NameInMemory(folder);
  EXPECT_EQ(name.parent_path(), "/dev/shm");
  struct stat info {};
  ASSERT_EQ(::lstat(name.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "no other user reads what arrives there";
  struct statfs kind {};
  ASSERT_EQ(::statfs(folder.c_str(), &kind), 0);
  EXPECT_EQ(kind.f_type, TMPFS_MAGIC);

  // A child that leaves a file in its folder and ends: both go.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string own = NameInMemory(platform::MemoryScratchFolder());
    const int fd = ::open((own + "/left").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0 || ::write(pipe[1], own.data(), own.size()) != static_cast<ssize_t>(own.size())) std::_Exit(1);
    std::exit(0);
  }
  ::close(pipe[1]);
  char path[4096];
  const ssize_t got = ::read(pipe[0], path, sizeof(path));
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_GT(got, 0);
  const std::filesystem::path childFolder(std::string(path, static_cast<std::size_t>(got)));
  EXPECT_NE(childFolder, name);
  EXPECT_FALSE(std::filesystem::exists(childFolder)) << childFolder;
  EXPECT_TRUE(std::filesystem::is_directory(name)) << "the parent's stays";

  // A process killed without a chance to remove its folder: the next process
  // that makes one removes it.
  const auto folderOfAChild = [](bool killed) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::filesystem::path();
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string own = NameInMemory(platform::MemoryScratchFolder());
      if (::write(pipe[1], own.data(), own.size()) != static_cast<ssize_t>(own.size())) std::_Exit(1);
      if (killed) ::pause();
      std::exit(0);
    }
    ::close(pipe[1]);
    char path[4096];
    const ssize_t got = ::read(pipe[0], path, sizeof(path));
    ::close(pipe[0]);
    if (killed) ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::filesystem::path(std::string(path, static_cast<std::size_t>(std::max<ssize_t>(got, 0))));
  };
  const std::filesystem::path leftByKilled = folderOfAChild(true);
  ASSERT_FALSE(leftByKilled.empty());
  EXPECT_TRUE(std::filesystem::is_directory(leftByKilled)) << "a killed process removes nothing";
  folderOfAChild(false);
  EXPECT_FALSE(std::filesystem::exists(leftByKilled)) << leftByKilled;
  EXPECT_TRUE(std::filesystem::is_directory(name)) << "a living process's stays";

  // Removed from outside, it is made anew rather than named in vain, under
  // the same path: a path given out before names the new one.
  std::filesystem::remove_all(name);
  EXPECT_EQ(platform::MemoryScratchFolder(), folder);
  const std::filesystem::path remade = NameInMemory(folder);
  EXPECT_NE(remade, name);
  EXPECT_TRUE(std::filesystem::is_directory(remade)) << remade;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A folder is judged ended by its lock alone, never by the process id in its
// name (ids of another pid namespace mean nothing here): a folder locked by a
// living process stays whatever its name says, an unlocked one goes even
// under the id of a living process, and nothing that is not such a folder of
// this user (a link, another name) is touched.
TEST(MemoryScratchFolder, OnlyFoldersOfEndedProcessesAreRemoved) {
  if (!HasMemoryFileSystem()) GTEST_SKIP() << "no memory file system";
  const std::filesystem::path own = NameInMemory(platform::MemoryScratchFolder());
  ASSERT_FALSE(own.empty());
  TempFolder elsewhere;
  const auto made = [](const std::string& pattern) {
    std::string name = "/dev/shm/" + pattern + "-XXXXXX";
    EXPECT_NE(::mkdtemp(name.data()), nullptr);
    std::ofstream(name + "/arrival") << "bytes";
    return std::filesystem::path(name);
  };
  // Locked by this living process through a descriptor of its own, as another process would hold it.
  const std::filesystem::path locked = made("vela-scratch-999999999");
  const int lock = ::open(locked.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::filesystem::path unlockedOfALivingId = made("vela-scratch-" + std::to_string(::getpid()));
  const std::filesystem::path otherName = made("vela-other");
  const std::filesystem::path link = "/dev/shm/vela-scratch-1-link" + std::to_string(::getpid());
  std::filesystem::create_directory_symlink(elsewhere.Path(), link);
  elsewhere.Write("precious", "kept");

  std::filesystem::remove_all(own);  // the next call makes a folder, and judges the others
  const std::filesystem::path remade = NameInMemory(platform::MemoryScratchFolder());
  EXPECT_TRUE(std::filesystem::is_directory(remade));
  EXPECT_EQ(TempFolder::Read(locked / "arrival"), "bytes") << "a living process's folder stays";
  EXPECT_FALSE(std::filesystem::exists(unlockedOfALivingId)) << "no living process holds it";
  EXPECT_TRUE(std::filesystem::exists(otherName / "arrival"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FilesIn(elsewhere.Path()), std::vector<std::string>{"precious"});

  ::close(lock);
  std::filesystem::remove_all(NameInMemory(platform::MemoryScratchFolder()));
  EXPECT_FALSE(platform::MemoryScratchFolder().empty());
  EXPECT_FALSE(std::filesystem::exists(locked)) << "its process ended";
  std::filesystem::remove_all(otherName);
  std::filesystem::remove(link);
}

// Whatever comes to stand at the folder's name once it was made (a link, a
// folder anyone may write into) is never written into: files go to the folder
// held, moved or not, and one removed is made anew under another name.
TEST(MemoryScratchFolder, WhatStandsAtItsNameLaterIsNeverUsed) {
  if (!HasMemoryFileSystem()) GTEST_SKIP() << "no memory file system";
  const std::string folder = platform::MemoryScratchFolder();
  TempFolder taker;
  ::chmod(taker.Path().c_str(), 0777);
  enum class Change { kMovedAway, kRemoved };
  enum class Standing { kLink, kOpenFolder };
  for (const Change change : {Change::kMovedAway, Change::kRemoved})
    for (const Standing standing : {Standing::kLink, Standing::kOpenFolder}) {
      SCOPED_TRACE(testing::Message() << "moved away " << (change == Change::kMovedAway) << ", a link "
                                      << (standing == Standing::kLink));
      const std::filesystem::path name = NameInMemory(platform::MemoryScratchFolder());
      const std::filesystem::path movedTo = name.string() + "-moved";
      if (change == Change::kMovedAway) {
        std::filesystem::rename(name, movedTo);
      } else {
        std::filesystem::remove_all(name);
      }
      if (standing == Standing::kLink) {
        std::filesystem::create_directory_symlink(taker.Path(), name);
      } else {
        std::filesystem::create_directory(name);
        ::chmod(name.c_str(), 0777);
      }
      const std::string path = platform::MemoryScratchFolder();
      EXPECT_EQ(path, folder);
      ASSERT_TRUE(platform::ReplaceFile(path + "/arrival", "mine", std::nullopt, platform::Durability::kCopy));
      EXPECT_TRUE(FilesIn(taker.Path()).empty());
      // A folder of this user at such a name, which no process holds, may go as an ended process's.
      std::error_code gone;
      if (standing == Standing::kOpenFolder && std::filesystem::is_directory(name, gone)) {
        EXPECT_TRUE(FilesIn(name).empty());
      }
      const std::filesystem::path held = NameInMemory(path);
      EXPECT_NE(held, name);
      if (change == Change::kMovedAway) {
        EXPECT_EQ(held, movedTo);
      }
      EXPECT_EQ(TempFolder::Read(held / "arrival"), "mine");
      struct stat info {};
      ASSERT_EQ(::lstat(held.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0700u);
      std::filesystem::remove(path + "/arrival");
      std::filesystem::remove_all(name);
      if (change == Change::kMovedAway) {
        // Back under a name of its own for the next case.
        std::filesystem::remove_all(movedTo);
        platform::MemoryScratchFolder();
      }
    }
}

// At start, the temporary files that crashed processes left are removed: those
// no living process holds and that changed long enough ago. One a running
// process is writing stays however old it looks, so does one just made, and
// nothing that merely looks alike, in a deeper folder too.
TEST(RemoveLeftoverTemporaryFiles, OnlyStaleFilesOfEndedProcessesGo) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "Modals" / "Group1");
  const auto age = [](const std::filesystem::path& file) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
  };
  struct Case {
    std::filesystem::path name;
    bool old;
    bool removed;
  };
  const std::vector<Case> cases = {
      {".tmp.4194304.17", true, true},
      {"Modals/Group1/.tmp.12.0", true, true},
      {"Modals/Group1/m 1.ziv.fetched", true, true},
      {".tmp.12.1", false, false},                      // maybe just made
      {"Modals/Group1/m 2.ziv.fetched", false, false},  // maybe checked right now
      {"notes.tmp.txt", true, false},
      {".tmp.x.1", true, false},
      {".tmp.12", true, false},
      {"fetched", true, false},
      {"m.ziv", true, false},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, "bytes");
    if (c.old) age(folder / c.name);
  }
  // Links and folders of such names are not followed or removed.
  TempFolder elsewhere;
  elsewhere.Write("target.fetched", "kept");
  age(elsewhere / "target.fetched");
  std::filesystem::create_symlink(elsewhere / "target.fetched", folder / ".tmp.13.1");
  std::filesystem::create_directory_symlink(elsewhere.Path(), folder / "Modals" / "linked");
  std::filesystem::create_directory(folder / ".tmp.14.1");
  age(folder / ".tmp.13.1");
  // A save in progress of this running process, looking old.
  platform::ReplacementFile inProgress((folder / "ziv.ini").string());
  ASSERT_TRUE(inProgress.Write("[Settings]\n"));
  std::string inProgressName;
  for (const std::string& name : FilesIn(folder.Path()))
    if (name.rfind(".tmp.", 0) == 0 && std::to_string(::getpid()) == name.substr(5, name.find('.', 5) - 5))
      inProgressName = name;
  ASSERT_FALSE(inProgressName.empty());
  age(folder / inProgressName);

  platform::RemoveLeftoverTemporaryFiles(folder.Path().string(), {".fetched"});
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / ".tmp.13.1"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".tmp.14.1"));
  EXPECT_EQ(TempFolder::Read(elsewhere / "target.fetched"), "kept");
  EXPECT_TRUE(std::filesystem::exists(folder / inProgressName)) << "a running process holds it";
  EXPECT_TRUE(inProgress.Commit());
  EXPECT_EQ(TempFolder::Read(folder / "ziv.ini"), "[Settings]\n");
}

}  // namespace
