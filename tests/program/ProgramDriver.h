// Drives the real VelaRemote (its build with the probe, ProgramProbe.h) as an
// operator would: the X server's own pointer and keyboard aimed at the
// controls the probe reports, a screenshot of the whole screen after each
// step, and the road told step by step, so that a failure names its step and
// keeps the screenshot in the build folder.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace vela_test {

// How long the program may take to answer, or to show what a step waits for,
// before the step fails. Under the sanitizers, on two cores that other work
// shares, the program takes many times what a quiet machine needs; a wait ends
// as soon as what it waits for comes, so only a failure waits this long.
inline constexpr std::chrono::seconds kAnswerWait{60};

// One control or window as the probe describes it.
struct Control {
  Json::Value json;
  bool Found() const { return json.isObject(); }
  wxRect Rect() const;
  wxPoint Centre() const { return Rect().GetPosition() + Rect().GetSize() / 2; }
  std::string Label() const { return json["label"].asString(); }
  std::string Value() const { return json["value"].asString(); }
  std::vector<std::string> Items() const;  // list entries, or the texts of tree items and drawn windows
  // The first control below this one (itself included) that `match` takes.
  Control Find(const std::function<bool(const Json::Value&)>& match) const;
  Control FindId(int id) const;
  Control FindClassLabel(const std::string& className, const std::string& label) const;
  // An item (of a tree, a list control or a drawing of the wall) by its text; null json when absent.
  Json::Value TreeItem(const std::string& text) const;
};

// The program's side of the probe's socket.
class ProbeSocket {
 public:
  explicit ProbeSocket(const std::filesystem::path& path);
  ~ProbeSocket();
  const std::filesystem::path& Path() const { return path_; }
  // The program's windows now; null when it does not answer in time.
  Json::Value Dump(std::chrono::milliseconds timeout = kAnswerWait);
  // The answer to one request of the probe's (ProgramProbe.h); null when it
  // does not come in time.
  Json::Value Ask(const std::string& request, std::chrono::milliseconds timeout = kAnswerWait);

 private:
  bool Connected(std::chrono::milliseconds timeout);

  std::filesystem::path path_;
  int listener_ = -1;
  int connection_ = -1;
  std::string received_;  // the start of an answer not yet whole
  long long sequence_ = 0;
};

class ProgramDriver {
 public:
  ProgramDriver(std::string program, std::filesystem::path outputFolder, std::vector<std::string> environment,
                std::filesystem::path probeSocket);
  ~ProgramDriver();

  void Start();
  // Closes the program as its window's close box would, and waits for its end
  // for as long as it works towards it (ChildProcess::WaitForExitWhileWorking).
  std::optional<int> Close();
  // Asks each shown window to close, as its close box does, and returns; with
  // `titled`, only the windows whose title holds it.
  void AskToClose(const std::string& titled = {});
  ChildProcess* Process() { return process_.get(); }
  // What the program wrote to its standard output and error, whole and line by line.
  std::string Log() const;
  std::vector<std::string> LogLines() const;
  // The last `lineCount` lines of the log, to show how a program that ended badly ended.
  std::string LogTail(std::size_t lineCount) const;
  // Sanitizer reports in the log, the sanitizers' own fatal errors among them.
  std::vector<std::string> SanitizerReports() const;
  // GTK's complaints about what the program asked of it (Gtk-CRITICAL, Gtk-WARNING).
  std::vector<std::string> ToolkitWarnings() const;
  // Lines of the video libraries, which belong in the program's own log: libvlc's
  // ("[<its object>] main decoder error: ..."), libavutil's ("[h264 @ 0x...] ...").
  std::vector<std::string> VideoLibraryLines() const;
  // The wx checks the program failed so far, as it wrote them to its log.
  std::vector<std::string> WxAssertions() const;

  // The top-level window whose title is `title` (or holds it, `part`), once shown.
  Control WaitForWindow(const std::string& title, bool part = false, std::chrono::milliseconds timeout = kAnswerWait);
  // Waits until `holds` takes the dump.
  bool WaitFor(const std::function<bool(const Json::Value&)>& holds, std::chrono::milliseconds timeout = kAnswerWait);
  Json::Value Dump() { return probe_.Dump(); }
  // The answer to one request of the probe's; null when it does not come in time.
  Json::Value Ask(const std::string& request, std::chrono::milliseconds timeout = kAnswerWait) {
    return probe_.Ask(request, timeout);
  }
  static Control TopLevel(const Json::Value& dump, const std::string& title, bool part = false);

