/*
 * Words a VideoFailure for the operator, from the string table for a named cause and from the
 * library's text otherwise.
 */
#include "VideoFailureText.h"

#include "platform/TextCodec.h"
#include "resources/StringTable.h"

namespace {

std::wstring Text(unsigned id) { return std::wstring(resources::FindString(id, resources::InterfaceLanguage())); }

}  // namespace

std::wstring VideoFailureText(const VideoFailure& failure) {
  switch (failure.cause) {
    case VideoFailureCause::kNone: return {};
    case VideoFailureCause::kLibraryText: return platform::Utf8ToWide(failure.text);
    case VideoFailureCause::kConnectionRefused: return Text(594);
    case VideoFailureCause::kTimedOut: return Text(595);
    case VideoFailureCause::kUnreachable: return Text(596);
    case VideoFailureCause::kNotFound: return Text(597);
    case VideoFailureCause::kUnauthorized: return Text(598);
    case VideoFailureCause::kForbidden: return Text(599);
    case VideoFailureCause::kNoVideo: return Text(640);
    case VideoFailureCause::kUnreadable: return Text(641);
    case VideoFailureCause::kEndedBeforePicture: return Text(642);
  }
  // Reached only by a value outside the enumeration; with no default above, a compiler can warn
  // when a new cause lacks its case.
  return {};
}

std::wstring WithFailureCause(const std::wstring& what, const VideoFailure& failure) {
  const std::wstring cause = VideoFailureText(failure);
  // The cause can be empty for a real failure too: RtspSession::Failure gives kLibraryText without
  // words when it holds no error code.
  return cause.empty() ? what : what + L": " + cause;
}
