// The program's log of the video libraries. libvlc (the log of each player's
// instance) and libavutil (one log for the process: the RTSP reader's
// libavformat and libvlc's decoders) would otherwise write to standard error.
// Their warnings and errors come here and go on as lines to the sink the
// program sets, its own log; their debugging talk goes nowhere. What reaches
// the operator as a failure is decided elsewhere (VideoPlayer::Failure).
//
// Any thread may write. A stream can make a decoder complain of every frame:
// after a burst of lines, one a second goes through (LogLineBudget).
#pragma once

#include <functional>
#include <string>
#include <string_view>

class VideoLog {
 public:
  enum class Level { kDebug, kNotice, kWarning, kError };
  using Sink = std::function<void(const std::string& line)>;

  static constexpr int kBurstLines = 50;

  // Where the lines go; none (the default): nowhere. Once this returns, the
  // sink given before is called no more.
  static void SetSink(Sink sink);
  // Takes libavutil's messages for the whole process; the first call does.
  static void CaptureLibavutil();
  // One message of `source` ("libvlc", "libav") from `speaker` (the module,
  // decoder or object that said it): warnings and errors become the line
  // "<source> (<speaker>): <text>", the text cleaned (CleanLibraryText).
  static void Write(Level level, std::string_view source, std::string_view speaker, std::string_view text);
};
