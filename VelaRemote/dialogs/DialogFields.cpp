#include "DialogFields.h"

#include <algorithm>

#include "GlobalHelpers.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kTextTooLongText = 580;

void ReplaceFirst(std::wstring& text, std::wstring_view placeholder, std::wstring_view value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::wstring::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

void ShowTextTooLong(std::wstring_view fieldLabel, std::size_t maxBytes) {
  std::wstring text = LoadResString(kTextTooLongText);
  ReplaceFirst(text, L"{field}", fieldLabel);
  ReplaceFirst(text, L"{bytes}", std::to_wstring(maxBytes));
  Shell().ShowMessageBox(text, MessageIcon::Warning);
}

int FindEntryStartingWith(const std::vector<std::wstring>& entries, std::wstring_view prefix) {
  const std::wstring lowerPrefix = ToLowerString(std::wstring(prefix));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (ToLowerString(entries[i]).starts_with(lowerPrefix)) return static_cast<int>(i);
  }
  return -1;
}

std::wstring RemoveBlanks(std::wstring_view text) {
  std::wstring kept(text);
  std::erase_if(kept, [](wchar_t c) { return c == L' ' || c == L'\t'; });
  return kept;
}

int NumberFieldValue(std::wstring_view text) { return std::max(ParseDigits(text), 0); }

std::wstring RefusalText(unsigned fallbackId) {
  std::wstring reason = LibraryLastError();
  return reason.empty() ? LoadResString(fallbackId) : reason;
}
