// The texts of the program's windows that the string table does not number:
// dialog titles, labels and buttons, written in English where the windows are
// made and shown in the interface language. A text without a Chinese entry
// shows as it is written.
#pragma once

#include <span>
#include <string_view>

namespace resources {

struct InterfaceText {
  std::wstring_view english;
  std::wstring_view chinese;
};

// Every entry, in ascending order of the English text.
std::span<const InterfaceText> InterfaceTexts();

// `english` in the interface language.
std::wstring_view InLanguage(std::wstring_view english);

}  // namespace resources
