#include "ControllerFiles.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "AppState.h"
#include "CFtpTransfer.h"
#include "CaptionRender.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"
#include "platform/FileIo.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kPathBytes = 1024;
// Why a file whose path the library cannot take was not sent.
constexpr unsigned kPathNotSentText = 625;

// Both paths as the library takes them; false when one does not fit.
bool LibraryPaths(std::wstring_view remote, const std::string& localPath, char (&remotePath)[kPathBytes]) {
  return WideToMultiByte(remote, remotePath, kPathBytes, CP_ACP) && localPath.size() < kPathBytes;
}

// How a download over HTTP ended.
enum class HttpDownload { kArrived, kFailed, kTooLarge, kNotWritten };

// Over HTTP into a local path as the file system names it, bounded by the
// kind's size. Many files asked for are optional (a controller without
// background pictures has none): a failure is the caller's to log or not.
HttpDownload DownloadOverHttpTo(std::wstring_view remote, const std::string& localPath, FetchedFile kind) {
  char remotePath[kPathBytes];
  if (!LibraryPaths(remote, localPath, remotePath)) return HttpDownload::kFailed;
  int failure = DOWNLOAD_REFUSED;
  if (Vela_DownloadFileWithin(remotePath, localPath.c_str(), LargestFileOf(kind), &failure) == 1)
    return HttpDownload::kArrived;
  return failure == DOWNLOAD_TOO_LARGE     ? HttpDownload::kTooLarge
         : failure == DOWNLOAD_NOT_WRITTEN ? HttpDownload::kNotWritten
                                           : HttpDownload::kFailed;
}

// The outcome of a download over HTTP into `local`'s place: a file larger
// than any of its kind is told in the log, under the name of the file it was for.
bool Arrived(HttpDownload outcome, const std::wstring& local) {
  if (outcome == HttpDownload::kTooLarge) PostOversizedDownload(local);
  return outcome == HttpDownload::kArrived;
}

bool FtpMode() { return TheAppState().FTP_TRANSFER_FLAG != 0; }

constexpr unsigned kUnreadableFileText = 572;

std::string_view Trimmed(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

// Text whose every line is blank, a comment, a section's name or a key with
// its value; with `needsSection`, at least one section's name is among them.
bool ReadsAsIni(std::string_view bytes, bool needsSection) {
  if (bytes.find('\0') != std::string_view::npos) return false;
  bool found = !needsSection;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = Trimmed(bytes.substr(0, end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return false;
      found = true;
    } else if (line.find('=') == std::string_view::npos) {
      return false;
    }
  }
  return found;
}

PictureCheck CheckPicture(std::string_view bytes, const std::wstring& name) {
  const std::optional<unsigned long> format = HStrokeWindow::PictureFormatOf(name);
  if (!format || bytes.empty()) return PictureCheck::kUnreadable;
  return CheckWallPicture(bytes, *format);
}

// The bytes of a file this program put there itself; none when it cannot be
// read, or something else (a link) stands at its name.
std::string ArrivedBytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes, platform::LastLink::kNotFollowed);
  return bytes;
}

// Where a checked download arrives before it is read: over HTTP a file in
// memory where the system has a folder for that (a log-in fetches hundreds,
// and making, renaming and removing each on the disk cost more than its
// request), else beside the target. The FTP road names the file it could not
// fetch in its log line, so its files arrive beside the target. Paths are kept
// as the file system's names: a log-in's hundreds of files built each path
// several times over, and parsing them was much of the time between requests.
constexpr char kBesideTargetSuffix[] = ".fetched";
struct Arrival {
  std::string file;
  bool inMemory = false;
};
Arrival BesideTarget(const std::string& target) { return {target + kBesideTargetSuffix, false}; }
Arrival ArrivalFor(const std::string& target) {
  static std::atomic<unsigned> count{0};
  const std::string scratch = FtpMode() ? std::string() : platform::MemoryScratchFolder();
  if (scratch.empty()) return BesideTarget(target);
  return {scratch + "/fetched." + std::to_string(count++), true};
}

