// One input port's settings as the controller describes it, in the query of a
// single port and in every port of the video tree.
#pragma once

#include <json/value.h>

#include "VelaDll.h"

namespace vela {

// Fills `param` from a port object; the caller has cleared it. The picture
// values count for every type but "IPDec", which has its decoder channels
// instead. Only the single-port query carries the "VGA" zoom and the phase of
// "DVI" and "UHD" inputs: `withSamplingMembers`.
void ReadVideoParam(const Json::Value& port, S_VIDEO_PARAM& param, bool withSamplingMembers);

}  // namespace vela
