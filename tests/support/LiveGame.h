#pragma once
// The real game headless with its script fed through a pipe, a piece at a
// time: for play that answers what the game did (where fruit fell, how the
// cards were dealt), which a script written in advance cannot.
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameOutput.h"
#include "support/GameProcess.h"
#include "support/Script.h"

namespace test {

class LiveGame {
 public:
  /// Starts the game headless (seed 7) with its settings in `dataDir` and extra arguments.
  explicit LiveGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args = {});

  /// An empty script whose lines are numbered on from those already played.
  Script next() const { return Script(played_); }
  /// Sends the lines of `s` (from next()) and waits until the game has answered the last of them;
  /// false when the game ended or was killed first.
  bool play(const Script& s);
  /// Ends the script and waits for the game to exit: its status.
  int finish();
  /// Everything printed so far; replies are found by the lines' numbers in their scripts.
  const GameOutput& out() const { return out_; }

 private:
  /// Takes in the complete lines printed since the last call.
  void takeOutput();

  class Output : public GameOutput {
   public:
    using GameOutput::addLine;
  };

  GameProcess game_;
  Output out_;
  int played_ = 0;
  size_t taken_ = 0;
};

}  // namespace test