// Whether a file could be written in place of `target`: no folder or other
// file stands there, and its folder takes new files. The library asks the
// controller nothing for a file it could not write beside its target; a copy
// that arrives elsewhere is not asked for in that case either. `held` gets
// the version of the file there, none when there is none.
bool TargetTakesFile(const std::string& target, std::optional<platform::FileVersion>& held) {
  struct stat info {};
  held.reset();
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return false;
    held = platform::VersionOf(info);
  }
  return ::access(platform::FolderOf(target).c_str(), W_OK | X_OK) == 0;
}

// The local copies found to read as their kind, each as the version of the
// file it was and a digest of the bytes it held: a copy fetched again
// unchanged (most of a log-in's fetches) holds bytes already known to read so,
// and decoding each snapshot again was a tenth of a log-in. A copy still that
// version holds those bytes, so a fetch of the same digest is known unchanged
// without reading the copy again. Any change to the file since gives another
// version, and then it is read and checked again.
class CheckedCopies {
 public:
  bool Holds(const std::string& file, FetchedFile kind, const platform::FileVersion& version, std::size_t digest) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = copies_.find({file, kind});
    return found != copies_.end() && found->second.version == version && found->second.digest == digest;
  }

  // A version changed within the tick of the file clock that is still running
  // could change again unseen (a write in the same tick keeps the times), so
  // such a version is not kept.
  void Remember(const std::string& file, FetchedFile kind, const platform::FileVersion& version, std::size_t digest) {
    constexpr std::int64_t kFileClockTickNs = 50'000'000;  // coarser than any kernel's tick
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return;
    const std::int64_t nowNs = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    if (std::max(version.changedNs, version.modifiedNs) > nowNs - kFileClockTickNs) return;
    const std::lock_guard<std::mutex> guard(lock_);
    copies_[{file, kind}] = Copy{version, digest};
  }

  static std::size_t DigestOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

 private:
  struct Copy {
    platform::FileVersion version;
    std::size_t digest;
  };
  std::mutex lock_;
  std::map<std::pair<std::string, FetchedFile>, Copy> copies_;
};

CheckedCopies& TheCheckedCopies() {
  static CheckedCopies copies;
  return copies;
}

}  // namespace

bool UploadOverHttp(const std::wstring& local, std::wstring_view remote) {
  char remotePath[kPathBytes];
  const std::string localPath = platform::NativePath(local).string();
  if (!LibraryPaths(remote, localPath, remotePath)) {
    PostTransferFailure(local, Transfer::kUpload, LoadResString(kPathNotSentText));
    return false;
  }
  if (Vela_UploadFile(localPath.c_str(), remotePath) == 1) return true;
  PostTransferFailure(local, Transfer::kUpload, CallFailureReason());
  return false;
}

std::uint64_t LargestFileOf(FetchedFile kind) {
  constexpr std::uint64_t kMiB = 1 << 20;
  switch (kind) {
    // A layout holds at most 16 windows a display, each in a few hundred bytes.
    case FetchedFile::kLayout: return 16 * kMiB;
    // A set names a few pictures each of a few lines.
    case FetchedFile::kBackgroundSet: return kMiB;
    // A snapshot is a JPEG of the wall's drawing.
    case FetchedFile::kSnapshot: return 64 * kMiB;
    // A background is a picture the size of the wall, in any format the program reads.
    case FetchedFile::kPicture: return 256 * kMiB;
    // The rendered bits fill at most the render buffer; the text and the settings are far smaller.
    case FetchedFile::kCaption: return kCaptionBufferSize;
  }
  return 0;
}

bool ReadsAs(std::string_view bytes, FetchedFile kind, const std::wstring& name) {
  return ReadingOf(bytes, kind, name) == FileReading::kReads;
}

