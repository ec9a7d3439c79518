// What the operator reads when live video cannot be played: the causes met
// most in the operator's language (the string table), any other in the
// library's own words.
#pragma once

#include <string>

#include "VideoFailure.h"

// The cause alone; empty when nothing failed.
std::wstring VideoFailureText(const VideoFailure& failure);

// "<what>: <cause>", or `what` alone when nothing says why.
std::wstring WithFailureCause(const std::wstring& what, const VideoFailure& failure);
