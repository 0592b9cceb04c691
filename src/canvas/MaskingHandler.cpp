/*
 * Stores the coverage percentage announced by the Masking on the same object and publishes the
 * stored value under a global name. The registered getter asks for the current handler on every
 * call, so it follows enable and disable without registering again.
 */
#include "canvas/MaskingHandler.h"

#include "canvas/Masking.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Globals.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace game {

RT_REGISTER_COMPONENT(MaskingHandler)

namespace {
constexpr int kOnValueChange = 1;

// The handler enabled last, so tools can read the scene's coverage value by name.
eng::Ref<MaskingHandler> current;
// Gives the getter something to refer to when no handler is current, since it must return a
// reference.
float unused = 0.0f;
const bool registered = eng::Globals::addFloat("MaskingHandler.value", []() -> float& {
  MaskingHandler* h = current.get();
  return h ? h->value : unused;
});
}  // namespace

void MaskingHandler::readFields(eng::FieldReader& f) { f.read("value", value); }

void MaskingHandler::onEnable() {
  eng::logInfo("Enable");
  current = gameObject();
  if (auto* m = gameObject().get<Masking>())
    m->OnPrecentageAlphaChange.add(this, kOnValueChange, [this](float v) { OnValueChange(v); });
}

void MaskingHandler::onDisable() {
  eng::logInfo("disable");
  // Disabling an earlier handler must not cut off one enabled after it.
  if (current.get() == this) current = nullptr;
  if (auto* m = gameObject().get<Masking>()) m->OnPrecentageAlphaChange.remove(this, kOnValueChange);
}

}  // namespace game
