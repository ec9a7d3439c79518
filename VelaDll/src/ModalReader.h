// The lists of modals and of modal groups read into the caller's records,
// from jsoncpp's tree of the reply or from its flat reading: the same records
// and the same verdict either way.
#pragma once

#include <json/value.h>

#include <string>

#include "FlatReply.h"
#include "VelaDll.h"

namespace vela {

// False, with the reply's "Message" in `error`, unless its "Status" is "Ok";
// otherwise the list is handed over as CommitList does.
bool ReadModalNames(const Json::Value& reply, char (**list)[512], int* count, std::string& error);
bool ReadModalNames(const FlatValue& reply, char (**list)[512], int* count, std::string& error);
bool ReadModalGroups(const Json::Value& reply, S_MODAL_GROUP** list, int* count, std::string& error);
bool ReadModalGroups(const FlatValue& reply, S_MODAL_GROUP** list, int* count, std::string& error);

}  // namespace vela
