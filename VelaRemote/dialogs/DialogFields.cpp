/*
 * Converts between dialog box texts and record values and words the refusals. AddressBoxText and
 * FindEntryStartingWith answer silently, while CheckAddressBox and ShowTextTooLong put a message
 * box on the screen, so a caller chooses whether the user hears of a failure. Nothing is kept
 * between calls.
 */
#include "DialogFields.h"

#include <algorithm>

#include "GlobalHelpers.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kTextTooLongText = 580;
constexpr unsigned kIllegalAddressText = 231;

}  // namespace

std::wstring ReplacePlaceholder(std::wstring text, std::wstring_view placeholder, std::wstring_view value) {
  const std::size_t at = text.find(placeholder);
  // A text without the placeholder comes back unchanged.
  if (at != std::wstring::npos) text.replace(at, placeholder.size(), value);
  return text;
}

void ShowTextTooLong(std::wstring_view fieldLabel, std::size_t maxBytes) {
  const std::wstring text = ReplacePlaceholder(LoadResString(kTextTooLongText), L"{field}", fieldLabel);
  Shell().ShowMessageBox(ReplacePlaceholder(text, L"{bytes}", std::to_wstring(maxBytes)), MessageIcon::Warning);
}

int FindEntryStartingWith(const std::vector<std::wstring>& entries, std::wstring_view prefix) {
  const std::wstring lowerPrefix = ToLowerString(std::wstring(prefix));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The first match wins, even over a later exact one: with "Cam10" before "Cam1", the prefix
    // "cam1" answers 0.
    if (ToLowerString(entries[i]).starts_with(lowerPrefix)) return static_cast<int>(i);
  }
  return -1;
}

std::wstring RemoveBlanks(std::wstring_view text) {
  std::wstring kept(text);
  std::erase_if(kept, [](wchar_t c) { return c == L' ' || c == L'\t'; });
  return kept;
}

// A negative result of ParseDigits becomes 0, so callers get no negative number.
int NumberFieldValue(std::wstring_view text) { return std::max(ParseDigits(text), 0); }

std::wstring AddressForBox(std::wstring_view recordText) {
  return IsValidIpAddress(recordText) ? std::wstring(recordText) : std::wstring();
}

std::optional<std::wstring> AddressBoxText(std::wstring_view boxText) {
  // The blank box is settled before the validity check, so it counts as an address and not as a
  // gap.
  if (boxText.empty()) return std::wstring(L"0.0.0.0");
  if (!IsValidIpAddress(boxText)) return std::nullopt;
  return std::wstring(boxText);
}

std::optional<std::wstring> CheckAddressBox(std::wstring_view boxText) {
  std::optional<std::wstring> text = AddressBoxText(boxText);
  if (!text) Shell().ShowMessageBox(LoadResString(kIllegalAddressText), MessageIcon::Error);
  return text;
}

std::wstring RefusalText(unsigned fallbackId) {
  std::wstring reason = LibraryLastError();
  // The string table is read only when the library gave no text.
  return reason.empty() ? LoadResString(fallbackId) : reason;
}
