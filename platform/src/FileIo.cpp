#include "platform/FileIo.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::filesystem::path NativePath(std::wstring_view wide) { return std::filesystem::path(WideToUtf8(wide)); }

int ReadFileBytes(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof(chunk));
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      bytes.clear();
      return error;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return 0;
}

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::optional<unsigned> mode) {
  ReplacementFile replacement(file, mode);
  return replacement.Write(bytes) && replacement.Commit();
}

ReplacementFile::ReplacementFile(const std::filesystem::path& target, std::optional<unsigned> mode) : target_(target) {
  static std::atomic<unsigned> counter{0};
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // A short name of its own: one made longer than the target's would not fit
    // beside a target whose name is as long as the file system allows.
    temporary_ = target.parent_path() / (".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++));
    // 0666 lets the umask decide for new files, as any program's new file.
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return;
  }
  if (fd < 0) return;
  fd_ = fd;
  if (mode) {
    failed_ = ::fchmod(fd_, *mode) != 0;
  } else if (replacing) {
    failed_ = ::fchmod(fd_, old.st_mode & 07777) != 0;
  }
}

ReplacementFile::~ReplacementFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

bool ReplacementFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  failed_ = !WriteAll(fd_, bytes);
  return !failed_;
}

bool ReplacementFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  return ok;
}

}  // namespace platform
