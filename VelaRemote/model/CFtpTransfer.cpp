#include "CFtpTransfer.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "StringCodec.h"
#include "platform/FileIo.h"
#include "platform/PercentEncoding.h"
#include "platform/TextCodec.h"

namespace {

constexpr char kUser[] = "KqzUser";
constexpr char kPassword[] = "lupKan";
// A name is converted into a buffer of 512 bytes before it is encoded.
constexpr std::size_t kNameBytes = 511;
// Why a transfer failed before it began.
constexpr unsigned kLogInAgainText = 503;
constexpr unsigned kUnreadableLocalText = 626;
constexpr unsigned kUnwritableLocalText = 627;

CURL* Handle(void* session) { return static_cast<CURL*>(session); }

void EnsureCurlGlobal() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

bool IsValidHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Curl decodes the URL's path into the path it sends, so every byte but the
// plainest is escaped here: the server receives exactly the wire path ("%" as
// "%25" would otherwise be decoded, "?" or ";" would end the path).
std::string UrlPathOf(const std::string& wirePath) {
  return platform::PercentEncode(wirePath, [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '/' || c == '+';
  });
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* file) {
  const std::size_t read = std::fread(buffer, 1, size * count, static_cast<std::FILE*>(file));
  return read == 0 && std::ferror(static_cast<std::FILE*>(file)) ? CURL_READFUNC_ABORT : read;
}

struct DownloadSink {
  platform::ReplacementFile* file;
  std::uint64_t maxBytes;
  std::uint64_t received = 0;
  bool tooLarge = false;
};

std::size_t WriteDownload(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* sink = static_cast<DownloadSink*>(userData);
  const std::size_t bytes = size * count;
  // Stop the transfer once the file passes its bound: the rest is not read.
  sink->received += bytes;
  sink->tooLarge = sink->received > sink->maxBytes;
  return !sink->tooLarge && sink->file->Write(std::string_view(data, bytes)) ? bytes : 0;
}

// A folder's listing names a few hundred files at most; a server that sends
// more is not listened to, rather than taking the memory it asks for (and
// nothing thrown may pass back through libcurl).
constexpr std::size_t kMostListingBytes = std::size_t{1} << 20;

std::size_t AppendListing(char* data, std::size_t size, std::size_t count, void* listing) noexcept {
  auto* text = static_cast<std::string*>(listing);
  const std::size_t bytes = size * count;
  if (bytes > kMostListingBytes - text->size()) return 0;  // the transfer ends as failed
  text->append(data, bytes);
  return bytes;
}

}  // namespace

std::string FtpWirePath(std::wstring_view remote) {
  const bool encoded =
      (remote.find(L"Caption") != std::wstring_view::npos || remote.find(L"Modals") != std::wstring_view::npos) &&
      remote.find(L".ini") == std::wstring_view::npos;
  const std::size_t dot = remote.rfind(L'.');
  if (!encoded || dot == std::wstring_view::npos) return platform::WideToAnsi(remote);
  const std::wstring_view stem = remote.substr(0, dot);
  const std::size_t slash = stem.rfind(L'/');
  const std::size_t nameStart = slash == std::wstring_view::npos ? 0 : slash + 1;
  const std::string name = platform::WideToAnsi(stem.substr(nameStart), kNameBytes);
  return platform::WideToAnsi(stem.substr(0, nameStart)) + CStringCodec().UrlEncode(name) +
         platform::WideToAnsi(remote.substr(dot));
}

CFtpTransfer::CFtpTransfer() = default;

CFtpTransfer::~CFtpTransfer() { CloseSession(); }

void CFtpTransfer::CloseSession() {
  if (session_) curl_easy_cleanup(Handle(session_));
  session_ = nullptr;
}

bool CFtpTransfer::PrepareSession(const std::string& path) {
  CURL* handle = Handle(session_);
  // A reset keeps the handle's connection, so the transfer goes on the connection Connect opened.
  curl_easy_reset(handle);
  const std::string url = "ftp://" + host_ + ":" + std::to_string(kPort) + "/" + UrlPathOf(path);
  const long answerMs = static_cast<long>(timeouts_.answer.count());
  bool ok = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK;
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(handle, CURLOPT_USERNAME, kUser);
  curl_easy_setopt(handle, CURLOPT_PASSWORD, kPassword);
  // Active mode from the address of the control connection, announced by PORT.
  curl_easy_setopt(handle, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(handle, CURLOPT_FTP_USE_EPRT, 0L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, answerMs);
  curl_easy_setopt(handle, CURLOPT_ACCEPTTIMEOUT_MS, answerMs);
  curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (answerMs + 999) / 1000));
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, timeouts_.stallBytesPerSecond);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.stallTime.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
  return ok;
}

