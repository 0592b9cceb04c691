#pragma once
// The driver's commands that read or set the game's state without running a
// frame: globals, the settings store, the saved photos, the active scene, finding and querying objects.
#include "platform/app/CommandArgs.h"

namespace eng {

class Automation;
class GameObject;

class StateCommands {
 public:
  explicit StateCommands(Automation& driver) : driver_(driver) {}
  /// Registers global, pref, photos, scene, find, query and activate.
  void addTo(CommandTable& table);

 private:
  nlohmann::json global(const CommandArgs& a);
  nlohmann::json pref(const CommandArgs& a);
  nlohmann::json photos(const CommandArgs& a);
  nlohmann::json safeArea(const CommandArgs& a);
  nlohmann::json find(const CommandArgs& a);
  nlohmann::json query(const CommandArgs& a);

  Automation& driver_;
};

}  // namespace eng
