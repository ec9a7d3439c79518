#include "Transport.h"

#include <curl/curl.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstring>

#include <array>
#include <chrono>
#include <limits>
#include <memory>

#include "Envelope.h"
#include "platform/FileIo.h"
#include "platform/PercentEncoding.h"

namespace vela::transport {
namespace {

// Reads of the reply stop when one more 128-byte step would no longer stay
// below the buffer size, so a reply is cut at the last whole step that fits.
constexpr std::size_t kReadStep = 128;
constexpr std::size_t kReplyLimit = ((kReplyBufferSize - 1) / kReadStep) * kReadStep;

// The longest session id that goes on the wire.
constexpr std::size_t kMaxSessionId = 256;
// A file transfer slower than this (bytes a second) over a whole window has stalled.
constexpr double kMinTransferRate = 1024;
// A body that is not kept (a refusal's, an upload's answer) is read up to this
// much, enough for any error text, and then the transfer ends: a controller
// that sends on and on must not hold the caller or the link until the time-out.
constexpr std::size_t kUnreadBodyLimit = 64 * 1024;

constexpr const char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";
constexpr const char kUploadContentType[] =
    "Content-Type: multipart/form-data; boundary=-----------Vela_Upload_File_Boundary";
// The query's accept line, with its runs of six TABs and three spaces.
constexpr const char kQueryAcceptLine[] =
    "Accept: audio/x-aiff, audio/basic, audio/midi,\t\t\t\t\t\t   "
    "audio/mpeg, audio/wav, image/jpeg, image/gif, image/jpg, image/png,\t\t\t\t\t\t   "
    "image/mng, image/bmp, text/plain, text/html, text/htm";

struct CurlHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// The header lists of each kind of request, built once for the session id
// they carry rather than for every request.
struct HeaderLists {
  HeaderList command;
  HeaderList query;
  HeaderList upload;
  HeaderList download;
  std::string sessionId;  // the id the lists carry
};

struct TransportState {
  // The "internet session": one easy handle, whose connection cache keeps the
  // one connection to the controller alive between requests. The options no
  // request changes are set once, when it is made.
  std::unique_ptr<CURL, CurlHandleDeleter> session;
  bool hasConnection = false;  // a connection object exists (host and port chosen)
  std::string baseUrl;         // "http://host:port"
  std::string commandUrl;      // baseUrl + "/index2.html"
  std::string fileUrl;         // baseUrl + "/"
  std::string queryUrl;        // the last query's URL, kept for its room
  HeaderLists headers;
  int connected = 0;
  std::string sessionId;
  Timeouts timeouts;
  FakeController fake;  // answers commands in place of the network (fuzzing)
};

TransportState& State() {
  static TransportState state;
  return state;
}

char g_replyBuffer[kReplyBufferSize];

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurlGlobal() { static CurlGlobal global; }

bool IsValidHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_';
    if (!ok) return false;
  }
  return true;
}

int ChoosePort(int port) {
  for (int accepted : {80, 8000, 8080, 8088, 9000}) {
    if (port == accepted) return port;
  }
  return 80;
}

// A file request goes to the controller's own path, which need not be a URL
// path ("\Caption\a.txt", ".\Modals\..."): it is sent as the request target,
// as given, with only the bytes a request line cannot carry escaped.
std::string EscapePath(const std::string& path) {
  return platform::PercentEncode(path, [](unsigned char c) { return c > 0x20 && c < 0x7F && c != '#'; });
}

HeaderList MakeHeaders(std::initializer_list<std::string> lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) {
      curl_slist_free_all(list);
      return HeaderList();
    }
    list = grown;
  }
  return HeaderList(list);
}

// The header text of a command: the given first line and the session line, as
// one block the way the controller receives it ("session_id: " stays even when
// the id is empty). Curl sends a custom header entry verbatim, and seeing it
// start with "Content-Type:" or "Accept:" it adds no such header of its own.
std::string HeaderBlock(const char* firstLine) {
  return std::string(firstLine) + "\r\nsession_id: " + State().sessionId;
}