bool CFtpTransfer::Perform() {
  const CURLcode code = curl_easy_perform(Handle(session_));
  // Curl's own words: a connection refused, a time-out, a login or a file the server refused.
  if (code != CURLE_OK) failure_ = platform::AnsiToWide(curl_easy_strerror(code));
  return code == CURLE_OK;
}

bool CFtpTransfer::Connect() {
  CloseSession();
  host_ = platform::WideToUtf8(Shell().GetProfileString(L"HostIp", L""));
  // Without the address of a controller logged in to, the operator must log in again.
  failure_ = LoadResString(kLogInAgainText);
  if (!IsValidHost(host_)) return false;
  EnsureCurlGlobal();
  session_ = curl_easy_init();
  if (!session_ || !PrepareSession("")) return false;
  // Logging in without a transfer; the connection stays with the handle.
  curl_easy_setopt(Handle(session_), CURLOPT_NOBODY, 1L);
  return Perform();
}

bool CFtpTransfer::UploadFiles(std::wstring local, std::wstring remote) {
  if (local.empty() || remote.empty()) return false;
  const std::string wirePath = FtpWirePath(remote);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(platform::NativePath(local).c_str(), "rb"));
  struct stat info {};
  const bool readable = file && ::fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode);
  if (!readable) failure_ = LoadResString(kUnreadableLocalText);
  bool moved = readable && Connect() && PrepareSession(wirePath);
  if (moved) {
    CURL* handle = Handle(session_);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, file.get());
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    moved = Perform();
  }
  CloseSession();
  if (!moved) PostTransferFailure(local, Transfer::kUpload, failure_);
  return moved;
}

bool CFtpTransfer::DownloadFiles(std::wstring remote, std::wstring local, std::uint64_t maxBytes) {
  if (local.empty() || remote.empty()) return false;
  const std::string wirePath = FtpWirePath(remote);
  // A copy of the controller's file, fetched again after every log-in, as
  // over HTTP: it replaces the old one once whole, unless unchanged, without waiting for the disk.
  platform::ReplacementFile file(platform::NativePath(local), std::nullopt, platform::ReplacementFile::Opening::kNow,
                                 platform::Durability::kCopy);
  DownloadSink sink{&file, maxBytes};
  if (!file.IsOpen()) failure_ = LoadResString(kUnwritableLocalText);
  bool moved = file.IsOpen() && Connect() && PrepareSession(wirePath);
  if (moved) {
    CURL* handle = Handle(session_);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteDownload);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    moved = Perform();
    if (moved && !file.CommitUnlessSame()) {
      failure_ = LoadResString(kUnwritableLocalText);
      moved = false;
    }
  }
  CloseSession();
  if (sink.tooLarge) {
    PostOversizedDownload(local);
  } else if (!moved) {
    PostTransferFailure(local, Transfer::kDownload, failure_);
  }
  return moved;
}

bool CFtpTransfer::ListFolder(std::wstring remoteFolder, std::vector<std::wstring>& names) {
  names.clear();
  if (remoteFolder.empty()) return false;
  if (remoteFolder.back() != L'/') remoteFolder += L'/';
  std::string listing;
  bool listed = Connect() && PrepareSession(platform::WideToAnsi(remoteFolder));
  if (listed) {
    CURL* handle = Handle(session_);
    curl_easy_setopt(handle, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendListing);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &listing);
    listed = Perform();
  }
  CloseSession();
  if (!listed) return false;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Some servers name each file with the folder asked for.
    if (const std::size_t slash = line.rfind('/'); slash != std::string::npos) line.erase(0, slash + 1);
    if (!line.empty()) names.push_back(platform::AnsiToWide(line));
  }
  return true;
}

CFtpTransfer& TheFtpTransfer() {
  static CFtpTransfer transfer;
  return transfer;
}
