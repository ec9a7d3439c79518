// The replies that are read flat where the flat reader takes them, read into
// the caller's records from jsoncpp's tree of the reply or from its flat
// reading: the same records, and the same verdict, either way.
#pragma once

#include <json/value.h>

#include <string>

#include "FlatReply.h"
#include "VelaDll.h"

namespace vela {

// The input tree: false, with nothing written, when the reply is no tree (no
// change flag); otherwise the tree cleared and filled, and the CV list handed over.
bool ReadVideoTree(const Json::Value& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount);
bool ReadVideoTree(const FlatValue& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount);

// One element of the list of active sources, and of the list of IP encoders.
void ReadActiveVideo(const Json::Value& element, S_ACTIVE_VIDEO& video);
void ReadActiveVideo(const FlatValue& element, S_ACTIVE_VIDEO& video);
void ReadEncoder(const Json::Value& element, IP_ENC_PARA& encoder);
void ReadEncoder(const FlatValue& element, IP_ENC_PARA& encoder);

// The lists of modals and of modal groups: false, with the reply's "Message"
// in `error`, unless its "Status" is "Ok"; otherwise the list is handed over
// as CommitList does.
bool ReadModalNames(const Json::Value& reply, char (**list)[512], int* count, std::string& error);
bool ReadModalNames(const FlatValue& reply, char (**list)[512], int* count, std::string& error);
bool ReadModalGroups(const Json::Value& reply, S_MODAL_GROUP** list, int* count, std::string& error);
bool ReadModalGroups(const FlatValue& reply, S_MODAL_GROUP** list, int* count, std::string& error);

}  // namespace vela
