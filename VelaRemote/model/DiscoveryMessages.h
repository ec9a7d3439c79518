// The messages of controller discovery on the LAN, as the log-in dialog sends
// them to the discovery group through CSocketComm and reads the answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace discovery {

// {"Command": "FindViewTop", "IpAddr": <this PC>} in the styled form the
// controllers read: one member per line, three-blank indentation.
std::string BuildRequest(const std::wstring& localAddress);

struct Answer {
  std::wstring entryText;  // "<HostIp> <HostName>"
  int hostType = 3;        // 3 when the answer has no "HostType"
};

// A datagram as the discovery socket delivers it (CSocketComm in peer-addressing
// mode): the sender's 16-byte address, then the JSON text. Nothing for anything
// but a "ResponseToFind".
std::optional<Answer> ParseAnswer(const std::uint8_t* datagram, std::size_t length);

}  // namespace discovery
