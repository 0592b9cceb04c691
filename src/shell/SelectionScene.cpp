#include "shell/SelectionScene.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "shell/SceneObjects.h"
#include "shell/SettingsKeys.h"

namespace game {

RT_REGISTER_COMPONENT(SelectionScene)

SelectionScene::SelectionScene() { handler("anim", [this] { anim(); }); }

void SelectionScene::readFields(eng::FieldReader& f) {
  f.read("Shadows", Shadows);
  f.read("SelectionBtnAlert", SelectionBtnAlert);
}

void SelectionScene::start() {
  eng::Engine& e = engine();
  for (int k = 0; k <= e.store.getInt(keys::SelectionButton); ++k) {
    // A stored index past the lists would open entries that do not exist.
    if (k >= static_cast<int>(Shadows.size()) || k >= static_cast<int>(SelectionBtnAlert.size())) {
      eng::logError("SelectionScene: \"selectionButton\" holds " + std::to_string(e.store.getInt(keys::SelectionButton)) +
                    ", past the " + std::to_string(SelectionBtnAlert.size()) + " entries");
      break;
    }
    Show(Shadows[static_cast<size_t>(k)], false);
    if (auto* o = SelectionBtnAlert[static_cast<size_t>(k)].get())
      if (auto* b = o->get<eng::Button>()) b->setEnabled(true);
  }
  e.scheduler.invoke(*this, "anim", 0.2f);
}

void SelectionScene::anim() {
  const int s = engine().store.getInt(keys::SelectionButton);
  if (s < 0 || s >= static_cast<int>(SelectionBtnAlert.size())) return;
  if (auto* o = SelectionBtnAlert[static_cast<size_t>(s)].get())
    if (auto* a = o->get<eng::Animation>()) a->play("SelectionBtnAnim");
}

}  // namespace game
