// Shell services for model and dialog tests: installed for the life of the
// object, it records every message box (its text in `messages`, with its icon
// and kind in `boxes`) and every notice posted or sent to the main frame, answers
// Yes/No questions from the script `answers` (a question nobody scripted fails
// the test and is answered No), counts wait cursors, and keeps the program
// settings in memory.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ShellServices.h"

class FakeShell : public ShellServices {
 public:
  FakeShell() { InstallShellServices(this); }
  ~FakeShell() override { InstallShellServices(nullptr); }
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  struct Box {
    std::wstring text;
    MessageIcon icon = MessageIcon::None;
    bool question = false;
    bool operator==(const Box&) const = default;
  };

  void ShowMessage(const std::wstring& text) override { ShowMessageBox(text, MessageIcon::None); }
  void ShowMessageBox(const std::wstring& text, MessageIcon icon) override {
    messages.push_back(text);
    boxes.push_back({text, icon, false});
  }
  bool AskYesNo(const std::wstring& text, MessageIcon icon) override {
    messages.push_back(text);
    boxes.push_back({text, icon, true});
    if (answers.empty()) {
      ADD_FAILURE() << "no answer scripted for " << ::testing::PrintToString(text);
      return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void PostMainFrameNotify(MainFrameNotice notice) override { notices.push_back(std::move(notice)); }
  void SendMainFrameNotify(MainFrameNotice notice) override { sentNotices.push_back(std::move(notice)); }
  void BeginWaitCursor() override {
    ++waitDepth;
    ++waitCursorsShown;
  }
  void EndWaitCursor() override { --waitDepth; }

  int GetProfileInt(std::wstring_view name, int defaultValue) override {
    auto it = settings.find(std::wstring(name));
    return it == settings.end() ? defaultValue : std::stoi(it->second);
  }
  std::wstring GetProfileString(std::wstring_view name, std::wstring_view defaultValue) override {
    auto it = settings.find(std::wstring(name));
    return it == settings.end() ? std::wstring(defaultValue) : it->second;
  }
  bool WriteProfileInt(std::wstring_view name, int value) override {
    settings[std::wstring(name)] = std::to_wstring(value);
    return true;
  }
  bool WriteProfileString(std::wstring_view name, std::wstring_view value) override {
    settings[std::wstring(name)] = value;
    return true;
  }
  bool RemoveProfileValue(std::wstring_view name) override {
    settings.erase(std::wstring(name));
    return true;
  }

  // The lines posted to the output pane's "Error" tab, without their times.
  std::vector<std::wstring> ErrorLines() const {
    std::vector<std::wstring> lines;
    for (const MainFrameNotice& notice : notices) {
      const auto* line = std::get_if<std::wstring>(&notice.payload);
      if (notice.code == MFN_LOG_ERROR && line) lines.push_back(line->substr(line->find(L"] ") + 2));
    }
    return lines;
  }

  std::vector<std::wstring> messages;
  std::vector<Box> boxes;
  std::deque<bool> answers;                  // true Yes, false No, in the order asked
  std::vector<MainFrameNotice> notices;      // posted
  std::vector<MainFrameNotice> sentNotices;  // sent, handled before the sender went on
  int waitDepth = 0;
  int waitCursorsShown = 0;
  std::map<std::wstring, std::wstring> settings;
};
