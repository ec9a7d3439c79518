#include "platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/TextCodec.h"

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether the files at `fd` and `other` hold the same bytes, `fd` read from its
// start.
bool SameBytes(int fd, const std::string& other) {
  const int otherFd = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
  if (otherFd < 0) return false;
  char mine[65536], theirs[sizeof(mine)];
  bool same = true;
  while (same) {
    const ssize_t got = ::read(fd, mine, sizeof(mine));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Both at their ends.
      same = got == 0 && ::read(otherFd, theirs, 1) == 0;
      break;
    }
    std::size_t matched = 0;
    while (same && matched < static_cast<std::size_t>(got)) {
      const ssize_t compared = ::read(otherFd, theirs, static_cast<std::size_t>(got) - matched);
      if (compared < 0 && errno == EINTR) continue;
      same = compared > 0 && std::memcmp(mine + matched, theirs, static_cast<std::size_t>(compared)) == 0;
      if (same) matched += static_cast<std::size_t>(compared);
    }
  }
  ::close(otherFd);
  return same;
}

// Reads `fd` from where it stands to its end into `bytes`; 0 or the errno of
// the failure. A regular file whose size `info` gives comes in one read (of
// one byte more, so a read that agrees with the size is the whole file: most
// files read here are small, and each call to the system counts).
int ReadOpenFile(int fd, const struct stat* info, std::string& bytes) {
  if (info != nullptr && S_ISREG(info->st_mode) && info->st_size > 0) {
    const auto size = static_cast<std::size_t>(info->st_size);
    bytes.resize(size + 1);
    ssize_t got;
    do {
      got = ::read(fd, bytes.data(), size + 1);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return errno;
    bytes.resize(static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) == size) return 0;
  }
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof(chunk));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// The process's id, asked of the system once (a log-in names hundreds of
// temporary files with it) and again in a child made by fork.
pid_t ProcessId() {
  static std::atomic<pid_t> known{0};
  static const bool forgottenInChildren = ::pthread_atfork(nullptr, nullptr, [] { known = 0; }) == 0;
  (void)forgottenInChildren;
  pid_t id = known.load(std::memory_order_relaxed);
  if (id == 0) known.store(id = ::getpid(), std::memory_order_relaxed);
  return id;
}

constexpr char kScratchRoot[] = "/dev/shm";
constexpr char kScratchPrefix[] = "vela-scratch-";

// A listing of the folder open at `fd`, which stays open; null when it cannot be listed.
DIR* ListingOf(int fd) {
  const int listed = ::dup(fd);
  DIR* folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (folder == nullptr) {
    if (listed >= 0) ::close(listed);
    return nullptr;
  }
  // The copy shares its place in the listing with the folder held: from the start each time.
  ::rewinddir(folder);
  return folder;
}

// Empties the folder open at `fd`, which holds files only, relative to it.
void EmptyFolder(int fd) {
  DIR* folder = ListingOf(fd);
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::unlinkat(fd, entry->d_name, 0) != 0 && errno == EISDIR) ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
  }
  ::closedir(folder);
}

// Empties the folder open at `fd` and removes its name `name` in the folder
// open at `parent`, when that name still stands for that very folder.
void RemoveFolder(int parent, const char* name, int fd) {
  EmptyFolder(fd);
  struct stat held {
  }, named{};
  if (::fstat(fd, &held) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino)
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the scratch folders of this user whose processes ended: a living
// process holds the lock on its folder, and the lock goes with the process
// however it ended, in whatever pid namespace it ran.
void RemoveScratchFoldersOfEndedProcesses(int root) {
  DIR* folders = ListingOf(root);
  if (folders == nullptr) return;
  while (const dirent* entry = ::readdir(folders)) {
    if (std::string_view(entry->d_name).rfind(kScratchPrefix, 0) != 0) continue;
    const int fd = ::openat(root, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      RemoveFolder(root, entry->d_name, fd);
    ::close(fd);
  }
  ::closedir(folders);
}

// Makes a scratch folder (mode 0700) in the folder open at `root` and locks
// it; the folder held open, or -1. `name` gets its name there.
int MakeLockedScratchFolder(int root, pid_t owner, std::string& name) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Appended piece by piece: g++ 12 at -O3, with this file in a unit of several, warns of a copy it cannot bound.
    std::string path = kScratchRoot;
    path += '/';
    path += kScratchPrefix;
    path += std::to_string(owner);
    path += "-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) return -1;
    name = path.substr(sizeof(kScratchRoot));
    const int fd = ::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Between its making and its lock, another process may have judged the
    // folder ended and be removing it: then another one is made.
    struct stat info {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0 &&
        (info.st_mode & 07777) == 0700 && info.st_uid == ::getuid())
      return fd;
    ::close(fd);
  }
  return -1;
}

