// Console lines from worker threads: the sink (in the game, the driver's list of
// lines and its frame stamps) is only ever called on the main thread.
#include "platform/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestEngine.h"

namespace {

// Records lines as the driver does, without a lock; calls from any other thread are only counted.
struct MainThreadSink {
  std::thread::id main = std::this_thread::get_id();
  std::vector<std::string> lines;
  std::atomic<int> offMain{0};

  eng::LogSink sink() {
    return [this](eng::LogLevel level, std::string_view text) {
      if (std::this_thread::get_id() != main) {
        ++offMain;
        return;
      }
      lines.push_back(std::string(eng::levelName(level)) + ": " + std::string(text));
    };
  }
};

TEST(Log, LinesFromManyThreadsReachTheSinkOnTheMainThreadOnceEachAndInOrder) {
  constexpr int kThreads = 4, kLines = 2000;
  MainThreadSink rec;
  eng::setLogSink(rec.sink());
  std::atomic<int> running{kThreads};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([t, &running] {
      for (int i = 0; i < kLines; ++i) {
        const std::string line = "worker " + std::to_string(t) + " line " + std::to_string(i);
        if (i % 3 == 0) eng::logError(line);
        else eng::logWarning(line);
      }
      --running;
    });
  // The main thread goes on logging and delivering while the workers write.
  int own = 0;
  while (running > 0) {
    eng::logInfo("main line " + std::to_string(own++));
    eng::deliverQueuedLogs();
  }
  for (auto& w : workers) w.join();
  eng::deliverQueuedLogs();
  eng::setLogSink({});

  EXPECT_EQ(rec.offMain, 0);
  std::vector<int> next(kThreads, 0);
  int mainNext = 0, unexpected = 0;
  for (const auto& l : rec.lines) {
    int t = -1, i = -1;
    char level[16];
    if (std::sscanf(l.c_str(), "%15[a-z]: worker %d line %d", level, &t, &i) == 3 && t >= 0 && t < kThreads) {
      EXPECT_EQ(i, next[t]) << "thread " << t << " out of order or repeated: " << l;
      EXPECT_STREQ(level, i % 3 == 0 ? "error" : "warning") << l;
      next[t] = i + 1;
    } else if (std::sscanf(l.c_str(), "info: main line %d", &i) == 1) {
      EXPECT_EQ(i, mainNext++) << l;
    } else {
      ++unexpected;
    }
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
  EXPECT_EQ(mainNext, own);
  EXPECT_EQ(unexpected, 0);
  EXPECT_EQ(rec.lines.size(), static_cast<size_t>(kThreads * kLines + own));
}

// On Android the game loop runs on a thread of its own, not the one that loaded the program.
TEST(Log, TheThreadThatDeliversQueuedLinesTakesTheSinkOver) {
  std::vector<std::pair<std::string, std::thread::id>> got;
  eng::setLogSink([&got](eng::LogLevel, std::string_view text) { got.emplace_back(text, std::this_thread::get_id()); });
  std::thread::id loopId;
  std::thread loop([&] {
    loopId = std::this_thread::get_id();
    eng::deliverQueuedLogs();
    eng::logInfo("from the loop");
    EXPECT_EQ(got.size(), 1u);  // at once: this thread runs the frames now
  });
  loop.join();
  eng::logInfo("from the loader");
  EXPECT_EQ(got.size(), 1u);  // queued for the loop thread
  eng::deliverQueuedLogs();  // this thread runs the frames again
  eng::logInfo("direct again");
  eng::setLogSink({});
  const auto self = std::this_thread::get_id();
  using Got = std::vector<std::pair<std::string, std::thread::id>>;
  EXPECT_EQ(got, (Got{{"from the loop", loopId}, {"from the loader", self}, {"direct again", self}}));
}

TEST(Log, AClipFailingOnTheSynthWorkerIsReportedOnTheMainThreadInTheNextFrame) {
  test::TestEngine e;
  MainThreadSink rec;
  uint64_t stampedAt = 0;
  eng::setLogSink([&e, &stampedAt, sink = rec.sink()](eng::LogLevel level, std::string_view text) {
    sink(level, text);
    stampedAt = e->frame();
  });
  e.frames(1);
  e->audio.clip("NoSuchClip");
  e->audio.waitReady();
  EXPECT_TRUE(rec.lines.empty());  // held until the main thread runs a frame
  e.frames(2);
  eng::setLogSink({});
  EXPECT_EQ(rec.offMain, 0);
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(rec.lines[0].rfind("error: Sound clip \"NoSuchClip\" not found", 0), 0u) << rec.lines[0];
  EXPECT_EQ(stampedAt, 2u);  // the first frame after the clip failed
}

// The platform log (logcat on Android) beside the console: every line at once, on the thread that
// logs it, with its level; the console's sink gets the same lines as before.
std::mutex platformMutex;
std::vector<std::string> platformLines;
void platformSink(eng::LogLevel level, std::string_view text) {
  std::lock_guard lock(platformMutex);
  platformLines.push_back(std::string(eng::levelName(level)) + ": " + std::string(text));
}

TEST(Log, ThePlatformLogHearsEveryLineAtOnceBesideTheConsole) {
  eng::deliverQueuedLogs();  // this thread runs the frames
  MainThreadSink console;
  eng::setLogSink(console.sink());
  platformLines.clear();
  eng::setPlatformLog(platformSink);
  eng::logInfo("one");
  std::thread worker([] { eng::logError("from a worker"); });
  worker.join();
  {
    std::lock_guard lock(platformMutex);
    EXPECT_EQ(platformLines, (std::vector<std::string>{"info: one", "error: from a worker"})) << "not queued";
  }
  eng::deliverQueuedLogs();
  eng::logWarning("two");
  eng::setPlatformLog(nullptr);
  eng::logInfo("after");
  eng::setLogSink({});
  EXPECT_EQ(platformLines, (std::vector<std::string>{"info: one", "error: from a worker", "warning: two"}));
  EXPECT_EQ(console.lines, (std::vector<std::string>{"info: one", "error: from a worker", "warning: two", "info: after"}));
}

// SDL's log, the platform log on Android: the application's category at each line's priority.
TEST(Log, SdlsLogGetsEachLineAtItsPriority) {
  struct Got {
    int category;
    SDL_LogPriority priority;
    std::string text;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
  SDL_LogOutputFunction before = nullptr;
  void* beforeData = nullptr;
  SDL_LogGetOutputFunction(&before, &beforeData);
  SDL_LogSetOutputFunction(
      [](void* data, int category, SDL_LogPriority priority, const char* text) {
        static_cast<std::vector<Got>*>(data)->push_back({category, priority, text});
      },
      &got);
  eng::sdlLog(eng::LogLevel::Info, "an info line");
  eng::sdlLog(eng::LogLevel::Warning, "a warning 100%");
  eng::sdlLog(eng::LogLevel::Error, std::string_view("an error, cut here", 8));
  SDL_LogSetOutputFunction(before, beforeData);
  const int app = SDL_LOG_CATEGORY_APPLICATION;
  EXPECT_EQ(got, (std::vector<Got>{{app, SDL_LOG_PRIORITY_INFO, "an info line"},
                                   {app, SDL_LOG_PRIORITY_WARN, "a warning 100%"},
                                   {app, SDL_LOG_PRIORITY_ERROR, "an error"}}));
}

}  // namespace
