// Shell services for model tests: installed for the life of the object, it
// records every message box and every notice posted to the main frame, counts
// wait cursors, and keeps the program settings in memory.
#pragma once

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

  void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
  void PostMainFrameNotify(MainFrameNotice notice) override { notices.push_back(std::move(notice)); }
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

  std::vector<std::wstring> messages;
  std::vector<MainFrameNotice> notices;
  int waitDepth = 0;
  int waitCursorsShown = 0;
  std::map<std::wstring, std::wstring> settings;
};