// Flushes the folder that holds `file`, so that a file renamed into it stays there after a power cut.
void FlushFolderOf(const std::string& file) {
  const std::string folder = FolderOf(file);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A temporary file unchanged for this long is no transfer's or save's work in
// progress: a transfer that moves nothing for 10 s, or runs for 120 s, is ended.
constexpr long kLeftoverAgeSeconds = 10 * 60;

// Whether `name` is one of ReplacementFile's temporary files: ".tmp.<process>.<count>".
bool IsReplacementName(std::string_view name) {
  constexpr std::string_view kPrefix = ".tmp.";
  if (name.rfind(kPrefix, 0) != 0) return false;
  name.remove_prefix(kPrefix.size());
  const std::size_t dot = name.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dot != std::string_view::npos && digits(name.substr(0, dot)) && digits(name.substr(dot + 1));
}

bool EndsWithOneOf(std::string_view name, std::initializer_list<std::string_view> suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view suffix) {
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  });
}

// The leftovers in the folder open at `fd` and the folders below it (links
// not followed, a few levels deep): files of this user, unchanged since
// before `changedBefore`, that no process holds locked. `fd` is closed.
void RemoveLeftoverFilesIn(int fd, std::initializer_list<std::string_view> suffixes, time_t changedBefore, int depth) {
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != ::getuid()) continue;
    if (S_ISDIR(info.st_mode)) {
      constexpr int kDeepest = 4;
      const int below =
          depth < kDeepest ? ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
      if (below >= 0) RemoveLeftoverFilesIn(below, suffixes, changedBefore, depth + 1);
      continue;
    }
    if (!S_ISREG(info.st_mode) || info.st_mtim.tv_sec >= changedBefore ||
        !(IsReplacementName(name) || EndsWithOneOf(name, suffixes)))
      continue;
    const int file = ::openat(fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) ::unlinkat(fd, entry->d_name, 0);
    ::close(file);
  }
  ::closedir(folder);
}

}  // namespace

std::filesystem::path NativePath(std::wstring_view wide) { return std::filesystem::path(WideToUtf8(wide)); }

std::string FolderOf(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string_view::npos) return {};
  const std::size_t end = file.find_last_not_of('/', slash);
  if (end != std::string_view::npos) return std::string(file.substr(0, end + 1));
  // Below the root: the root itself, as the name writes it when it is nothing more.
  return slash + 1 == file.size() ? std::string(file) : "/";
}

int ReadFileBytes(const std::string& file, std::string& bytes, LastLink link) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (link == LastLink::kNotFollowed ? O_NOFOLLOW : 0));
  if (fd < 0) return errno;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  const int error = known && S_ISDIR(info.st_mode) ? EISDIR : ReadOpenFile(fd, known ? &info : nullptr, bytes);
  ::close(fd);
  if (error != 0) bytes.clear();
  return error;
}

