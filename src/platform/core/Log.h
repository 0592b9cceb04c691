#pragma once
// Console lines: the one diagnostic channel of the game. Every line goes to the
// installed sink (stderr by default, JSON lines under the automation driver).
// The sink runs only on the main thread (the one that runs the frames): lines
// logged on any other thread are queued until the main thread delivers them.
// Where stderr is read by no one (Android), every line also goes to the
// platform's log at once, on the thread that logs it.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// Receives every console line, always on the main thread; installed once by the app.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Main thread: delivers the queued lines to the old sink, then replaces it; an empty function restores the stderr sink.
void setLogSink(LogSink sink);

/// Main thread: `observer` sees every line just before the sink does (a recording, a replay's check); an empty function
/// stops it.
void setLogObserver(LogSink observer);

/// Main thread, once a frame: hands the lines other threads logged since the last call to the sink, each thread's in
/// order; the calling thread is the main thread from then on.
void deliverQueuedLogs();

/// Also called with every line, at once and on any thread (so it must be thread-safe); null: none.
using PlatformLog = void (*)(LogLevel, std::string_view);
/// Installs the platform log beside the sink; any thread.
void setPlatformLog(PlatformLog log);
/// The platform log through SDL's log functions (logcat on Android): the application category, at
/// the line's priority (info, warning, error).
void sdlLog(LogLevel level, std::string_view text);

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

/// "info", "warning" or "error".
const char* levelName(LogLevel level);

}  // namespace eng
