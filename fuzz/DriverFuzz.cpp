// Driver command lines (--headless --script): each input is the next few lines of one script that
// the real game, running headless on a thread of its own for the whole process, reads and carries
// out, recording itself as it goes. A run ends now and then and the next starts afresh.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>

#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "autoplay/Autoplay.h"
#include "platform/app/App.h"
#include "platform/scene/JsonValues.h"

namespace {

using nlohmann::json;

// A script may rightly wait for hours; here every line's frames are bounded, so an input is quick
// and a hang is a real one. Nothing is written outside the run's folder, and "quit" is left out
// (a run that ends costs a whole start).
constexpr size_t kLinesAnInput = 16;
constexpr int kInputsARun = 500;

std::string bounded(const std::string& line, const std::filesystem::path& folder) {
  json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded() || !cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return line;
  const std::string name = cmd["cmd"];
  if (name == "quit") return "";
  bool changed = false;
  for (const auto& [key, most] : {std::pair{"seconds", 1.0}, {"frames", 60.0}, {"timeout", 1.0}, {"events", 20.0}})
    if (cmd.contains(key) && cmd[key].is_number() && cmd[key].get<double>() > most) {
      cmd[key] = most;
      changed = true;
    }
  if ((name == "wait_until" || name == "autoplay") && !cmd.contains("timeout")) {
    cmd["timeout"] = 1.0;
    changed = true;
  }
  if (name == "screenshot" && cmd.contains("path") && cmd["path"].is_string()) {
    cmd["path"] = (folder / "shot.png").string();
    changed = true;
  }
  if (!changed) return line;
  // Printing a line recurses through its depth: one too deep to print here is left out.
  bool deep = false;
  eng::json_values::parseNested(line, 64, deep);
  return deep ? "" : cmd.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The game's standard input: each input in turn, handed over when the game asks for more.
class Script : public std::streambuf {
 public:
  /// Fuzzer thread: gives the game the next lines and waits until it has carried them out.
  void play(std::string text) {
    std::unique_lock lock(mutex_);
    next_ = std::move(text);
    fresh_ = true;
    ready_.notify_all();
    done_.wait(lock, [this] { return !fresh_ && !busy_; });
  }
  /// Game thread: called once the game has carried out an input, before it is reported done.
  void onDone(std::function<void()> settle) { settle_ = std::move(settle); }
  /// Game thread: the run ended (the game quit), so the lines it was given are over.
  void ended() {
    std::lock_guard lock(mutex_);
    setg(nullptr, nullptr, nullptr);
    busy_ = false;
    done_.notify_all();
  }

 protected:
  int underflow() override {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
      if (busy_) {
        if (settle_) settle_();
        busy_ = false;
        done_.notify_all();
        if (++played_ % kInputsARun == 0) return traits_type::eof();
      }
      ready_.wait(lock, [this] { return fresh_; });
      current_ = std::move(next_);
      fresh_ = false;
      busy_ = true;
      setg(current_.data(), current_.data(), current_.data() + current_.size());
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_, done_;
  std::string next_, current_;
  bool fresh_ = false;  // lines given and not yet taken
  bool busy_ = false;   // lines taken and not yet all carried out
  long played_ = 0;
  std::function<void()> settle_;
};

class Game {
 public:
  Game() : folder_(fuzz::scratchFolder("driver")) {
    fuzz::shippedAssets();
    std::cin.rdbuf(&script_);
    std::thread([this] { runs(); }).detach();
  }
  Script& script() { return script_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void runs() {
    for (;;) {
      // Each run from nothing: no settings, photos or pictures of the last.
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) std::filesystem::remove_all(entry.path(), ec);
      std::cin.clear();
      const std::string data = folder_.string(), recording = (folder_ / "run.jsonl").string();
      const char* argv[] = {"rolled-treats", "--headless", "--data-dir", data.c_str(), "--record", recording.c_str(),
                            "--script", "-", nullptr};
      eng::GameConfig game;
      game.splashPrefab = "Splash";
      game.autoplay = [](eng::Engine& engine, const eng::AutoplaySettings& s) -> std::unique_ptr<eng::AutoPlayer> {
        return std::make_unique<game::Autoplay>(engine, s);
      };
      eng::App app;
      // The game's threads finish what each input gave them: a fault there belongs to that input, and at
      // exit none is left working with the statics already gone.
      script_.onDone([&app] { fuzz::settle(app.engine()); });
      app.run(8, const_cast<char**>(argv), game);
      script_.onDone({});
      script_.ended();
    }
  }

  Script script_;
  std::filesystem::path folder_;
};

// Never stopped: at exit the game waits for its next lines while the process ends around it (a game
// stopped then would draw its last frame with the statics already gone).
Game& running() {
  static Game* g = new Game();
  return *g;
}

}  // namespace

RT_FUZZ_TARGET(driver) {
  Game& g = running();
  std::istringstream in(fuzz::text(data, size));
  std::string line, lines;
  for (size_t n = 0; n < kLinesAnInput && std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    lines += bounded(line, g.folder()) + "\n";
    ++n;
  }
  if (!lines.empty()) g.script().play(std::move(lines));
  return 0;
}
