/*
 * Keeps a set of resolved file paths for the life of the process, guarded by one mutex. Paths are
 * resolved the same way when remembered and when asked about, so two spellings of one file match.
 * MayGoToController combines that set with the data folder test.
 */
#include "PickedFiles.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "DataFolder.h"
#include "platform/FileIo.h"

namespace {

// The file a path names, links and ".." resolved; empty when it cannot be told.
std::string ResolvedFile(const std::wstring& path) {
  if (path.empty()) return {};
  std::error_code error;
  // The weak form also accepts a path whose last parts do not exist yet.
  const std::filesystem::path file = std::filesystem::weakly_canonical(platform::NativePath(path), error);
  return error ? std::string() : file.string();
}

struct PickedFiles {
  std::mutex lock;
  std::set<std::string> files;
};

// Read by the calls' worker as well as the user-interface thread.
PickedFiles& ThePickedFiles() {
  static PickedFiles picked;
  return picked;
}

}  // namespace

void RememberPickedFile(const std::wstring& path) {
  std::string file = ResolvedFile(path);
  if (file.empty()) return;
  PickedFiles& picked = ThePickedFiles();
  // Taken only after the path is resolved, so no thread waits on another's file system access.
  const std::lock_guard guard(picked.lock);
  picked.files.insert(std::move(file));
}

bool WasPickedThisRun(const std::wstring& path) {
  const std::string file = ResolvedFile(path);
  if (file.empty()) return false;
  PickedFiles& picked = ThePickedFiles();
  const std::lock_guard guard(picked.lock);
  return picked.files.count(file) != 0;
}

// The set is consulted only for a path outside the data folder.
bool MayGoToController(const std::wstring& path) { return LiesInDataFolder(path) || WasPickedThisRun(path); }

void ForgetPickedFilesForTesting() {
  PickedFiles& picked = ThePickedFiles();
  const std::lock_guard guard(picked.lock);
  picked.files.clear();
}
