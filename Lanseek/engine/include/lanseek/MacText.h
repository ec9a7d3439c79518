// The check a MAC text passes before a set command is sent.
#pragma once

#include <string_view>

namespace lanseek {

// Value of a text of hexadecimal digits; 0 as soon as a character is none.
int HexToInt(std::string_view text);

// 0 when the text looks like a MAC address, -1 when not: 17 characters, the
// first two and the two after every ':' hexadecimal digits, and every ':' two
// characters after the start or the previous ':'.
int CheckMacText(const char* text);

}  // namespace lanseek
