#pragma once
// The app's side of a replay (--replay): the recording's seed, screen, first scene and network
// given to the options, and the frames, drawings and driver commands the replay asks for carried
// out by the app and its automation driver.
#include <memory>
#include <string>

#include "platform/replay/ReplayHost.h"
#include "platform/replay/ReplayPlayer.h"

namespace eng {

class App;
class Automation;
struct Options;

class ReplayLink final : public ReplayHost {
 public:
  /// Reads the `--replay` recording and gives `options` its seed, screen, first scene and network;
  /// null (said on the console, naming the file and line) when it cannot be read.
  static std::unique_ptr<ReplayLink> open(Options& options, const std::string& gameVersion, App& app, Automation& driver);
  ReplayLink(std::unique_ptr<ReplayPlayer> player, App& app, Automation& driver);

  ReplayPlayer& player() { return *player_; }

  void runFrame(float seconds) override;
  void draw() override;
  std::string rendererName() override;
  bool perform(const nlohmann::json& cmd, std::string& error) override;
  bool stopping() override;

 private:
  std::unique_ptr<ReplayPlayer> player_;
  App& app_;
  Automation& driver_;
};

}  // namespace eng
