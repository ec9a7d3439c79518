#include "DiscoveryMessages.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <memory>

#include "CSocketComm.h"
#include "GlobalHelpers.h"

namespace discovery {

std::string BuildRequest(const std::wstring& localAddress) {
  std::string address;
  for (wchar_t c : localAddress) address.push_back(static_cast<char>(c));  // dotted digits only
  // Members in sorted order, as the controller's own JSON library writes them.
  return "{\n   \"Command\" : \"FindViewTop\",\n   \"IpAddr\" : \"" + address + "\"\n}\n";
}

std::optional<Answer> ParseAnswer(const std::uint8_t* datagram, std::size_t length) {
  constexpr std::size_t kPeerAddressSize = CSocketComm::kPeerAddressSize;
  if (!datagram || length < kPeerAddressSize) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(datagram) + kPeerAddressSize;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // The reader throws rather than answers false for some texts (nesting deeper
  // than its limit): anyone on the LAN may send one, and such a datagram is no
  // answer either.
  try {
    if (!reader->parse(text, text + (length - kPeerAddressSize), &root, &errors) || !root.isObject()) {
      return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  auto textOf = [&](const char* name) {
    const Json::Value& member = root[name];
    return member.isString() ? member.asString() : std::string();
  };
  if (textOf("Command") != "ResponseToFind") return std::nullopt;
  Answer answer;
  std::wstring host, name;
  Utf8ToWide(textOf("HostIp").c_str(), host);
  Utf8ToWide(textOf("HostName").c_str(), name);
  answer.entryText = host + L" " + name;
  const Json::Value& type = root["HostType"];
  if (type.isInt()) answer.hostType = type.asInt();
  return answer;
}

}  // namespace discovery