FileReading ReadingOf(std::string_view bytes, FetchedFile kind, const std::wstring& name) {
  const auto reading = [](bool reads) { return reads ? FileReading::kReads : FileReading::kUnreadable; };
  switch (kind) {
    case FetchedFile::kLayout: return reading(ReadsAsIni(bytes, true));
    case FetchedFile::kBackgroundSet: return reading(ReadsAsIni(bytes, false));
    case FetchedFile::kSnapshot:
    case FetchedFile::kPicture: return CheckPicture(bytes, name);
    case FetchedFile::kCaption: return FileReading::kReads;
  }
  return FileReading::kUnreadable;
}

bool DownloadControllerFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local,
                            FetchedFile kind) {
  if (FtpMode()) return TheFtpTransfer().DownloadFiles(std::wstring(ftpRemote), local, LargestFileOf(kind));
  return Arrived(DownloadOverHttpTo(httpRemote, platform::WideToUtf8(local), kind), local);
}

bool DownloadCheckedFile(std::wstring_view httpRemote, std::wstring_view ftpRemote, const std::wstring& local,
                         FetchedFile kind) {
  const std::string target = platform::WideToUtf8(local);
  Arrival arrival = ArrivalFor(target);
  std::optional<platform::FileVersion> found;
  if (arrival.inMemory && !TargetTakesFile(target, found)) return false;
  // Over HTTP the library takes the arrival's path as it is: UTF-8 already,
  // made from the target's or the folder in memory's.
  const auto fetch = [&] {
    if (FtpMode()) return DownloadControllerFile(httpRemote, ftpRemote, platform::Utf8ToWide(arrival.file), kind);
    HttpDownload fetched = DownloadOverHttpTo(httpRemote, arrival.file, kind);
    // Memory is shared with every user, who may fill it: a file that could
    // not be written there comes again beside its target.
    if (fetched == HttpDownload::kNotWritten && arrival.inMemory) {
      arrival = BesideTarget(target);
      fetched = DownloadOverHttpTo(httpRemote, arrival.file, kind);
    }
    return Arrived(fetched, local);
  };
  // A failed download left nothing in memory, under a name of its own.
  if (!fetch()) {
    if (!arrival.inMemory) ::unlink(arrival.file.c_str());
    return false;
  }
  const std::string bytes = ArrivedBytes(arrival.file);
  ::unlink(arrival.file.c_str());
  const std::size_t digest = CheckedCopies::DigestOf(bytes);
  CheckedCopies& checked = TheCheckedCopies();
  // A local copy still the version found to hold these very bytes: nothing to read, check or write.
  if (found && found->size == bytes.size() && checked.Holds(target, kind, *found, digest)) return true;
  // An unchanged copy is not written over the local one, for the reason
  // ReplacementFile::CommitUnlessSame gives: most of a log-in's fetches are.
  // A local file of another size (or none) is not read to learn that.
  const bool otherSize = arrival.inMemory && (!found || found->size != bytes.size());
  platform::FileVersion held;
  const bool unchanged = !otherSize && platform::FileHolds(target, bytes, &held);
  if (unchanged && checked.Holds(target, kind, held, digest)) return true;
  switch (ReadingOf(bytes, kind, local)) {
    case FileReading::kReads: break;
    case FileReading::kTooLarge: PostTooLargePicture(local); return false;
    case FileReading::kUnreadable: PostErrorLogLine(LoadResString(kUnreadableFileText) + local); return false;
  }
  if (unchanged) checked.Remember(target, kind, held, digest);
  return unchanged || platform::ReplaceFile(target, bytes, std::nullopt, platform::Durability::kCopy);
}

bool UploadControllerFile(const std::wstring& local, std::wstring_view httpRemote, std::wstring_view ftpRemote) {
  if (FtpMode()) return TheFtpTransfer().UploadFiles(local, std::wstring(ftpRemote));
  return UploadOverHttp(local, httpRemote);
}

void RemoveLeftoverTransferFiles() {
  platform::RemoveLeftoverTemporaryFiles(DataRoot().string(), {kBesideTargetSuffix});
}
