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
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "ProgramProbe.h"
#include "WxTestSupport.h"

namespace vela_test {

// Xlib is kept in a file of its own (XWindows.cpp), away from wx's names.
bool CloseTopLevelTitled(const std::string& title);
bool TopLevelRectTitled(const std::string& title, int rect[4]);
bool PointerShowsWatch();
bool ResizeTopLevelTitled(const std::string& title, int width, int height);

namespace {

// Long enough for a loaded machine; input that never reaches a window of wx's
// (a GTK popup's, a scroll bar's) costs no more than this.
constexpr std::chrono::seconds kDeliveryTimeout(3);

long long Count(const Json::Value& input, const char* name) { return input[name].asInt64(); }

// Whether GTK's own window holds what is given now (a menu, a message box, a
// colour chooser, a choice's list): wx is told nothing of it.
bool ToolkitHolds(const Json::Value& input) {
  return Count(input, "openMenus") > 0 || Count(input, "messageBoxes") > 0 || input["toolkitHolds"].asBool();
}

// Whether the probe could answer and what is given now can reach wx.
bool WxCanBeTold(const Json::Value& input) { return input.isObject() && !ToolkitHolds(input); }

// Polls what the X server says (the pointer, the keyboard) until it holds:
// input sent on one connection is then in before what another one sends.
void UntilTheServerHas(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryTimeout;
  while (!holds() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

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
    received_.clear();
  }
  return connection_ >= 0;
}

Json::Value ProbeSocket::Dump(std::chrono::milliseconds timeout) { return Ask("dump", timeout); }

Json::Value ProbeSocket::Ask(const std::string& request, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!Connected(timeout)) return {};
  const long long number = ++sequence_;
  const std::string line = std::to_string(number) + " " + request + "\n";
  const auto dropConnection = [this] {
    close(connection_);
    connection_ = -1;
    received_.clear();
  };
  if (send(connection_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    dropConnection();
    return {};
  }
  char buffer[65536];
  for (;;) {
    for (std::size_t end = received_.find('\n'); end != std::string::npos; end = received_.find('\n')) {
      Json::Value answer;
      std::istringstream in(received_.substr(0, end));
      received_.erase(0, end + 1);
      Json::CharReaderBuilder builder;
      std::string errors;
      // An answer that came too late for an earlier request is passed over.
      if (Json::parseFromStream(builder, in, &answer, &errors) && answer.isObject() &&
          answer["seq"].asInt64() == number)
        return answer;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd reading{connection_, POLLIN, 0};
    if (left.count() <= 0 || poll(&reading, 1, static_cast<int>(left.count())) != 1) return {};
    const ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      dropConnection();
      return {};
    }
    received_.append(buffer, static_cast<std::size_t>(got));
  }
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

std::optional<int> ProgramDriver::Close() {
  AskToClose();
  // Half a minute without work was once the whole wait; four minutes in all.
  return process_ ? process_->WaitForExitWhileWorking(std::chrono::seconds(30), std::chrono::minutes(4)) : std::nullopt;
}

void ProgramDriver::AskToClose(const std::string& titled) {
  // Each shown window is asked once. A title can change between the dump and
  // the search for it (a running round renames the frame with each recall):
  // a window not found by the title it had is looked up again, as after a
  // dump that got no answer.
  std::set<int> asked;
  for (int attempt = 0; attempt < 20 && (!process_ || process_->Running()); ++attempt) {
    const Json::Value dump = Dump();
    bool missed = !dump.isObject();
    for (const Json::Value& window : dump["windows"]) {
      const int id = window["id"].asInt();
      if (!window["shown"].asBool() || asked.count(id)) continue;
      if (window["label"].asString().find(titled) == std::string::npos) continue;
      if (CloseTopLevelTitled(window["label"].asString())) {
        asked.insert(id);
      } else {
        missed = true;
      }
    }
    if (!missed) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string ProgramDriver::Log() const {
  std::ifstream in(outputFolder_ / "program.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ProgramDriver::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream log(Log());
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::string ProgramDriver::LogTail(std::size_t lineCount) const {
  const std::vector<std::string> lines = LogLines();
  std::string tail;
  for (std::size_t i = lines.size() > lineCount ? lines.size() - lineCount : 0; i < lines.size(); ++i) {
    tail += lines[i] + "\n";
  }
  return tail;
}

std::vector<std::string> ProgramDriver::ToolkitWarnings() const {
  std::vector<std::string> warnings;
  for (const std::string& line : LogLines()) {
    if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos) {
      warnings.push_back(line);
    }
  }
  return warnings;
}

std::vector<std::string> ProgramDriver::VideoLibraryLines() const {
  static const std::regex libvlc(R"(^\[[0-9a-f]{16}\] )");
  static const std::regex libav(R"(^\[[A-Za-z0-9_]+ @ 0x[0-9a-f]+\] )");
  std::vector<std::string> lines;
  for (const std::string& line : LogLines()) {
    if (std::regex_search(line, libvlc) || std::regex_search(line, libav) || line.find("vlc") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

bool ProgramDriver::Resize(const std::string& title, wxSize size) {
  return ResizeTopLevelTitled(title, size.x, size.y);
}

std::vector<std::string> ProgramDriver::SanitizerReports() const {
  // A sanitizer that fails itself (its tracer, say) ends the program with
  // status 1 and says so in words of its own.
  static const char* const kMarks[] = {"ERROR: AddressSanitizer",
                                       "ERROR: LeakSanitizer",
                                       "runtime error:",
                                       "Sanitizer CHECK failed",
                                       "Sanitizer has encountered a fatal error",
                                       "Tracer caught signal"};
  std::vector<std::string> reports;
  for (const std::string& line : LogLines()) {
    for (const char* mark : kMarks) {
      if (line.find(mark) != std::string::npos) {
        reports.push_back(line);
        break;
      }
    }
  }
  return reports;
}

std::vector<std::string> ProgramDriver::WxAssertions() const {
  std::vector<std::string> failed;
  for (const std::string& line : LogLines()) {
    if (line.find(kWxAssertionMark) != std::string::npos) failed.push_back(line);
  }
  return failed;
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

Json::Value ProgramDriver::InputSeen(std::optional<wxPoint> point) {
  std::string request = "input";
  // Appended piece by piece: g++ 12 at -O3 takes " " + string for a copy it cannot bound.
  if (point) {
    request += ' ';
    request += std::to_string(point->x);
    request += ' ';
    request += std::to_string(point->y);
  }
  return probe_.Ask(request);
}

bool ProgramDriver::AwaitInput(const std::function<bool(const Json::Value&)>& delivered) {
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryTimeout;
  for (;;) {
    const Json::Value input = InputSeen();
    if (!input.isObject()) return false;
    if (delivered(input)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Each step sends its input, then waits until the probe has counted it among
// what the program's windows were given: a loaded machine passes input on
// late, and a fixed pause is sometimes too short. Where the program cannot be
// told (the pointer over none of its windows, a GTK menu open, no probe), a
// short pause stands in.
bool ProgramDriver::Move(wxPoint point, bool await) {
  if (wxGetMousePosition() == point) return pointerWatched_;  // no motion would come
  // Motion reaches the program when the pointer lands on a window of its own,
  // or anywhere while a button holds the pointer to the window it was pressed in.
  const bool held = wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY);
  const Json::Value before = await ? InputSeen(point) : Json::Value();
  input_.MouseMove(point);
  UntilTheServerHas([&] { return wxGetMousePosition() == point; });
  pointerWatched_ = before.isObject() && (held || before["watched"].asBool());
  // GDK holds a lone motion back until its window's next frame, which an idle
  // window of the program may not draw for long; the next press or key brings
  // it in ahead of itself. So only a drag's moves are awaited: there the
  // program follows the pointer as it goes.
  if (pointerWatched_ && held) {
    pointerWatched_ = AwaitInput([&](const Json::Value& input) {
      return Count(input, "motions") > Count(before, "motions") && input["lastMotion"][0].asInt() == point.x &&
             input["lastMotion"][1].asInt() == point.y;
    });
  } else {
    Settle(std::chrono::milliseconds(30));
  }
  return pointerWatched_;
}

bool ProgramDriver::AwaitButtons(const Json::Value& before, const char* count, long more) {
  return WxCanBeTold(before) && AwaitInput([&](const Json::Value& input) {
           return Count(input, count) >= Count(before, count) + more || ToolkitHolds(input);
         });
}

bool ProgramDriver::AwaitKeys(const Json::Value& before, long keys) {
  // A key may open a window of GTK's own (a message box), which takes its release.
  return WxCanBeTold(before) && AwaitInput([&](const Json::Value& input) {
           return Count(input, "keyUps") >= Count(before, "keyUps") + keys || ToolkitHolds(input);
         });
}

void ProgramDriver::MoveTo(wxPoint point) { Move(point, true); }

void ProgramDriver::Click(wxPoint point, int button) {
  Move(point, true);
  const Json::Value before = pointerWatched_ ? InputSeen() : Json::Value();
  input_.MouseClick(button);
  if (!AwaitButtons(before, "releases")) Settle();
}

void ProgramDriver::DoubleClick(wxPoint point) {
  Move(point, true);
  const Json::Value before = pointerWatched_ ? InputSeen() : Json::Value();
  // Both clicks reach the X server together: well inside the double-click time however loaded the machine.
  PressAndRelease(1, 2);
  if (!AwaitButtons(before, "releases", 2)) Settle();
}

void ProgramDriver::Drag(wxPoint from, wxPoint to, int button) {
  Move(from, true);
  const Json::Value before = pointerWatched_ ? InputSeen() : Json::Value();
  input_.MouseDown(button);
  if (!AwaitButtons(before, "presses")) Settle(std::chrono::milliseconds(50));
  // A move that the program was not told of (GTK's own drag and drop has the
  // pointer) ends the waiting for the rest of the drag.
  bool seen = pointerWatched_;
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) seen = Move(from + (to - from) * i / kSteps, seen);
  const Json::Value moved = pointerWatched_ ? InputSeen() : Json::Value();
  input_.MouseUp(button);
  if (!AwaitButtons(moved, "releases")) Settle();
}

void ProgramDriver::Wheel(wxPoint point, int notches, int modifiers) {
  Move(point, true);
  const bool control = (modifiers & wxMOD_CONTROL) != 0;
  if (control) {
    input_.KeyDown(WXK_CONTROL);
    UntilTheServerHas([] { return wxGetKeyState(WXK_CONTROL); });
  }
  const Json::Value before = pointerWatched_ ? InputSeen() : Json::Value();
  // The X server reports a notch up as button 4, down as 5.
  PressAndRelease(notches > 0 ? 4 : 5, notches > 0 ? notches : -notches);
  const bool seen = before.isObject() && AwaitInput([&](const Json::Value& input) {
                      return Count(input, "wheelTurns") > Count(before, "wheelTurns");
                    });
  if (!seen) Settle(std::chrono::milliseconds(50));
  if (control) {
    const Json::Value held = InputSeen();
    input_.KeyUp(WXK_CONTROL);
    if (!AwaitKeys(held, 1)) Settle();
  }
}

void ProgramDriver::Type(const std::string& text) {
  const Json::Value before = InputSeen();
  input_.Text(text.c_str());
  if (!AwaitKeys(before, static_cast<long>(text.size()))) Settle();
}

void ProgramDriver::Key(int keyCode, int modifiers) {
  const Json::Value before = InputSeen();
  input_.Char(keyCode, modifiers);
  if (!AwaitKeys(before, 1)) Settle();
}

void ProgramDriver::ClickUnawaited(wxPoint point) {
  input_.MouseMove(point);
  input_.MouseClick();
  pointerWatched_ = false;
}

bool ProgramDriver::ChooseFromMenu(const std::vector<std::string>& labels,
                                   std::vector<std::vector<std::string>>* shown) {
  if (shown) shown->clear();
  for (std::size_t depth = 0; depth < labels.size(); ++depth) {
    // The item as the menu of this depth shows it (a sub-menu comes after its menu).
    wxRect item;
    std::vector<std::string> menuLabels;
    const bool found = WaitFor([&](const Json::Value& dump) {
      const Json::Value& menus = dump["menus"];
      if (menus.size() <= depth) return false;
      menuLabels.clear();
      for (const Json::Value& entry : menus[static_cast<Json::ArrayIndex>(depth)]["items"]) {
        menuLabels.push_back(entry["label"].asString());
        if (entry["label"].asString() == labels[depth]) item = Control{entry}.Rect();
      }
      return !item.IsEmpty();
    });
    if (shown) shown->push_back(menuLabels);
    if (!found) return false;
    const wxPoint centre = item.GetPosition() + item.GetSize() / 2;
    if (depth + 1 < labels.size()) {
      MoveTo(centre);
    } else {
      Click(centre);
    }
  }
  return WaitFor([](const Json::Value& dump) { return dump["menus"].empty(); });
}

bool ProgramDriver::PointerIsBusy() { return PointerShowsWatch(); }

wxRect ProgramDriver::WindowOnScreen(const std::string& title) {
  int rect[4] = {};
  return TopLevelRectTitled(title, rect) ? wxRect(rect[0], rect[1], rect[2], rect[3]) : wxRect();
}

std::vector<std::string> ProgramDriver::StackingOrder() {
  std::vector<std::string> titles;
  for (const ShownTopLevel& window : ShownTopLevels()) {
    if (!window.title.empty()) titles.push_back(window.title);
  }
  return titles;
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
  return SaveScreen(name, image);
}

std::filesystem::path ProgramDriver::QuickScreenshot(const std::string& name) {
  probe_.Ask("ping");
  return SaveScreen(name, nullptr);
}

std::filesystem::path ProgramDriver::SaveScreen(const std::string& name, wxImage* image) {
  const wxSize screen = wxGetDisplaySize();
  wxImage picture = GrabScreen(wxRect(0, 0, screen.x, screen.y));
  const std::filesystem::path path = outputFolder_ / (name + ".png");
  picture.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
  if (image) *image = picture;
  return path;
}

bool Road::Step(const std::string& name, const std::function<void()>& body) {
  ++number_;
  char number[12];  // room for any int
  std::snprintf(number, sizeof number, "%02d", number_);
  if (failed_) {
    std::printf("[ road     ] step %s \"%s\" not run: an earlier step failed\n", number, name.c_str());
    return false;
  }
  std::printf("[ road     ] step %s \"%s\"\n", number, name.c_str());
  std::fflush(stdout);
  const bool failedBefore = ::testing::Test::HasFailure();
  const std::size_t assertionsBefore = driver_.WxAssertions().size();
  {
    SCOPED_TRACE("road step " + std::string(number) + " \"" + name + "\"");
    body();
    const std::vector<std::string> assertions = driver_.WxAssertions();
    for (std::size_t i = assertionsBefore; i < assertions.size(); ++i) ADD_FAILURE() << assertions[i];
  }
  const bool failed = ::testing::Test::HasFailure() && !failedBefore;
  // A third of a long road's time went to pausing before the record of each step that passed.
  const std::filesystem::path shot = failed ? driver_.Screenshot(std::string("road-failed-") + number)
                                            : driver_.QuickScreenshot("road-" + std::string(number));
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
