#include "ProgramDriver.h"

#include <json/reader.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <poll.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "WxTestSupport.h"

namespace vela_test {

// Xlib is kept in a file of its own (XWindows.cpp), away from wx's names.
bool CloseTopLevelTitled(const std::string& title);
bool TopLevelRectTitled(const std::string& title, int rect[4]);
void TurnWheel(int notches);

wxRect Control::Rect() const {
  const Json::Value& rect = json["rect"];
  return rect.isArray() && rect.size() == 4 ? wxRect(rect[0].asInt(), rect[1].asInt(), rect[2].asInt(), rect[3].asInt())
                                            : wxRect();
}

std::vector<std::string> Control::Items() const {
  std::vector<std::string> items;
  for (const Json::Value& item : json["items"])
    items.push_back(item.isObject() ? item["text"].asString() : item.asString());
  return items;
}

Control Control::Find(const std::function<bool(const Json::Value&)>& match) const {
  if (!Found()) return {};
  if (match(json)) return *this;
  for (const Json::Value& child : json["children"]) {
    Control found = Control{child}.Find(match);
    if (found.Found()) return found;
  }
  return {};
}

Control Control::FindId(int id) const {
  return Find([id](const Json::Value& control) { return control["id"].asInt() == id; });
}

Control Control::FindClassLabel(const std::string& className, const std::string& label) const {
  return Find([&](const Json::Value& control) {
    return control["class"].asString() == className && control["label"].asString() == label;
  });
}

Json::Value Control::TreeItem(const std::string& text) const {
  for (const Json::Value& item : json["items"]) {
    if (item.isObject() && item["text"].asString() == text) return item;
  }
  return {};
}

ProbeSocket::ProbeSocket(const std::filesystem::path& path) : path_(path) {
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  unlink(path.c_str());
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0) {
    ADD_FAILURE() << "the probe's socket " << path << ": " << std::strerror(errno);
  }
}

ProbeSocket::~ProbeSocket() {
  if (connection_ >= 0) close(connection_);
  if (listener_ >= 0) close(listener_);
  unlink(path_.c_str());
}

// A program that started again (a language change) connects anew: the newest connection is the one.
bool ProbeSocket::Connected(std::chrono::milliseconds timeout) {
  pollfd waiting{listener_, POLLIN, 0};
  const int wait = connection_ < 0 ? static_cast<int>(timeout.count()) : 0;
  if (poll(&waiting, 1, wait) == 1) {
    if (connection_ >= 0) close(connection_);
    connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  }
  return connection_ >= 0;
}

Json::Value ProbeSocket::Dump(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!Connected(timeout)) return {};
  if (send(connection_, "dump\n", 5, MSG_NOSIGNAL) != 5) {
    close(connection_);
    connection_ = -1;
    return {};
  }
  std::string line;
  char buffer[65536];
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd reading{connection_, POLLIN, 0};
    if (left.count() <= 0 || poll(&reading, 1, static_cast<int>(left.count())) != 1) return {};
    ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      close(connection_);
      connection_ = -1;
      return {};
    }
    line.append(buffer, static_cast<std::size_t>(got));
  }
  Json::Value dump;
  std::istringstream in(line.substr(0, line.find('\n')));
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &dump, &errors)) return {};
  return dump;
}

ProgramDriver::ProgramDriver(std::string program, std::filesystem::path outputFolder,
                             std::vector<std::string> environment, std::filesystem::path probeSocket)
    : program_(std::move(program)),
      outputFolder_(std::move(outputFolder)),
      environment_(std::move(environment)),
      probe_(probeSocket) {
  environment_.push_back("VELA_PROBE_SOCKET=" + probe_.Path().string());
  std::filesystem::remove(outputFolder_ / "program.log");
}

ProgramDriver::~ProgramDriver() = default;

void ProgramDriver::Start() {
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{program_}, environment_,
                                            (outputFolder_ / "program.log").string());
}

std::optional<int> ProgramDriver::Close(std::chrono::seconds timeout) {
  const Json::Value dump = Dump();
  for (const Json::Value& window : dump["windows"]) {
    if (window["shown"].asBool()) CloseTopLevelTitled(window["label"].asString());
  }
  return process_ ? process_->WaitForExit(timeout) : std::nullopt;
}

std::string ProgramDriver::Log() const {
  std::ifstream in(outputFolder_ / "program.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ProgramDriver::SanitizerReports() const {
  std::vector<std::string> reports;
  std::istringstream lines(Log());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) {
      reports.push_back(line);
    }
  }
  return reports;
}

Control ProgramDriver::TopLevel(const Json::Value& dump, const std::string& title, bool part) {
  for (const Json::Value& window : dump["windows"]) {
    const std::string label = window["label"].asString();
    if (window["shown"].asBool() && (part ? label.find(title) != std::string::npos : label == title))
      return Control{window};
  }
  return {};
}

