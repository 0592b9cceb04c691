#pragma once
// The real game binary as a child process with a pipe on its standard input:
// for what a script file cannot do, such as signals while it waits for input.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace test {

class GameProcess {
 public:
  /// Generous even under the sanitizers: a healthy run ends in seconds.
  static constexpr std::chrono::milliseconds kDefaultLimit{120000};

  /// Starts the game with `args`; standard output and error are collected together.
  /// A game still running `limit` after the start is killed (see timedOut()). A `launcher`
  /// (a command and its arguments, e.g. Sandbox::launcher()) starts the game in its place.
  explicit GameProcess(const std::vector<std::string>& args, std::chrono::milliseconds limit = kDefaultLimit,
                       const std::vector<std::string>& launcher = {});
  /// Kills the game if it is still running.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  /// Writes one line to the game's standard input.
  void send(const std::string& line);
  /// Closes the game's standard input: what it reads there ends.
  void endInput();
  /// Reads the output until a line contains `text`; false when the output ends (or the time is up) first.
  bool readUntil(const std::string& text);
  /// Sends `sig` to the game.
  void signal(int sig);
  /// Waits for the game to end: its exit status, or -1 when a signal ended it (or it was killed for time).
  int wait();
  /// The game overran its limit and was killed; output() ends with a note saying so.
  bool timedOut() const { return timedOut_; }
  /// Everything read so far, for failure messages.
  const std::string& output() const { return out_; }

 private:
  bool readMore();
  int msLeft() const;
  /// Kills the game for overrunning its limit and reaps it.
  void killForTime();

  pid_t pid_ = -1;
  int in_ = -1, outFd_ = -1;
  std::string out_;
  size_t scanned_ = 0;
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point deadline_;
  std::string lastSent_;
  bool timedOut_ = false;
};

}  // namespace test
