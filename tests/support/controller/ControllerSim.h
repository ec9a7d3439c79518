// A simulated video-wall controller for tests: its web server on a loopback
// address, the state that commands change and queries read back, and scripted
// faults per command or path.
//
// Commands arrive as the controller receives them: a POST of a JSON object to
// "/index2.html" whose "Command" names the command, or a GET of
// "/index2.html?Command=<name>&<key>=<value>...". Any other path is a file,
// named by the path percent-decoded (SimFiles.h): a POST stores its body, a
// GET returns it (404 when absent).
#pragma once

#include <json/value.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "SimState.h"

namespace vela::test {

// One command as a handler sees it.
struct SimCommand {
  std::string name;
  bool isQuery = false;  // GET: `args` holds the query's parameters as strings, percent-decoded
  Json::Value args;      // POST: the whole JSON object sent
  const RecordedRequest* request = nullptr;
};

// An integer argument of a command: a JSON integer of a POST, or the decimal
// text of a GET parameter. `fallback` when absent or of another kind.
int IntArg(const SimCommand& command, const char* name, int fallback = 0);
// A text member of a command's arguments (or of an object in them); "" when absent.
std::string TextArg(const Json::Value& args, const char* member);

// A scripted answer that replaces the simulator's own.
struct ScriptedReply {
  int status = 200;
  std::optional<std::string> body;  // sent verbatim; without it the command runs normally
  HttpResponse::Fault fault = HttpResponse::Fault::kNone;
  std::chrono::milliseconds delay{0};
  std::size_t trickleBytesPerSecond = 0;  // see HttpResponse
};

class ControllerSim {
 public:
  // Handlers run under the state lock and return the reply object.
  using Handler = std::function<Json::Value(const SimCommand&, SimState&)>;

  ControllerSim();
  ~ControllerSim();

  // Listens on a loopback address of its own at `port`, or on `address` when given.
  bool Start(int port = 80, const std::string& address = {});
  void Stop();
  const std::string& Address() const { return server_.Address(); }
  int Port() const { return server_.Port(); }

  // The controller's program stops answering, then goes on (LoopbackHttpServer::Pause).
  void Pause() { server_.Pause(); }
  void Resume() { server_.Resume(); }
  // The requests held unanswered while paused whose clients still wait, by their places in Requests().
  std::vector<std::size_t> HeldAndAwaited() const { return server_.HeldAndAwaited(); }

  std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
  void ClearRequests() { server_.ClearRequests(); }
  // Requests that named this command (POST "Command" member or GET "Command=").
  std::vector<RecordedRequest> RequestsFor(const std::string& command) const;
  int ConnectionCount() const { return server_.ConnectionCount(); }
  // See LoopbackHttpServer: the endless bodies ended, and their bytes sent in all.
  int EndlessBodiesEnded() const { return server_.EndlessBodiesEnded(); }
  std::uint64_t EndlessBodyBytesSent() const { return server_.EndlessBodyBytesSent(); }

  // The next `times` requests for this command or file path get `reply` (-1: all of them).
  void Script(const std::string& commandOrPath, ScriptedReply reply, int times = 1);
  void ClearScripts();

  // Commands other than "Login" and "Disconnect" need a session id that a log-in issued.
  void SetRequireSession(bool require);
  // Takes request bodies (uploads) in at most this many bytes a second; 0: at once.
  void SetBodyReadRate(std::size_t bytesPerSecond) { server_.SetBodyReadRate(bytesPerSecond); }

  // Reads or changes the state under the lock.
  template <class Function>
  auto WithState(Function&& function) {
    std::lock_guard lock(mutex_);
    return function(state_);
  }

  // Files held by the simulated controller, by the controller's own (decoded) path.
  void PutFile(const std::string& path, const std::string& bytes);
  std::optional<std::string> File(const std::string& path) const;

  // Files the controller makes from its state (captions it stores, say): asked,
  // under the state lock, with the percent-decoded path of a GET that no put
  // file answers; the file's bytes or nothing.
  using FileSource = std::function<std::optional<std::string>(const std::string& path, SimState&)>;
  void AddFileSource(FileSource source);
  // A controller on the operator's PC keeps its files in the program's data
  // folder, where the program reads them in place: from now on every file the
  // controller holds is also kept in `folder` under its path (".\\Modals\\Group1\\a.ziv" as
  // "Modals/Group1/a.ziv"), written when it changes and removed when it goes.
  void KeepFilesIn(const std::filesystem::path& folder);

  void Register(const std::string& command, Handler handler);

  // Told of every answer, on the server's thread, before it is sent.
  using AnswerObserver = std::function<void(const RecordedRequest&, const HttpResponse&)>;
  void SetAnswerObserver(AnswerObserver observer);

  // Runs a command object (its "Command" names it) as a client's POST would,
  // without a session and unrecorded: how a test or the demonstration sets a
  // state up through the controller's own rules. The reply object.
  Json::Value Run(const Json::Value& command);

  // Renders a reply as the controller does (compact JSON, raw UTF-8).
  static std::string RenderReply(const Json::Value& reply);
  static Json::Value Ok();
  static Json::Value Fail(const std::string& message);

 private:
  HttpResponse Answer(const RecordedRequest& request);
  HttpResponse AnswerCommand(const RecordedRequest& request);
  HttpResponse AnswerFile(const RecordedRequest& request);
  std::optional<ScriptedReply> TakeScript(const std::string& key);
  // Brings the folder of KeepFilesIn in step with the files held; under the lock.
  void MirrorFiles();

  LoopbackHttpServer server_;
  mutable std::mutex mutex_;
  // A part of the state is made on first use, also by a read.
  mutable SimState state_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, std::pair<ScriptedReply, int>> scripts_;
  std::vector<FileSource> fileSources_;
  AnswerObserver observer_;
  bool requireSession_ = true;
  std::filesystem::path fileFolder_;
  std::map<std::string, std::string> mirrored_;  // what the folder holds, by the controller's path
};

// The name of the command a request carries, or "" for a file request.
std::string CommandOf(const RecordedRequest& request);
// The arguments of a command request as a handler sees them: the JSON object
// of a POST, the percent-decoded query parameters of a GET; null when unreadable.
Json::Value ArgsOf(const RecordedRequest& request);
std::string PercentDecode(const std::string& text);
// One line on what a request asked and got, as the standalone simulator logs
// it: "Login: Ok", "GetVersion: Error (Session invalid)", "GET /a.jpg: 200, 12 bytes".
std::string DescribeAnswer(const RecordedRequest& request, const HttpResponse& response);

// Each command family registers its handlers once, from its own file:
//   const bool windowCommandsRegistered = RegisterCommandFamily(&RegisterWindowCommands);
// Every simulator then starts with the handlers of every family. The families' files
// are compiled several to a unit: each names its flag after itself.
bool RegisterCommandFamily(void (*registerFamily)(ControllerSim&));

}  // namespace vela::test
