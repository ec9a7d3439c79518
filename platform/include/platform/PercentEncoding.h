// Percent-encoding, as URLs, request lines and the controller's file names
// carry bytes they cannot hold: "%" and two upper-case hex digits a byte.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends "%XX" of the byte.
void AppendPercentByte(std::string& out, unsigned char byte);

// The bytes, each one that `keep` refuses percent-encoded.
std::string PercentEncode(std::string_view bytes, bool (*keep)(unsigned char));

}  // namespace platform
