#include "platform/core/Log.h"

#include <cstdio>

namespace eng {
namespace {

void stderrSink(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

LogSink& sink() {
  static LogSink s = stderrSink;
  return s;
}

}  // namespace

void setLogSink(LogSink s) { sink() = s ? std::move(s) : LogSink(stderrSink); }

void logInfo(std::string_view text) { sink()(LogLevel::Info, text); }
void logWarning(std::string_view text) { sink()(LogLevel::Warning, text); }
void logError(std::string_view text) { sink()(LogLevel::Error, text); }

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace eng
