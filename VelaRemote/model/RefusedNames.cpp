#include "RefusedNames.h"

#include <mutex>
#include <set>
#include <utility>

#include "GlobalHelpers.h"
#include "ShellServices.h"

namespace {

// A controller may report any number of names: past this many the memory starts again.
constexpr std::size_t kMaxRememberedRefusals = 256;

std::mutex refusalsMutex;
std::set<std::pair<unsigned, std::wstring>> refusalsSaid;

// True the first time the pair is seen.
bool FirstRefusal(unsigned refusalText, std::wstring_view name) {
  const std::lock_guard lock(refusalsMutex);
  if (refusalsSaid.size() >= kMaxRememberedRefusals) refusalsSaid.clear();
  return refusalsSaid.emplace(refusalText, std::wstring(name)).second;
}

}  // namespace

std::optional<DataFileName> CheckedFileName(std::wstring_view name, unsigned refusalText) {
  std::optional<DataFileName> file = DataFileName::Checked(name);
  if (!file && FirstRefusal(refusalText, name)) PostErrorLogLine(LoadResString(refusalText) + OnOneLine(name));
  return file;
}

void ForgetRefusedNames() {
  const std::lock_guard lock(refusalsMutex);
  refusalsSaid.clear();
}

std::wstring OnOneLine(std::wstring_view text) {
  std::wstring shown(text);
  for (wchar_t& c : shown) {
    if (c == L'\r' || c == L'\n') {
      c = L'\u21B5';
    } else if (IsForbiddenInFileName(c) && c != L'/' && c != L'\\') {
      c = L'\uFFFD';
    }
  }
  return shown;
}
