// The input tree's reply and the active sources' read into the caller's
// records, from jsoncpp's tree of the reply or from its flat reading: the
// same records either way.
#pragma once

#include <json/value.h>

#include "FlatReply.h"
#include "VelaDll.h"

namespace vela {

// False, with nothing written, when the reply is no tree (no change flag);
// otherwise the tree cleared and filled, and the CV list handed over.
bool ReadVideoTree(const Json::Value& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount);
bool ReadVideoTree(const FlatValue& reply, S_VIDEO_TREE* tree, S_CV_SETTING** cvList, int* cvCount);

// One active source's record from its element of the list of active sources.
void ReadActiveVideo(const Json::Value& element, S_ACTIVE_VIDEO& video);
void ReadActiveVideo(const FlatValue& element, S_ACTIVE_VIDEO& video);

}  // namespace vela
