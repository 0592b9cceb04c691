#include "platform/core/Log.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

// The thread that runs the frames: the one that delivers queued lines, and until it
// first does, the one that started the program (on Android the game loop has a thread
// of its own, started after the library was loaded).
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

std::atomic<PlatformLog> platformLog{nullptr};

struct QueuedLine {
  LogLevel level;
  std::string text;
};

void stderrSink(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

LogSink& sink() {
  static LogSink s = stderrSink;
  return s;
}

LogSink& observer() {
  static LogSink o;
  return o;
}

void deliver(LogLevel level, std::string_view text) {
  if (observer()) observer()(level, text);
  sink()(level, text);
}

std::mutex& queueMutex() {
  static std::mutex m;
  return m;
}

std::vector<QueuedLine>& queue() {
  static std::vector<QueuedLine> q;
  return q;
}

void log(LogLevel level, std::string_view text) {
  // Not queued: a line a worker logs just before the process dies still reaches the device's log.
  if (const PlatformLog platform = platformLog.load()) platform(level, text);
  if (std::this_thread::get_id() == mainThread) return deliver(level, text);
  // The sink (the driver's list of lines, its frame stamps) belongs to the main thread.
  std::lock_guard lock(queueMutex());
  queue().push_back({level, std::string(text)});
}

}  // namespace

void setLogSink(LogSink s) {
  deliverQueuedLogs();
  sink() = s ? std::move(s) : LogSink(stderrSink);
}

void setLogObserver(LogSink o) {
  deliverQueuedLogs();
  observer() = std::move(o);
}

void deliverQueuedLogs() {
  mainThread = std::this_thread::get_id();
  std::vector<QueuedLine> lines;
  {
    std::lock_guard lock(queueMutex());
    lines.swap(queue());
  }
  for (const auto& l : lines) deliver(l.level, l.text);
}

void setPlatformLog(PlatformLog log) { platformLog.store(log); }

void sdlLog(LogLevel level, std::string_view text) {
  const SDL_LogPriority priority = level == LogLevel::Error     ? SDL_LOG_PRIORITY_ERROR
                                   : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                                : SDL_LOG_PRIORITY_INFO;
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(text.size()), text.data());
}

void logInfo(std::string_view text) { log(LogLevel::Info, text); }
void logWarning(std::string_view text) { log(LogLevel::Warning, text); }
void logError(std::string_view text) { log(LogLevel::Error, text); }

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace eng
