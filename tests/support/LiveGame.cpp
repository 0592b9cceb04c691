/*
 * Feeds a running game one piece of script at a time: play() sends the lines and blocks until the
 * last is answered, so a test can look at the results before writing more. played_ carries the
 * numbering from piece to piece, which is why each script must come from next().
 */
#include "support/LiveGame.h"

#include <gtest/gtest.h>

namespace test {

namespace {
std::vector<std::string> arguments(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
  std::filesystem::create_directories(dataDir);
  std::vector<std::string> argv = {"--headless", "--seed", "7", "--data-dir", dataDir.string(), "--script", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}
}  // namespace

LiveGame::LiveGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args)
    : game_(arguments(dataDir, args)) {}

bool LiveGame::play(const Script& s) {
  size_t from = 0;
  const std::string& text = s.text();
  while (from < text.size()) {
    const size_t end = text.find('\n', from);
    game_.send(text.substr(from, end - from));
    from = end + 1;
  }
  // The count includes earlier pieces: after 3 lines played, a piece of 2 gives 5, the number its
  // last answer carries.
  played_ = s.lines();
  // Every answer ends with its line number; no other output does.
  const bool answered = game_.readUntil("\"line\":" + std::to_string(played_) + "}") && game_.readUntil("\n");
  takeOutput();
  if (game_.timedOut()) ADD_FAILURE() << "the game was killed for time\n" << out_.dump();
  return answered;
}

int LiveGame::finish() {
  game_.endInput();
  const int status = game_.wait();
  takeOutput();
  return status;
}

void LiveGame::takeOutput() {
  const std::string& printed = game_.output();
  // taken_ stops after the last newline, so an unfinished line waits for a later call.
  for (size_t end; (end = printed.find('\n', taken_)) != std::string::npos; taken_ = end + 1)
    if (end > taken_) out_.addLine(printed.substr(taken_, end - taken_));
}

}  // namespace test
