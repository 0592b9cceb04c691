#pragma once
// The real game binary as a child process with a pipe on its standard input:
// for what a script file cannot do, such as signals while it waits for input.
#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

class GameProcess {
 public:
  /// Starts the game with `args`; standard output and error are collected together.
  explicit GameProcess(const std::vector<std::string>& args);
  /// Kills the game if it is still running.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  /// Writes one line to the game's standard input.
  void send(const std::string& line);
  /// Reads the output until a line contains `text`; false when the output ends first.
  bool readUntil(const std::string& text);
  /// Sends `sig` to the game.
  void signal(int sig);
  /// Waits for the game to end: its exit status, or -1 when a signal ended it.
  int wait();
  /// Everything read so far, for failure messages.
  const std::string& output() const { return out_; }

 private:
  bool readMore();

  pid_t pid_ = -1;
  int in_ = -1, outFd_ = -1;
  std::string out_;
  size_t scanned_ = 0;
};

}  // namespace test