Control ProgramDriver::WaitForWindow(const std::string& title, bool part, std::chrono::milliseconds timeout) {
  Control found;
  WaitFor([&](const Json::Value& dump) { return (found = TopLevel(dump, title, part)).Found(); }, timeout);
  return found;
}

bool ProgramDriver::WaitFor(const std::function<bool(const Json::Value&)>& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const Json::Value dump = probe_.Dump();
    if (dump.isObject() && holds(dump)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (process_ && !process_->Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void ProgramDriver::Settle(std::chrono::milliseconds time) {
  // The program's own event loop runs in its process; this one only lets X deliver.
  std::this_thread::sleep_for(time);
}

void ProgramDriver::MoveTo(wxPoint point) {
  input_.MouseMove(point);
  Settle(std::chrono::milliseconds(30));
}

void ProgramDriver::Click(wxPoint point, int button) {
  MoveTo(point);
  input_.MouseClick(button);
  Settle();
}

void ProgramDriver::DoubleClick(wxPoint point) {
  MoveTo(point);
  input_.MouseDblClick();
  Settle();
}

void ProgramDriver::Drag(wxPoint from, wxPoint to) {
  MoveTo(from);
  input_.MouseDown();
  Settle(std::chrono::milliseconds(50));
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) MoveTo(from + (to - from) * i / kSteps);
  input_.MouseUp();
  Settle();
}

void ProgramDriver::Wheel(wxPoint point, int notches, int modifiers) {
  MoveTo(point);
  if (modifiers & wxMOD_CONTROL) input_.KeyDown(WXK_CONTROL);
  Settle(std::chrono::milliseconds(50));
  TurnWheel(notches);
  Settle(std::chrono::milliseconds(50));
  if (modifiers & wxMOD_CONTROL) input_.KeyUp(WXK_CONTROL);
  Settle();
}

void ProgramDriver::Type(const std::string& text) {
  input_.Text(text.c_str());
  Settle();
}

void ProgramDriver::Key(int keyCode, int modifiers) {
  input_.Char(keyCode, modifiers);
  Settle();
}

wxRect ProgramDriver::WindowOnScreen(const std::string& title) {
  int rect[4] = {};
  return TopLevelRectTitled(title, rect) ? wxRect(rect[0], rect[1], rect[2], rect[3]) : wxRect();
}

std::string ProgramDriver::AnswerMessageBox(const std::string& title, int key, std::chrono::milliseconds timeout) {
  std::string message;
  const bool shown = WaitFor(
      [&](const Json::Value& dump) {
        for (const Json::Value& modal : dump["modals"]) {
          if (modal["title"].asString() == title) message = modal["message"].asString();
        }
        return !message.empty() && !WindowOnScreen(title).IsEmpty();
      },
      timeout);
  if (!shown) return {};
  const wxRect box = WindowOnScreen(title);
  // No window manager gives the box the keyboard: it follows the pointer.
  MoveTo(box.GetPosition() + box.GetSize() / 2);
  Key(key);
  WaitFor([&](const Json::Value& dump) {
    for (const Json::Value& modal : dump["modals"]) {
      if (modal["title"].asString() == title) return false;
    }
    return true;
  });
  return message;
}

std::filesystem::path ProgramDriver::Screenshot(const std::string& name, wxImage* image) {
  Settle(std::chrono::milliseconds(300));
  const wxSize screen = wxGetDisplaySize();
  wxImage picture = GrabScreen(wxRect(0, 0, screen.x, screen.y));
  const std::filesystem::path path = outputFolder_ / (name + ".png");
  picture.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
  if (image) *image = picture;
  return path;
}

bool Road::Step(const std::string& name, const std::function<void()>& body) {
  ++number_;
  char number[8];
  std::snprintf(number, sizeof number, "%02d", number_);
  if (failed_) {
    std::printf("[ road     ] step %s \"%s\" not run: an earlier step failed\n", number, name.c_str());
    return false;
  }
  std::printf("[ road     ] step %s \"%s\"\n", number, name.c_str());
  std::fflush(stdout);
  const bool failedBefore = ::testing::Test::HasFailure();
  {
    SCOPED_TRACE("road step " + std::string(number) + " \"" + name + "\"");
    body();
  }
  const bool failed = ::testing::Test::HasFailure() && !failedBefore;
  const std::filesystem::path shot = driver_.Screenshot(std::string(failed ? "road-failed-" : "road-") + number);
  if (failed) {
    failed_ = true;
    const bool ended = driver_.Process() && !driver_.Process()->Running();
    ADD_FAILURE() << "road step " << number << " \"" << name << "\" failed"
                  << (ended ? " and the program has ended" : "") << "; the screen then: " << shot.string()
                  << "; the program's output: " << shot.parent_path().string() << "/program.log";
  }
  return !failed;
}

}  // namespace vela_test
