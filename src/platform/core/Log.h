#pragma once
// Console lines: the one diagnostic channel of the game. Every line goes to the
// installed sink (stderr by default, JSON lines under the automation driver).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// Receives every console line; installed once by the app.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Replaces the sink; an empty function restores the stderr sink.
void setLogSink(LogSink sink);

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

/// "info", "warning" or "error".
const char* levelName(LogLevel level);

}  // namespace eng
