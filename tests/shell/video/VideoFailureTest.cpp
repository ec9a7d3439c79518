// Why live video failed, from what the libraries said: libavformat's codes
// and libvlc's logged errors become the causes an operator is told in their
// language, any other keeps the library's words, and those words are made one
// clean line whatever bytes a server put in them.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "VideoFailure.h"

extern "C" {
#include <libavutil/error.h>
}

namespace {

using Cause = VideoFailureCause;

// A code with no cause of its own must fall through to kLibraryText rather than to a near match:
// AVERROR(EIO) and a server's own error do so here, while the host and network forms of
// "unreachable" share one cause.
TEST(VideoFailure, LibavformatCodesNameTheirCause) {
  const struct {
    int code;
    Cause cause;
  } cases[] = {
      {AVERROR(ECONNREFUSED), Cause::kConnectionRefused},
      {AVERROR(ETIMEDOUT), Cause::kTimedOut},
      {AVERROR(EHOSTUNREACH), Cause::kUnreachable},
      {AVERROR(ENETUNREACH), Cause::kUnreachable},
      {AVERROR_HTTP_NOT_FOUND, Cause::kNotFound},
      {AVERROR_HTTP_UNAUTHORIZED, Cause::kUnauthorized},
      {AVERROR_HTTP_FORBIDDEN, Cause::kForbidden},
      {AVERROR_STREAM_NOT_FOUND, Cause::kNoVideo},
      {AVERROR_INVALIDDATA, Cause::kUnreadable},
      {AVERROR_HTTP_SERVER_ERROR, Cause::kLibraryText},
      {AVERROR(EIO), Cause::kLibraryText},
  };
  for (const auto& test : cases) {
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(test.code, words, sizeof words);
    const VideoFailure failure = FailureOfAvError(test.code, words);
    EXPECT_EQ(failure.cause, test.cause) << words;
    // The library's words are expected in `text` for a named cause too, not only for kLibraryText,
    // so a caller can still log them.
    EXPECT_EQ(failure.text, words);
  }
}

// The rows fix an order of choice. A system message in any error wins, so "Connection refused" is
// found in the second of three. Otherwise an error from the reading is taken ahead of the input's
// summary, even when the summary was logged first: the "stream" entry at index 1 is chosen, not
// index 0 and not the later "demux" one.
TEST(VideoFailure, LibvlcErrorsGiveTheCauseTheySay) {
  const struct {
    const char* what;
    std::vector<LibvlcError> errors;
    Cause cause;
    // Empty means the row checks the cause alone.
    std::string text;
  } cases[] = {
      {"the system's words anywhere name the cause",
       {{"stream", "HTTP connection failure"},
        {"stream", "connection failed: Connection refused"},
        {"input", "Your input can't be opened"}},
       Cause::kConnectionRefused,
       "connection failed: Connection refused"},
      {"a time-out", {{"stream", "cannot connect: Connection timed out"}}, Cause::kTimedOut, ""},
      {"no road", {{"stream", "connection failed: No route to host"}}, Cause::kUnreachable, ""},
      {"else the first words of the input's reading, before the input's summary",
       {{"input", "Your input can't be opened"},
        {"stream", "cannot open file /x.ts (No such file or directory)"},
        {"demux", "later words"}},
       Cause::kLibraryText,
       "cannot open file /x.ts (No such file or directory)"},
      {"else the first error",
       {{"decoder", "Codec `hevc' (H265) is not supported."}, {"input", "Your input can't be opened"}},
       Cause::kLibraryText,
       "Codec `hevc' (H265) is not supported."},
      {"no error at all: the stream ended before its first picture", {}, Cause::kEndedBeforePicture, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const VideoFailure failure = FailureOfLibvlcErrors(test.errors);
    EXPECT_EQ(failure.cause, test.cause);
    if (!test.text.empty()) {
      EXPECT_EQ(failure.text, test.text);
    }
    // An empty list of errors has to count as a failure as well.
    EXPECT_TRUE(failure.Failed());
  }
}

TEST(VideoFailure, LibraryWordsBecomeOneCleanLine) {
  const struct {
    const char* what;
    std::string text;
    // Counts bytes, not characters: "ab" and a three-byte character make 5, so a bound of 4 would
    // split the character, and it is dropped whole, leaving "ab".
    std::size_t maxBytes;
    std::string clean;
  } cases[] = {
      {"plain words stay", "cannot connect to 127.0.0.1:9", 400, "cannot connect to 127.0.0.1:9"},
      {"the line end goes", "Connection refused\n", 400, "Connection refused"},
      {"control characters inside become ?", "a\nb\tc\x1b[31md\x7f", 400, "a?b?c?[31md?"},
      {"UTF-8 stays", "找不到 \xE2\x82\xAC", 400, "找不到 \xE2\x82\xAC"},
      {"a stray byte becomes ?", "name \xFF\xFE end", 400, "name ?? end"},
      {"a character cut at the end becomes ?", "ab\xE6\x89", 400, "ab??"},
      {"an overlong form becomes ?", "\xC0\xAF", 400, "??"},
      {"a surrogate becomes ?", "\xED\xA0\x80", 400, "???"},
      {"cut on a character's boundary", "ab\xE6\x89\xBE", 4, "ab"},
      {"cut at the bound", std::string(1000, 'x'), 400, std::string(400, 'x')},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(CleanLibraryText(test.text, test.maxBytes), test.clean) << test.what;
  }
}

}  // namespace