  // Real input at screen positions.
  void MoveTo(wxPoint point);
  void Click(wxPoint point, int button = wxMOUSE_BTN_LEFT);
  void DoubleClick(wxPoint point);
  void Drag(wxPoint from, wxPoint to, int button = wxMOUSE_BTN_LEFT);
  void Wheel(wxPoint point, int notches, int modifiers = 0);
  // Chooses an item of the popup menu open now by its label, through the
  // sub-menus named before it: each is pointed at once the probe shows it,
  // and the last is clicked. The labels of each menu on the way go to
  // `shown`, when given. False when an item does not show or the menu stays
  // open.
  bool ChooseFromMenu(const std::vector<std::string>& labels, std::vector<std::vector<std::string>>* shown = nullptr);
  // Keys go to the window under the pointer: there is no window manager to give the focus.
  void Type(const std::string& text);
  void Key(int keyCode, int modifiers = 0);
  // A click sent at once and not waited for: where the moment it reaches the
  // program matters more than knowing it did.
  void ClickUnawaited(wxPoint point);

  // Whether the pointer, where it is, shows the busy pointer (the X server's watch).
  static bool PointerIsBusy();
  // Where the X server shows the top-level window of that title; empty when
  // there is none. Message boxes are the toolkit's own windows, which the
  // probe cannot place.
  wxRect WindowOnScreen(const std::string& title);
  // The titles of the top-level windows shown, as the X server stacks them:
  // the bottom one first.
  static std::vector<std::string> StackingOrder();
  // Resizes the top-level window of that title as a drag of its border does; false when there is none.
  bool Resize(const std::string& title, wxSize size);
  // Waits for a message box of that title and answers it with `key` (Return:
  // its default button); the message it showed, empty when none came.
  std::string AnswerMessageBox(const std::string& title, int key = WXK_RETURN,
                               std::chrono::milliseconds timeout = kAnswerWait);

  // The whole screen now, kept as <outputFolder>/<name>.png; its path.
  std::filesystem::path Screenshot(const std::string& name, wxImage* image = nullptr);
  // The same once the program's thread is free, without the pause for the
  // X server to settle: the record of a step that passed.
  std::filesystem::path QuickScreenshot(const std::string& name);

 private:
  void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(150));
  // The whole screen as it is, kept as <outputFolder>/<name>.png; its path.
  std::filesystem::path SaveScreen(const std::string& name, wxImage* image);
  // What the program has been given of the input so far, as the probe counts
  // it, with whether its windows are told of the pointer at `point`; null
  // when it does not answer.
  Json::Value InputSeen(std::optional<wxPoint> point = std::nullopt);
  // Waits until `delivered` takes the probe's count, or a few seconds; false then.
  bool AwaitInput(const std::function<bool(const Json::Value&)>& delivered);
  // Moves the pointer; with `await`, waits for the program to see it arrive
  // where that can be seen. False when it was not seen.
  bool Move(wxPoint point, bool await);
  // Waits until the program was given `more` presses or releases (`count`)
  // than `before` counts, unless a menu or a message box (GTK's own) has the
  // pointer, or a menu takes it.
  bool AwaitButtons(const Json::Value& before, const char* count, long more = 1);
  // Waits until the program was given `keys` more key releases than `before`
  // counts, unless a menu or a message box (GTK's own) has the keys.
  bool AwaitKeys(const Json::Value& before, long keys);

  std::string program_;
  std::filesystem::path outputFolder_;
  std::vector<std::string> environment_;
  ProbeSocket probe_;
  std::unique_ptr<ChildProcess> process_;
  wxUIActionSimulator input_;
  // Whether the program saw the pointer arrive where it is, and so will see
  // the buttons pressed there.
  bool pointerWatched_ = false;
};

// The steps of a road run in order; after a failed step the rest are not run.
// A step during which the program failed a wx check fails.
class Road {
 public:
  explicit Road(ProgramDriver& driver) : driver_(driver) {}
  // Runs `body` as the step `name`. On failure the step is named and its
  // screenshot kept as road-failed-<number>.png; otherwise as road-<number>.png.
  bool Step(const std::string& name, const std::function<void()>& body);

 private:
  ProgramDriver& driver_;
  int number_ = 0;
  bool failed_ = false;
};

}  // namespace vela_test
