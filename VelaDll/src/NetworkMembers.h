// The network settings that an encoder and the decoders' shared record both
// carry under the same member names: "DHCP", "Gateway", "Mask", "DNS1", "DNS2".
#pragma once

#include <json/value.h>

#include "Envelope.h"

namespace vela {

// From jsoncpp's tree of a reply or its flat reading alike.
template <class Value, class Record>
void ReadNetworkMembers(const Value& object, Record& record) {
  record.DHCP = ReadInt(object, "DHCP");
  Utf8ToAnsi(ReadTextView(object, "Gateway"), record.Gateway);
  Utf8ToAnsi(ReadTextView(object, "Mask"), record.Mask);
  Utf8ToAnsi(ReadTextView(object, "DNS1"), record.DNS1);
  Utf8ToAnsi(ReadTextView(object, "DNS2"), record.DNS2);
}

template <class Record>
void AddNetworkMembers(Json::Value& command, const Record& record) {
  command["DHCP"] = record.DHCP;
  command["Gateway"] = FieldToUtf8(record.Gateway);
  command["Mask"] = FieldToUtf8(record.Mask);
  command["DNS1"] = FieldToUtf8(record.DNS1);
  command["DNS2"] = FieldToUtf8(record.DNS2);
}

}  // namespace vela
