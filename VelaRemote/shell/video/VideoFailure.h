// Why live video could not be played, as the library that tried said it:
// libavformat (the RTSP reader) with an error code, libvlc with the errors it
// logged. The causes an operator meets most are named, so that the program
// can say them in the operator's language; any other keeps the library's own
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class VideoFailureCause {
  kNone,                // nothing failed
  kLibraryText,         // only the library's words say why
  kConnectionRefused,   // nothing listens at the address
  kTimedOut,            // the address did not answer in time
  kUnreachable,         // no road to the host or its network
  kNotFound,            // the server has no stream of that name (404)
  kUnauthorized,        // user name or password refused (401)
  kForbidden,           // the server refuses the stream (403)
  kNoVideo,             // the stream holds no picture
  kUnreadable,          // what came is not a stream the reader knows
  kEndedBeforePicture,  // the stream ended before its first picture, saying nothing
};

struct VideoFailure {
  VideoFailureCause cause = VideoFailureCause::kNone;
  std::string text;  // the library's words: UTF-8, one line, checked (CleanLibraryText)

  bool Failed() const { return cause != VideoFailureCause::kNone; }
};

// The failure of a libavformat call that returned `code` (an AVERROR),
// `text` being av_strerror's words for it.
VideoFailure FailureOfAvError(int code, std::string_view text);

// An error libvlc logged for a player: the kind of object that logged it
// ("stream", "demux", "input", "decoder"...) and its words.
struct LibvlcError {
  std::string object;
  std::string text;
};

// Why a player that libvlc gave up on failed, from the errors it logged in
// order: a cause named by the system's words in any of them ("Connection
// refused"), or else the words of the first error of the input's reading
// (its stream or demultiplexer), or of the first error at all; with none, the
// stream ended before its first picture.
VideoFailure FailureOfLibvlcErrors(const std::vector<LibvlcError>& errors);

// Text from a library as one line fit to show: bytes that are not UTF-8 and
// control characters become "?", a line end at the end goes, and the text is
// cut (on a character's boundary) at `maxBytes`. Libraries quote what a
// stream or a server sent them.
std::string CleanLibraryText(std::string_view text, std::size_t maxBytes = 400);
