/*
 * Reads hexadecimal text and uses that to check the pairs beside the colons of a MAC address.
 */
#include "lanseek/MacText.h"

#include <cstring>

namespace lanseek {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hexadecimal digits; a pair whose value is 0 counts only when it is "00".
bool IsHexPair(std::string_view pair) {
  // A colon at the very end leaves an empty rest, which is refused here.
  if (pair.size() < 2) return false;
  pair = pair.substr(0, 2);
  return HexToInt(pair) != 0 || pair == "00";
}

}  // namespace

// One character that is no hexadecimal digit makes the whole result 0, the same as for "00" or
// empty text, so callers must tell these apart. "1F" gives 1 * 16 + 15 = 31.
int HexToInt(std::string_view text) {
  int value = 0;
  for (char c : text) {
    int digit = HexDigitValue(c);
    if (digit < 0) return 0;
    value = value * 16 + digit;
  }
  return value;
}

int CheckMacText(const char* text) {
  constexpr std::size_t kMacLength = 17;
  if (text == nullptr || std::strlen(text) != kMacLength) return -1;
  std::string_view mac(text, kMacLength);
  if (!IsHexPair(mac)) return -1;
  int sinceSeparator = 0;
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (mac[i] != ':') {
      ++sinceSeparator;
      continue;
    }
    if (sinceSeparator != 2 || !IsHexPair(mac.substr(i + 1))) return -1;
    sinceSeparator = 0;
  }
  return 0;
}

}  // namespace lanseek
