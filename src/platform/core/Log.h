#pragma once
// Console lines: the one diagnostic channel of the game. Every line goes to the
// installed sink (stderr by default, JSON lines under the automation driver).
// The sink runs only on the main thread (the one that runs the frames): lines
// logged on any other thread are queued until the main thread delivers them.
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

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

/// "info", "warning" or "error".
const char* levelName(LogLevel level);

}  // namespace eng
