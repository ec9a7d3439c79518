#include "platform/FileIo.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

constexpr char kScratchPrefix[] = "/dev/shm/vela-scratch-";

// Removes the scratch folders (named with their process's id) that processes
// of this user left behind when they were ended without a chance to remove them.
void RemoveScratchFoldersOfEndedProcesses() {
  std::error_code failed;
  for (std::filesystem::directory_iterator entry("/dev/shm", failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string path = entry->path().string();
    long pid = 0;
    char rest = 0;
    struct stat info {};
    if (std::sscanf(path.c_str() + std::min(path.size(), sizeof(kScratchPrefix) - 1), "%ld-%c", &pid, &rest) != 2 ||
        path.rfind(kScratchPrefix, 0) != 0 || pid <= 0 || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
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

int ReadFileBytes(const std::string& file, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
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

std::string MemoryScratchFolder(ScratchFolderCheck check) {
  // Made by the process that asks first; a child made by fork makes its own
  // when it asks, and never removes its parent's. One removed meanwhile (by
  // whatever empties /dev/shm) is made anew, not written into in vain.
  struct Folder {
    std::mutex lock;
    std::string path;
    pid_t owner = 0;
    ~Folder() {
      std::error_code ignored;
      if (owner == ::getpid()) std::filesystem::remove_all(path, ignored);
    }
  };
  static Folder folder;
  static const bool forgottenInChildren = ::pthread_atfork(nullptr, nullptr, [] { folder.owner = 0; }) == 0;
  (void)forgottenInChildren;
  const std::lock_guard<std::mutex> guard(folder.lock);
  if (folder.owner == 0 || (check == ScratchFolderCheck::kMakeAnewIfRemoved && !folder.path.empty() &&
                            ::access(folder.path.c_str(), F_OK) != 0)) {
    folder.owner = ::getpid();
    folder.path.clear();
    std::string name = kScratchPrefix + std::to_string(folder.owner) + "-XXXXXX";
    struct statfs kind {};
    if (::statfs("/dev/shm", &kind) == 0 && kind.f_type == TMPFS_MAGIC) {
      RemoveScratchFoldersOfEndedProcesses();
      if (::mkdtemp(name.data()) != nullptr) folder.path = name;
    }
  }
  return folder.path;
}

bool ReplaceFile(std::string file, std::string_view bytes, std::optional<unsigned> mode) {
  ReplacementFile replacement(std::move(file), mode);
  return replacement.Write(bytes) && replacement.Commit();
}

ReplacementFile::ReplacementFile(std::string target, std::optional<unsigned> mode, Opening opening)
    : target_(std::move(target)), mode_(mode) {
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
  bool ok = !failed_;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  return ok;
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
