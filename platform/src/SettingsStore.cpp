/*
 * Keeps integer and string settings in the sections of one INI file, whose path is fixed at
 * construction. The calls that take no section pass base_ to the ones that do. Reads go to the
 * file by path on each call, while a write loads the whole document, changes one value and saves
 * it again, so many writes in a row cost as many full rewrites. Integers are written through the
 * string path.
 */
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIo.h"
#include "platform/IniFile.h"

namespace platform {
namespace {

constexpr unsigned kPrivateFile = 0600;
constexpr unsigned kPrivateFolder = 0700;

std::filesystem::path HomeFolder() {
  // An empty HOME counts as unset, so the lookup goes on to the password database and at last to
  // the root folder.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// Loads the file, changes it and replaces it whole (through a temporary file
// and a rename), readable by the user alone. A file that exists but cannot be
// read is never replaced. Folders made here are private too; existing ones are
// left as they are.
template <typename Change>
bool RewritePrivately(const std::filesystem::path& file, Change change) {
  std::error_code ignored;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder, ignored)) {
    std::filesystem::create_directories(folder, ignored);
    ::chmod(folder.c_str(), kPrivateFolder);
  }
  IniDocument::LoadResult result;
  IniDocument doc = IniDocument::Load(file, &result);
  if (result == IniDocument::LoadResult::Unreadable) return false;
  // Only a file that does not exist yet is given its encoding here.
  if (result == IniDocument::LoadResult::Missing) doc.SetEncoding(IniEncoding::Utf8);
  // A change that returns false ends the call before Save, so the file on disk stays as it was.
  if (!change(doc)) return false;
  return doc.Save(file, kPrivateFile);
}

}  // namespace

std::filesystem::path SettingsStore::ConfigFolder() {
  // A relative XDG_CONFIG_HOME is passed over: "conf" leads to .config in the home folder,
  // "/srv/conf" is used as it is.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
  return HomeFolder() / ".config";
}

// The += joins the suffix without a separator: an application path of "Tool" ends in "Tool.ini",
// where / would give "Tool/.ini".
SettingsStore::SettingsStore(std::wstring_view registryKey, std::wstring_view application)
    : SettingsStore(ConfigFolder() / NativePath(registryKey) / (NativePath(application) += ".ini")) {}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

int SettingsStore::GetInt(std::wstring_view name, int defaultValue) const {
  return GetProfileInt(base_, name, defaultValue);
}

std::wstring SettingsStore::GetString(std::wstring_view name, std::wstring_view defaultValue) const {
  return GetProfileString(base_, name, defaultValue);
}

bool SettingsStore::WriteInt(std::wstring_view name, int value) { return WriteProfileInt(base_, name, value); }

bool SettingsStore::WriteString(std::wstring_view name, std::wstring_view value) {
  return WriteProfileString(base_, name, value);
}

int SettingsStore::GetProfileInt(std::wstring_view section, std::wstring_view name, int defaultValue) const {
  return ReadIniInt(file_, section, name, defaultValue);
}

std::wstring SettingsStore::GetProfileString(std::wstring_view section, std::wstring_view name,
                                             std::wstring_view defaultValue) const {
  return ReadIniString(file_, section, name, defaultValue);
}

bool SettingsStore::WriteProfileInt(std::wstring_view section, std::wstring_view name, int value) {
  // The value is stored as decimal text, so -5 becomes "-5".
  return WriteProfileString(section, name, std::to_wstring(value));
}

bool SettingsStore::WriteProfileString(std::wstring_view section, std::wstring_view name,
                                       std::wstring_view value) {
  return RewritePrivately(file_, [&](IniDocument& doc) { return doc.Set(section, name, value); });
}

bool SettingsStore::RemoveValue(std::wstring_view name) { return RemoveProfileValue(base_, name); }

bool SettingsStore::RemoveProfileValue(std::wstring_view section, std::wstring_view name) {
  // Nothing to take out of a file that is not there; none is made for it.
  std::error_code ignored;
  if (!std::filesystem::exists(file_, ignored)) return true;
  return RewritePrivately(file_, [&](IniDocument& doc) {
    doc.RemoveKey(section, name);
    // True whether or not the key was there, so the document is saved in both cases and the
    // caller's result depends on the load and the save.
    return true;
  });
}

}  // namespace platform
