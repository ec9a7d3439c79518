// Whole-file reads and safe whole-file replacement.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// File names are UTF-8 bytes here, whatever the ANSI code page is.
std::filesystem::path NativePath(std::wstring_view wide);

// The folder a file's name places it in, as `std::filesystem::path::parent_path`
// gives it (empty for a bare name), without building a path: for callers
// that name hundreds of files in a row.
std::string FolderOf(std::string_view file);

// Reads the whole file into `bytes`. Returns 0 or the errno of the failure
// (ENOENT for a missing file). With kNotFollowed a link at the file's name is
// not read through (ELOOP): for a file this program put there itself.
enum class LastLink { kFollowed, kNotFollowed };
int ReadFileBytes(const std::string& file, std::string& bytes, LastLink link = LastLink::kFollowed);
// What the system told of a file when it was read: which file it was, its
// size and when its bytes or its inode last changed (in nanoseconds since the
// epoch). Bytes written into a file change its change time, so the same
// version read again holds the same bytes, but for a write within the same
// tick of the system's file clock as the version was taken.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileVersion&) const = default;
};
// The version a `stat` of the file describes.
FileVersion VersionOf(const struct stat& info);

// Whether `file` is a regular file holding these very bytes; it is read only
// when its size matches. With `version`, that file's version is given where
// it holds them.
bool FileHolds(const std::string& file, std::string_view bytes, FileVersion* version = nullptr);

// Whether a replacement reaches the disk before it takes the old file's
// place. The operator's own saves (settings, saved layouts, captions) are
// flushed, so that a power cut just after one leaves the old file or the new,
// never an empty one. A copy of a file kept elsewhere (fetched from the
// controller, rendered from other files) is not: it is made again, and a
// log-in's hundreds of copies would each wait for the disk.
enum class Durability { kFlushed, kCopy };

// Writes `bytes` to a new file beside `file` and renames it over `file`, so
// readers see either the old or the new contents, never a part. The file gets
// `mode` when given, else the mode of the file it replaces, else the default
// mode of new files (0666 less the umask). False, and `file` unchanged, on failure.
bool ReplaceFile(std::string file, std::string_view bytes, std::optional<unsigned> mode = std::nullopt,
                 Durability durability = Durability::kFlushed);

// Removes, in `folder` and the folders below it, the temporary files that
// processes ended by a crash or a power cut left behind: those of
// ReplacementFile, and files whose names end with one of `suffixes` (a
// caller's own half-done files). A file that a living process holds, or that
// changed within the last minutes, may be some process's work in progress and
// stays; links are neither followed nor removed.
void RemoveLeftoverTemporaryFiles(const std::string& folder, std::initializer_list<std::string_view> suffixes = {});

// A folder of this process's own on a file system held in memory (/dev/shm),
// mode 0700, made on first use and again whenever it was removed meanwhile,
// and removed with what is left in it when the process ends; empty when the
// system has none. For files that live for a moment: making, renaming and
// removing them there waits for no disk journal.
// The folder is held open, and the path given names it through what is held
// ("/proc/self/fd/<n>/..."), so files are made, read, renamed and removed in
// that very folder whatever comes to stand at its name in /dev/shm later.
// The process holds a lock on it while it lives; the folders of this user's
// ended processes, whose locks went with them, are removed when a folder is
// made (a process id proves nothing: another pid namespace reuses them).
std::string MemoryScratchFolder();

// A file written piece by piece under a short temporary name beside `target`
// (hidden: ".tmp." with the process and a count), which
// takes the target's place only when committed. Until then the target keeps
// its old contents, and a file never committed is removed when the object
// goes, so a failed transfer leaves neither damage nor litter behind. The
// process holds a lock on the file while it writes, by which a later start
// tells the file of a crashed process from one in the making.
class ReplacementFile {
 public:
  // When the temporary file is made: at once, or at the first write or commit,
  // for a caller that often ends up writing nothing (a download the controller
  // refuses makes and removes no file).
  enum class Opening { kNow, kAtFirstWrite };
  // Not open when the target exists and is no regular file, or the folder
  // takes no new file. The new file's mode is as ReplaceFile's.
  // The target is named as the file system takes it: a path converts, and a
  // caller with the name in hand (a download names hundreds) builds no path.
  explicit ReplacementFile(std::string target, std::optional<unsigned> mode = std::nullopt,
                           Opening opening = Opening::kNow, Durability durability = Durability::kFlushed);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // With kAtFirstWrite, open once the folder was found to take new files; a
  // file that cannot be made then fails the write or the commit.
  bool IsOpen() const { return fd_ >= 0 || deferred_; }
  // False once any write failed; later writes and the commit then fail too.
  bool Write(std::string_view bytes);
  // Renames the file over the target. False (and the temporary file removed)
  // on any failure.
  bool Commit();
  // As Commit, but a target that already holds these very bytes (and the mode
  // asked for) is left as it is and the temporary file removed: renaming over
  // a file makes ext4 write the new one back at once, which for the hundreds
  // of unchanged copies a log-in fetches was most of its wait.
  bool CommitUnlessSame();

 private:
  // Makes the temporary file beside the target; false when it cannot be made.
  bool Create();
  // Makes a deferred temporary file; false (and failed) when it cannot be made.
  bool EnsureCreated();

  std::string target_;
  std::string temporary_;
  std::optional<unsigned> mode_;
  Durability durability_;
  std::uint64_t written_ = 0;
  int fd_ = -1;
  bool deferred_ = false;  // the temporary file is yet to be made
  bool failed_ = false;
  bool targetExisted_ = false;
  unsigned replacedMode_ = 0;  // the permissions of the target when it existed
};

}  // namespace platform