FileVersion VersionOf(const struct stat& info) {
  const auto nanoseconds = [](const timespec& at) { return std::int64_t{at.tv_sec} * 1000000000 + at.tv_nsec; };
  return FileVersion{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

bool FileHolds(const std::string& file, std::string_view bytes, FileVersion* version) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::string held;
  const bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    static_cast<std::uint64_t>(info.st_size) == bytes.size() && ReadOpenFile(fd, &info, held) == 0 &&
                    held == bytes;
  ::close(fd);
  if (same && version != nullptr) *version = VersionOf(info);
  return same;
}

std::string MemoryScratchFolder() {
  // Made by the process that asks first; a child made by fork makes its own
  // when it asks, and never removes its parent's. Its descriptor keeps one
  // number for the process's life (a folder made anew takes the old one's
  // number), so a path given out earlier names the folder of now, never
  // whatever file the number would next be given to.
  struct Folder {
    std::mutex lock;
    int root = -1;  // /dev/shm
    int fd = -1;
    pid_t owner = 0;
    std::string path;
    std::string name;  // in /dev/shm, as made
    ~Folder() {
      if (owner == ::getpid() && fd >= 0) RemoveFolder(root, name.c_str(), fd);
    }
  };
  static Folder folder;
  static const bool forgottenInChildren = ::pthread_atfork(nullptr, nullptr, [] { folder.owner = 0; }) == 0;
  (void)forgottenInChildren;
  const std::lock_guard<std::mutex> guard(folder.lock);
  struct stat held {};
  if (folder.owner == ::getpid() && folder.fd >= 0 && ::fstat(folder.fd, &held) == 0 && held.st_nlink > 0)
    return folder.path;
  // Never made in this process, or removed meanwhile (by whatever empties /dev/shm).
  folder.owner = ::getpid();
  folder.path.clear();
  if (folder.root < 0) folder.root = ::open(kScratchRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct statfs kind {};
  if (folder.root < 0 || ::fstatfs(folder.root, &kind) != 0 || kind.f_type != TMPFS_MAGIC) return {};
  RemoveScratchFoldersOfEndedProcesses(folder.root);
  const int made = MakeLockedScratchFolder(folder.root, folder.owner, folder.name);
  if (made < 0) return {};
  if (folder.fd < 0) {
    folder.fd = made;
  } else if (::dup3(made, folder.fd, O_CLOEXEC) < 0) {
    ::close(made);
    return {};
  } else {
    ::close(made);
  }
  // Named through the descriptor: a system without /proc has no such name, and no folder then.
  std::string path = "/proc/self/fd/" + std::to_string(folder.fd);
  struct stat named {};
  if (::fstat(folder.fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || named.st_ino != held.st_ino ||
      named.st_dev != held.st_dev)
    return {};
  folder.path = std::move(path);
  return folder.path;
}

bool ReplaceFile(std::string file, std::string_view bytes, std::optional<unsigned> mode, Durability durability) {
  ReplacementFile replacement(std::move(file), mode, ReplacementFile::Opening::kNow, durability);
  return replacement.Write(bytes) && replacement.Commit();
}

void RemoveLeftoverTemporaryFiles(const std::string& folder, std::initializer_list<std::string_view> suffixes) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  RemoveLeftoverFilesIn(fd, suffixes, now.tv_sec - kLeftoverAgeSeconds, 0);
}

ReplacementFile::ReplacementFile(std::string target, std::optional<unsigned> mode, Opening opening,
                                 Durability durability)
    : target_(std::move(target)), mode_(mode), durability_(durability) {
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return;
  targetExisted_ = replacing;
  replacedMode_ = old.st_mode & 07777;
  if (opening == Opening::kNow) {
    Create();
    return;
  }
  const std::string folder = FolderOf(target_);
  deferred_ = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

bool ReplacementFile::Create() {
  static std::atomic<unsigned> counter{0};
  // The target's folder as written in its name, with the separator: none for a bare name.
  const std::size_t folderEnd = target_.rfind('/');
  const std::string_view folder(target_.data(), folderEnd == std::string::npos ? 0 : folderEnd + 1);
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // A short name of its own: one made longer than the target's would not fit
    // beside a target whose name is as long as the file system allows.
    temporary_.assign(folder)
        .append(".tmp.")
        .append(std::to_string(ProcessId()))
        .append(".")
        .append(std::to_string(counter++));
    // 0666 lets the umask decide for new files, as any program's new file.
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_ ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  fd_ = fd;
  // Held while the process lives: a file of a living process is never taken for litter.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  if (mode_) {
    failed_ = ::fchmod(fd_, *mode_) != 0;
  } else if (targetExisted_) {
    failed_ = ::fchmod(fd_, replacedMode_) != 0;
  }
  return true;
}

bool ReplacementFile::EnsureCreated() {
  if (!deferred_) return fd_ >= 0;
  deferred_ = false;
  if (Create()) return true;
  failed_ = true;
  return false;
}

ReplacementFile::~ReplacementFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

bool ReplacementFile::Write(std::string_view bytes) {
  if (failed_ || !EnsureCreated()) return false;
  failed_ = !WriteAll(fd_, bytes);
  written_ += bytes.size();
  return !failed_;
}

bool ReplacementFile::Commit() {
  if (failed_ ? fd_ < 0 : !EnsureCreated()) return false;
  const bool flushed = durability_ == Durability::kFlushed;
  bool ok = !failed_ && (!flushed || ::fsync(fd_) == 0);
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary_.c_str());
    return false;
  }
  // The rename itself is on the disk only once the folder is.
  if (flushed) FlushFolderOf(target_);
  return true;
}

bool ReplacementFile::CommitUnlessSame() {
  // No target when the file was begun: nothing the same to keep (a file made
  // there meanwhile is replaced, as Commit would).
  if (!failed_) EnsureCreated();
  if (fd_ < 0 || failed_ || !targetExisted_) return Commit();
  struct stat old {};
  if (::stat(target_.c_str(), &old) != 0 || !S_ISREG(old.st_mode) ||
      static_cast<std::uint64_t>(old.st_size) != written_ || (mode_ && (old.st_mode & 07777) != *mode_))
    return Commit();
  const int written = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  const bool same = written >= 0 && SameBytes(written, target_);
  if (written >= 0) ::close(written);
  if (!same) return Commit();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  ::unlink(temporary_.c_str());
  return closed;
}

}  // namespace platform