// The header lists for the current session id; null when one could not be built.
const HeaderLists* CurrentHeaders() {
  TransportState& state = State();
  HeaderLists& lists = state.headers;
  if (lists.download && lists.sessionId == state.sessionId) return &lists;
  lists.command = MakeHeaders({HeaderBlock(kFormContentType), "Accept:", "Expect:"});
  lists.query = MakeHeaders({HeaderBlock(kQueryAcceptLine)});
  lists.upload = MakeHeaders({HeaderBlock(kUploadContentType), "Accept:", "Expect:"});
  lists.download = MakeHeaders({kFormContentType, "Accept:"});
  lists.sessionId = state.sessionId;
  if (!lists.command || !lists.query || !lists.upload || !lists.download) {
    lists.download.reset();
    return nullptr;
  }
  return &lists;
}

// Counts a body that is passed over; false once it has gone past the bound.
class UnreadBody {
 public:
  bool PassOver(std::size_t bytes) {
    passed_ += bytes;
    return passed_ <= kUnreadBodyLimit;
  }

 private:
  std::size_t passed_ = 0;
};

// The status of the reply being read; 200 is the only one whose body is kept.
bool IsAccepted(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status == 200;
}

struct ReplySink {
  CURL* handle;
  std::size_t total = 0;
  bool accepting = true;
  UnreadBody refused;
};

std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* sink = static_cast<ReplySink*>(userData);
  std::size_t bytes = size * count;
  // A refused reply leaves the buffer as it was.
  if (!IsAccepted(sink->handle)) return sink->refused.PassOver(bytes) ? bytes : 0;
  if (!sink->accepting) return 0;
  std::size_t room = kReplyLimit - sink->total;
  std::size_t take = bytes < room ? bytes : room;
  std::memcpy(g_replyBuffer + sink->total, data, take);
  sink->total += take;
  if (sink->total >= kReplyLimit) {
    sink->accepting = false;
    // Stop the transfer: the rest of an oversized body is not read.
    return take == bytes ? bytes : 0;
  }
  return bytes;
}

// The options that no request changes, set once on a new handle.
void ConfigureHandle(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "VelaDll");
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, 1000L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
}

class PaceWatch;

// Everything a request may set that another does not. Each request sets all
// of it, so that nothing of the one before (its body, its file, a callback
// into a frame that is gone, a watch on its pace) reaches the next.
struct Request {
  const char* url;
  const char* target = nullptr;  // sent in place of the URL's path when set
  curl_slist* headers;
  const std::string* body = nullptr;  // a POST of this body
  std::FILE* upload = nullptr;        // else a POST of this file, streamed
  curl_off_t uploadSize = 0;
  curl_write_callback write;
  void* writeData = nullptr;
  PaceWatch* pace = nullptr;  // a file transfer's; a command has the command timeout
};

void Prepare(CURL* handle, const Request& request);

// The body of a reply that is not kept; its status alone tells.
std::size_t DiscardReply(char*, std::size_t size, std::size_t count, void* userData) {
  const std::size_t bytes = size * count;
  return static_cast<UnreadBody*>(userData)->PassOver(bytes) ? bytes : 0;
}

// Ends the reply in the buffer; a body of exactly "Error", like an empty one, is a failure.
std::size_t FinishReply(std::size_t total) {
  g_replyBuffer[total] = '\0';
  if (total == 5 && std::memcmp(g_replyBuffer, "Error", 5) == 0) return 0;
  return total;
}

std::size_t AskFake(const char* method, const std::string& target, const std::string& body) {
  // Kept between calls, so that a reply of megabytes does not cost an allocation each time.
  static std::string reply;
  reply.clear();
  if (!State().fake(method, target, body, reply)) return 0;
  std::size_t total = reply.size() < kReplyLimit ? reply.size() : kReplyLimit;
  std::memcpy(g_replyBuffer, reply.data(), total);
  return FinishReply(total);
}

// Performs a command request and reads its reply into the reply buffer.
std::size_t PerformCommand(CURL* handle, const char* url, curl_slist* headers, const std::string* body) {
  ReplySink sink{handle};
  Prepare(handle, {.url = url, .headers = headers, .body = body, .write = WriteReply, .writeData = &sink});
  CURLcode rc = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  bool cutShort = rc == CURLE_WRITE_ERROR && !sink.accepting;
  if ((rc != CURLE_OK && !cutShort) || status != 200) return 0;
  return FinishReply(sink.total);
}

// A controller that trickles its answer, or takes the file a few bytes at a
// time, would hold the calling thread (the program's UI thread) as long as it
// liked: a transfer must move 1 KiB for every second of each window, and ends
// at its limit in any case. (Curl's own low-speed check averages over several
// seconds, so a burst would hide the stall that follows it.)
class PaceWatch {
 public:
  PaceWatch() : window_(std::chrono::milliseconds(State().timeouts.transferWindowMs)) {}

