/*
 * Turns what the libraries report into a VideoFailure: libavformat's codes through a switch,
 * libvlc's logged errors through a search of their words. Both paths pass the text through
 * CleanLibraryText, which walks it with Utf8CharLength and replaces what cannot be shown. A named
 * cause keeps the library's words beside it.
 */
#include "VideoFailure.h"

#include <cerrno>
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}

namespace {

using Cause = VideoFailureCause;

struct SystemWords {
  const char* words;  // as strerror says them; libvlc quotes them
  Cause cause;
};
// Looked for anywhere inside a message and case-sensitively, so libvlc may put words of its own
// around them.
constexpr SystemWords kSystemWords[] = {
    {"Connection refused", Cause::kConnectionRefused},
    {"Connection timed out", Cause::kTimedOut},
    {"No route to host", Cause::kUnreachable},
    {"Network is unreachable", Cause::kUnreachable},
};

// The length of the UTF-8 character that starts `text` at `at`; 0 when the
// bytes there are not one (a stray byte, a cut or overlong form, a surrogate).
std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, so they are refused here and the overlong test
  // below needs just the lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a text cut inside a
  // character.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, and the length is 3.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // E0 80 AF, for example, decodes to 0x2F, which one byte can hold, so it is refused.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The upper limit is still needed with a lead of 0xF4: F4 90 80 80 gives 0x110000.
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool IsInputReading(const std::string& object) { return object == "stream" || object == "demux"; }

}  // namespace

std::string CleanLibraryText(std::string_view text, std::size_t maxBytes) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string clean;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8CharLength(text, at);
    const bool control = length == 1 && (static_cast<std::uint8_t>(text[at]) < 0x20 || text[at] == 0x7F);
    const std::string_view piece = length == 0 || control ? std::string_view("?") : text.substr(at, length);
    // Stops at the first piece that does not fit, even if a shorter one follows: with maxBytes 4,
    // two letters and a three-byte character leave the two letters.
    if (clean.size() + piece.size() > maxBytes) break;
    clean.append(piece);
    // A bad byte is skipped alone, so good text right after it survives: E2 followed by "A"
    // becomes "?A".
    at += length == 0 ? 1 : length;
  }
  return clean;
}

VideoFailure FailureOfAvError(int code, std::string_view text) {
  VideoFailure failure{Cause::kLibraryText, CleanLibraryText(text)};
  switch (code) {
    case AVERROR(ECONNREFUSED): failure.cause = Cause::kConnectionRefused; break;
    case AVERROR(ETIMEDOUT): failure.cause = Cause::kTimedOut; break;
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH): failure.cause = Cause::kUnreachable; break;
    case AVERROR_HTTP_NOT_FOUND: failure.cause = Cause::kNotFound; break;
    case AVERROR_HTTP_UNAUTHORIZED: failure.cause = Cause::kUnauthorized; break;
    case AVERROR_HTTP_FORBIDDEN: failure.cause = Cause::kForbidden; break;
    case AVERROR_STREAM_NOT_FOUND: failure.cause = Cause::kNoVideo; break;
    case AVERROR_INVALIDDATA: failure.cause = Cause::kUnreadable; break;
    default: break;
  }
  return failure;
}

// Two passes, because a named cause in a later error must win over an unnamed one logged earlier:
// "stream" with unknown words, then any object with "Connection refused", gives
// kConnectionRefused.
VideoFailure FailureOfLibvlcErrors(const std::vector<LibvlcError>& errors) {
  for (const LibvlcError& error : errors) {
    for (const SystemWords& known : kSystemWords) {
      if (error.text.find(known.words) != std::string::npos) return {known.cause, CleanLibraryText(error.text)};
    }
  }
  for (const LibvlcError& error : errors) {
    if (IsInputReading(error.object)) return {Cause::kLibraryText, CleanLibraryText(error.text)};
  }
  if (!errors.empty()) return {Cause::kLibraryText, CleanLibraryText(errors.front().text)};
  return {Cause::kEndedBeforePicture, {}};
}
