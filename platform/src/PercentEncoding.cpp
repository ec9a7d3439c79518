/*
 * Percent-encodes a byte string: bytes the caller's predicate accepts are copied, and the others
 * become '%' and two uppercase hex digits.
 */
#include "platform/PercentEncoding.h"

namespace platform {

void AppendPercentByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  // High four bits first: 0x2F gives "%2F".
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

std::string PercentEncode(std::string_view bytes, bool (*keep)(unsigned char)) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out.push_back(ch);
    } else {
      AppendPercentByte(out, c);
    }
  }
  return out;
}

}  // namespace platform
