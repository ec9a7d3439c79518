// The one HTTP session of the library to the one controller it talks to, and
// the operations every command is built on. Nothing here is exported; the
// exports wrap it. Calls must not overlap (the library takes no locks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vela::transport {

// Size of the reply buffer; a reply is cut at the last 128-byte step that fits.
inline constexpr std::size_t kReplyBufferSize = 2097152;

// Opens the connection to host (UTF-8) at port, which must be one of 80, 8000,
// 8080, 8088 or 9000 (anything else means 80). 1 when a connection exists afterwards.
int OpenSession(const std::string& host, int port);
// Sends "Disconnect" when connected, then drops the connection and the session. Always 1.
int CloseSession();

// POSTs a command body to "/index2.html". The reply length (> 0) or 0 on any failure.
std::size_t PostCommand(const std::string& body);
// GETs "/index2.html?Command=" + parameters. As PostCommand.
std::size_t GetCommand(const std::string& parameters);

// The body of the last reply, NUL-terminated.
const char* ReplyText();

// The session id sent with every command; set by a successful log-in. It goes
// into a header line of every request, so an id that could break the line
// (control characters) or swell every request (more than 256 bytes) is not
// taken: false, and the old id stays.
bool SetSessionId(const std::string& sessionId);
const std::string& SessionId();

// Moves whole files over the session. 1 when the controller answered 200 (and,
// for a download, the local file was written), else 0. A transfer that moves
// less than 1 KiB a second over 10 s, or is still running after 120 s, fails.
int UploadFile(const char* localPath, const char* remotePath);
int DownloadFile(const char* remotePath, const char* localPath);

// A download whose body may not pass `maxBytes`: the transfer stops once it
// does, and the local file stays as it was.
enum class Download { kArrived, kRefused, kTooLarge, kNotWritten };
Download DownloadFileWithin(const char* remotePath, const char* localPath, std::uint64_t maxBytes);

// Whether OpenSession succeeded last.
bool IsConnected();

// How long a command waits in all, over what window a file transfer must keep
// its pace, and how long it may take in all. Tests shorten them.
struct Timeouts {
  long commandMs = 10000;
  long transferWindowMs = 10000;
  long transferLimitMs = 120000;
};
void SetTimeoutsForTesting(const Timeouts& timeouts);

// Fuzzers answer commands without a network: given the method, the target and
// the body of a command, the function fills the reply body and returns whether
// the controller "answered 200". An empty function restores the network.
using FakeController =
    std::function<bool(const char* method, const std::string& target, const std::string& body, std::string& reply)>;
void SetFakeControllerForTesting(FakeController fake);

}  // namespace vela::transport
