// The program's settings, which on Windows live in the registry under
// HKEY_CURRENT_USER\Software\<key>\<application>. Here they are one INI file,
// $XDG_CONFIG_HOME/<key>/<application>.ini (default ~/.config), one section per
// subkey, readable by the user alone (mode 0600: it may hold a password).
// Values keep their registry names and defaults; numbers are written as "%d".
// The file is UTF-8 so that any text survives whatever the ANSI code page is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
 public:
  SettingsStore(std::wstring_view registryKey, std::wstring_view application);
  explicit SettingsStore(std::filesystem::path file);

  // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
  static std::filesystem::path ConfigFolder();

  const std::filesystem::path& File() const { return file_; }

  // The subkey that the plain-named operations below use, such as "Settings".
  void SetRegistryBase(std::wstring_view base) { base_ = base; }

  int GetInt(std::wstring_view name, int defaultValue) const;
  std::wstring GetString(std::wstring_view name, std::wstring_view defaultValue) const;
  bool WriteInt(std::wstring_view name, int value);
  bool WriteString(std::wstring_view name, std::wstring_view value);
  // Takes the value out of the file (as a registry value deleted): other
  // values keep their order and text. True when it is gone, also when it was
  // never there; false when the file could not be read or replaced.
  bool RemoveValue(std::wstring_view name);

  // Values of any subkey (the framework's own settings beside the program's).
  int GetProfileInt(std::wstring_view section, std::wstring_view name, int defaultValue) const;
  std::wstring GetProfileString(std::wstring_view section, std::wstring_view name,
                                std::wstring_view defaultValue) const;
  bool WriteProfileInt(std::wstring_view section, std::wstring_view name, int value);
  bool WriteProfileString(std::wstring_view section, std::wstring_view name, std::wstring_view value);
  bool RemoveProfileValue(std::wstring_view section, std::wstring_view name);

 private:
  std::filesystem::path file_;
  std::wstring base_;
};

}  // namespace platform
