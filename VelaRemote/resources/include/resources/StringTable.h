// The program's string table: each text under its numeric id, in English and
// in Chinese, and the interface language that chooses between them.
#pragma once

#include <span>
#include <string_view>

namespace resources {

enum class Language { English, Chinese };

struct StringEntry {
  unsigned id;
  std::wstring_view english;
  std::wstring_view chinese;
};

// Every entry, in ascending id order.
std::span<const StringEntry> StringTable();

// The text of `id` in `language`; empty when the table has no such id.
std::wstring_view FindString(unsigned id, Language language);

// The language of the user's session: Chinese when the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set names a Chinese locale ("zh..."),
// English otherwise.
Language SystemLanguage();

// The language texts are fetched in; the session's language until set.
Language InterfaceLanguage();
void SetInterfaceLanguage(Language language);

// Applies the program setting "Language" as start-up does: 0 English,
// 1 Chinese, any other value keeps the session's language.
void ApplyLanguageSetting(int setting);

}  // namespace resources
