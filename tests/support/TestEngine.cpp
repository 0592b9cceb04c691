/*
 * Runs an engine inside the test process, with a temporary folder for its settings and its log
 * captured in lines_, and steps it on request.
 */
#include "support/TestEngine.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

#include "platform/res/Assets.h"

namespace test {

TestEngine::TestEngine() {
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("rt-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir_);
  eng::Assets::setRoot(RT_TEST_ASSETS);
  // Set before the engine is built, so lines logged during its construction are captured too.
  eng::setLogSink([this](eng::LogLevel l, std::string_view t) {
    lines_.push_back(std::string(eng::levelName(l)) + ": " + std::string(t));
  });
  eng::EngineConfig cfg;
  cfg.settingsFile = dir_ / "settings.json";
  engine_ = std::make_unique<eng::Engine>(cfg);
}

TestEngine::~TestEngine() {
  // The engine goes first, while its folder and the sink still exist; the sink is then replaced
  // because it holds this object's address.
  engine_.reset();
  eng::setLogSink({});
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TestEngine::frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine_->tick(1.0f / 60.0f);
    engine_->endFrame();
  }
}

bool TestEngine::logged(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace test