  // Called by curl as bytes move, and about once a second while none do; non-zero ends the transfer.
  static int Check(void* data, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* watch = static_cast<PaceWatch*>(data);
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = now - watch->windowStart_;
    if (elapsed < watch->window_) return 0;
    const curl_off_t moved = downloaded + uploaded;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (static_cast<double>(moved - watch->movedBefore_) < kMinTransferRate * seconds) return 1;
    watch->windowStart_ = now;
    watch->movedBefore_ = moved;
    return 0;
  }

 private:
  std::chrono::steady_clock::duration window_;
  std::chrono::steady_clock::time_point windowStart_ = std::chrono::steady_clock::now();
  curl_off_t movedBefore_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* userData) {
  std::size_t read = std::fread(buffer, 1, size * count, static_cast<std::FILE*>(userData));
  if (read == 0 && std::ferror(static_cast<std::FILE*>(userData))) return CURL_READFUNC_ABORT;
  return read;
}

void Prepare(CURL* handle, const Request& request) {
  curl_easy_setopt(handle, CURLOPT_URL, request.url);
  curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, request.target);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, request.headers);
  if (request.body) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
  } else if (request.upload) {
    // Without fields of its own, a POST reads its body through the read function.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, request.uploadSize);
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, request.upload ? ReadUpload : nullptr);
  curl_easy_setopt(handle, CURLOPT_READDATA, request.upload);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, request.write);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, request.writeData);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, request.pace ? 0L : 1L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, request.pace ? &PaceWatch::Check : nullptr);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, request.pace);
  const Timeouts& timeouts = State().timeouts;
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.pace ? timeouts.transferLimitMs : timeouts.commandMs);
}

struct DownloadSink {
  CURL* handle;
  platform::ReplacementFile* file;
  std::uint64_t maxBytes;
  std::uint64_t received = 0;
  bool tooLarge = false;
  bool notWritten = false;
  UnreadBody refused;
};

std::size_t WriteDownload(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* sink = static_cast<DownloadSink*>(userData);
  const std::size_t bytes = size * count;
  if (!IsAccepted(sink->handle)) return sink->refused.PassOver(bytes) ? bytes : 0;
  // Stop the transfer once the body passes its bound: the rest is not read.
  sink->received += bytes;
  if (sink->received > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;
  }
  if (sink->file->Write(std::string_view(data, bytes))) return bytes;
  sink->notWritten = true;
  return 0;
}

}  // namespace

int OpenSession(const std::string& host, int port) {
  TransportState& state = State();
  int chosenPort = ChoosePort(port);
  state.connected = 0;
  state.hasConnection = false;
  state.baseUrl.clear();
  if (!state.session) {
    EnsureCurlGlobal();
    state.session.reset(curl_easy_init());
    if (!state.session) return 0;
    ConfigureHandle(state.session.get());
  }
  if (!IsValidHost(host)) return 0;
  state.baseUrl = "http://" + host + ":" + std::to_string(chosenPort);
  state.commandUrl = state.baseUrl + "/index2.html";
  state.fileUrl = state.baseUrl + "/";
  state.hasConnection = true;
  state.connected = 1;
  return 1;
}

int CloseSession() {
  TransportState& state = State();
  if (state.hasConnection) {
    if (state.connected == 1 && state.session && !state.fake) {
      // PostDisconnectCommand: only the status matters, the body is not read.
      CURL* handle = state.session.get();
      const std::string body = RenderCommand(NewCommand("Disconnect"));
      if (const HeaderLists* headers = CurrentHeaders()) {
        UnreadBody answer;
        Prepare(handle, {.url = state.commandUrl.c_str(),
                         .headers = headers->command.get(),
                         .body = &body,
                         .write = DiscardReply,
                         .writeData = &answer});
        curl_easy_perform(handle);
      }
    }
    state.hasConnection = false;
    state.baseUrl.clear();
  }
  state.session.reset();
  state.connected = 0;
  return 1;
}

std::size_t PostCommand(const std::string& body) {
  TransportState& state = State();
  if (!state.hasConnection || !state.session) return 0;
  if (state.fake) return AskFake("POST", "/index2.html", body);
  const HeaderLists* headers = CurrentHeaders();
  if (!headers) return 0;
  return PerformCommand(state.session.get(), state.commandUrl.c_str(), headers->command.get(), &body);
}

