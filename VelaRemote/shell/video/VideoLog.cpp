/*
 * Gathers warnings and errors of the video libraries into one sink, as single cleaned lines held
 * to a budget. libavutil's messages arrive through LibavMessage, which formats them and calls
 * Write; other callers use Write directly. One mutex covers the sink and the budget and stays held
 * while the sink runs, so a sink must not call Write or SetSink itself.
 */
#include "VideoLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "LogLineBudget.h"
#include "VideoFailure.h"
#include "platform/ThreadGuard.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

struct LogState {
  std::mutex mutex;
  VideoLog::Sink sink;
  LogLineBudget budget{VideoLog::kBurstLines, std::chrono::seconds(1)};
};

LogState& State() {
  static LogState state;
  return state;
}

VideoLog::Level LevelOfLibav(int level) {
  // In libavutil a lower number is more severe, so the tests go upward and a value between two
  // levels counts as the milder one.
  if (level <= AV_LOG_ERROR) return VideoLog::Level::kError;
  if (level <= AV_LOG_WARNING) return VideoLog::Level::kWarning;
  if (level <= AV_LOG_INFO) return VideoLog::Level::kNotice;
  return VideoLog::Level::kDebug;
}

void LibavMessage(void* context, int level, const char* format, va_list arguments) {
  // Called from C code on any thread, which no exception may cross.
  platform::RunGuarded("video log", [&] {
    // libavutil leaves filtering by level to a callback that replaces its own, so quiet messages
    // are dropped here before any formatting.
    if (LevelOfLibav(level) < VideoLog::Level::kWarning || format == nullptr) return;
    char text[1024];
    // A longer message is cut to 1023 bytes, not refused; only a negative result means that
    // formatting failed.
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0) return;
    // A libav context that can log has a pointer to its AVClass as its first member.
    const AVClass* kind = context != nullptr ? *static_cast<const AVClass* const*>(context) : nullptr;
    const char* speaker = kind != nullptr && kind->item_name != nullptr ? kind->item_name(context) : "";
    VideoLog::Write(LevelOfLibav(level), "libav", speaker != nullptr ? speaker : "", text);
  });
}

}  // namespace

void VideoLog::SetSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

void VideoLog::CaptureLibavutil() {
  static std::once_flag captured;
  std::call_once(captured, [] { av_log_set_callback(&LibavMessage); });
}

void VideoLog::Write(Level level, std::string_view source, std::string_view speaker, std::string_view text) {
  if (level < Level::kWarning) return;
  std::string line(source);
  if (!speaker.empty()) {
    line += " (";
    line += CleanLibraryText(speaker, 64);
    line += ')';
  }
  line += ": ";
  line += CleanLibraryText(text);
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Tested before the budget, so lines written while no sink is set use none of it.
  if (!state.sink) return;
  int leftOut = 0;
  if (!state.budget.Take(LogLineBudget::Clock::now(), leftOut)) return;
  if (leftOut > 0) state.sink("(" + std::to_string(leftOut) + " more lines of the video libraries left out)");
  state.sink(line);
}
