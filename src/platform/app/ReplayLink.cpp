#include "platform/app/ReplayLink.h"

#include <algorithm>
#include <iterator>

#include "platform/app/App.h"
#include "platform/app/Automation.h"
#include "platform/app/Options.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace eng {

std::unique_ptr<ReplayLink> ReplayLink::open(Options& options, const std::string& gameVersion, App& app,
                                             Automation& driver) {
  ReplayFile file;
  std::string error;
  if (!file.read(options.replay, error)) {
    logError("Replay: " + error);
    return nullptr;
  }
  const RecordingHeader& h = file.header;
  // Another version may well play the same; where it does not, the replay says where it parted.
  if (h.version != gameVersion)
    logWarning("Replay: " + options.replay + " was recorded by version " + h.version + " of the game, this is " +
               gameVersion);
  options.seed = h.seed;
  options.width = static_cast<int>(h.size.x);
  options.height = static_cast<int>(h.size.y);
  std::copy(std::begin(h.safeArea), std::end(h.safeArea), options.safeArea);
  options.scene = h.splash ? "" : h.scene;
  options.network = h.online ? "online" : "offline";
  return std::make_unique<ReplayLink>(std::make_unique<ReplayPlayer>(options.replay, std::move(file)), app, driver);
}

ReplayLink::ReplayLink(std::unique_ptr<ReplayPlayer> player, App& app, Automation& driver)
    : player_(std::move(player)), app_(app), driver_(driver) {}

void ReplayLink::runFrame(float seconds) { app_.frame(seconds, false); }

void ReplayLink::draw() { app_.draw(); }

std::string ReplayLink::rendererName() { return app_.renderer().driverName(); }

bool ReplayLink::perform(const nlohmann::json& cmd, std::string& error) {
  try {
    driver_.perform(cmd);
    return true;
  } catch (const CommandError& err) {
    error = err.message;
    return false;
  }
}

bool ReplayLink::stopping() { return StopSignals::caught() != 0; }

}  // namespace eng