std::size_t GetCommand(const std::string& parameters) {
  TransportState& state = State();
  if (!state.hasConnection || !state.session) return 0;
  if (state.fake) return AskFake("GET", "/index2.html?Command=" + parameters, {});
  const HeaderLists* headers = CurrentHeaders();
  if (!headers) return 0;
  state.queryUrl.assign(state.commandUrl).append("?Command=").append(parameters);
  return PerformCommand(state.session.get(), state.queryUrl.c_str(), headers->query.get(), nullptr);
}

const char* ReplyText() { return g_replyBuffer; }

bool SetSessionId(const std::string& sessionId) {
  if (sessionId.size() > kMaxSessionId) return false;
  for (unsigned char c : sessionId) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  State().sessionId = sessionId;
  return true;
}
const std::string& SessionId() { return State().sessionId; }

bool IsConnected() { return State().connected == 1; }

void SetFakeControllerForTesting(FakeController fake) { State().fake = std::move(fake); }

void SetTimeoutsForTesting(const Timeouts& timeouts) { State().timeouts = timeouts; }

int UploadFile(const char* localPath, const char* remotePath) {
  TransportState& state = State();
  if (state.connected != 1 || !state.session || !localPath || !remotePath) return 0;
  File file(std::fopen(localPath, "rb"));
  if (!file) return 0;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return 0;

  const HeaderLists* headers = CurrentHeaders();
  if (!headers) return 0;
  CURL* handle = state.session.get();
  const std::string target = EscapePath(remotePath);
  PaceWatch pace;
  // An answer cut at its bound fails the upload: no real answer comes near it.
  UnreadBody answer;
  // The body is the file itself, streamed, without multipart framing.
  Prepare(handle, {.url = state.fileUrl.c_str(),
                   .target = target.empty() ? nullptr : target.c_str(),
                   .headers = headers->upload.get(),
                   .upload = file.get(),
                   .uploadSize = static_cast<curl_off_t>(info.st_size),
                   .write = DiscardReply,
                   .writeData = &answer,
                   .pace = &pace});
  CURLcode rc = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return rc == CURLE_OK && status == 200 ? 1 : 0;
}

int DownloadFile(const char* remotePath, const char* localPath) {
  return DownloadFileWithin(remotePath, localPath, std::numeric_limits<std::uint64_t>::max()) == Download::kArrived ? 1
                                                                                                                    : 0;
}

Download DownloadFileWithin(const char* remotePath, const char* localPath, std::uint64_t maxBytes) {
  TransportState& state = State();
  if (state.connected != 1 || !state.session || !localPath || !remotePath) return Download::kRefused;
  // The body goes to a temporary file beside the target, which replaces the
  // target only when the whole transfer succeeded. It is not forced onto the
  // disk first: what comes down is a copy of the controller's file, fetched
  // again after every log-in, and a flush of each of the hundreds of layout
  // files and snapshots a log-in fetches made the operator wait for the disk.
  // A copy that came down unchanged is not even renamed over the old one.
  // The file is made when the first byte of the body arrives: many of the
  // files a log-in asks for are refused (absent backgrounds), and for those
  // no file is made and removed.
  platform::ReplacementFile file(localPath, std::nullopt, platform::ReplacementFile::Opening::kAtFirstWrite,
                                 platform::Durability::kCopy);
  if (!file.IsOpen()) return Download::kNotWritten;
  const HeaderLists* headers = CurrentHeaders();
  if (!headers) return Download::kRefused;
  CURL* handle = state.session.get();
  const std::string target = EscapePath(remotePath);
  DownloadSink sink{handle, &file, maxBytes};
  PaceWatch pace;
  Prepare(handle, {.url = state.fileUrl.c_str(),
                   .target = target.empty() ? nullptr : target.c_str(),
                   .headers = headers->download.get(),
                   .write = WriteDownload,
                   .writeData = &sink,
                   .pace = &pace});
  CURLcode rc = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (sink.tooLarge) return Download::kTooLarge;
  if (sink.notWritten) return Download::kNotWritten;
  if (rc != CURLE_OK || status != 200) return Download::kRefused;
  return file.CommitUnlessSame() ? Download::kArrived : Download::kNotWritten;
}

}  // namespace vela::transport
