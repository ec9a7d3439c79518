/*
 * The simulator answers each HTTP request through Answer, which first looks for a scripted reply
 * and otherwise passes the request to AnswerCommand or AnswerFile. Commands go by name to
 * handlers, which the command families registered and the constructor collected. The handlers,
 * state, scripts, file sources and observer share one mutex. It is not recursive, so code that
 * runs under it, such as a handler or a file source, must not call a method that locks it again.
 * After a command or a stored file, MirrorFiles brings the folder on disk in step.
 */
#include "ControllerSim.h"

#include <json/reader.h>
#include <json/writer.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "SimFiles.h"

namespace vela::test {
namespace {

std::string QueryOf(const std::string& target) {
  auto question = target.find('?');
  return question == std::string::npos ? std::string() : target.substr(question + 1);
}

// Without a '?' find gives npos, and substr then takes the whole target.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

// Values are kept as strings. A key without '=' gets an empty value, and a key sent twice keeps
// its last value.
Json::Value ParseQuery(const std::string& query) {
  Json::Value args(Json::objectValue);
  size_t pos = 0;
  // The walk ends once pos is past the size. An empty query is thus one empty pair, which is
  // skipped, and the result is an empty object.
  while (pos <= query.size()) {
    size_t end = query.find('&', pos);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(pos, end - pos);
    size_t equals = pair.find('=');
    if (!pair.empty()) {
      // Decoding comes after the split, so an encoded "%26" or "%3D" inside a value does not cut
      // it in two.
      std::string key = PercentDecode(pair.substr(0, equals));
      args[key] = equals == std::string::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
    }
    pos = end + 1;
  }
  return args;
}

bool ParseJson(const std::string& text, Json::Value& value) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

// Where a file the controller holds at `path` lies below a folder: the names
// between its backslashes (or slashes), "." left out; none for a path that
// would leave the folder.
std::optional<std::filesystem::path> FolderPathOf(const std::string& path) {
  std::filesystem::path relative;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // A ".." is refused wherever it stands, even in "a\..\b", which would end up inside the folder
    // again.
    if (part == "..") return std::nullopt;
    // Empty parts come from leading or doubled separators. Skipping them turns "\Caption\a.txt"
    // into the relative path "Caption/a.txt".
    if (!part.empty() && part != ".") relative /= part;
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

// The list is a local static, so it is made by the first call. Families register from initialisers
// in several source files, whose order is not fixed, and a global list might not exist yet at that
// point.
std::vector<void (*)(ControllerSim&)>& CommandFamilies() {
  static std::vector<void (*)(ControllerSim&)> families;
  return families;
}

}  // namespace

// It returns true just to have a value with which a constant can be initialised.
bool RegisterCommandFamily(void (*registerFamily)(ControllerSim&)) {
  CommandFamilies().push_back(registerFamily);
  return true;
}

// A '%' without two hex digits after it stays as it is, and so does '+': "a%20b%zz+" becomes "a
// b%zz+".
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

int IntArg(const SimCommand& command, const char* name, int fallback) {
  // Arguments that are no object are replaced by null, since looking up a member in an array would
  // throw.
  const Json::Value& value = command.args.isObject() ? command.args[name] : Json::Value::nullSingleton();
  if (value.isInt()) return value.asInt();
  if (!value.isString()) return fallback;
  const std::string text = value.asString();
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  // The text has to be a number to its end: "12" gives 12, while "12x" gives the fallback. Empty
  // text needs its own test, because strtol then stops at the closing zero just as it does after a
  // full number.
  if (text.empty() || *end != '\0' || number < INT_MIN || number > INT_MAX) return fallback;
  return static_cast<int>(number);
}

// A number is returned as its text. An array or object makes asString throw, which AnswerCommand
// turns into "Bad command".
std::string TextArg(const Json::Value& args, const char* member) { return args.get(member, "").asString(); }

std::string CommandOf(const RecordedRequest& request) {
  if (PathOf(request.target) != "/index2.html") return {};
  if (request.method == "GET") return ParseQuery(QueryOf(request.target)).get("Command", "").asString();
  Json::Value body;
  // A body that is no JSON object, or has no text as "Command", gives an empty name, and Answer
  // then treats the request as one for a file.
  if (!ParseJson(request.body, body) || !body.isObject() || !body["Command"].isString()) return {};
  return body["Command"].asString();
}

Json::Value ArgsOf(const RecordedRequest& request) {
  if (request.method == "GET") return ParseQuery(QueryOf(request.target));
  Json::Value body;
  return ParseJson(request.body, body) ? body : Json::Value();
}

std::string DescribeAnswer(const RecordedRequest& request, const HttpResponse& response) {
  const std::string command = CommandOf(request);
  const std::string size = std::to_string(response.body.size()) + " bytes";
  if (command.empty()) {
    return request.method + " " + PercentDecode(PathOf(request.target)) + ": " + std::to_string(response.status) +
           ", " + size;
  }
  Json::Value reply;
  if (response.status != 200 || !ParseJson(response.body, reply)) {
    return command + ": HTTP " + std::to_string(response.status) + ", " + size;
  }
  // Some replies are bare arrays, such as that of GetAllIpCam, and have no status to show. The
  // isObject test must come first, because asking an array for a member throws.
  if (!reply.isObject() || !reply["Status"].isString()) return command + ": " + size;
  std::string line = command + ": " + reply["Status"].asString();
  if (reply["Message"].isString()) line += " (" + reply["Message"].asString() + ")";
  return line;
}

ControllerSim::ControllerSim() : server_([this](const RecordedRequest& request) { return Answer(request); }) {
  state_.Reset();
  // A family registered after this point is unknown to this simulator.
  for (auto registerFamily : CommandFamilies()) registerFamily(*this);
}

// The server has to stop first. server_ is the first member and so is destroyed last, after the
// mutex and the state that Answer uses.
ControllerSim::~ControllerSim() { Stop(); }

bool ControllerSim::Start(int port, const std::string& address) {
  return address.empty() ? server_.StartOnFreeLoopback(port) : server_.Start(address, port);
}

void ControllerSim::Stop() { server_.Stop(); }

std::vector<RecordedRequest> ControllerSim::RequestsFor(const std::string& command) const {
  std::vector<RecordedRequest> matching;
  for (const RecordedRequest& request : Requests()) {
    if (CommandOf(request) == command) matching.push_back(request);
  }
  return matching;
}

void ControllerSim::Script(const std::string& commandOrPath, ScriptedReply reply, int times) {
  std::lock_guard lock(mutex_);
  // A new script replaces an earlier one for the same key, along with what was left of its count.
  scripts_[commandOrPath] = {std::move(reply), times};
}

void ControllerSim::ClearScripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

void ControllerSim::SetRequireSession(bool require) {
  std::lock_guard lock(mutex_);
  requireSession_ = require;
}

void ControllerSim::PutFile(const std::string& path, const std::string& bytes) {
  std::lock_guard lock(mutex_);
  state_.Part<SimFiles>().byPath[path] = bytes;
  MirrorFiles();
}

void ControllerSim::KeepFilesIn(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  fileFolder_ = folder;
  // Forgetting what was mirrored makes the next call write all files to the new folder. Those in
  // the former folder stay there.
  mirrored_.clear();
  MirrorFiles();
}

void ControllerSim::MirrorFiles() {
  if (fileFolder_.empty()) return;
  const auto& files = state_.Part<SimFiles>().byPath;
  // Files that are gone are removed before new ones are written. Two spellings such as ".\a.txt"
  // and "\a.txt" lead to the same place, so a removal done last could delete a file just written.
  for (auto it = mirrored_.begin(); it != mirrored_.end();) {
    if (files.count(it->first)) {
      ++it;
      continue;
    }
    if (auto relative = FolderPathOf(it->first)) {
      std::error_code ignored;
      std::filesystem::remove(fileFolder_ / *relative, ignored);
    }
    it = mirrored_.erase(it);
  }
  for (const auto& [path, bytes] : files) {
    auto known = mirrored_.find(path);
    // The comparison is with the bytes last written and not with the disk, so an unchanged file is
    // not written again.
    if (known != mirrored_.end() && known->second == bytes) continue;
    const std::optional<std::filesystem::path> relative = FolderPathOf(path);
    // A path that has no place in the folder stays held by the controller and is just not
    // mirrored.
    if (!relative) continue;
    std::error_code ignored;
    std::filesystem::create_directories((fileFolder_ / *relative).parent_path(), ignored);
    std::ofstream(fileFolder_ / *relative, std::ios::binary | std::ios::trunc) << bytes;
    mirrored_[path] = bytes;
  }
}

// This finds stored files; those that a file source would make on request are not among them.
std::optional<std::string> ControllerSim::File(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto& files = state_.Part<SimFiles>().byPath;
  auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

void ControllerSim::AddFileSource(FileSource source) {
  std::lock_guard lock(mutex_);
  fileSources_.push_back(std::move(source));
}

void ControllerSim::Register(const std::string& command, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[command] = std::move(handler);
}

std::string ControllerSim::RenderReply(const Json::Value& reply) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, reply);
}

Json::Value ControllerSim::Ok() {
  Json::Value reply(Json::objectValue);
  reply["Status"] = "Ok";
  return reply;
}

// A refusal shows in the reply's "Status" and leaves the HTTP status alone.
Json::Value ControllerSim::Fail(const std::string& message) {
  Json::Value reply(Json::objectValue);
  reply["Status"] = "Error";
  reply["Message"] = message;
  return reply;
}

std::optional<ScriptedReply> ControllerSim::TakeScript(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(key);
  if (it == scripts_.end()) return std::nullopt;
  ScriptedReply reply = it->second.first;
  // With a count of 2 the first request leaves 1 and the second removes the script. A count of -1
  // is not above 0, so it is not counted down and the script stays until it is replaced or
  // cleared.
  if (it->second.second > 0 && --it->second.second == 0) scripts_.erase(it);
  return reply;
}

HttpResponse ControllerSim::Answer(const RecordedRequest& request) {
  std::string command = CommandOf(request);
  // A file's script is keyed by its path as PutFile names it.
  std::optional<ScriptedReply> script = TakeScript(command.empty() ? PercentDecode(PathOf(request.target)) : command);
  HttpResponse response;
  // A scripted body takes the place of the command or file access, so the state does not change.
  if (script && script->body) {
    response.body = *script->body;
  } else {
    // Without a scripted body the command runs (and changes the state) as usual.
    response = command.empty() ? AnswerFile(request) : AnswerCommand(request);
  }
  if (script) {
    // A script's default of 200 does not override the response, so a script that merely adds a
    // delay still lets a missing file answer 404.
    if (script->status != 200) response.status = script->status;
    response.fault = script->fault;
    response.delay = script->delay;
    response.trickleBytesPerSecond = script->trickleBytesPerSecond;
  }
  AnswerObserver observer;
  {
    std::lock_guard lock(mutex_);
    // The observer is copied under the lock and called outside it, so it may itself call methods
    // that lock, such as File or WithState.
    observer = observer_;
  }
  if (observer) observer(request, response);
  return response;
}

void ControllerSim::SetAnswerObserver(AnswerObserver observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

HttpResponse ControllerSim::AnswerCommand(const RecordedRequest& request) {
  SimCommand command;
  command.request = &request;
  command.isQuery = request.method == "GET";
  if (command.isQuery) {
    command.args = ParseQuery(QueryOf(request.target));
  } else {
    ParseJson(request.body, command.args);
  }
  command.name = command.args.get("Command", "").asString();

  HttpResponse response;
  std::lock_guard lock(mutex_);
  // This is answered before the session test and the handler lookup, and it leaves the sessions as
  // they are.
  if (command.name == "Disconnect") {
    response.body = RenderReply(Ok());
    return response;
  }
  if (requireSession_ && command.name != "Login" &&
      !state_.users.sessions.count(request.Header("session_id"))) {
    response.body = RenderReply(Fail("Session invalid"));
    return response;
  }
  auto handler = handlers_.find(command.name);
  Json::Value reply;
  // Reading a JSON value as the wrong type throws, and the catch turns that into an ordinary
  // reply. Whatever the handler changed before the throw stays changed.
  try {
    reply = handler == handlers_.end() ? Fail("Unknown command") : handler->second(command, state_);
  } catch (const std::exception&) {
    // A member of an unexpected type, as a controller would refuse it.
    reply = Fail("Bad command");
  }
  // This runs after a refused command too, since a handler may have changed files before it
  // failed.
  MirrorFiles();
  response.body = RenderReply(reply);
  return response;
}

Json::Value ControllerSim::Run(const Json::Value& args) {
  SimCommand command;
  command.args = args;
  command.name = args.get("Command", "").asString();
  std::lock_guard lock(mutex_);
  auto handler = handlers_.find(command.name);
  // Unlike AnswerCommand, nothing is caught here, so a handler's exception reaches the caller.
  // "Disconnect" has no special path either, and command.request stays null for the handler.
  const Json::Value reply = handler == handlers_.end() ? Fail("Unknown command") : handler->second(command, state_);
  MirrorFiles();
  return reply;
}

HttpResponse ControllerSim::AnswerFile(const RecordedRequest& request) {
  HttpResponse response;
  const std::string path = PercentDecode(PathOf(request.target));
  std::lock_guard lock(mutex_);
  auto& files = state_.Part<SimFiles>().byPath;
  // Files need no session, for storing as well as for reading.
  if (request.method == "POST") {
    files[path] = request.body;
    MirrorFiles();
    return response;
  }
  std::optional<std::string> file;
  if (auto it = files.find(path); it != files.end()) file = it->second;
  // Sources are asked in the order they were added, and the first to give bytes wins. A stored
  // file of the same path goes before them all.
  for (const FileSource& source : fileSources_) {
    if (!file) file = source(path, state_);
  }
  if (!file) {
    response.status = 404;
    response.body = "Not found";
    return response;
  }
  response.body = std::move(*file);
  response.contentType = "application/octet-stream";
  return response;
}

}  // namespace vela::test
